// libFuzzer target: the vCard reader on arbitrary bytes, read once through the
// normal window and once through a tiny one; both must give the same contacts,
// and what was read must write out and read back unchanged.
#include "model/memorystream.h"
#include "model/utf8text.h"
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

struct Result {
    std::vector<CPerson> persons;
    std::vector<std::pair<std::string, std::size_t>> skipped;
    bool operator==(const Result&) const = default;
};

Result Run(const char* data, std::size_t size, std::size_t window)
{
    MemoryStreamBuffer buffer({data, size});
    std::istream in(&buffer);
    VCardReader reader(in, {}, window);
    Result result;
    reader.AppendCards(result.persons);
    if (reader.ReadError() || reader.BytesRead() != size)
        std::abort();
    result.skipped = reader.Skipped();
    return result;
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

    const Result normal = Run(file, fileSize, CsvInput::kDefaultWindow);
    if (!(Run(file, fileSize, window) == normal))
        std::abort();

    std::size_t fieldBytes = 0;
    for (const CPerson& person : normal.persons)
        for (int id = 1; id <= CPerson::kFieldCount; ++id) {
            const std::string_view field = person.Field(id);
            fieldBytes += field.size();
            // Text is stored as UTF-8, and its line breaks are CR LF.
            if (!utf8text::IsValid(field))
                std::abort();
            for (std::size_t i = field.find_first_of("\r\n"); i != std::string::npos;
                 i = field.find_first_of("\r\n", i + 2))
                if (field[i] != '\r' || i + 1 >= field.size() || field[i + 1] != '\n')
                    std::abort();
        }
    // Labels of the notes lines add a few bytes per line, never a multiple.
    if (fieldBytes > 8 * fileSize + 64)
        std::abort();

    // What the reader made writes out and reads back as the same contacts.
    const std::string written = vcardwriter::Write(normal.persons);
    const Result again = Run(written.data(), written.size(), CsvInput::kDefaultWindow);
    if (!(again.persons == normal.persons) || !again.skipped.empty())
        std::abort();
    return 0;
}
