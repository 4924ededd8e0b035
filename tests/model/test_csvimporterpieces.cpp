// The import in pieces on several threads against the import in order on one:
// over awkward and random files cut into pieces of a few bytes, the same contacts
// in the same order, the same columns not imported, the same progress told, and
// the same outcome after a read error or a cancel.
#include "model/csvimporter.h"
#include "model/csvparser.h"
#include "model/textdecoder.h"

#include "support/persontesthelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <streambuf>

using namespace std::string_literals;

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// Bytes delivered a few at a time that fail at a chosen offset, as a disk read
// error would; seekable to where it has been, as the decoder rewinds it.
class FailingBuffer final : public std::streambuf {
public:
    FailingBuffer(const std::string& bytes, std::size_t failAt, std::size_t chunk)
        : m_bytes(bytes), m_failAt(failAt), m_chunk(chunk)
    {
    }

protected:
    int_type underflow() override
    {
        const std::size_t at = Offset();
        if (at >= m_failAt)
            throw std::runtime_error("read error");
        if (at >= m_bytes.size())
            return traits_type::eof();
        const std::size_t end = std::min({at + m_chunk, m_failAt, m_bytes.size()});
        Show(at, end);
        return traits_type::to_int_type(*gptr());
    }
    pos_type seekoff(off_type offset, std::ios::seekdir dir, std::ios::openmode) override
    {
        if (offset != 0 || dir != std::ios::beg)
            return pos_type(off_type(-1));
        Show(0, 0);
        return 0;
    }
    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        return seekoff(off_type(position), std::ios::beg, which);
    }

private:
    std::size_t Offset() const { return gptr() == nullptr ? 0 : static_cast<std::size_t>(gptr() - m_bytes.data()); }
    void Show(std::size_t from, std::size_t to)
    {
        char* base = const_cast<char*>(m_bytes.data());
        setg(base + from, base + from, base + to);
    }

    const std::string& m_bytes;
    std::size_t m_failAt;
    std::size_t m_chunk;
};

struct FailingStream final : std::istream {
    FailingStream(const std::string& bytes, std::size_t failAt, std::size_t chunk)
        : std::istream(nullptr), buffer(bytes, failAt, chunk)
    {
        rdbuf(&buffer);
    }
    FailingBuffer buffer;
};

struct Source {
    std::string bytes;
    std::size_t failAt = kNever;
    std::size_t chunk = 4096;
    std::size_t cancelAt = kNever; // progress answers false from this count on
};

struct Outcome {
    CsvImporter::Result result;
    std::vector<std::size_t> told;
    std::size_t questions = 0;
};

Outcome Import(const Source& source, CsvImporter::Sharing sharing)
{
    Outcome outcome;
    const auto open = [&source]() -> std::unique_ptr<std::istream> {
        return DecodedImportStream(std::make_unique<FailingStream>(source.bytes, source.failAt, source.chunk));
    };
    const auto ask = [&outcome](const std::vector<CsvImporter::Column>& columns) {
        ++outcome.questions;
        std::vector<int> fields;
        for (const CsvImporter::Column& column : columns)
            fields.push_back(column.guess);
        return std::optional(fields);
    };
    const auto progress = [&](std::size_t records) {
        outcome.told.push_back(records);
        return records < source.cancelAt;
    };
    outcome.result = CsvImporter::Run(open, ask, progress, sharing);
    return outcome;
}

void ExpectSame(const Outcome& pieces, const Outcome& inOrder)
{
    const CsvImporter::Result& got = pieces.result;
    const CsvImporter::Result& expected = inOrder.result;
    EXPECT_EQ(got.outcome, expected.outcome);
    EXPECT_EQ(got.readError, expected.readError);
    EXPECT_EQ(got.outOfMemory, expected.outOfMemory);
    EXPECT_EQ(got.summary.imported, expected.summary.imported);
    EXPECT_EQ(got.summary.notImported, expected.summary.notImported);
    EXPECT_EQ(pieces.told, inOrder.told);
    EXPECT_EQ(pieces.questions, inOrder.questions);
    ASSERT_EQ(got.persons.size(), expected.persons.size());
    for (std::size_t i = 0; i < got.persons.size(); ++i)
        ASSERT_EQ(got.persons[i], expected.persons[i])
            << "contact " << i << ": " << DescribePerson(got.persons[i]) << " instead of " << DescribePerson(expected.persons[i]);
}

// Headers of several layouts; '|' in a body stands for the header's separator.
struct Layout {
    const char* name;
    std::string header;
    char separator;
};

const Layout kLayouts[] = {
    {"classic", "First Name,Last Name,Notes,Home Street,Home Street 2,Extra\r\n", ','},
    {"labelled", "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
                 "Address 1 - Type,Address 1 - City,Website 1 - Type,Website 1 - Value,Notes\r\n", ','},
    {"semicolons", "First Name;Last Name;Notes;Other\r\n", ';'},
    {"tabs", "First Name\tNotes\tMobile Phone\tX\n", '\t'},
    {"unknown", "Nom,Pr\xC3\xA9nom,Ville,Code\r\n", ','},
    {"byte-order mark", "\xEF\xBB\xBF" "First Name,Last Name,Web Page,Personal Web Page\n", ','},
};

std::string WithSeparator(std::string body, char separator)
{
    for (char& c : body)
        if (c == '|')
            c = separator;
    return body;
}

// Records that reach each rule of the parser, and the edges between pieces.
std::vector<std::string> AwkwardBodies()
{
    std::vector<std::string> bodies = {
        "",
        "a|b|c\r\n",
        "a|b",
        "\"a\"\"b\"|\"c\r\nd\"|e\r\nf|g\r\n",
        "\"a\nb\"|c\nd|\"e\n\"\n",
        "\"unterminated|x\r\ny|z\r\n",
        "a\"b|c\"d\r\n\"|\"\r\n",
        "\"a\"x|\"b\"\"\"\r\n\"c\"\"\"|d\r\n",
        "\r\n\r\n\n a|b\r\n\n\n\r\nc\r\n\n",
        "a\rb|c\r\r\n\r|\r\r\n",
        "\"\"|\"\"\"\"|\r\n\"\"\r\n",
        "x|y\r\n\"",
        "x|y\r\n\"\"",
        "x|y\r\n\"\r",
        "a|b|c|d|e|f|g|h|i|j|k|l\r\nm\r\n",
        "|||\r\n|||\r\n|\r\n",
        "\"\"\"\"\"\"\"\r\n\"\"\"\"\"\"\r\n",
        "Home|* Mobile ::: Work|1 ::: 2|Pager|3|Work|Bern|Blog|w|n\r\n|Main|4|Home Fax|5|Other|Chur|Home|h|\r\n",
        "\"caf\xC3\xA9\"|\xE9t\xE9|\"multi\r\nline\r\nnote\"\r\n",
        "L|" + std::string(70000, 'n') + "\r\ns|t\r\n",
        "\"" + std::string(70000, 'q') + "\nq\"|after\r\nlast|one\r\n",
    };
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "r" + std::to_string(i) + "|" + (i % 7 == 0 ? "\"two\r\nlines\"" : "plain") + "|" +
                (i % 50 == 0 ? "x" : "") + "\r\n";
    bodies.push_back(many);
    return bodies;
}

// A random body from the bytes that matter to the parser, often repeated.
std::string RandomBody(std::mt19937& random)
{
    static const char kAlphabet[] = {'a', 'b', '|', '|', '|', '"', '"', '"', '\r', '\n', '\n', ' ', ',', ';', '\t', '\xE9'};
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, random() % 4 == 0 ? 3000 : 300)(random);
    std::string body;
    while (body.size() < length) {
        const char c = kAlphabet[random() % sizeof kAlphabet];
        body.append(random() % 3 == 0 ? 1 + random() % 3 : 1, c);
    }
    return body;
}

std::string Utf16LittleEndian(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Each file as it is, failing somewhere, cancelled at the first report, and after
// a first record as long as the header parser's window, so that the rest comes
// through the pieces' own reads, a few bytes at a time where pieces are small.
std::vector<Source> Files()
{
    std::vector<Source> files;
    std::mt19937 random(20240611);
    const auto add = [&](const Layout& layout, const std::string& body, bool utf16) {
        const auto encoded = [utf16](std::string text) { return utf16 ? Utf16LittleEndian(text) : text; };
        Source source;
        source.bytes = encoded(layout.header + WithSeparator(body, layout.separator));
        source.chunk = 1 + random() % 16;
        files.push_back(source);
        source.failAt = random() % (source.bytes.size() + 1);
        files.push_back(source);
        source.failAt = kNever;
        source.cancelAt = CsvImporter::kProgressEvery;
        files.push_back(source);
        source.cancelAt = kNever;
        const std::string padding = WithSeparator("pad|" + std::string(CsvInput::kDefaultWindow, 'p') + "\r\n", layout.separator);
        source.bytes = encoded(layout.header + padding + WithSeparator(body, layout.separator));
        files.push_back(source);
        source.failAt = source.bytes.size() - random() % (source.bytes.size() - padding.size() + 1);
        files.push_back(source);
    };
    for (const Layout& layout : kLayouts)
        for (const std::string& body : AwkwardBodies())
            add(layout, body, false);
    for (int i = 0; i < 100; ++i)
        add(kLayouts[random() % std::size(kLayouts)], RandomBody(random), i % 10 == 0);
    return files;
}

TEST(CsvImportInPieces, GivesWhatTheImportInOrderGives)
{
    const CsvImporter::Sharing sharings[] = {{1, 3}, {5, 3}, {40, 3}};
    const std::vector<Source> files = Files();
    ASSERT_GT(files.size(), 1000u);
    std::size_t readErrors = 0, cancels = 0, contacts = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Source& file = files[i];
        SCOPED_TRACE(testing::Message() << "file " << i << " (" << file.bytes.size() << " bytes, failing at "
                                        << static_cast<long long>(file.failAt) << "): "
                                        << testing::PrintToString(file.bytes.substr(0, 160)));
        const Outcome inOrder = Import(file, {CsvImporter::kPieceBytes, 1});
        readErrors += inOrder.result.readError;
        cancels += inOrder.result.outcome == CsvImporter::Outcome::Cancelled;
        contacts += inOrder.result.persons.size();
        for (const CsvImporter::Sharing& sharing : sharings) {
            SCOPED_TRACE(testing::Message() << "pieces of " << sharing.pieceBytes << " bytes");
            ExpectSame(Import(file, sharing), inOrder);
        }
    }
    // The files reach what they are meant to reach.
    EXPECT_GT(readErrors, 400u);
    EXPECT_GT(cancels, 15u);
    EXPECT_GT(contacts, 5000u);
}

// Pieces of the sizes the program uses, over a file of many thousand contacts
// with records of several lines: the order, the contacts and the progress stay.
TEST(CsvImportInPieces, LongFilesKeepTheirOrderAndProgress)
{
    std::string file = kLayouts[0].header;
    std::mt19937 random(7);
    for (int i = 0; i < 30000; ++i) {
        file += "First" + std::to_string(i) + ",Last,";
        file += random() % 3 == 0 ? "\"a note, with\r\nlines \"\"quoted\"\"\"" : "note";
        file += ",\"Via Roma " + std::to_string(i) + "\",floor " + std::to_string(random() % 9) + ",";
        file += i == 20000 ? "extra\r\n" : "\r\n";
    }
    const Source source{file};
    const Outcome inOrder = Import(source, {CsvImporter::kPieceBytes, 1});
    ASSERT_EQ(inOrder.result.persons.size(), 30000u);
    EXPECT_EQ(inOrder.result.persons[29999].Field(CPerson::FirstName), "First29999");
    EXPECT_EQ(inOrder.told.size(), 30000 / CsvImporter::kProgressEvery);
    const CsvImporter::Sharing sharings[] = {{4096, 4}, {64 * 1024, 8}, {256 * 1024, 2}, CsvImporter::MachineSharing()};
    for (const CsvImporter::Sharing& sharing : sharings) {
        SCOPED_TRACE(testing::Message() << sharing.threads << " threads, pieces of " << sharing.pieceBytes);
        ExpectSame(Import(source, sharing), inOrder);
    }
}

} // namespace
