// The vCard reader: the three versions in the shapes real exports take, the
// placement of properties in fields, and what bad input leaves behind.
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include "fuzzregressions.h"
#include "support/fixtures.h"
#include "support/persontesthelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::string_literals;

namespace {

// Holds the results by value, so the checks can run after the reader and its stream are gone.
struct Read {
    std::vector<CPerson> persons;
    // Names of the properties passed over, each with its count. The tests compare this as a list,
    // so the order matters too; X-ABADR is expected before PHOTO, which is not the order of the
    // alphabet.
    std::vector<std::pair<std::string, std::size_t>> skipped;
};

Read ReadAll(std::istream& in, std::size_t window = CsvInput::kDefaultWindow,
             VCardReader::CharsetConverter convert = {})
{
    // The reader works on the caller's stream, which has to stay alive until the reading is done.
    // The default converter is empty and leaves the reader with the character sets it knows
    // itself.
    VCardReader reader(in, std::move(convert), window);
    Read result;
    reader.AppendCards(result.persons);
    // Asked only after the reading, as the stream can fail at any refill. A failure here marks the
    // test as failed but still hands back what was read.
    EXPECT_FALSE(reader.ReadError());
    result.skipped = reader.Skipped();
    return result;
}

Read ReadText(const std::string& text, std::size_t window = CsvInput::kDefaultWindow)
{
    std::istringstream in(text, std::ios::binary);
    return ReadAll(in, window);
}

Read ReadFixture(const char* name, std::size_t window = CsvInput::kDefaultWindow)
{
    // Binary mode passes the bytes on as the file holds them. In text mode Windows would turn CR
    // LF into LF, and the fixtures would no longer test their own line ends.
    std::ifstream in(std::string(PELMORA_FIXTURES_DIR) + "/" + name, std::ios::binary);
    // A file that does not open is named here. The reading then goes on with a stream that gives
    // nothing, so the comparison of persons fails after it as well.
    EXPECT_TRUE(in) << name;
    return ReadAll(in, window);
}

using Skips = std::vector<std::pair<std::string, std::size_t>>;

// One card of version 3.0 around the given content lines.
std::string Card(const std::string& lines)
{
    // The lines passed in must end with their own CR LF. Otherwise END:VCARD would join the last
    // of them and the card would have no end.
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

} // namespace

// ---- real shapes ---------------------------------------------------------------

// Each fixture is read through the normal window and through tiny ones, so that
// folds, soft line breaks and look-ahead straddle every refill.
class VCardFixtures : public testing::TestWithParam<std::size_t> {};

TEST_P(VCardFixtures, PhoneExportOfVersion21)
{
    const Read read = ReadFixture("phone_21_quoted_printable.vcf", GetParam());
    // The expected texts are UTF-8 for both cards, whatever character set a card was written in. A
    // birthday has no field, so it goes to the notes with a label before it.
    ExpectPersonsEqual(read.persons, {
        {{CPerson::LastName, "M\u00fcller"}, {CPerson::FirstName, "J\u00fcrgen"},
         {CPerson::Name, "J\u00fcrgen M\u00fcller"}, {CPerson::Cellular, "+49 170 1234567"},
         {CPerson::HomePhone, "+49 30 123456"}, {CPerson::BusinessFax, "+49 30 999"},
         {CPerson::Email, "juergen@example.org"}, {CPerson::HomeStreet, "Hauptstra\u00dfe 1"},
         {CPerson::HomeCity, "Berlin"}, {CPerson::HomePostalCode, "10115"},
         {CPerson::HomeCountry, "Deutschland"},
         {CPerson::Notes, "Erste Zeile\r\nZweite Zeile, mit weichem Umbruch weiter"}},
        // ISO-8859-1 by its CHARSET; an untyped phone after a voice one takes the next free field.
        {{CPerson::LastName, "Lef\u00e8vre"}, {CPerson::FirstName, "Ana\u00efs"}, {CPerson::HomePhone, "0123"},
         {CPerson::BusinessPhone, "0456"}, {CPerson::Notes, "Birthday: 1980-05-17"}},
    });
    // One reader goes through both cards, so these counts are for the whole file and not for a
    // single card.
    EXPECT_EQ(read.skipped, (Skips{{"PHOTO", 1}, {"X-ANDROID-CUSTOM", 1}}));
}

TEST_P(VCardFixtures, GroupsAndLabelsOfVersion30)
{
    const Read read = ReadFixture("groups_30_ablabel.vcf", GetParam());
    // The prefix and the suffix of the name have no field either and follow the card's own note
    // under labels. The second address is labelled Lab after its group; without a label it would
    // stand there as "E-mail:". Line breaks inside a field are CR LF, as in the street with
    // Building 2.
    ExpectPersonsEqual(read.persons, {{
        {CPerson::LastName, "Appleseed"}, {CPerson::FirstName, "Johnny"}, {CPerson::MiddleName, "Q."},
        {CPerson::Name, "Dr. Johnny Q. Appleseed Jr."}, {CPerson::Company, "Example Corp, Inc."},
        {CPerson::Department, "Research, Lab 4"}, {CPerson::JobTitle, "Engineer"},
        {CPerson::Email, "johnny@example.com"}, {CPerson::Cellular, "+1 408 555 0100"},
        {CPerson::BusinessPhone, "+1 408 555 0199"}, {CPerson::HomePhone, "+1 408 555 0111"},
        {CPerson::BusinessStreet, "1 Infinite Loop\r\nBuilding 2"}, {CPerson::BusinessCity, "Cupertino"},
        {CPerson::BusinessState, "CA"}, {CPerson::BusinessPostalCode, "95014"},
        {CPerson::BusinessCountry, "USA"}, {CPerson::PersonalWebPage, "https://example.com/~johnny"},
        // The second address keeps its group's label.
        {CPerson::Notes, "Met at the fair; likes \\backslashes\\, commas and long notes that are folded over two "
                         "lines.\r\nName prefix: Dr.\r\nName suffix: Jr.\r\nLab: j.appleseed@corp.example\r\n"
                         "Birthday: 1970-01-01"},
    }});
    EXPECT_EQ(read.skipped, (Skips{{"X-ABADR", 1}, {"PHOTO", 1}, {"X-SOCIALPROFILE", 1}}));
}

TEST_P(VCardFixtures, Version40WithUrisAndPreferences)
{
    const Read read = ReadFixture("rfc_40.vcf", GetParam());
    // Phone numbers are expected without a scheme, since a value declared as a URI loses its
    // "tel:". A value that is plain text keeps it, as one of the placement cases shows.
    ExpectPersonsEqual(read.persons, {
        {{CPerson::Name, "Kim Doe"}, {CPerson::LastName, "Doe"}, {CPerson::FirstName, "Kim"},
         {CPerson::Nickname, "Kimmy, KD"}, {CPerson::Email, "kim@home.example"},
         {CPerson::HomePhone, "+1-555-555-5555"}, {CPerson::BusinessFax, "+1-555-555-6666"},
         {CPerson::Cellular, "+1-555-555-7777"}, {CPerson::HomeStreet, "12 Main St"},
         {CPerson::HomeCity, "Springfield"}, {CPerson::HomeState, "IL"}, {CPerson::HomePostalCode, "62701"},
         {CPerson::HomeCountry, "U.S.A."}, {CPerson::BusinessWebPage, "https://work.example/kim"},
         {CPerson::Notes, "E-mail: kim.doe@work.example\r\nGender: F"}},
        {{CPerson::Name, "Only A Name"}},
    });
    // Only KEY is counted as skipped. The gender has no field, but it reaches the notes, so it is
    // not lost and not counted.
    EXPECT_EQ(read.skipped, (Skips{{"KEY", 1}}));
}

// Runs each fixture test three times. The 7 asks for a window shorter than the 11 bytes of
// BEGIN:VCARD, so even the shortest lines of a card cannot be seen in one piece.
INSTANTIATE_TEST_SUITE_P(Windows, VCardFixtures, testing::Values(CsvInput::kDefaultWindow, CsvInput::kMinWindow, 7));

// ---- placement -------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    std::string lines;
    PersonFields fields;
    // GoogleTest finds this function through the type of its argument and uses it to print a
    // parameter. Without it a failing case would be shown as raw bytes instead of its name.
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class VCardPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(VCardPlacement, FillsTheFields)
{
    // All cases run inside a card of version 3.0, so the bare types of 2.1, as in TEL;PAGER, are
    // accepted there too.
    const Read read = ReadText(Card(GetParam().lines));
    ExpectPersonsEqual(read.persons, {GetParam().fields});
}

// In PreferredEmailWinsWhereverItStands, a@x comes first, but b@x is marked PREF, so b@x gets the
// field and a@x ends up in the notes as "E-mail: a@x". In FoldedNameAndParameters, each line end
// goes together with the one space after it, which joins the three lines to EMAIL;TYPE=work:f@x.
// The same rule makes "onetwo" of the note in LineFeedOnlyLineEnds.
INSTANTIATE_TEST_SUITE_P(Properties, VCardPlacement, testing::Values(
    PlacementCase{"TelTypesEverySpelling",
                  "TEL;TYPE=home,fax:1\r\nTEL;TYPE=WORK;TYPE=FAX:2\r\nTEL;PAGER:3\r\nTEL;type=cell:4\r\n"
                  "TEL;TYPE=\"work,voice\":5\r\nTEL;HOME:6\r\n",
                  {{CPerson::HomeFax, "1"}, {CPerson::BusinessFax, "2"}, {CPerson::Pager, "3"},
                   {CPerson::Cellular, "4"}, {CPerson::BusinessPhone, "5"}, {CPerson::HomePhone, "6"}}},
    PlacementCase{"UntypedPhonesFillHomeBusinessCellThenNotes",
                  "TEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\n",
                  {{CPerson::HomePhone, "1"}, {CPerson::BusinessPhone, "2"}, {CPerson::Cellular, "3"},
                   {CPerson::Notes, "Phone: 4"}}},
    PlacementCase{"PreferredEmailWinsWhereverItStands",
                  "EMAIL:a@x\r\nEMAIL;TYPE=INTERNET,PREF:b@x\r\n",
                  {{CPerson::Email, "b@x"}, {CPerson::Notes, "E-mail: a@x"}}},
    PlacementCase{"TelTextWithoutUriValueKeepsItsPrefix",
                  "TEL:tel:123\r\n", {{CPerson::HomePhone, "tel:123"}}},
    PlacementCase{"UntypedAddressesFillHomeThenBusinessThenNotes",
                  "ADR:;;1 A St;Town;;;\r\nADR:;;2 B St;City;;;\r\nADR:;;3 C St,Floor 2;Far;;;\r\n",
                  {{CPerson::HomeStreet, "1 A St"}, {CPerson::HomeCity, "Town"},
                   {CPerson::BusinessStreet, "2 B St"}, {CPerson::BusinessCity, "City"},
                   {CPerson::Notes, "Address: 3 C St, Floor 2, Far"}}},
    PlacementCase{"BoxAndExtendedAddressJoinTheStreet",
                  "ADR;TYPE=home:PO Box 7;Flat 3;9 Elm Rd;Leeds;;LS1;UK\r\n",
                  {{CPerson::HomeStreet, "9 Elm Rd\r\nFlat 3\r\nPO Box 7"}, {CPerson::HomeCity, "Leeds"},
                   {CPerson::HomePostalCode, "LS1"}, {CPerson::HomeCountry, "UK"}}},
    PlacementCase{"WorkUrlToBusinessOtherToPersonal",
                  "URL;TYPE=WORK:http://w\r\nURL:http://p\r\n",
                  {{CPerson::BusinessWebPage, "http://w"}, {CPerson::PersonalWebPage, "http://p"}}},
    PlacementCase{"EscapesInTextValues",
                  "NOTE:a\\,b\\;c\\\\d\\ne\\Nf\r\nTITLE:x\\:y\r\n",
                  {{CPerson::Notes, "a,b;c\\d\r\ne\r\nf"}, {CPerson::JobTitle, "x:y"}}},
    PlacementCase{"GroupedPropertiesAreThePropertiesThemselves",
                  "item1.EMAIL:g@x\r\nITEM2.tel;type=CELL:9\r\n",
                  {{CPerson::Email, "g@x"}, {CPerson::Cellular, "9"}}},
    PlacementCase{"ComposedDisplayNameOfOurOwnWriterFillsNoField",
                  "N:Lee;Ann;;;\r\nFN;X-PELMORA-COMPOSED=TRUE:Ann Lee\r\n",
                  {{CPerson::LastName, "Lee"}, {CPerson::FirstName, "Ann"}}},
    PlacementCase{"OfficeLocationExtension",
                  "X-PELMORA-OFFICE:Room 4\r\n", {{CPerson::OfficeLocation, "Room 4"}}},
    PlacementCase{"MachineDataIsDropped",
                  "FN:Z\r\nUID:123\r\nREV:2020\r\nPRODID:x\r\n", {{CPerson::Name, "Z"}}},
    PlacementCase{"FoldedNameAndParameters",
                  "EMA\r\n IL;TYPE=\r\n work:f@x\r\n", {{CPerson::Email, "f@x"}}},
    PlacementCase{"LinesWithoutAPropertyNameArePassedOver",
                  "E\rMAIL:x@y\r\n :folded\r\nsome text\r\n:no name\r\nEMAIL:a@b\r\n",
                  {{CPerson::Email, "a@b"}}},
    PlacementCase{"UnknownEncodingKeepsTheTextBase64IsDecoded",
                  "NOTE;ENCODING=X-UUENCODE:abc\r\nTITLE;ENCODING=b:aGVsbG8=\r\n",
                  {{CPerson::Notes, "abc"}, {CPerson::JobTitle, "hello"}}},
    PlacementCase{"LineFeedOnlyLineEnds",
                  "FN:Lf\nNOTE:one\n two\n", {{CPerson::Name, "Lf"}, {CPerson::Notes, "onetwo"}}}));

// ---- bad input -------------------------------------------------------------------

TEST(VCardBadInput, CardBoundariesThatDoNotPair)
{
    // A card cut short by the next BEGIN or by the end of the file keeps what it
    // read; END without BEGIN and stray lines are passed over.
    const Read read = ReadText("END:VCARD\r\njunk line\r\nBEGIN:VCARD\r\nFN:One\r\n"
                               "BEGIN:VCARD\r\nFN:Two\r\nEND:VCARD\r\nEND:VCARD\r\n"
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n" // nothing in it
                               "BEGIN:VCARD\r\nFN:Three");
    // Four BEGIN lines give three persons, because a card with nothing but VERSION fills no field
    // and adds none.
    ExpectPersonsEqual(read.persons, {{{CPerson::Name, "One"}}, {{CPerson::Name, "Two"}}, {{CPerson::Name, "Three"}}});
}

TEST(VCardBadInput, AnAgentsNestedCardIsPassedOver)
{
    // The first END closes the agent's card, not the outer one. If it were taken for the outer
    // card's end, FN:Outer would be a stray line and the contact would lose its name.
    const Read read = ReadText("BEGIN:VCARD\r\nVERSION:2.1\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Inner\r\n"
                               "END:VCARD\r\nFN:Outer\r\nEND:VCARD\r\n");
    ExpectPersonsEqual(read.persons, {{{CPerson::Name, "Outer"}}});
    // The nested card counts once, under AGENT; its own FN is not listed.
    EXPECT_EQ(read.skipped, (Skips{{"AGENT", 1}}));
}

TEST(VCardBadInput, TextThatIsNoUtf8OrOfAnUnknownCharset)
{
    const Read read = ReadText(Card("FN:Caf\xE9 \x80\r\nNOTE;CHARSET=X-UNHEARD-OF:ok\xFF\r\n"));
    // Bytes that are not valid UTF-8 are read as Windows-1252: E9 gives é, 80 gives the euro sign
    // and FF gives ÿ. An unknown CHARSET ends in the same reading, so the text is kept and not
    // dropped.
    ExpectPersonsEqual(read.persons, {{{CPerson::Name, "Caf\u00e9 \u20ac"}, {CPerson::Notes, "ok\u00ff"}}});

    // A converter supplied by the caller handles the sets the reader does not know.
    std::istringstream in(Card("FN;CHARSET=KOI8-R:\xEB\r\n"), std::ios::binary);
    // Read as Windows-1252, the byte EB would be ë. The Cyrillic letter in the result therefore
    // shows that the converter was asked and its output used.
    const Read converted = ReadAll(in, CsvInput::kDefaultWindow,
                                   [](std::string_view charset, std::string_view bytes, std::string& out) {
                                       // Returning false tells the reader that the converter does
                                       // not know the set. Here it also checks that the charset's
                                       // name and the raw bytes arrive unchanged.
                                       if (charset != "KOI8-R" || bytes != "\xEB")
                                           return false;
                                       out = "\u041a";
                                       return true;
                                   });
    ExpectPersonsEqual(converted.persons, {{{CPerson::Name, "\u041a"}}});
}

TEST(VCardBadInput, HugeFoldedLinesAndPhotos)
{
    // A note of a megabyte folded into 75-byte lines, and a photo of 4 MB in
    // base64 lines, which is passed over and counted.
    std::string note;
    std::string folded;
    for (int i = 0; i < 1024 * 1024 / 74; ++i) {
        // The letter changes from piece to piece, so a piece that is lost, doubled or out of order
        // makes the note differ.
        const std::string piece(74, static_cast<char>('a' + i % 26));
        note += piece;
        // The first piece follows the property name, and each later one starts with the single
        // space that marks a folded line. That space is not part of the note and so is not added
        // to it.
        folded += (i == 0 ? "NOTE:" : " ") + piece + "\r\n";
    }
    std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
    for (int i = 0; i < 4 * 1024 * 1024 / 76; ++i)
        photo += std::string(i == 0 ? 0 : 1, ' ') + std::string(74, 'Q') + "\r\n";
    // Both values are far longer than the window of 4096 bytes, so the reader has to carry them
    // over many refills. FN comes last to show that it finds the next property after them.
    const Read read = ReadText(Card(photo + folded + "FN:Big\r\n"), 4096);
    ExpectPersonsEqual(read.persons, {{{CPerson::Name, "Big"}, {CPerson::Notes, note}}});
    EXPECT_EQ(read.skipped, (Skips{{"PHOTO", 1}}));
}

TEST(VCardBadInput, AnEndlessLineIsCut)
{
    // The line is NOTE: plus this value, so it is 1005 bytes over the limit.
    const std::string value(VCardReader::kMaxLineBytes + 1000, 'x');
    const Read read = ReadText(Card("NOTE:" + value + "\r\nFN:After\r\n"));
    ASSERT_EQ(read.persons.size(), 1u);
    EXPECT_EQ(read.persons[0].Field(CPerson::Name), "After");
    // The limit is for the whole line with its name, so the value keeps 5 bytes less than
    // kMaxLineBytes. The rest is dropped up to the line end and not read as a line of its own, or
    // FN after it would be at risk.
    EXPECT_EQ(read.persons[0].Field(CPerson::Notes).size(), VCardReader::kMaxLineBytes - "NOTE:"s.size());
}

TEST(VCardDetection, TellsVCardFromCsvByContent)
{
    EXPECT_TRUE(VCardReader::LooksLikeVCard("BEGIN:VCARD\r\n"));
    // A byte order mark, empty lines and spaces may stand before BEGIN, and upper or lower case
    // makes no difference.
    EXPECT_TRUE(VCardReader::LooksLikeVCard("\xEF\xBB\xBF\r\n  begin:vcard\r\nVERSION"));
    // BEGIN:VCARD has to be the first text in the file; a CSV file may hold the same words further
    // down.
    EXPECT_FALSE(VCardReader::LooksLikeVCard("First Name,Last Name\r\nBEGIN:VCARD"));
    // Differs only in the last letter, so a test of just the first part of the word would not do.
    EXPECT_FALSE(VCardReader::LooksLikeVCard("BEGIN:VCAL"));
    EXPECT_FALSE(VCardReader::LooksLikeVCard(""));
}

// Inputs the fuzzer found: both windows agree, and what was read writes and reads back.
TEST(VCardFuzzRegressions, ReadTheSameAndRoundTrip)
{
    const auto regressions = FuzzRegressions("vcardimport-");
    for (const auto& [path, bytes] : regressions) {
        // The first byte of an input chooses the window and the rest is the file. Empty input
        // would make substr(1) throw and leave no byte to choose by.
        ASSERT_FALSE(bytes.empty());
        const std::string file = bytes.substr(1);
        // The remainder adds 0 to 12 bytes to the smallest window. A byte of 80 hex is 128, and
        // 128 % 13 gives 11; without the cast, char may be signed and the remainder could be
        // negative.
        const std::size_t window = CsvInput::kMinWindow + static_cast<unsigned char>(bytes[0]) % 13;
        const Read normal = ReadText(file);
        EXPECT_EQ(ReadText(file, window).persons, normal.persons) << path;
        // Compares persons and not text, as the writer may lay out a card differently from the
        // input.
        EXPECT_EQ(ReadText(vcardwriter::Write(normal.persons)).persons, normal.persons) << path;
    }
    EXPECT_GT(regressions.size(), 0u);
}

TEST(VCardLayout, KeptPropertiesOutliveTheReader)
{
    // Long enough for the card's text to move to larger blocks while it is read.
    const std::string note(5000, 'n');
    // Declared outside the block, so that the checks run after the reader, its stream and the
    // layout are destroyed. A view still pointing into the reader's text would then be dangling.
    VCardReader::KeptProperties kept;
    {
        std::istringstream in(Card("item1.EMAIL;TYPE=\"home,work\";x-Own=\"a;b\":a@b\r\nNOTE:" + note + "\r\n"),
                              std::ios::binary);
        VCardReader reader(in);
        VCardReader::CardLayout layout;
        // The reader gets only the layout's address, so the layout has to live until ReadCard is
        // done.
        reader.SetLayout(&layout);
        CPerson person;
        ASSERT_TRUE(reader.ReadCard(person));
        // The copy has to be made while the reader still exists, since it is built from what the
        // reader holds.
        kept = VCardReader::KeptProperties(reader.CardProperties());
    }
    // BEGIN, VERSION and END are not among the properties, which leaves EMAIL and NOTE.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].group, "item1");
    EXPECT_EQ(kept[0].name, "EMAIL");
    ASSERT_EQ(kept[0].params.size(), 2u);
    EXPECT_EQ(kept[0].params[0].name, "TYPE");
    // The quotes are gone, but the list is not split at its comma.
    EXPECT_EQ(kept[0].params[0].value, "home,work");
    // Names come out in upper case, while the value below keeps its own.
    EXPECT_EQ(kept[0].params[1].name, "X-OWN");
    // A semicolon inside quotes belongs to the value and does not start another parameter.
    EXPECT_EQ(kept[0].params[1].value, "a;b");
    EXPECT_EQ(kept[0].value, "a@b");
    EXPECT_EQ(kept[1].name, "NOTE");
    EXPECT_EQ(kept[1].value, note);
}

TEST(VCardProgress, AskedEveryThousandCardsAndStopsWhenTold)
{
    std::string text;
    for (int i = 0; i < 2500; ++i)
        text += Card("FN:P" + std::to_string(i) + "\r\n");
    std::istringstream in(text, std::ios::binary);
    VCardReader reader(in);
    std::vector<std::size_t> asked;
    std::vector<CPerson> persons;
    reader.AppendCards(persons, [&](std::size_t bytes) {
        asked.push_back(bytes);
        // True goes on and false stops. The first call sees a size of 1 and goes on, the second
        // sees 2 and stops, which leaves 2000 of the 2500 persons.
        return asked.size() < 2;
    });
    EXPECT_TRUE(reader.Stopped());
    EXPECT_EQ(persons.size(), 2000u);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_LT(asked[0], asked[1]);
    // At the stop 500 cards are still unread, so the count of bytes has to be below the size of
    // the text.
    EXPECT_LT(asked[1], text.size());

    // Going on reads the rest.
    reader.AppendCards(persons, [](std::size_t) { return true; });
    EXPECT_FALSE(reader.Stopped());
    ASSERT_EQ(persons.size(), 2500u);
    EXPECT_EQ(persons.back().Field(CPerson::Name), "P2499");
}
