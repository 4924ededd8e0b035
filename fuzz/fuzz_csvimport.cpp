// libFuzzer target: the CSV parser on arbitrary bytes, read once through the
// normal window and once through a tiny one (record by record, or all at once into
// the collection); both must give the same contacts. The cells read as views
// must be the cells read as copies.
#include "model/csvparser.h"
#include "model/memorystream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

struct Import {
    bool header = false;
    std::array<int, CPerson::kFieldCount> columns{};
    std::vector<CPerson> persons;
    bool operator==(const Import&) const = default;
};

// Reads the file record by record, or all at once, appended to the collection
// (appendAll).
Import Run(const char* data, std::size_t size, std::size_t window, bool appendAll)
{
    MemoryStreamBuffer buffer({data, size});
    std::istream in(&buffer);
    CsvParser parser(in, window);
    Import result;
    result.header = parser.ReadHeader();
    if (!result.header)
        return result;
    result.columns = parser.ColumnMap();
    if (appendAll) {
        parser.AppendRecords(result.persons);
    } else {
        CPerson person;
        while (parser.ReadRecord(person))
            result.persons.push_back(person);
    }
    if (parser.ReadError())
        std::abort();
    return result;
}

// The cells of every record read as views (the small window) and as copies (the
// normal one) must be the same, as must the ends of the file and read errors.
void CompareCellViews(const char* data, std::size_t size, std::size_t window, std::size_t maxColumns)
{
    MemoryStreamBuffer copiedBuffer({data, size}), viewedBuffer({data, size});
    std::istream copiedIn(&copiedBuffer), viewedIn(&viewedBuffer);
    CsvParser copying(copiedIn), viewing(viewedIn, window);
    std::vector<std::string> copied, scratch;
    if (copying.ReadHeaderCells(copied, maxColumns) != viewing.ReadHeaderCells(scratch, maxColumns))
        std::abort();
    std::vector<std::string_view> views;
    for (;;) {
        const bool more = copying.ReadCells(copied, maxColumns);
        if (viewing.ReadCellViews(views, scratch, maxColumns) != more)
            std::abort();
        if (!more)
            break;
        if (views.size() != copied.size() || !std::equal(views.begin(), views.end(), copied.begin()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the small window; the rest is the file.
    const std::size_t window = CsvInput::kMinWindow + data[0] % 13;
    const char* file = reinterpret_cast<const char*>(data + 1);
    const std::size_t fileSize = size - 1;

    const Import normal = Run(file, fileSize, CsvInput::kDefaultWindow, false);
    if (!(Run(file, fileSize, window, data[0] & 0x80) == normal))
        std::abort();

    CompareCellViews(file, fileSize, window, 1 + data[0] % 40);

    const std::string_view text(file, fileSize);
    if (!normal.header && !text.empty() && text != "\xEF\xBB\xBF")
        std::abort();
    std::size_t fieldBytes = 0;
    for (const CPerson& person : normal.persons)
        for (int id = 1; id <= CPerson::kFieldCount; ++id) {
            const std::string_view field = person.Field(id);
            fieldBytes += field.size();
            // A line break inside a field is always CR LF.
            for (std::size_t i = field.find('\n'); i != std::string::npos; i = field.find('\n', i + 1))
                if (i == 0 || field[i - 1] != '\r')
                    std::abort();
        }
    // Each input byte yields at most two field bytes (LF inside quotes becomes CR LF).
    if (fieldBytes > 2 * fileSize)
        std::abort();
    return 0;
}
