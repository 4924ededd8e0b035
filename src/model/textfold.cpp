/*
 * Reduces text to a form in which a search can compare bytes. Pure ASCII takes a short path
 * through a small table; other text is decoded as UTF-8, and each code point is looked up in a
 * sorted fold table. Text that proves malformed is read again from its start as Windows-1252.
 * ToUtf8 makes the same choice of encoding through the same decoder, so the converted and the
 * folded form of a text agree on its characters.
 */
#include "model/textfold.h"

#include "model/asciitext.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace textfold {
namespace {

// folded is a zero-terminated UTF-8 string that is appended whole, so one code point can become
// several letters, or nothing when the string is empty.
struct FoldEntry {
    char32_t codePoint;
    const char* folded;
};

// Sorted by code point; code points not listed fold to themselves.
constexpr FoldEntry kFoldTable[] = {
#include "model/textfoldtable.inc"
};

// Windows-1252 0x80..0x9F; the five unassigned bytes stay C1 control characters.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// ASCII folded: capitals to small letters, control characters to blanks.
constexpr std::array<char, 128> kAsciiFold = [] {
    std::array<char, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[static_cast<std::size_t>(c)] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                             : c < 0x20 || c == 0x7F ? ' '
                                                                     : static_cast<char>(c);
    return table;
}();

// Expects a valid code point and checks nothing itself. For U+00FC, 0xFC >> 6 is 3 and gives 0xC3,
// and the low six bits 0x3C give 0xBC.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, 0 when it is malformed.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t i, char32_t& cp)
{
    // i must lie inside bytes. After a return of 0, cp may hold a half-built value and must not be
    // used.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms,
        // and 0xF5 and up would exceed U+10FFFF.
        return 0;
    }
    if (bytes.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 yields 0, below its minimum 0x800, and
    // F4 90 80 80 yields 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

char32_t FromCp1252(unsigned char byte)
{
    // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point, so 0xFC is U+00FC, while
    // 0x80 becomes U+20AC.
    return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : byte;
}

// Callers pass ASCII only: the mask keeps the index inside the table but would turn a higher byte
// into an unrelated character. bytes must not point into out, because the resize may move its
// memory.
void AppendFoldedAscii(std::string_view bytes, std::string& out)
{
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    char* to = out.data() + at;
    for (char c : bytes)
        *to++ = kAsciiFold[static_cast<unsigned char>(c) & 0x7F];
}

void AppendFoldedCodePoint(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        AppendFoldedAscii(std::string_view(&c, 1), out);
        return;
    }
    const auto* end = std::end(kFoldTable);
    // The search needs the table in ascending order. It stops at the first entry not below cp,
    // which may be a higher one, hence the test for equality.
    const auto* entry = std::lower_bound(std::begin(kFoldTable), end, cp,
                                         [](const FoldEntry& e, char32_t key) { return e.codePoint < key; });
    if (entry != end && entry->codePoint == cp)
        out += entry->folded;
    else
        AppendUtf8(cp, out);
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    char32_t cp;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = DecodeUtf8(bytes, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string ToUtf8(std::string_view bytes)
{
    // One malformed sequence turns the whole text into Windows-1252, valid sequences included: C3
    // BC then becomes two characters instead of one.
    if (asciitext::IsAscii(bytes) || IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes)
        AppendUtf8(FromCp1252(static_cast<unsigned char>(c)), out);
    return out;
}

void AppendFolded(std::string_view bytes, std::string& out)
{
    if (asciitext::IsAscii(bytes)) {
        AppendFoldedAscii(bytes, out);
        return;
    }
    // Folded as UTF-8 until a malformed sequence shows the Text is Windows-1252.
    const std::size_t start = out.size();
    char32_t cp = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = DecodeUtf8(bytes, i, cp);
        if (length == 0)
            break;
        AppendFoldedCodePoint(cp, out);
        i += length;
    }
    if (i == bytes.size())
        return;
    // Drops only what this call has appended; what out held before stays.
    out.resize(start);
    for (char c : bytes)
        AppendFoldedCodePoint(FromCp1252(static_cast<unsigned char>(c)), out);
}

std::string Fold(std::string_view bytes)
{
    std::string out;
    // Only a first guess, since folding can lengthen or shorten the text.
    out.reserve(bytes.size());
    AppendFolded(bytes, out);
    return out;
}

} // namespace textfold
