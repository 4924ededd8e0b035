// The CSV import's parser: header mapping, the field rules, line handling,
// real exports, read errors, and the fuzzers' regression inputs.
#include "model/csvparser.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

using namespace std::string_literals;

namespace {

// The outcome of one whole parse. Without a header no records are read, so persons is then empty;
// readError can be true together with contacts, namely those read before the failure.
struct Import {
    bool header = false;
    std::vector<CPerson> persons;
    bool readError = false;
};

// The header has to be read before the first record, because its column map decides which field
// each cell goes to. The overload for a string and ParseFixture both end up here, so the tests
// built on them share this one loop.
Import Parse(std::istream& in, std::size_t window = CsvInput::kDefaultWindow)
{
    CsvParser parser(in, window);
    Import result;
    result.header = parser.ReadHeader();
    if (result.header) {
        // One object serves all records and a copy of it is stored each time. A field left over
        // from the previous record would therefore show up in the next contact.
        CPerson person;
        while (parser.ReadRecord(person))
            result.persons.push_back(person);
    }
    // Asked after the loop, since a false from ReadRecord does not tell the end of the file from a
    // failed read.
    result.readError = parser.ReadError();
    return result;
}

Import Parse(const std::string& bytes, std::size_t window = CsvInput::kDefaultWindow)
{
    std::istringstream in(bytes, std::ios::binary);
    return Parse(in, window);
}

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. A fixture that
// cannot be opened is reported here, and the test goes on to its own assertion on the header.
Import ParseFixture(const char* name)
{
    std::ifstream in(std::string(PELMORA_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Parse(in);
}

using Fields = std::map<int, std::string>;

// Declared ahead because PrintTo below needs it and has to stand outside the unnamed namespace:
// GoogleTest finds a PrintTo by argument-dependent lookup, in the namespace of the type printed.
std::string Describe(const CPerson& person);

} // namespace

// Readable failure output: the non-empty fields, not the object's bytes.
void PrintTo(const CPerson& person, std::ostream* os)
{
    *os << Describe(person);
}

namespace {

// Fields that are not listed stay as a new CPerson has them, so comparing against the result also
// checks that the parser set nothing else.
CPerson Person(const Fields& fields)
{
    CPerson person;
    for (const auto& [id, text] : fields)
        person.SetField(id, text);
    return person;
}

// Field ids run from 1 to kFieldCount inclusive. PrintToString quotes the text and escapes line
// breaks and control characters: a contact with just field 1 set to Ann comes out as { 1="Ann" }.
std::string Describe(const CPerson& person)
{
    std::string out = "{";
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if (!person.Field(id).empty())
            out += " " + std::to_string(id) + "=" + testing::PrintToString(person.Field(id));
    return out + " }";
}

// The size is a fatal check because the loop indexes expected by the position in got. It ends just
// this helper, not the calling test. Inside the loop the checks are not fatal, so each differing
// contact is reported.
void ExpectPersons(const std::vector<CPerson>& got, const std::vector<Fields>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], Person(expected[i])) << "contact " << i << ": " << Describe(got[i]);
}

constexpr int First = CPerson::FirstName;
constexpr int Last = CPerson::LastName;
constexpr int Notes = CPerson::Notes;

// One input and the contacts it must give, in file order; a field missing from a Fields map is
// expected to be empty. The name becomes part of the test's name, so it has to be unique within
// its suite and made of letters and digits. PrintTo shows that name in place of the raw input.
struct CsvCase {
    const char* name;
    std::string input;
    std::vector<Fields> persons;
    friend void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }
};

class CsvRules : public testing::TestWithParam<CsvCase> {};

// Every case also runs through the smallest read window, so each rule is checked
// where its bytes straddle a refill too.
TEST_P(CsvRules, YieldTheExpectedContacts)
{
    for (std::size_t window : {CsvInput::kDefaultWindow, CsvInput::kMinWindow, std::size_t{5}}) {
        // ExpectPersons reports failures from its own lines, so the trace is what tells which
        // window was in use.
        SCOPED_TRACE("window " + std::to_string(window));
        const Import result = Parse(GetParam().input, window);
        // Holds for all cases of both suites, so an input without a header cannot be a CsvCase and
        // needs a test of its own, as EmptyFileHasNoHeader is.
        EXPECT_TRUE(result.header);
        EXPECT_FALSE(result.readError);
        ExpectPersons(result.persons, GetParam().persons);
    }
}

// The cells as views (split in the read window where the record allows it) are
// the cells as the copying reader gives them, record for record, for every rule,
// read window and column limit.
TEST_P(CsvRules, CellViewsAreTheCopiedCells)
{
    // The limit of 64 is above the column count of every case, while 0, 1 and 2 cut most records
    // short, so the two readers must also agree on which cells they leave out.
    for (const std::size_t window : {CsvInput::kDefaultWindow, CsvInput::kMinWindow, std::size_t{5}, std::size_t{23}})
        for (const std::size_t maxColumns : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{64}}) {
            SCOPED_TRACE(testing::Message() << "window " << window << ", at most " << maxColumns << " columns");
            // Each parser consumes its own stream, and the two advance in step, one record per
            // turn. If one ended earlier than the other, the comparison of the return values would
            // stop the test at that record.
            std::istringstream copiedIn(GetParam().input, std::ios::binary);
            std::istringstream viewedIn(GetParam().input, std::ios::binary);
            CsvParser copying(copiedIn, window);
            CsvParser viewing(viewedIn, window);
            std::vector<std::string> copied, scratch;
            ASSERT_EQ(copying.ReadHeaderCells(copied, maxColumns), viewing.ReadHeaderCells(scratch, maxColumns));
            std::vector<std::string_view> views;
            for (int record = 0;; ++record) {
                const bool more = copying.ReadCells(copied, maxColumns);
                ASSERT_EQ(viewing.ReadCellViews(views, scratch, maxColumns), more) << "record " << record;
                if (!more)
                    break;
                // The views are copied into strings because a vector of views has no comparison
                // with a vector of strings. This happens before the next ReadCellViews call, which
                // may reuse the window or the scratch strings that the views point into.
                EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), copied) << "record " << record;
            }
            EXPECT_EQ(viewing.ReadError(), copying.ReadError());
        }
}

// Maps columns 1, 2 and 3 to First, Last and Notes. It ends with its own line break, so a case
// appends its records directly.
const std::string kHeader = "First Name,Last Name,Notes\r\n";

// In ShortAndLongRecords, "Ann" fills one field and leaves two empty, while "Bo,Ek,n,extra,more"
// loses the two cells beyond the header. UnixLineEnds shows that a bare line feed inside quotes is
// stored as CR LF. In LoneCrIsACharacter the quoted cell is followed by CR CR LF: the first CR
// joins the field, giving "x\ry\r", and the other two bytes end the record. Inputs with NUL bytes
// need the s suffix, as a plain literal would be cut at the first NUL.
INSTANTIATE_TEST_SUITE_P(Part, CsvRules, testing::Values(
    CsvCase{"MultiLineNotesJoinedWithCrLf",
            kHeader + "Ann,Lee,\"line one\r\nline two\"\r\n",
            {{{First, "Ann"}, {Last, "Lee"}, {Notes, "line one\r\nline two"}}}},
    CsvCase{"HeaderWithoutKnownNamesGivesEmptyContacts",
            "Vorname,Nachname\r\nAnn,Lee\r\nBo,Ek\r\n",
            {{}, {}}},
    CsvCase{"ShortAndLongRecords",
            kHeader + "Ann\r\nBo,Ek,n,extra,more\r\n",
            {{{First, "Ann"}}, {{First, "Bo"}, {Last, "Ek"}, {Notes, "n"}}}},
    CsvCase{"StreetOverThreeLines",
            "Home Street,Home City\r\n\"Via Roma 4\r\nScala B\r\nInterno 7\",Parma\r\n",
            {{{CPerson::HomeStreet, "Via Roma 4\r\nScala B\r\nInterno 7"},
              {CPerson::HomeCity, "Parma"}}}},
    CsvCase{"LastLineWithoutLineBreakKeepsItsLastCharacter",
            kHeader + "Ann,Lee,xyz",
            {{{First, "Ann"}, {Last, "Lee"}, {Notes, "xyz"}}}},
    CsvCase{"HeaderOnlyGivesNoContacts", kHeader, {}},
    CsvCase{"FieldBytesAreKeptUnchanged",
            kHeader + " Ann ,M\xFCller,\t\x01\x7F\r\n"s,
            {{{First, " Ann "}, {Last, "M\xFCller"}, {Notes, "\t\x01\x7F"}}}},
    CsvCase{"NulBytesAreOrdinary",
            kHeader + "A\0n,L\0\r\n"s,
            {{{First, "A\0n"s}, {Last, "L\0"s}}}},
    CsvCase{"LaterDuplicateColumnWins",
            "First Name,First Name\r\nfirst,second\r\n",
            {{{First, "second"}}}},
    CsvCase{"NamesMatchExactly",
            "first name,First Name ,\"First Name\",Last Name\r\na,b,c,d\r\n",
            {{{First, "c"}, {Last, "d"}}}},
    CsvCase{"UnixLineEnds",
            kHeader + "Ann,Lee,\"one\ntwo\"\nBo\n",
            {{{First, "Ann"}, {Last, "Lee"}, {Notes, "one\r\ntwo"}}, {{First, "Bo"}}}},
    CsvCase{"LoneCrIsACharacter",
            kHeader + "An\rn,\"x\ry\"\r\r\n",
            {{{First, "An\rn"}, {Last, "x\ry\r"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each mend makes real exports import correctly; the Part's own reading got these wrong.
INSTANTIATE_TEST_SUITE_P(Mends, CsvRules, testing::Values(
    CsvCase{"OutlookExpressNamesForCountriesAndMobile",
            "Home Country/Region,Business Country/Region,Mobile Phone\r\nIT,DE,333\r\n",
            {{{CPerson::HomeCountry, "IT"}, {CPerson::BusinessCountry, "DE"},
              {CPerson::Cellular, "333"}}}},
    CsvCase{"LaterOfBothNamesForAFieldWins",
            "Car Phone,Mobile Phone,Home Country/Region,Home Country\r\n1,2,A,B\r\n",
            {{{CPerson::Cellular, "2"}, {CPerson::HomeCountry, "B"}}}},
    CsvCase{"EmptyHeaderCellCountsAsAColumn",
            "First Name,,Last Name\r\nAnn,,Lee\r\n",
            {{{First, "Ann"}, {Last, "Lee"}}}},
    CsvCase{"QuotedHeaderCellsAreUnquoted",
            "\"First Name\",\"Last Name\",\"Notes\"\r\n\"Ann\",\"Lee\",\"\"\r\n",
            {{{First, "Ann"}, {Last, "Lee"}}}},
    CsvCase{"ByteOrderMarkIsDropped",
            "\xEF\xBB\xBF" "First Name,Last Name\r\nAnn,Lee\r\n",
            {{{First, "Ann"}, {Last, "Lee"}}}},
    CsvCase{"ByteOrderMarkOnlyAtTheStart",
            "First Name\r\n\xEF\xBB\xBF" "Ann\r\n",
            {{{First, "\xEF\xBB\xBF" "Ann"}}}},
    CsvCase{"DoubledQuoteIsOneLiteralQuote",
            kHeader + "\"say \"\"hi\"\", then go\",\"\"\"\",x\r\n",
            {{{First, "say \"hi\", then go"}, {Last, "\""}, {Notes, "x"}}}},
    CsvCase{"QuoteInsideAnUnquotedFieldIsOrdinary",
            kHeader + "O\"Brien,x\r\nnext,y\r\n",
            {{{First, "O\"Brien"}, {Last, "x"}}, {{First, "next"}, {Last, "y"}}}},
    CsvCase{"TextAfterTheClosingQuoteStaysInTheField",
            kHeader + "\"Ann\" Marie,\"a\"b\"c,z\r\n",
            {{{First, "Ann Marie"}, {Last, "ab\"c"}, {Notes, "z"}}}},
    CsvCase{"QuotedFieldOpenAtTheEndOfTheFileEndsThere",
            kHeader + "Ann,\"Lee\r\nstill open",
            {{{First, "Ann"}, {Last, "Lee\r\nstill open"}}}},
    CsvCase{"EmptyLinesAreNoRecords",
            kHeader + "\r\nAnn\r\n\r\n\n\r\nBo\r\n\r\n",
            {{{First, "Ann"}}, {{First, "Bo"}}}},
    CsvCase{"CommasOnlyLineIsAnEmptyContact",
            kHeader + ",,\r\n,\r\n \r\n",
            {{}, {}, {{First, " "}}}},
    CsvCase{"EmptyLineInsideQuotesIsPartOfTheField",
            kHeader + "\"a\r\n\r\nb\"\r\n",
            {{{First, "a\r\n\r\nb"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file holding nothing but a byte-order mark counts as empty too. The missing read error is what
// separates this from ReadErrorInTheHeaderIsNoHeader, where the header is also false.
TEST(CsvParser, EmptyFileHasNoHeader)
{
    for (const std::string& input : {""s, "\xEF\xBB\xBF"s}) {
        const Import result = Parse(input);
        EXPECT_FALSE(result.header) << testing::PrintToString(input);
        EXPECT_FALSE(result.readError);
    }
}

// The map is indexed by field id minus one and holds column numbers from 1, with 0 for a field the
// header does not name. In this header Notes is column 2, and the empty third cell still counts,
// so the e-mail address is column 4.
TEST(CsvParser, ColumnMapCountsFromOne)
{
    std::istringstream in("x,Notes,,E-mail Address\r\n");
    CsvParser parser(in);
    ASSERT_TRUE(parser.ReadHeader());
    EXPECT_EQ(parser.ColumnMap()[Notes - 1], 2);
    EXPECT_EQ(parser.ColumnMap()[CPerson::Email - 1], 4);
    EXPECT_EQ(parser.ColumnMap()[First - 1], 0);
}

// Notes lands in column 70001 and First Name in 70002, beyond what 16 bits can count. The header
// line is also longer than the 64 KiB read window, so it takes more than one refill.
TEST(CsvParser, ColumnsFarToTheRightMap)
{
    const std::string commas(70000, ',');
    const Import result = Parse(commas + "Notes,First Name\r\n" + commas + "far,Ann\r\n");
    ExpectPersons(result.persons, {{{Notes, "far"}, {First, "Ann"}}});
}

// The names stand in the order of the field ids, the first belonging to id 1. The loop runs to
// kFieldCount, so the list has to hold a name for each id, in that order. A name that is not known
// gives 0.
TEST(CsvParser, AllTwentyNineNamesMapTheirFields)
{
    const char* names[] = {
        "First Name", "Last Name", "Middle Name", "Name", "Nickname", "E-mail Address",
        "Home Street", "Home City", "Home Postal Code", "Home State", "Home Country",
        "Home Phone", "Home Fax", "Car Phone", "Personal Web Page", "Business Street",
        "Business City", "Business Postal Code", "Business State", "Business Country",
        "Business Web Page", "Business Phone", "Business Fax", "Pager", "Company",
        "Job Title", "Department", "Office Location", "Notes"};
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        EXPECT_EQ(CsvParser::FieldForHeaderName(names[id - 1]), id) << names[id - 1];
    EXPECT_EQ(CsvParser::FieldForHeaderName("Cellular"), 0) << "the list title is no header name";
}

TEST(CsvParser, LongLinesAndRecordsAreReadWhole)
{
    // Longer than the old fixed line buffers and than the read window.
    for (std::size_t length : {4999u, 5000u, 12000u, 200000u}) {
        // Three fields of this length make one record, so 200000 gives more than 600000 bytes and
        // many refills. The short record after it shows that reading resumes at the right byte.
        const std::string plain(length, 'p');
        std::string quoted(length, 'q');
        quoted[length / 2] = '\n';
        const Import result = Parse(kHeader + plain + ",\"" + quoted + "\"," + plain + "\r\nBo\r\n");
        std::string expectedQuoted = quoted;
        // The line feed in the middle of the quoted text is stored as CR LF, so the expected field
        // is one byte longer than the input: 5001 for a length of 5000.
        expectedQuoted.replace(length / 2, 1, "\r\n");
        ExpectPersons(result.persons, {{{First, plain}, {Last, expectedQuoted}, {Notes, plain}},
                                       {{First, "Bo"}}});
    }
}

TEST(CsvParser, LineBreakAndDoubledQuoteAcrossTheWindowEdge)
{
    // Shift CR LF and "" over the 64 KiB refill boundary one byte at a time.
    for (std::size_t pad = CsvInput::kDefaultWindow - 8; pad < CsvInput::kDefaultWindow + 8; ++pad) {
        // With the header's length taken off, the filler's line break starts at file offset pad.
        // At pad 65535 the CR is the last byte before the 65536 boundary and the LF the first
        // after it. The doubled quote starts at pad + 4 and is split at pad 65531; the CR LF
        // inside the quotes starts at pad + 7 and is split at 65528, the first value of the loop.
        const std::string filler(pad - kHeader.size(), 'f');
        const Import result = Parse(kHeader + filler + "\r\n\"a\"\"b\r\nc\",\r\nz\r\n");
        ExpectPersons(result.persons, {{{First, filler}},
                                       {{First, "a\"b\r\nc"}},
                                       {{First, "z"}}});
    }
}

// The second record has a single cell, so Lee and n from the first would survive in the reused
// object if it were not cleared. The call that finds no more records must leave it empty as well.
TEST(CsvParser, SamePersonObjectIsClearedForEveryRecord)
{
    std::istringstream in(kHeader + "Ann,Lee,n\r\nBo\r\n");
    CsvParser parser(in);
    ASSERT_TRUE(parser.ReadHeader());
    CPerson person;
    ASSERT_TRUE(parser.ReadRecord(person));
    ASSERT_TRUE(parser.ReadRecord(person));
    EXPECT_EQ(person, Person({{First, "Bo"}}));
    EXPECT_FALSE(parser.ReadRecord(person));
    EXPECT_EQ(person, CPerson());
}

// A stream source that fails after a number of bytes, as a disk read error would.
class FailingBuffer final : public std::streambuf {
public:
    // Keeps its own copy of the bytes. failAfter must not exceed their number, because underflow
    // has no end-of-file case: when it equals the size, all bytes arrive and the next read throws
    // where a normal source would report the end.
    FailingBuffer(std::string bytes, std::size_t failAfter)
        : m_bytes(std::move(bytes)), m_failAfter(failAfter) {}

protected:
    // Hands out one byte per call, so the bytes before the failure have arrived by the time it
    // throws. An istream's input functions catch such an exception and set badbit.
    int_type underflow() override
    {
        if (m_delivered >= m_failAfter)
            throw std::runtime_error("read error");
        m_current = m_bytes[m_delivered++];
        setg(&m_current, &m_current, &m_current + 1);
        // The conversion keeps a byte of 0xFF from being taken for the end-of-file value, which a
        // plain signed char would equal.
        return traits_type::to_int_type(m_current);
    }

private:
    std::string m_bytes;
    std::size_t m_failAfter;
    std::size_t m_delivered = 0;
    // Storage for the one-byte get area that setg points at; it has to live as long as the buffer.
    char m_current = 0;
};

TEST(CsvParser, ReadErrorIsReportedAndKeepsEveryRecordReadBeforeIt)
{
    // Whatever the window, the bytes delivered before the failing read are kept
    // (an istream's read would drop all of the call that failed: with a large
    // window, the whole of a small file). The record the error cuts short is not.
    const std::string file = kHeader + "Ann,Lee\r\nBo,Ek\r\nCy,Marchetti Bellandi\r\n";
    for (const std::size_t window : {CsvInput::kMinWindow, std::size_t{16}, CsvInput::kDefaultWindow}) {
        SCOPED_TRACE(testing::Message() << "window " << window);
        // "Cy,Marchetti" is 12 bytes long, so the read fails in the middle of the third record's
        // last name, and the two complete records before it are kept.
        FailingBuffer insideCy(file, file.find("Cy") + 12);
        std::istream inside(&insideCy);
        const Import cut = Parse(inside, window);
        EXPECT_TRUE(cut.header);
        EXPECT_TRUE(cut.readError);
        ExpectPersons(cut.persons, {{{First, "Ann"}, {Last, "Lee"}}, {{First, "Bo"}, {Last, "Ek"}}});

        // Everything but the final line feed arrives. At a normal end of file a last line without
        // a line break still counts as a record, but after a read error it might be incomplete and
        // is dropped.
        FailingBuffer afterCy(file, file.size() - 1);
        std::istream after(&afterCy);
        const Import whole = Parse(after, window);
        EXPECT_TRUE(whole.readError);
        EXPECT_EQ(whole.persons.size(), 2u) << "its line feed never came";

        // The failure takes the place of the end of file after the last line feed. All three
        // records are complete and kept, yet the error must still be reported.
        FailingBuffer atEnd(file, file.size());
        std::istream end(&atEnd);
        const Import all = Parse(end, window);
        EXPECT_TRUE(all.readError);
        ExpectPersons(all.persons, {{{First, "Ann"}, {Last, "Lee"}}, {{First, "Bo"}, {Last, "Ek"}},
                                    {{First, "Cy"}, {Last, "Marchetti Bellandi"}}});
    }
}

TEST(CsvParser, ReadErrorInTheHeaderIsNoHeader)
{
    // Just the five bytes "First" arrive, so the header line is never finished. Parse then reads
    // no records, but still passes the error on.
    FailingBuffer buffer(kHeader, 5);
    std::istream in(&buffer);
    const Import result = Parse(in);
    EXPECT_FALSE(result.header);
    EXPECT_TRUE(result.readError);
}

// The parser does no decoding: Windows-1252 bytes such as \xFC must reach the fields as they stand
// in the export. The check on the number of contacts is fatal because the code below indexes into
// them.
TEST(CsvFixtures, OutlookExpressExport)
{
    const Import result = ParseFixture("oe_multiline_street.csv");
    ASSERT_TRUE(result.header);
    ASSERT_EQ(result.persons.size(), 3u);

    const CPerson& juergen = result.persons[0];
    EXPECT_EQ(juergen.Field(CPerson::Name), "J\xFCrgen M\xFCller") << "Windows-1252 bytes kept";
    // The literal is split after \xDF because a hex escape takes in as many hex digits as follow,
    // and the e would be read as one of them.
    EXPECT_EQ(juergen.Field(CPerson::HomeStreet), "Hauptstra\xDF" "e 5\r\nHinterhaus");
    EXPECT_EQ(juergen.Field(CPerson::HomeCity), "K\xF6ln");
    EXPECT_EQ(juergen.Field(CPerson::HomeCountry), "Deutschland");
    EXPECT_EQ(juergen.Field(CPerson::Cellular), "0170 555 0101");

    const CPerson& ann = result.persons[1];
    EXPECT_EQ(ann.Field(CPerson::HomeStreet), "12 Elm Row\r\nFlat 3\r\nNorth Wing");
    EXPECT_EQ(ann.Field(CPerson::PersonalWebPage), "http://ann.example.org/");
    EXPECT_EQ(ann.Field(CPerson::BusinessStreet), "Unit 7, Harbour Park");
    EXPECT_EQ(ann.Field(CPerson::BusinessCountry), "United Kingdom");
    EXPECT_EQ(ann.Field(CPerson::BusinessPhone), "01632 960 123");
    EXPECT_EQ(ann.Field(CPerson::Company), "Lee & Daughters, Ltd.");
    EXPECT_EQ(ann.Field(CPerson::JobTitle), "Owner");
    EXPECT_EQ(ann.Field(CPerson::Notes), "Prefers \"Annie\"");

    EXPECT_EQ(result.persons[2].Field(CPerson::LastName), "No\xEBl");
}

// Header names must match exactly, so a column such as "Business Street 2" fills no field. Where
// two names lead to the same field, the later column decides.
TEST(CsvFixtures, Outlook2003Export)
{
    const Import result = ParseFixture("outlook2003_export.csv");
    ASSERT_TRUE(result.header);
    ASSERT_EQ(result.persons.size(), 2u);

    const CPerson& marta = result.persons[0];
    EXPECT_EQ(marta.Field(CPerson::FirstName), "Marta");
    EXPECT_EQ(marta.Field(CPerson::LastName), "Kovac");
    EXPECT_EQ(marta.Field(CPerson::Name), "") << "this layout has no display-name column";
    EXPECT_EQ(marta.Field(CPerson::BusinessStreet), "Ilica 20") << "\"Business Street 2\" is ignored";
    EXPECT_EQ(marta.Field(CPerson::BusinessCountry), "Croatia");
    EXPECT_EQ(marta.Field(CPerson::Cellular), "091 555 0002") << "the later \"Mobile Phone\" wins";
    EXPECT_EQ(marta.Field(CPerson::Email), "marta@kovac.example");
    EXPECT_EQ(marta.Field(CPerson::Notes), "Orders every March,\r\nships by sea.");
    EXPECT_EQ(marta.Field(CPerson::OfficeLocation), "Zagreb HQ");

    const CPerson& piet = result.persons[1];
    EXPECT_EQ(piet.Field(CPerson::LastName), "de Vries");
    EXPECT_EQ(piet.Field(CPerson::HomeCountry), "Netherlands");
    EXPECT_EQ(piet.Field(CPerson::HomePhone), "030 555 0101");
    EXPECT_EQ(piet.Field(CPerson::Cellular), "");
}

// A byte-order mark left in front of the first header cell would keep that name from matching. The
// texts stay UTF-8 bytes, and whole contacts are compared, so a stray value in another field fails
// too.
TEST(CsvFixtures, Utf8WithByteOrderMark)
{
    const Import result = ParseFixture("utf8_bom.csv");
    ASSERT_TRUE(result.header);
    ExpectPersons(result.persons,
                  {{{First, "Zo\xC3\xAB"}, {Last, "\xC3\x98" "deg\xC3\xA5rd"},
                    {CPerson::HomeCity, "Troms\xC3\xB8"},
                    {Notes, "f\xC3\xB8rste linje\r\nandre linje"}},
                   {{First, "\xC5\x81ukasz"}, {Last, "\xC5\xBB" "ak"},
                    {CPerson::HomeCity, "Krak\xC3\xB3w"}}});
}

// Inputs the fuzzer once found wrong: the first byte picks a small read window,
// and the contacts must not depend on it.
TEST(CsvFuzzRegressions, SmallWindowGivesTheSameContacts)
{
    // Found relative to the fixtures directory. If it does not exist, the directory iterator
    // throws and the test fails.
    const std::filesystem::path dir = std::filesystem::path(PELMORA_FIXTURES_DIR) / "../../fuzz/regressions";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("csvimport-", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // Fatal, because the next lines take the first byte away and read it: substr(1) throws on
        // an empty string.
        ASSERT_FALSE(bytes.empty());
        const std::string file = bytes.substr(1);
        // Gives windows from kMinWindow to kMinWindow + 12. The cast keeps bytes above 127 from
        // becoming negative where char is signed: 0xFF is 255, and 255 % 13 adds 8.
        const std::size_t window = CsvInput::kMinWindow + static_cast<unsigned char>(bytes[0]) % 13;
        const Import normal = Parse(file);
        const Import small = Parse(file, window);
        EXPECT_EQ(small.header, normal.header) << entry.path();
        EXPECT_EQ(small.persons, normal.persons) << entry.path();
        ++checked;
    }
    // Without this, a directory with no matching files would let the test pass having compared
    // nothing.
    EXPECT_GT(checked, 0);
}

} // namespace

namespace {

// A stream source that cannot seek, as a pipe.
class UnseekableBuffer final : public std::streambuf {
public:
    explicit UnseekableBuffer(const std::string& bytes) : m_bytes(bytes)
    {
        // The whole text is the get area, set over the member copy and not over the argument. With
        // neither underflow nor the seek functions overridden, the base class reports the end
        // after the last byte and answers each seek with failure.
        setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

private:
    std::string m_bytes;
};

// AppendRecords has to return the number of contacts it added, leave those already in the vector
// alone, and give the same result whether or not the stream can seek. The expected contacts come
// from reading the same text record by record.
TEST(CsvParser, AppendRecordsLooksAheadAndStillReadsEveryRecordAfterTheExistingOnes)
{
    std::string file = kHeader;
    // Each record spans two lines, so the number of line breaks is about twice the number of
    // contacts and cannot pass for it.
    for (int i = 0; i < 300; ++i)
        file += "First" + std::to_string(i) + ",\"Street " + std::to_string(i) + "\r\nFlat 2\"\r\n";
    file += "\r\nLast,One"; // an empty line, and a last line without a line break
    const Import expected = Parse(file);
    ASSERT_EQ(expected.persons.size(), 301u);

    for (const std::size_t window : {CsvInput::kMinWindow, std::size_t{7}, CsvInput::kDefaultWindow}) {
        std::istringstream seekable(file, std::ios::binary);
        UnseekableBuffer buffer(file);
        std::istream unseekable(&buffer);
        // The cast gives both list elements the same pointer type, which the braced list needs.
        // Both streams are made anew for each window because a run reads them to their end.
        for (std::istream* in : {static_cast<std::istream*>(&seekable), &unseekable}) {
            CsvParser parser(*in, window);
            ASSERT_TRUE(parser.ReadHeader());
            std::vector<CPerson> persons(2);
            persons[0].SetField(CPerson::FirstName, "Existing");
            // The return value counts the 301 added contacts, not the two that were there, so the
            // vector ends up with 303.
            EXPECT_EQ(parser.AppendRecords(persons), 301u) << window;
            EXPECT_FALSE(parser.ReadError());
            ASSERT_EQ(persons.size(), 303u);
            EXPECT_EQ(persons[0].Field(CPerson::FirstName), "Existing");
            // The comparison starts after the two existing contacts. The fatal size check above
            // guarantees that enough elements follow them.
            EXPECT_TRUE(std::equal(expected.persons.begin(), expected.persons.end(), persons.begin() + 2))
                << "window " << window;
        }
    }
}

} // namespace
