// The vCard and CSV writers: the card's shape, folding and escaping, the stable
// identifier, and round trips of random contacts through the readers.
#include "model/csvparser.h"
#include "model/csvwriter.h"
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include "support/persontesthelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Splits at each CR LF pair, so a lone CR or LF stays inside its line. For "a\r\nb\r\n" the ends
// found are 1 and 4, start moves 0, 3, 6, and 6 equals the size. Text after the last CR LF is not
// returned; it fails the check on start instead.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
    return lines;
}

std::vector<CPerson> ReadVCards(const std::string& text)
{
    std::istringstream in(text, std::ios::binary);
    VCardReader reader(in);
    std::vector<CPerson> persons;
    reader.AppendCards(persons);
    // A non-fatal check, so the contacts read so far still reach the caller and its comparison
    // shows what was lost.
    EXPECT_TRUE(reader.Skipped().empty());
    return persons;
}

std::vector<CPerson> ReadCsv(const std::string& text)
{
    std::istringstream in(text, std::ios::binary);
    CsvParser parser(in);
    std::vector<CPerson> persons;
    EXPECT_TRUE(parser.ReadHeader());
    // Field ids count from 1 and map entries from 0. Each column must map to the field of its own
    // position, so the header has to list the fields in id order.
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        EXPECT_EQ(parser.ColumnMap()[static_cast<std::size_t>(id - 1)], id) << "field " << id;
    parser.AppendRecords(persons);
    return persons;
}

} // namespace

TEST(VCardWriter, CardShapeWithEmptyFieldsLeftOut)
{
    const CPerson person = MakePerson({{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Lee"},
                                       {CPerson::Name, "Ann Lee"}, {CPerson::HomeFax, "1"},
                                       {CPerson::BusinessCity, "Leeds"}, {CPerson::Department, "R&D"}});
    const std::vector<std::string> lines = Lines(vcardwriter::Write({&person, 1}));
    // The semicolons hold the places of empty parts: the city is the fourth of seven in ADR, and
    // the department is the second in ORG, after an empty company.
    const std::vector<std::string> expected = {
        "BEGIN:VCARD", "VERSION:3.0", "N:Lee;Ann;;;", "FN:Ann Lee", "TEL;TYPE=HOME,FAX:1",
        "ADR;TYPE=WORK:;;;Leeds;;;", "ORG:;R&D", "UID:" + vcardwriter::ContentUid(person), "END:VCARD",
    };
    EXPECT_EQ(lines, expected);
}

TEST(VCardWriter, NameAndDisplayNameAreAlwaysThere)
{
    struct Case {
        PersonFields fields;
        std::string n, fn;
    };
    // Without a Name field the display name comes from the name parts, then the company, then the
    // e-mail address; the third case has both of the last two, and the company wins. Its stored
    // text is Acme\, Inc, where the backslash becomes two and the comma gains one, which gives
    // three in a row.
    const Case cases[] = {
        {{}, "N:;;;;", "FN;X-PELMORA-COMPOSED=TRUE:"},
        {{{CPerson::FirstName, "Ann"}, {CPerson::MiddleName, "B."}, {CPerson::LastName, "Lee"}},
         "N:Lee;Ann;B.;;", "FN;X-PELMORA-COMPOSED=TRUE:Ann B. Lee"},
        {{{CPerson::Company, "Acme\\, Inc"}, {CPerson::Email, "a@x"}}, "N:;;;;",
         "FN;X-PELMORA-COMPOSED=TRUE:Acme\\\\\\, Inc"},
        {{{CPerson::Email, "a@x"}}, "N:;;;;", "FN;X-PELMORA-COMPOSED=TRUE:a@x"},
    };
    for (const Case& c : cases) {
        const CPerson person = MakePerson(c.fields);
        const std::vector<std::string> lines = Lines(vcardwriter::Write({&person, 1}));
        // Guards the two indexes below: N and FN are expected right after BEGIN and VERSION, even
        // for a contact with no fields.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[2], c.n);
        EXPECT_EQ(lines[3], c.fn);
        // The composed display name does not come back as a field.
        EXPECT_EQ(ReadVCards(vcardwriter::Write({&person, 1})), std::vector<CPerson>{person});
    }
}

TEST(VCardWriter, EscapesTextValues)
{
    // CR LF counts as one break, and a lone LF or CR as one each, so all three become \n and the
    // original kind of line end is not kept. The colon passes unchanged.
    EXPECT_EQ(vcardwriter::Escape("a,b;c\\d\r\ne\nf\rg:h"), "a\\,b\\;c\\\\d\\ne\\nf\\ng:h");
}

TEST(VCardWriter, FoldsAt75OctetsWithoutSplittingCharacters)
{
    // 70 ASCII bytes then two-byte and four-byte characters across the first fold.
    const std::string line = std::string(70, 'a') + "\u00e9\u00e9\U0001F600" + std::string(200, 'b') + "\u20ac";
    std::string out;
    vcardwriter::AppendFolded(line, out);
    const std::vector<std::string> lines = Lines(out);
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& physical = lines[i];
        // The size counts bytes, not characters, and includes the leading space of a continuation
        // line, which leaves 74 for its content.
        EXPECT_LE(physical.size(), 75u) << i;
        if (i > 0) {
            ASSERT_EQ(physical.front(), ' ') << i;
            // Never begins inside a UTF-8 sequence.
            ASSERT_GT(physical.size(), 1u);
            // UTF-8 continuation bytes have the top bits 10. For é, stored as C3 A9, the mask
            // gives C0 for the first byte, which passes, and 80 for the second, which would mean a
            // split character.
            EXPECT_NE(static_cast<unsigned char>(physical[1]) & 0xC0, 0x80) << i;
        }
        // Unfolding takes off exactly one space, the one added by the fold, so spaces that belong
        // to the value survive.
        joined += i == 0 ? physical : physical.substr(1);
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(lines[0], std::string(70, 'a') + "\u00e9\u00e9"); // 74 octets: the emoji does not fit
}

TEST(VCardWriter, UidStaysForTheSameContentAndChangesWithIt)
{
    const CPerson a = MakePerson({{CPerson::Name, "Ann"}, {CPerson::Email, "a@x"}});
    CPerson b = a;
    EXPECT_EQ(vcardwriter::ContentUid(a), vcardwriter::ContentUid(b));
    b.SetField(CPerson::Email, "a@y");
    EXPECT_NE(vcardwriter::ContentUid(a), vcardwriter::ContentUid(b));
    // Bytes moved from one field to the next make another contact.
    const CPerson c = MakePerson({{CPerson::FirstName, "ab"}});
    const CPerson d = MakePerson({{CPerson::FirstName, "a"}, {CPerson::LastName, "b"}});
    // Joined without field boundaries, both contacts would give the same bytes "ab", so the
    // identifier must also depend on which field holds them.
    EXPECT_NE(vcardwriter::ContentUid(c), vcardwriter::ContentUid(d));
    // A UUID in text form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(vcardwriter::ContentUid(a).size(), std::string("urn:uuid:").size() + 36);

    // The same contact twice in one file gets two identifiers, the first its own.
    const std::vector<CPerson> twice = {a, c, a};
    const std::string text = vcardwriter::Write(twice);
    const std::size_t first = text.find("UID:" + vcardwriter::ContentUid(a) + "\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("UID:" + vcardwriter::ContentUid(a) + "\r\n", first + 1), std::string::npos);
    EXPECT_NE(text.find("UID:" + vcardwriter::ContentUid(a, 1) + "\r\n"), std::string::npos);

    // The identifiers peers have stored stay the same from one version of the program to the next.
    const CPerson ann = MakePerson({{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Lee"}});
    // Fixed literals catch a change in how identifiers are derived, which the comparisons above
    // would let through. The repeat number alters only the last two groups; the first three stay
    // those of the content.
    EXPECT_EQ(vcardwriter::ContentUid(ann), "urn:uuid:ea62208c-9cf1-8706-8360-2d7d7a8bfd31");
    EXPECT_EQ(vcardwriter::ContentUid(ann, 2), "urn:uuid:ea62208c-9cf1-8706-99c6-40510754890e");
}

TEST(ExportWriters, Windows1252TextBecomesUtf8)
{
    // These single bytes are not valid UTF-8. In Windows-1252 E9 is é and 80 is the euro sign,
    // which Latin-1 does not have, so a plain Latin-1 conversion would fail here.
    const CPerson person = MakePerson({{CPerson::Name, "Caf\xE9 \x80"}, {CPerson::Notes, "Gr\xFC\xDF"}});
    const CPerson utf8 = MakePerson({{CPerson::Name, "Caf\u00e9 \u20ac"}, {CPerson::Notes, "Gr\u00fc\u00df"}});
    EXPECT_EQ(ReadVCards(vcardwriter::Write({&person, 1})), std::vector<CPerson>{utf8});
    EXPECT_EQ(ReadCsv(csvwriter::Write({&person, 1})), std::vector<CPerson>{utf8});
}

TEST(CsvWriter, HeaderBomAndQuoting)
{
    const CPerson person = MakePerson({{CPerson::FirstName, "O\"Brien"}, {CPerson::LastName, "a,b"},
                                       {CPerson::Notes, "x\r\ny"}});
    const std::string text = csvwriter::Write({&person, 1});
    // The literal is broken after the byte order mark because the F of "First" is a hex digit and
    // would otherwise be read as part of the \xBF escape.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF" "First Name,Last Name,Middle Name,Name,Nickname,E-mail Address,"));
    EXPECT_NE(text.find(",Car Phone,"), std::string::npos);
    // The 27 commas lead from column 2 to column 29, past 26 empty fields written without quotes.
    // An inner quote is doubled, and the line break stays as it is inside its quotes.
    EXPECT_TRUE(text.ends_with("\r\n\"O\"\"Brien\",\"a,b\"" + std::string(27, ',') + "\"x\r\ny\"\r\n"));
}

// Random contacts, with the characters that need escaping, quoting or careful
// folding, come back equal through both writers and their readers.
TEST(ExportWriters, RandomContactsRoundTrip)
{
    // Each entry is a whole character or piece of text, so no broken UTF-8 arises. Line breaks
    // come only as CR LF, since the vCard escape does not keep other kinds apart. The entry "\\n"
    // is a backslash and an n, which must not come back as a line break.
    const std::vector<std::string> alphabet = {
        "a", "Z", "0", " ", ",", ";", ":", "\\", "\"", "=", "\r\n", "\t", "\u00e9", "\u20ac", "\u65e5",
        "\U0001F600", "\\n", "BEGIN:VCARD", "END:VCARD", "tel:", "'",
    };
    // A fixed seed, with the generator used directly, gives the same contacts on each run, so a
    // contact number in a failure message can be looked up again.
    std::mt19937 random(20261222);
    std::vector<CPerson> persons;
    for (int n = 0; n < 400; ++n) {
        CPerson person;
        for (int id = 1; id <= CPerson::kFieldCount; ++id) {
            if (random() % 3 == 0)
                continue;
            std::string text;
            // About a quarter of the texts get up to 199 pieces, enough for many folds; the others
            // get at most 11.
            const std::size_t length = random() % 4 == 0 ? random() % 200 : random() % 12;
            for (std::size_t i = 0; i < length; ++i)
                text += alphabet[random() % alphabet.size()];
            person.SetField(id, text);
        }
        persons.push_back(person);
    }
    // Neither reader may drop a contact without any content as if it were a blank record.
    persons.emplace_back(); // all fields empty

    const std::vector<CPerson> fromVCard = ReadVCards(vcardwriter::Write(persons));
    // Must be fatal, because the loop indexes both lists by the same position.
    ASSERT_EQ(fromVCard.size(), persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i)
        ASSERT_EQ(fromVCard[i], persons[i]) << "vCard contact " << i;

    const std::vector<CPerson> fromCsv = ReadCsv(csvwriter::Write(persons));
    ASSERT_EQ(fromCsv.size(), persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i)
        ASSERT_EQ(fromCsv[i], persons[i]) << "CSV contact " << i;
}
