// The data file: the byte layout of a collection, truncated and implausible
// files, and files written by another program read and written back unchanged.
#include "model/datafile.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace std::string_literals;
using datafile::LoadStatus;

namespace {

// A file that cannot be opened is recorded as a failure under its name, and the test goes on with
// an empty string: ASSERT_TRUE needs a void function, and this one returns the bytes. Binary mode
// keeps CR LF pairs as they are on disk.
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(PELMORA_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fields not listed stay as the default contact has them, so comparing a loaded contact with the
// result also checks that nothing else was filled in.
CPerson Person(std::initializer_list<std::pair<int, std::string>> fields)
{
    CPerson person;
    for (const auto& [id, text] : fields)
        person.SetField(id, text);
    return person;
}

TEST(DataFile, OneContactNamedAnnIsThe34ByteExample)
{
    const std::vector<CPerson> persons{Person({{CPerson::FirstName, "Ann"}})};
    // Count 1 in two bytes, low byte first, then the length 3 and "Ann", then one zero length for
    // each of the other 28 fields: 2 + 4 + 28 = 34. The literal is split because \x03A would read
    // as a single escape, and the s suffix keeps the embedded zero byte.
    const std::string expected = "\x01\x00\x03" "Ann"s + std::string(28, '\0');
    const std::string bytes = datafile::WritePersons(persons);
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(bytes.size(), 34u);

    std::vector<CPerson> loaded;
    EXPECT_EQ(datafile::ReadPersons(bytes, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded, persons);
}

TEST(DataFile, EmptyCollectionIsTwoZeroBytes)
{
    EXPECT_EQ(datafile::WritePersons({}), "\x00\x00"s);
}

TEST(DataFile, EmptyFilesLoadAsEmptyCollections)
{
    for (const std::string& bytes : {""s, "\x00\x00"s, "\x00\x00 trailing junk"s}) {
        // Starts with three contacts, so an untouched vector would fail the check for emptiness.
        std::vector<CPerson> persons(3);
        EXPECT_EQ(datafile::ReadPersons(bytes, persons), LoadStatus::Ok);
        EXPECT_TRUE(persons.empty()) << testing::PrintToString(bytes);
    }
}

TEST(DataFile, CountForms)
{
    // The two counts on either side of the change of form. 65534 is the largest that fits in 16
    // bits, because 0xFFFF there announces a 32-bit count; 65535 therefore takes six bytes.
    const struct {
        std::size_t count;
        std::string prefix;
    } cases[] = {{65534, "\xFE\xFF"s}, {65535, "\xFF\xFF\xFF\xFF\x00\x00"s}};
    for (const auto& c : cases) {
        std::vector<CPerson> persons(c.count);
        persons.back().SetField(CPerson::Notes, "last");
        const std::string bytes = datafile::WritePersons(persons);
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
        // An empty contact is 29 one-byte lengths; the 4 is the text "last", whose length byte is
        // already among the 29.
        EXPECT_EQ(bytes.size(), c.prefix.size() + 29 * c.count + 4);

        std::vector<CPerson> loaded;
        EXPECT_EQ(datafile::ReadPersons(bytes, loaded), LoadStatus::Ok);
        EXPECT_EQ(loaded, persons);
    }
}

TEST(DataFile, BytesAfterTheLastRecordAreIgnored)
{
    const std::string bytes = datafile::WritePersons({Person({{CPerson::Notes, "n"}})});
    std::vector<CPerson> loaded;
    // The tail looks like a well-formed field, length 7 and seven characters, yet the count alone
    // decides where reading stops.
    EXPECT_EQ(datafile::ReadPersons(bytes + "\x07garbage", loaded), LoadStatus::Ok);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Field(CPerson::Notes), "n");
}

TEST(DataFile, TruncatedInRecordKeepsCountAndCompleteContacts)
{
    std::vector<CPerson> persons;
    ASSERT_EQ(datafile::ReadPersons(Fixture("truncated_in_record.dat"), persons),
              LoadStatus::Corrupted);

    ASSERT_EQ(persons.size(), 3u) << "the count from the file";
    EXPECT_EQ(persons[0], Person({{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Lee"},
                                  {CPerson::Email, "ann.lee@example.org"},
                                  {CPerson::Notes, "met at the fair"}}));
    // The file ends inside field 7 of the second contact.
    EXPECT_EQ(persons[1], Person({{CPerson::FirstName, "Bruno"}, {CPerson::LastName, "Sarti"},
                                  {CPerson::Name, "Bruno Sarti"},
                                  {CPerson::Email, "b.sarti@example.net"}}));
    // Never reached by the bytes, but present, because the file is long enough for its count of
    // three to be believed.
    EXPECT_EQ(persons[2], CPerson());
}

TEST(DataFile, EveryTruncationPointKeepsWhatWasRead)
{
    std::vector<CPerson> persons{
        Person({{CPerson::FirstName, "Ann"}, {CPerson::Notes, std::string(300, 'n')}}),
        Person({{CPerson::HomeStreet, "Via Roma 4\r\nScala B"}}),
        Person({{CPerson::Pager, "555"}}),
        CPerson(), CPerson(), CPerson(),
    };
    const std::string bytes = datafile::WritePersons(persons);
    // Cuts at each length short of the whole file. Zero bytes count as an empty collection, while
    // a single byte is half a count and is corrupted.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<CPerson> loaded;
        ASSERT_EQ(datafile::ReadPersons(bytes.substr(0, cut), loaded),
                  cut == 0 ? LoadStatus::Ok : LoadStatus::Corrupted) << cut;
        if (cut < 2) {
            EXPECT_TRUE(loaded.empty());
            continue;
        }
        // A count the rest cannot hold (here only near the start) ends the collection
        // with the last contact of which a byte was read; a believed one keeps all six.
        std::size_t started = 0;
        // Writing the first contacts alone gives the offset where they end in the full file, since
        // counts 0 to 6 all take two bytes. The comparison is strict: a cut exactly at a boundary
        // has read no byte of the next contact.
        while (started < persons.size()
               && datafile::WritePersons({persons.begin(), persons.begin() + static_cast<long>(started)}).size() < cut)
            ++started;
        // A contact takes at least 29 bytes, so six are believed from cut 176 on (174 / 29 = 6).
        // At cut 175 the division gives 5, and only the first contact, which runs to offset 336,
        // has been started.
        EXPECT_EQ(loaded.size(), persons.size() <= (cut - 2) / 29 ? persons.size() : started) << cut;
        // Contacts that end before the cut are whole; the rest hold a prefix of
        // their fields, each field either complete or empty.
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            const std::vector<CPerson> upToThis(persons.begin(), persons.begin() + i + 1);
            if (datafile::WritePersons(upToThis).size() <= cut) {
                EXPECT_EQ(loaded[i], persons[i]) << cut;
                continue;
            }
            // The first field that differs from the original is the one the cut fell in. It and
            // all fields after it must be empty, so half a text never counts as a match.
            bool emptyFromHere = false;
            for (int id = 1; id <= CPerson::kFieldCount; ++id) {
                const std::string_view got = loaded[i].Field(id);
                if (!emptyFromHere && got == persons[i].Field(id))
                    continue;
                emptyFromHere = true;
                EXPECT_EQ(got, "") << "contact " << i << " field " << id << " cut " << cut;
            }
        }
    }
}

TEST(DataFile, CountTheFileCannotHoldIsReadUntilTheBytesRunOut)
{
    // 32 bytes, more than the minimum of 29, but far below what any count in the table needs:
    // count 5 would take at least 145.
    const std::string record = "\x03" "Ann"s + std::string(28, '\0');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> firstNames;
    } cases[] = {
        {"max 32-bit count, one record", "\xFF\xFF\xFF\xFF\xFF\xFF"s + record, {"Ann"}},
        {"max 32-bit count, nothing after", "\xFF\xFF\xFF\xFF\xFF\xFF"s, {}},
        {"65534 in 16 bits, two records", "\xFE\xFF"s + record + record, {"Ann", "Ann"}},
        {"count 5, one record", "\x05\x00"s + record, {"Ann"}},
        // The contact being read keeps the fields read so far.
        {"count 3, a record and a first field", "\x03\x00"s + record + "\x03" "Bob", {"Ann", "Bob"}},
        {"count 3, a record and half a field", "\x03\x00"s + record + "\x03" "Bo", {"Ann", ""}},
        {"max count, two fields of a record", "\xFF\xFF\xFF\xFF\xFF\xFF\x03" "Bob\x02" "Li"s, {"Bob"}},
    };
    for (const auto& c : cases) {
        std::vector<CPerson> persons;
        EXPECT_EQ(datafile::ReadPersons(c.bytes, persons), LoadStatus::Corrupted) << c.name;
        ASSERT_EQ(persons.size(), c.firstNames.size()) << c.name;
        for (std::size_t i = 0; i < persons.size(); ++i)
            EXPECT_EQ(persons[i].Field(CPerson::FirstName), c.firstNames[i]) << c.name << " contact " << i;
    }
    // The table compares first names only; this repeats its last case to show that the second
    // field of the unfinished contact is kept too.
    std::vector<CPerson> persons;
    datafile::ReadPersons("\xFF\xFF\xFF\xFF\xFF\xFF\x03" "Bob\x02" "Li"s, persons);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].Field(CPerson::LastName), "Li");
}

TEST(DataFile, FileOfAnotherWriterWritesBackByteForByte)
{
    const std::string original = Fixture("all_prefix_forms.dat");
    std::vector<CPerson> persons;
    ASSERT_EQ(datafile::ReadPersons(original, persons), LoadStatus::Ok);
    ASSERT_EQ(persons.size(), 5u);
    EXPECT_EQ(persons[0].Field(CPerson::HomeStreet), "12 Elm Row\r\nFlat 3");
    EXPECT_EQ(persons[1].Field(CPerson::LastName), "M\xFCller") << "Windows-1252 bytes are kept";
    // 254 is the longest text with a one-byte length, as 0xFF in that place leads to a longer
    // form; the 255 below is the first to need it. 65533 and 65534 probe the upper end of the
    // two-byte length in the same way.
    EXPECT_EQ(persons[1].Field(CPerson::Notes).size(), 254u);
    EXPECT_EQ(persons[2].Field(CPerson::Name).size(), 255u);
    EXPECT_EQ(persons[2].Field(CPerson::BusinessStreet).size(), 65533u);
    EXPECT_EQ(persons[3].Field(CPerson::Notes).size(), 65534u);
    EXPECT_EQ(datafile::WritePersons(persons), original);
}

TEST(DataFile, WideCountOfAnotherWriterWritesBackByteForByte)
{
    // 65535 contacts, the first and the last named: built byte by byte.
    std::string original = "\xFF\xFF\xFF\xFF\x00\x00"s;
    original += "\x04" "Orla"s + std::string(28, '\0');
    // Adds 65533 empty contacts, which with the first and the last make 65535.
    for (int i = 1; i < 65534; ++i)
        original += std::string(29, '\0');
    original += std::string(28, '\0') + "\x03" "end"s;

    std::vector<CPerson> persons;
    ASSERT_EQ(datafile::ReadPersons(original, persons), LoadStatus::Ok);
    ASSERT_EQ(persons.size(), 65535u);
    EXPECT_EQ(persons.front().Field(CPerson::FirstName), "Orla");
    EXPECT_EQ(persons.back().Field(CPerson::Notes), "end");
    EXPECT_EQ(datafile::WritePersons(persons), original);
}

TEST(DataFile, LongerPrefixesThanNeededAreWrittenBackInTheShortForms)
{
    // Ann with a three-byte prefix, Lee with a seven-byte one, the rest empty.
    const std::string original = "\x01\x00"s + "\xFF\x03\x00" "Ann"s + "\xFF\xFF\xFF\x03\x00\x00\x00" "Lee"s
                                 + std::string(27, '\0');
    std::vector<CPerson> persons;
    ASSERT_EQ(datafile::ReadPersons(original, persons), LoadStatus::Ok);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].Field(CPerson::FirstName), "Ann");
    EXPECT_EQ(persons[0].Field(CPerson::LastName), "Lee");
    // Lengths are written in the shortest form whatever form was read, so 45 bytes come back as 37
    // and only the contents survive unchanged.
    EXPECT_EQ(datafile::WritePersons(persons), "\x01\x00\x03" "Ann\x03" "Lee"s + std::string(27, '\0'));
}

TEST(DataFile, Utf16FieldsAreReadAsUtf8AndWrittenBackAs8Bit)
{
    std::vector<CPerson> persons;
    ASSERT_EQ(datafile::ReadPersons(Fixture("utf16_fields.dat"), persons), LoadStatus::Ok);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].Field(CPerson::FirstName), "Zo\xC3\xAB");
    EXPECT_EQ(persons[0].Field(CPerson::LastName), "\xC3\x98" "deg\xC3\xA5rd");
    EXPECT_EQ(persons[0].Field(CPerson::Email), "\xEF\xBF\xBD" "A") << "unpaired surrogate";
    // A surrogate pair becomes one four-byte UTF-8 character, unlike the lone surrogate above,
    // which turns into U+FFFD while the "A" after it is kept.
    EXPECT_EQ(persons[0].Field(CPerson::Notes), "ok \xF0\x9F\x98\x80");

    // Compares contacts instead of bytes, because the UTF-16 form is not what gets written.
    std::vector<CPerson> reread;
    ASSERT_EQ(datafile::ReadPersons(datafile::WritePersons(persons), reread), LoadStatus::Ok);
    EXPECT_EQ(reread, persons);
}

TEST(DataFile, LoadingReplacesThePreviousCollection)
{
    // The old text sits in Notes, the last field, which is exactly the one the second contact
    // lacks in the bytes below. The 58 bytes after the count just make two contacts believable (58
    // / 29 = 2), so a reused contact would still show "old".
    std::vector<CPerson> persons(4, Person({{CPerson::Notes, "old"}}));
    // Count 2: one whole record, then 28 empty fields of the second.
    const std::string bytes = "\x02\x00\x01" "A"s + std::string(28 + 28, '\0');
    EXPECT_EQ(datafile::ReadPersons(bytes, persons), LoadStatus::Corrupted);
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons[0], Person({{CPerson::FirstName, "A"}}));
    EXPECT_EQ(persons[1], CPerson()) << "no field of the old contact survives";
}

} // namespace
