#include "model/vcardvalue.h"

#include "model/asciitext.h"
#include "model/utf8text.h"

#include <cstdint>
#include <cstring>

namespace vcardvalue {

namespace {

using asciitext::EqualsNoCase;
using asciitext::HexValue;

char* Allocate(std::pmr::memory_resource& scratch, std::size_t size)
{
    return static_cast<char*>(scratch.allocate(size == 0 ? 1 : size, 1));
}

// Whether any byte of the eight in word is byte.
bool HasByte(std::uint64_t word, char byte)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
    return ((x - kOnes) & ~x & asciitext::kHighBits) != 0;
}

// Whether raw is valid UTF-8 without a backslash or a line-break byte: text
// that needs no decoding. One pass over ASCII text.
bool NeedsNoDecoding(std::string_view raw)
{
    std::uint64_t seen = 0;
    const bool noEscapeOrBreak = asciitext::EveryWord(raw, [&seen](std::uint64_t word) {
        seen |= word;
        return !HasByte(word, '\\') && !HasByte(word, '\r') && !HasByte(word, '\n');
    });
    return noEscapeOrBreak && ((seen & asciitext::kHighBits) == 0 || utf8text::IsValid(raw));
}

bool HasLineBreakByte(std::string_view text)
{
    return !text.empty()
        && (std::memchr(text.data(), '\r', text.size()) != nullptr
            || std::memchr(text.data(), '\n', text.size()) != nullptr);
}

// "=XX" is a byte; anything else, a stray "=" too, stays as it is. Soft line
// breaks were removed while the lines were joined. Returns the bytes written
// to out (at most text.size()).
std::size_t DecodeQuotedPrintable(std::string_view text, char* out)
{
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out[written++] = static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out[written++] = text[i];
    }
    return written;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

// Characters outside the alphabet (white space of the folding, padding) are passed over.
std::string_view DecodeBase64(std::string_view text, std::pmr::memory_resource& scratch)
{
    char* out = Allocate(scratch, text.size() / 4 * 3 + 3);
    std::size_t written = 0;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int value = Base64Value(c);
        if (value < 0)
            continue;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out[written++] = static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return {out, written};
}

// \n and \N a line break, \\ \, \; \: the character; other backslashes stay.
// Never writes more than it reads, so out may be text itself.
std::size_t Unescape(const char* text, std::size_t size, char* out)
{
    std::size_t written = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < size) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') {
                out[written++] = '\r';
                out[written++] = '\n';
                ++i;
                continue;
            }
            if (next == '\\' || next == ',' || next == ';' || next == ':') {
                out[written++] = next;
                ++i;
                continue;
            }
        }
        out[written++] = c;
    }
    return written;
}

// Every line break, whatever its form, becomes CR LF (what the editors use).
std::string_view NormaliseLineBreaks(std::string_view text, std::pmr::memory_resource& scratch)
{
    if (!HasLineBreakByte(text))
        return text;
    char* out = Allocate(scratch, 2 * text.size());
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out[written++] = '\r';
            out[written++] = '\n';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out[written++] = c;
        }
    }
    return {out, written};
}

Transfer TransferNamed(std::string_view value)
{
    if (EqualsNoCase(value, "QUOTED-PRINTABLE"))
        return Transfer::QuotedPrintable;
    if (EqualsNoCase(value, "BASE64") || EqualsNoCase(value, "B"))
        return Transfer::Base64;
    return Transfer::Other;
}

} // namespace

std::string_view ParamValue(const VCardReader::Property& property, std::string_view name)
{
    for (const auto& param : property.params)
        if (param.name == name)
            return param.value;
    return {};
}

Transfer TransferOf(const VCardReader::Property& property)
{
    for (const auto& [name, value] : property.params) {
        if (name == "ENCODING")
            return TransferNamed(value);
        if (name.empty()) {
            // A bare B is a type, not base64.
            if (EqualsNoCase(value, "QUOTED-PRINTABLE") || EqualsNoCase(value, "BASE64"))
                return TransferNamed(value);
            if (EqualsNoCase(value, "8BIT") || EqualsNoCase(value, "7BIT"))
                return Transfer::Other;
        }
    }
    return Transfer::None;
}

std::string_view Keep(std::string_view text, std::pmr::memory_resource& scratch)
{
    if (text.empty())
        return {};
    char* out = Allocate(scratch, text.size());
    std::memcpy(out, text.data(), text.size());
    return {out, text.size()};
}

Decoder::Decoder(const VCardReader::Property& property, const VCardReader::CharsetConverter& convert,
                 std::pmr::memory_resource& scratch)
    : m_convert(convert), m_scratch(scratch)
{
    if (property.params.empty())
        return;
    const Transfer transfer = TransferOf(property);
    m_quotedPrintable = transfer == Transfer::QuotedPrintable;
    m_base64 = transfer == Transfer::Base64;
    m_charset = ParamValue(property, "CHARSET");
    m_utf8 = m_charset.empty() || EqualsNoCase(m_charset, "UTF-8") || EqualsNoCase(m_charset, "UTF8")
          || EqualsNoCase(m_charset, "US-ASCII") || EqualsNoCase(m_charset, "ASCII");
}

std::string_view Decoder::Decode(std::string_view raw) const
{
    // Most values are plain UTF-8 text with nothing to decode.
    if (!m_quotedPrintable && !m_base64 && m_utf8 && NeedsNoDecoding(raw))
        return raw;
    std::string_view bytes;
    if (m_quotedPrintable) {
        char* out = Allocate(m_scratch, raw.size());
        const std::size_t decoded = DecodeQuotedPrintable(raw, out);
        bytes = {out, Unescape(out, decoded, out)};
    } else if (m_base64) {
        bytes = DecodeBase64(raw, m_scratch);
    } else {
        char* out = Allocate(m_scratch, raw.size());
        bytes = {out, Unescape(raw.data(), raw.size(), out)};
    }
    // Unescaping writes CR LF; other line-break bytes come from a transfer
    // encoding, a character set, or a stray CR in the line.
    const bool lineBreakBytes = m_quotedPrintable || m_base64 || !m_utf8 || HasLineBreakByte(raw);
    const std::string_view text = ToUtf8(bytes);
    return lineBreakBytes ? NormaliseLineBreaks(text, m_scratch) : text;
}

// bytes themselves when they are valid UTF-8, else read as Windows-1252.
std::string_view Decoder::Utf8OrWindows1252(std::string_view bytes) const
{
    if (utf8text::IsValid(bytes))
        return bytes;
    return Keep(utf8text::FromWindows1252(bytes), m_scratch);
}

std::string_view Decoder::ToUtf8(std::string_view bytes) const
{
    if (m_utf8)
        return Utf8OrWindows1252(bytes);
    if (EqualsNoCase(m_charset, "ISO-8859-1") || EqualsNoCase(m_charset, "ISO8859-1")
        || EqualsNoCase(m_charset, "LATIN1"))
        return Keep(utf8text::FromLatin1(bytes), m_scratch);
    if (EqualsNoCase(m_charset, "WINDOWS-1252") || EqualsNoCase(m_charset, "CP1252"))
        return Keep(utf8text::FromWindows1252(bytes), m_scratch);
    std::string converted;
    if (m_convert && m_convert(asciitext::UpperCase(m_charset), bytes, converted))
        return Utf8OrWindows1252(Keep(converted, m_scratch));
    return Utf8OrWindows1252(bytes);
}

void SplitUnescaped(std::string_view text, char separator, std::pmr::vector<std::string_view>& parts)
{
    parts.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
}

} // namespace vcardvalue
