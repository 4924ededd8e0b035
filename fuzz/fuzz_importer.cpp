// libFuzzer target: the whole import of an address-book export on arbitrary
// bytes: the decoding (UTF-16 with a byte-order mark), the separator, the
// placement of known layouts and the question for unknown ones (answered with
// its own guesses). Checks what every import must keep, whatever the bytes, and
// that the import in pieces on threads gives exactly what the import in order
// gives. The first input byte picks the pieces (1 to 32 bytes), the threads (2 to
// 5) and whether a run of bytes as long as the header parser's window follows the
// first line feed (so that the rest reaches the pieces through their own reads);
// the second picks where the stream fails (0: nowhere) and whether the first
// progress report cancels. The rest is the file.
#include "model/csvimporter.h"
#include "model/csvparser.h"
#include "model/textdecoder.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <streambuf>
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

// Bytes that fail at a chosen offset, as a disk read error would; seekable to
// their start, as the decoder rewinds them.
class FailingBuffer final : public std::streambuf {
public:
    FailingBuffer(const std::string& bytes, std::size_t failAt) : m_bytes(bytes), m_failAt(failAt) { Show(0); }

protected:
    int_type underflow() override
    {
        const auto at = static_cast<std::size_t>(gptr() - eback());
        if (at >= m_failAt)
            throw std::runtime_error("read error");
        return traits_type::eof();
    }
    pos_type seekoff(off_type offset, std::ios::seekdir dir, std::ios::openmode) override
    {
        if (offset != 0 || dir != std::ios::beg)
            return pos_type(off_type(-1));
        Show(0);
        return 0;
    }
    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        return seekoff(off_type(position), std::ios::beg, which);
    }

private:
    void Show(std::size_t from)
    {
        char* base = const_cast<char*>(m_bytes.data());
        setg(base, base + from, base + std::min(m_failAt, m_bytes.size()));
    }

    const std::string& m_bytes;
    std::size_t m_failAt;
};

struct FailingStream final : std::istream {
    FailingStream(const std::string& bytes, std::size_t failAt) : std::istream(nullptr), buffer(bytes, failAt)
    {
        rdbuf(&buffer);
    }
    FailingBuffer buffer;
};

struct Outcome {
    CsvImporter::Result result;
    std::size_t questions = 0;
    std::size_t columnCount = 0;
    std::vector<std::size_t> told;
};

Outcome Import(const std::string& file, std::size_t failAt, bool cancel, CsvImporter::Sharing sharing)
{
    Outcome outcome;
    const auto open = [&]() -> std::unique_ptr<std::istream> {
        return DecodedImportStream(std::make_unique<FailingStream>(file, failAt));
    };
    const auto ask = [&](const std::vector<CsvImporter::Column>& columns) -> std::optional<std::vector<int>> {
        ++outcome.questions;
        outcome.columnCount = columns.size();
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
    const auto progress = [&](std::size_t records) {
        outcome.told.push_back(records);
        return !cancel;
    };
    outcome.result = CsvImporter::Run(open, ask, progress, sharing);
    return outcome;
}

bool Same(const Outcome& a, const Outcome& b)
{
    const CsvImporter::Result& x = a.result;
    const CsvImporter::Result& y = b.result;
    return x.outcome == y.outcome && x.persons == y.persons && x.summary.imported == y.summary.imported
           && x.summary.notImported == y.summary.notImported && x.readError == y.readError
           && x.outOfMemory == y.outOfMemory && a.questions == b.questions && a.told == b.told;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const CsvImporter::Sharing sharing{1 + std::size_t{data[0] & 31u}, 2 + ((data[0] >> 5) & 3u)};
    const bool padded = (data[0] & 0x80) != 0;
    const bool cancel = (data[1] & 0x80) != 0;
    std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (const std::size_t lineFeed = file.find('\n'); padded && lineFeed != std::string::npos)
        file.insert(lineFeed + 1, CsvInput::kDefaultWindow, 'p');
    const std::size_t failAt = (data[1] & 0x7F) == 0 ? std::string::npos : file.size() * (data[1] & 0x7F) / 0x7F;
    const bool failing = failAt <= file.size();

    const Outcome inOrder = Import(file, failAt, cancel, {CsvImporter::kPieceBytes, 1});
    if (!Same(Import(file, failAt, cancel, sharing), inOrder))
        std::abort();

    const CsvImporter::Result& result = inOrder.result;
    if (inOrder.questions > 1 || (result.readError && !failing) || result.outOfMemory)
        std::abort();
    if (result.outcome != CsvImporter::Outcome::Imported) {
        if (!result.persons.empty())
            std::abort();
        return 0;
    }
    if (result.summary.imported != result.persons.size())
        std::abort();
    if (inOrder.questions == 1 && result.summary.notImported.size() > inOrder.columnCount)
        std::abort();
    if (inOrder.told.size() != result.persons.size() / CsvImporter::kProgressEvery)
        std::abort();

    const bool utf16 = file.size() >= 2 && ((file[0] == '\xFF' && file[1] == '\xFE') || (file[0] == '\xFE' && file[1] == '\xFF'));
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
