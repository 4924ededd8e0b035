// libFuzzer target: the whole import of an address-book export on arbitrary
// bytes: the decoding (UTF-16 with a byte-order mark), the separator, the
// placement of known layouts and the question for unknown ones (answered with
// its own guesses). Checks what every import must keep, whatever the bytes.
#include "model/csvimporter.h"
#include "model/textdecoder.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool ValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (next & 0x3F);
        }
        constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    const auto open = [&file]() -> std::unique_ptr<std::istream> {
        return DecodedImportStream(std::make_unique<std::istringstream>(file, std::ios::binary));
    };
    std::size_t questions = 0;
    std::size_t columnCount = 0;
    const auto ask = [&](const std::vector<CsvImporter::Column>& columns) -> std::optional<std::vector<int>> {
        ++questions;
        columnCount = columns.size();
        if (columns.size() > CsvImporter::kMaxColumns)
            std::abort();
        std::vector<int> fields;
        for (const CsvImporter::Column& column : columns) {
            if (column.guess < 0 || column.guess > CPerson::kFieldCount)
                std::abort();
            if (column.sample.size() > CsvImporter::kSampleBytes + 3)
                std::abort();
            fields.push_back(column.guess);
        }
        return fields;
    };
    const CsvImporter::Result result = CsvImporter::Run(open, ask);

    if (questions > 1 || result.readError)
        std::abort();
    if (result.outcome != CsvImporter::Outcome::Imported) {
        if (!result.persons.empty())
            std::abort();
        return 0;
    }
    if (result.summary.imported != result.persons.size())
        std::abort();
    if (questions == 1 && result.summary.notImported.size() > columnCount)
        std::abort();

    const bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    for (const CPerson& person : result.persons) {
        for (int id = 1; id <= CPerson::kFieldCount; ++id) {
            const std::string_view field = person.Field(id);
            // Text decoded from UTF-16 is whole UTF-8, cut only between characters.
            if (utf16 && !ValidUtf8(field))
                std::abort();
            // A line break inside a field is always CR LF.
            for (std::size_t i = field.find('\n'); i != std::string_view::npos; i = field.find('\n', i + 1))
                if (i == 0 || field[i - 1] != '\r')
                    std::abort();
        }
    }
    return 0;
}
