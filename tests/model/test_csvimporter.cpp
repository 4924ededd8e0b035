// The import of address-book exports: the known layouts, placement by label,
// separators and encodings, the mapping question for unknown layouts, the
// summary, cancelling, and bad input.
#include "model/csvimporter.h"
#include "model/textdecoder.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace std::string_literals;
using P = CPerson;

namespace {

using Fields = std::map<int, std::string>;

// Tries the field numbers 1 to kFieldCount and shows the non-empty ones by number, so Ann Lee
// reads { 1="Ann" 2="Lee" }. PrintToString quotes and escapes the text, which keeps line breaks
// and raw bytes visible in a failure message.
std::string Describe(const CPerson& person)
{
    std::string out = "{";
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if (!person.Field(id).empty())
            out += " " + std::to_string(id) + "=" + testing::PrintToString(std::string(person.Field(id)));
    return out + " }";
}

// Only the fields named are checked, and all others must be empty.
void ExpectContact(const CPerson& person, const Fields& fields)
{
    // Fields not set here stay empty, so the single comparison below also catches a value that the
    // importer put into a field the caller never named.
    CPerson expected;
    for (const auto& [id, text] : fields)
        expected.SetField(id, text);
    EXPECT_EQ(person, expected) << Describe(person);
}

// The lambda keeps its own copy of the bytes, because callers pass temporaries, and each call
// builds a new stream that starts at the first byte. The bytes go through DecodedImportStream, so
// byte order marks and UTF-16 are handled here just as for a fixture file.
CsvImporter::Opener FromBytes(std::string bytes)
{
    return [bytes] { return DecodedImportStream(std::make_unique<std::istringstream>(bytes, std::ios::binary)); };
}

// The path is put together once, but the file is opened anew on each call of the opener. Binary
// mode matters: a text-mode read could change the CR LF pairs and the UTF-16 bytes that the tests
// compare.
CsvImporter::Opener FromFixture(const char* name)
{
    const std::string path = std::string(PELMORA_FIXTURES_DIR) + "/" + name;
    return [path]() -> std::unique_ptr<std::istream> {
        auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
        // This has to be EXPECT, since gtest's ASSERT macros return without a value and so do not
        // compile in a lambda that returns a stream. A missing file is therefore reported by its
        // path and the run goes on with the unopened stream.
        EXPECT_TRUE(file->is_open()) << path;
        return DecodedImportStream(std::move(file));
    };
}

// Fails the test when the layout is unknown: these files must need no question.
const CsvImporter::AskMapping kNoQuestion = [](const std::vector<CsvImporter::Column>&) {
    ADD_FAILURE() << "asked for a mapping";
    // An empty optional is the answer for "cancelled", so after the reported failure the import
    // ends without contacts instead of going on with an invented mapping.
    return std::optional<std::vector<int>>();
};

// Runs an import that must get through without a read error and, unless a test passes its own
// callback, without a mapping question. The outcome is not checked here, so tests that expect
// something other than Imported look at it themselves.
CsvImporter::Result Import(const CsvImporter::Opener& open, const CsvImporter::AskMapping& ask = kNoQuestion)
{
    CsvImporter::Result result = CsvImporter::Run(open, ask);
    EXPECT_FALSE(result.readError);
    return result;
}

using Names = std::vector<std::string>;

TEST(KnownLayouts, OutlookJoinsStreetLinesAndFillsTheWebPageOnlyWhenEmpty)
{
    const auto result = Import(FromFixture("outlook2003_export.csv"));
    // A fatal check, because the lines below index the vector.
    ASSERT_EQ(result.persons.size(), 2u);
    const CPerson& marta = result.persons[0];
    EXPECT_EQ(marta.Field(P::BusinessStreet), "Ilica 20\r\nFloor 2");
    EXPECT_EQ(marta.Field(P::Cellular), "091 555 0002") << "the later \"Mobile Phone\" wins";
    EXPECT_EQ(marta.Field(P::BusinessCountry), "Croatia");
    EXPECT_EQ(marta.Field(P::Notes), "Orders every March,\r\nships by sea.");
    EXPECT_EQ(marta.Field(P::Name), "Marta Kovac") << "no display-name column: composed";
    // What has no field is named, in the file's order.
    EXPECT_EQ(result.summary.notImported,
              (Names{"Title", "Car Phone", "Birthday", "Categories", "E-mail Type"}));

    // The three records cover the ways the two web columns can meet: only "Web Page" filled, both
    // filled with different text, and both filled alike. The street columns stand in the order 1,
    // 3, 2 on purpose, to show which order the joined lines follow.
    const auto web = Import(FromBytes("Personal Web Page,Web Page,Home Street,Home Street 3,Home Street 2\r\n"
                                      ",http://a.example,Elm 1,back,flat 2\r\n"
                                      "http://p.example,http://b.example,,,\r\n"
                                      "http://same.example,http://same.example,,x,\r\n"));
    ASSERT_EQ(web.persons.size(), 3u);
    // Street lines are joined in the order of the file's columns, not of their numbers: "back"
    // from "Home Street 3" comes before "flat 2" from "Home Street 2".
    ExpectContact(web.persons[0], {{P::PersonalWebPage, "http://a.example"}, {P::HomeStreet, "Elm 1\r\nback\r\nflat 2"}});
    ExpectContact(web.persons[1], {{P::PersonalWebPage, "http://p.example"}});
    // Equal web pages lose nothing, so this record does not count towards the summary. An empty
    // first street line adds no line break either: the field is "x", not a break followed by "x".
    ExpectContact(web.persons[2], {{P::PersonalWebPage, "http://same.example"}, {P::HomeStreet, "x"}});
    EXPECT_EQ(web.summary.notImported, Names{"Web Page"}) << "only the second record lost its web page";
}

TEST(KnownLayouts, DisplayNameIsComposedOnlyForOtherExportsThatLackOne)
{
    // Each pair is a whole file and the display name it must give. An empty first name leaves no
    // leading blank ("Lee"), and a file with its own "Name" column keeps that text even where the
    // name parts differ from it. In the last row, the unknown "Birthday" column is not enough to
    // have a name composed.
    const std::pair<std::string, std::string> cases[] = {
        {"First Name,Last Name,Mobile Phone\r\nAnn,Lee,1\r\n", "Ann Lee"},
        {"Given Name,Family Name,Phone 1 - Value\r\n,Lee,1\r\n", "Lee"},
        {"Name,First Name,Mobile Phone\r\nDr Ann,Ann,1\r\n", "Dr Ann"},
        // The classic names alone are read as they always were.
        {"First Name,Last Name,Notes\r\nAnn,Lee,n\r\n", ""},
        {"First Name,Last Name,Birthday\r\nAnn,Lee,1990\r\n", ""},
    };
    for (const auto& [file, name] : cases) {
        // Import also makes sure that none of these headers leads to a mapping question.
        const auto result = Import(FromBytes(file));
        ASSERT_EQ(result.persons.size(), 1u) << file;
        EXPECT_EQ(result.persons[0].Field(P::Name), name) << file;
    }
}

TEST(KnownLayouts, NamesIgnoreCaseAndSurroundingBlanks)
{
    // Blanks are dropped on both sides, tabs included, and even inside a quoted header cell.
    // CsvParser's own matching is exact, as its NamesMatchExactly case shows, so this tolerance
    // belongs to the importer.
    const auto result = Import(FromBytes(" first NAME ,LAST name\t,\"  E-MAIL ADDRESS\"\r\nAnn,Lee,a@b\r\n"));
    ASSERT_EQ(result.persons.size(), 1u);
    ExpectContact(result.persons[0], {{P::FirstName, "Ann"}, {P::LastName, "Lee"}, {P::Email, "a@b"}});
}

TEST(KnownLayouts, MailProgramExport)
{
    const auto result = Import(FromFixture("thunderbird_export.csv"));
    ASSERT_EQ(result.persons.size(), 2u);
    ExpectContact(result.persons[0],
                  {{P::FirstName, "Greta"}, {P::LastName, "Lindqvist"}, {P::Name, "Greta Lindqvist"},
                   {P::Nickname, "Gigi"}, {P::Email, "greta@lindqvist.example"},
                   {P::BusinessPhone, "+46 8 555 0101"}, {P::HomePhone, "+46 8 555 0102"},
                   {P::BusinessFax, "+46 8 555 0103"}, {P::Cellular, "+46 70 555 0104"},
                   {P::HomeStreet, "Storgatan 3\r\nlgh 1102"}, {P::HomeCity, "Uppsala"},
                   {P::HomeState, "Uppsala l\xC3\xA4n"}, {P::HomePostalCode, "753 20"}, {P::HomeCountry, "Sweden"},
                   {P::BusinessStreet, "Kungsgatan 12\r\nplan 4"}, {P::BusinessCity, "Stockholm"},
                   {P::BusinessPostalCode, "111 35"}, {P::BusinessCountry, "Sweden"}, {P::JobTitle, "Engineer"},
                   {P::Department, "R&D"}, {P::Company, "Lindqvist AB"},
                   {P::BusinessWebPage, "https://lindqvist.example"}, {P::PersonalWebPage, "https://greta.example"},
                   {P::Notes, "Met at the fair,\r\nlikes tea"}});
    // The second contact fills few fields. The full comparison shows that nothing from the first
    // contact is carried over into it.
    ExpectContact(result.persons[1], {{P::FirstName, "Tom"}, {P::LastName, "Okafor"}, {P::Name, "Tom Okafor"},
                                      {P::Email, "tom@okafor.example"}, {P::Pager, "555 0199"}});
    EXPECT_EQ(result.summary.notImported, (Names{"Secondary Email", "Birth Year", "Birth Month", "Birth Day"}));
}

TEST(KnownLayouts, WebAddressBookCurrentExport)
{
    // Goes through Import with its default callback, so this layout must be recognised without
    // asking the user.
    const auto result = Import(FromFixture("google_contacts_export.csv"));
    ASSERT_EQ(result.persons.size(), 2u);
    ExpectContact(result.persons[0],
                  {{P::Name, "Chiara Maria Rossi"}, {P::FirstName, "Chiara"}, {P::MiddleName, "Maria"},
                   {P::LastName, "Rossi"}, {P::Nickname, "Kika"},
                   {P::Company, "Studio Rossi"}, {P::JobTitle, "Architect"}, {P::Department, "Design"},
                   {P::Notes, "Call after 6"}, {P::Email, "chiara@rossi.example"},
                   {P::Cellular, "+39 333 555 0101"}, {P::BusinessPhone, "+39 02 555 0102"},
                   {P::HomeFax, "+39 02 555 0103"},
                   {P::BusinessStreet, "Via Dante 5\r\nScala B"}, {P::BusinessCity, "Milano"},
                   {P::BusinessState, "MI"}, {P::BusinessPostalCode, "20121"}, {P::BusinessCountry, "Italy"},
                   {P::HomeStreet, "Corso Como 1"}, {P::HomeCity, "Milano"}, {P::HomeState, "MI"},
                   {P::HomePostalCode, "20154"}, {P::HomeCountry, "Italy"},
                   {P::BusinessWebPage, "https://studio-rossi.example"},
                   {P::PersonalWebPage, "https://chiara.example"}});
    // Unlabelled kinds go to the first free general number.
    ExpectContact(result.persons[1], {{P::Name, "Ken Sato"}, {P::FirstName, "Ken"}, {P::LastName, "Sato"},
                                      {P::HomePhone, "03 555 0100"}, {P::BusinessPhone, "03 555 0101"}});
    // A contact has one e-mail field, so a second address has no place to go and its column is
    // named as lost.
    EXPECT_EQ(result.summary.notImported, (Names{"Birthday", "Labels", "E-mail 2 - Value"}));
}

TEST(KnownLayouts, WebAddressBookOlderExport)
{
    const auto result = Import(FromFixture("google_contacts_legacy.csv"));
    ASSERT_EQ(result.persons.size(), 1u);
    ExpectContact(result.persons[0],
                  {{P::Name, "Pieter Jansen"}, {P::FirstName, "Pieter"}, {P::LastName, "Jansen"}, {P::Nickname, "PJ"},
                   {P::Notes, "Owes me a book"}, {P::Email, "pieter@jansen.example"},
                   {P::Cellular, "06 5550 1234"}, {P::HomePhone, "020 555 0101"}, {P::Pager, "020 555 0199"},
                   {P::HomeStreet, "Prinsengracht 7\r\nPostbus 12"}, {P::HomeCity, "Amsterdam"},
                   {P::HomeState, "NH"}, {P::HomePostalCode, "1015 DK"}, {P::HomeCountry, "Netherlands"},
                   {P::Company, "Jansen BV"}, {P::JobTitle, "Director"}, {P::Department, "Board"},
                   {P::PersonalWebPage, "http://pieter.example"}});
    EXPECT_EQ(result.summary.notImported, Names{"Group Membership"});
}

// One row of the table below: what the label and value cells hold, what the contact already has,
// and what must come out. The expected contact is the union of before and placed.
struct LabelCase {
    const char* name;
    // May carry a leading "* " as a mark, or several labels parted by " ::: ".
    std::string label;
    // May hold several values, parted by " ::: " like the labels.
    std::string value;
    Fields before; // fields other columns of the record filled
    // Fields the phone cell must fill. It stays empty when the value has nowhere to go or when
    // there is no value.
    Fields placed;
    // True when the summary must name "Phone 1 - Value" as a column that lost something.
    bool notImported = false;
    // Lets gtest print the case by its name instead of dumping the struct.
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

class PhoneLabels : public testing::TestWithParam<LabelCase> {};

// One record "Home Phone,Business Phone,Mobile Phone,Pager" (as the earlier
// columns left them) and then "Phone 1 - Label,Phone 1 - Value".
TEST_P(PhoneLabels, PlaceTheValue)
{
    const LabelCase& c = GetParam();
    // Gives the text for a plain cell, empty when the case does not fill that field. These cells
    // are written without quotes, so the texts in before must hold no comma, quote or line break;
    // the label and the value are quoted below.
    const auto cell = [&](int field) { return c.before.contains(field) ? c.before.at(field) : ""s; };
    const std::string file = "Home Phone,Business Phone,Mobile Phone,Pager,Phone 1 - Label,Phone 1 - Value\r\n" +
                             cell(P::HomePhone) + "," + cell(P::BusinessPhone) + "," + cell(P::Cellular) + "," +
                             cell(P::Pager) + ",\"" + c.label + "\",\"" + c.value + "\"\r\n";
    const auto result = Import(FromBytes(file));
    ASSERT_EQ(result.persons.size(), 1u);
    Fields all = c.before;
    // Inserting into a map keeps an entry that is already there, so before and placed must name
    // different fields. A row that listed one field in both would silently expect the earlier
    // text.
    all.insert(c.placed.begin(), c.placed.end());
    ExpectContact(result.persons[0], all);
    EXPECT_EQ(result.summary.notImported, c.notImported ? Names{"Phone 1 - Value"} : Names{});
}

// A label picks its field if that is free; otherwise the value goes to a general number, home
// before business. With "Main" and the home phone taken, "1" becomes the business phone. With
// home, business and mobile all taken the value is dropped although the pager is free, so the
// pager is no fallback. Several values are matched with the labels in order: "Mobile ::: Home"
// with "1 ::: 2" gives mobile 1 and home 2. The names double as gtest suffixes, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, PhoneLabels, testing::Values(
    LabelCase{"Mobile", "Mobile", "1", {}, {{P::Cellular, "1"}}},
    LabelCase{"Home", "Home", "1", {}, {{P::HomePhone, "1"}}},
    LabelCase{"Work", "Work", "1", {}, {{P::BusinessPhone, "1"}}},
    LabelCase{"HomeFax", "Home Fax", "1", {}, {{P::HomeFax, "1"}}},
    LabelCase{"WorkFax", "Work Fax", "1", {}, {{P::BusinessFax, "1"}}},
    LabelCase{"Pager", "Pager", "1", {}, {{P::Pager, "1"}}},
    LabelCase{"PrimaryMarkAndCase", "* mobile", "1", {}, {{P::Cellular, "1"}}},
    LabelCase{"SecondLabelWhenFirstIsTaken", "Home ::: Work", "1", {{P::HomePhone, "h"}}, {{P::BusinessPhone, "1"}}},
    LabelCase{"SeveralValuesShareTheLabels", "Mobile ::: Home", "1 ::: 2", {}, {{P::Cellular, "1"}, {P::HomePhone, "2"}}},
    LabelCase{"UnknownLabelTakesFirstFreeGeneralNumber", "Main", "1", {{P::HomePhone, "h"}}, {{P::BusinessPhone, "1"}}},
    LabelCase{"NoLabel", "", "1", {}, {{P::HomePhone, "1"}}},
    LabelCase{"TakenLabelFallsBack", "Pager", "1", {{P::Pager, "p"}}, {{P::HomePhone, "1"}}},
    LabelCase{"NoFreeFieldIsNotImported", "Other", "1",
              {{P::HomePhone, "h"}, {P::BusinessPhone, "b"}, {P::Cellular, "c"}}, {}, true},
    LabelCase{"EmptyValueIsNothing", "Mobile", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnownLayouts, AddressesAndWebSitesByLabel)
{
    // "Label" and "Type" columns are mixed on purpose: both must steer the placement of the
    // address that shares their number.
    const std::string header = "Address 1 - Label,Address 1 - City,Address 2 - Type,Address 2 - City,"
                               "Address 3 - Label,Address 3 - City,Website 1 - Label,Website 1 - Value,"
                               "Website 2 - Label,Website 2 - Value,Website 3 - Label,Website 3 - Value\r\n";
    // In the first record Work takes the business city and Home the private one, so Biel under
    // "Other" finds both taken. The sites go the same way: w1 to business, the unlabelled w2 to
    // personal, and w3 is left over. In the second record every field is free again, so the same
    // label "Other" now puts Chur into the home city.
    const auto result = Import(FromBytes(header + "Work,Bern,* Home,Thun,Other,Biel,Work,w1,,w2,Blog,w3\r\n"
                                                  "Other,Chur,,,,,,,,,,\r\n"));
    ASSERT_EQ(result.persons.size(), 2u);
    ExpectContact(result.persons[0], {{P::BusinessCity, "Bern"}, {P::HomeCity, "Thun"},
                                      {P::BusinessWebPage, "w1"}, {P::PersonalWebPage, "w2"}});
    ExpectContact(result.persons[1], {{P::HomeCity, "Chur"}});
    // Lost data is reported under the column that held the value, not under its label column. One
    // record losing a value is enough.
    EXPECT_EQ(result.summary.notImported, (Names{"Address 3 - City", "Website 3 - Value"}));
}

TEST(Encodings, Utf16WithByteOrderMarkIsStoredAsUtf8)
{
    const auto little = Import(FromFixture("utf16le_bom.csv"));
    ASSERT_EQ(little.persons.size(), 1u);
    // The emoji takes two UTF-16 units, a surrogate pair, and must come out as one four-byte UTF-8
    // sequence. The literals are split because a hex escape swallows every hex digit that follows,
    // so "\x98deg" would be read as one escape up to the "g".
    ExpectContact(little.persons[0], {{P::FirstName, "Zo\xC3\xAB"}, {P::LastName, "\xC3\x98" "deg\xC3\xA5rd"},
                                      {P::Notes, "Emoji \xF0\x9F\x98\x80\r\nline two"}});
    const auto big = Import(FromFixture("utf16be_tabs.csv"));
    ASSERT_EQ(big.persons.size(), 1u);
    ExpectContact(big.persons[0], {{P::FirstName, "\xC5\x81ukasz"}, {P::LastName, "\xC5\xBB" "ak"},
                                   {P::HomeCity, "Krak\xC3\xB3w"}});
}

TEST(Encodings, BrokenUtf16BecomesReplacementCharacters)
{
    // A lone high surrogate before "x", a lone low one, and an odd last byte.
    const std::string file = "\xFF\xFE" "F\0i\0r\0s\0t\0 \0N\0a\0m\0e\0,\0N\0o\0t\0e\0s\0\r\0\n\0"s
                             "\x3D\xD8x\0\x00\xDC\r\0\n\0y"s;
    // The s suffix on the literals above is needed: without it the string would end at the first
    // NUL. Read as little-endian units after the header, the bytes are D83D, "x", DC00, CR, LF and
    // a single leftover byte.
    const auto result = Import(FromBytes(file));
    ASSERT_EQ(result.persons.size(), 2u);
    ExpectContact(result.persons[0], {{P::FirstName, "\xEF\xBF\xBDx\xEF\xBF\xBD"}});
    // The leftover byte follows the last line break, so it forms a record of its own. It becomes
    // one replacement character, and its value "y" is not kept.
    ExpectContact(result.persons[1], {{P::FirstName, "\xEF\xBF\xBD"}});
}

TEST(Encodings, OtherBytesAreKeptAsTheyAre)
{
    // UTF-16 without a mark, and Windows-1252: the bytes are the fields.
    const std::string utf16 = "F\0i\0r\0s\0t\0 \0N\0a\0m\0e\0,\0N\0o\0t\0e\0s\0\r\0\n\0A\0,\0b\0\r\0\n\0"s;
    // With NULs between the letters no header name is known, so the question is expected here and
    // Run is called directly. The answer sends column 1 to field 1 (first name) and column 2 to
    // field 29 (notes).
    const auto noMark = CsvImporter::Run(FromBytes(utf16), [](const auto&) { return std::optional(std::vector<int>{1, 29}); });
    // The NUL after the last LF is a record of its own.
    ASSERT_EQ(noMark.persons.size(), 2u);
    // Records are cut at the LF byte alone, so the NUL that belonged to the header's LF opens this
    // field.
    EXPECT_EQ(noMark.persons[0].Field(P::FirstName), "\0A\0"s);
    // The CR stays in the notes, since a NUL stands between it and the LF and the two no longer
    // form a line break.
    EXPECT_EQ(noMark.persons[0].Field(P::Notes), "\0b\0\r\0"s);
    EXPECT_EQ(noMark.persons[1].Field(P::FirstName), "\0"s);

    // 0xFC is not valid UTF-8 here, yet it is neither converted nor replaced. Without a mark the
    // importer does not guess an encoding.
    const auto latin = Import(FromBytes("First Name,Last Name\r\nJ\xFCrgen,M\xFCller\r\n"));
    ASSERT_EQ(latin.persons.size(), 1u);
    ExpectContact(latin.persons[0], {{P::FirstName, "J\xFCrgen"}, {P::LastName, "M\xFCller"}});
}

TEST(Separators, SemicolonsOrTabsWhenTheHeaderHasNoComma)
{
    struct Case {
        std::string file;
        Fields fields;
    };
    // The header alone decides. In the first file the comma in "a,b" therefore changes nothing,
    // and the quoted "Lee; Jr" keeps its semicolon. In the third, two tabs beat one semicolon,
    // which makes "Last;Name" a single unknown column whose "x;y" is not stored. In the fourth,
    // "First Name;x" is likewise one unknown cell, so no first name arrives.
    const Case cases[] = {
        {"First Name;Last Name;Notes\r\nAnn;\"Lee; Jr\";a,b\r\n",
         {{P::FirstName, "Ann"}, {P::LastName, "Lee; Jr"}, {P::Notes, "a,b"}}},
        {"First Name\tLast Name\r\nAnn\tLee\r\n", {{P::FirstName, "Ann"}, {P::LastName, "Lee"}}},
        // Both, and more tabs: tabs.
        {"First Name\tLast;Name\tNotes\r\nAnn\tx;y\tz\r\n", {{P::FirstName, "Ann"}, {P::Notes, "z"}}},
        // A comma between the header's cells keeps commas.
        {"First Name;x,Last Name,Notes\r\nAnn;1,Lee,n\r\n", {{P::LastName, "Lee"}, {P::Notes, "n"}}},
        // One inside a quoted name does not.
        {"First Name;\"Street, number\";Notes\r\nAnn;Elm 1;n\r\n",
         {{P::FirstName, "Ann"}, {P::Notes, "n"}}},
    };
    for (const Case& c : cases) {
        // ExpectContact reports failures at its own lines, so the trace is what tells which file
        // was being read.
        SCOPED_TRACE(c.file);
        // No question callback is passed: each of these headers must be understood without one.
        const auto result = CsvImporter::Run(FromBytes(c.file), {});
        ASSERT_EQ(result.persons.size(), 1u);
        ExpectContact(result.persons[0], c.fields);
    }
}

TEST(UnknownLayout, AsksWithSamplesAndGuessesAndImportsWithTheChosenMapping)
{
    std::vector<CsvImporter::Column> asked;
    const auto result = CsvImporter::Run(FromFixture("unknown_layout.csv"), [&](const auto& columns) {
        // Kept for the checks after Run has returned, where a failed ASSERT can end the test.
        asked = columns;
        // The answer has one entry per column, in file order: a field number, or 0 for a column
        // that is not to be imported.
        return std::optional(std::vector<int>{P::LastName, P::FirstName, P::HomeCity, P::Notes, 0});
    });
    ASSERT_EQ(asked.size(), 5u);
    // The first contact has no notes, as the check further down shows, so the sample for
    // "Remarque" has to come from the second record.
    const std::pair<std::string, std::string> shown[] = {
        {"Nom", "Durand"}, {"Pr\xC3\xA9nom", "Claire"}, {"Ville", "Lyon"},
        {"Remarque", "ami du lyc\xC3\xA9" "e"}, {"Code", "X1"}};
    const int guesses[] = {P::LastName, P::FirstName, P::HomeCity, P::Notes, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(asked[i].name, shown[i].first);
        EXPECT_EQ(asked[i].sample, shown[i].second) << "the first non-empty value";
        EXPECT_EQ(asked[i].guess, guesses[i]) << asked[i].name;
    }
    ASSERT_EQ(result.outcome, CsvImporter::Outcome::Imported);
    ASSERT_EQ(result.persons.size(), 2u);
    // No column was chosen for the display name: it is composed.
    ExpectContact(result.persons[0], {{P::Name, "Claire Durand"}, {P::LastName, "Durand"}, {P::FirstName, "Claire"},
                                      {P::HomeCity, "Lyon"}});
    ExpectContact(result.persons[1], {{P::Name, "Luc Petit"}, {P::LastName, "Petit"}, {P::FirstName, "Luc"},
                                      {P::Notes, "ami du lyc\xC3\xA9" "e"}});
    // Choosing 0 for a column does not hide it: "Code" held a value, so the summary names it.
    EXPECT_EQ(result.summary.notImported, Names{"Code"});
}

TEST(UnknownLayout, OneKnownFieldIsNotEnoughAndCancelImportsNothing)
{
    int questions = 0;
    // "Notes" is a known name and "Vorname" is not, so this header has one known field and the
    // user must be asked. The known name is still offered as the guess for its column.
    const auto result = CsvImporter::Run(FromBytes("Notes,Vorname\r\nn,Ann\r\n"), [&](const auto& columns) {
        ++questions;
        EXPECT_EQ(columns[0].guess, P::Notes);
        EXPECT_EQ(columns[1].guess, P::FirstName);
        // An empty optional means the user cancelled, which is different from a mapping of zeros.
        return std::optional<std::vector<int>>();
    });
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(result.outcome, CsvImporter::Outcome::Cancelled);
    EXPECT_TRUE(result.persons.empty());
}

TEST(UnknownLayout, GuessesFromNames)
{
    // A word found inside a longer one is not enough: "Hotel" contains the "tel" of "Telefon" and
    // still gives 0, meaning no guess. More specific names must also win over shorter ones they
    // contain: "Cognome" is the last name although "Nome" is the first name, and "Spitzname" is
    // the nickname.
    const std::pair<const char*, int> cases[] = {
        {"Handynummer", P::Cellular}, {"Mobile phone", P::Cellular}, {"Telefon", P::HomePhone},
        {"E-Mail-Adresse", P::Email}, {"Stra\xC3\x9F" "e", P::HomeStreet}, {"PLZ", P::HomePostalCode},
        {"Cognome", P::LastName}, {"Nome", P::FirstName}, {"Hotel", 0}, {"Capital", 0},
        {" Display Name ", P::Name}, {"Spitzname", P::Nickname}, {"", 0}, {"Betrag", 0},
    };
    for (const auto& [name, field] : cases)
        EXPECT_EQ(CsvLayout::GuessField(name), field) << name;
}

TEST(Summary, NamesAtMostFiveColumns)
{
    ImportSummary summary;
    // With nothing lost, the text ends after the file name, without the "not imported" part.
    summary.imported = 42;
    EXPECT_EQ(summary.Text("book.csv"), "Imported 42 contacts from book.csv");
    summary.notImported = {"A", "B", "C", "D", "E"};
    EXPECT_EQ(summary.Text("book.csv"), "Imported 42 contacts from book.csv; not imported: A, B, C, D, E");
    // Seven names cross the limit: five are written out and the remaining two are only counted,
    // giving "and 2 more". Exactly five, above, get no such ending.
    summary.notImported.push_back("F");
    summary.notImported.push_back("G");
    EXPECT_EQ(summary.Text("b.csv"), "Imported 42 contacts from b.csv; not imported: A, B, C, D, E and 2 more");
}

TEST(BadInput, HeaderOnlyEmptyFileAndDuplicates)
{
    // A header without records is a successful import of nothing, unlike a file without any
    // content.
    const auto headerOnly = Import(FromBytes("First Name,Last Name\r\n"));
    EXPECT_EQ(headerOnly.outcome, CsvImporter::Outcome::Imported);
    EXPECT_TRUE(headerOnly.persons.empty());
    EXPECT_EQ(Import(FromBytes("")).outcome, CsvImporter::Outcome::EmptyFile);
    // A byte order mark is no content: a file that holds nothing else counts as empty.
    EXPECT_EQ(Import(FromBytes("\xEF\xBB\xBF")).outcome, CsvImporter::Outcome::EmptyFile);

    // The first and third names differ only in case, so both mean the first name. In the first
    // record "B" replaces "A", and in the second the empty cell replaces "C". Either loss is
    // enough to have the earlier column named in the summary.
    const auto duplicates = Import(FromBytes("First Name,Last Name,first name\r\nA,L,B\r\nC,M,\r\n"));
    ASSERT_EQ(duplicates.persons.size(), 2u);
    ExpectContact(duplicates.persons[0], {{P::FirstName, "B"}, {P::LastName, "L"}});
    // The later column wins, empty or not.
    ExpectContact(duplicates.persons[1], {{P::LastName, "M"}});
    EXPECT_EQ(duplicates.summary.notImported, Names{"First Name"});
}

TEST(BadInput, WideHeaderAndLongRecords)
{
    std::string header;
    // Ten thousand unknown names before two known ones: the known fields must still settle the
    // layout without a question.
    for (int i = 0; i < 10000; ++i)
        header += "c" + std::to_string(i) + ",";
    header += "First Name,Last Name\r\n";
    // 10000 commas skip as many empty cells, so "Ann" lands in column 10001, under "First Name".
    // "extra" and "more" lie beyond the last header cell.
    std::string record(10000, ',');
    record += "Ann,Lee,extra,more\r\n";
    const auto result = Import(FromBytes(header + record));
    ASSERT_EQ(result.persons.size(), 1u);
    ExpectContact(result.persons[0], {{P::FirstName, "Ann"}, {P::LastName, "Lee"}});
    // The unknown columns are not listed either, because their cells are all empty: a column is
    // named only when a value in it was lost.
    EXPECT_TRUE(result.summary.notImported.empty()) << "cells past the header are no column";
}

TEST(Progress, IsToldAsRecordsComeAndCancelImportsNothing)
{
    std::string file = "First Name,Last Name\r\n";
    for (std::size_t i = 0; i < 3 * CsvImporter::kProgressEvery; ++i)
        file += "A" + std::to_string(i) + ",L\r\n";
    std::vector<std::size_t> told;
    // The callback gets the number of records read so far, and returning true lets the import go
    // on.
    const auto all = CsvImporter::Run(FromBytes(file), {}, [&](std::size_t records) {
        told.push_back(records);
        return true;
    });
    EXPECT_EQ(all.persons.size(), 3 * CsvImporter::kProgressEvery);
    // Being constexpr, this can be used in the lambda below, which captures nothing.
    constexpr std::size_t kEvery = CsvImporter::kProgressEvery;
    EXPECT_EQ(told, (std::vector<std::size_t>{kEvery, 2 * kEvery, 3 * kEvery}));

    // Returning false at the second call, when 2 * kEvery records are read, stops the import. The
    // records read up to then must be thrown away, not handed over as a partial result.
    const auto cancelled =
        CsvImporter::Run(FromBytes(file), {}, [](std::size_t records) { return records < 2 * kEvery; });
    EXPECT_EQ(cancelled.outcome, CsvImporter::Outcome::Cancelled);
    EXPECT_TRUE(cancelled.persons.empty());
}

} // namespace
