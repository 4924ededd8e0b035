/*
 * Reads and writes little-endian counts and length-prefixed strings. Loading moves m_pos through a
 * borrowed view, and the Read methods here get their bytes from Take, which throws when too few
 * are left. TakePlainStrings does its own bounds checks and returns false instead. Storing appends
 * to the string behind m_out, so the Put and Write methods need a storing archive. Both directions
 * share the escape constants below, and a change to one of them changes the data format.
 */
#include "platform/archive.h"

#include <cstring>
#include <limits>

namespace {

// A first byte of 0xFF announces a longer prefix, so a one-byte length reaches 254 at most.
constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kWordEscape = 0xFFFF;
// Stands where a 16-bit length would, which limits that form to 65533.
constexpr std::uint16_t kUtf16Marker = 0xFFFE;
constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is not a surrogate, which ReadUtf16 ensures. U+20AC,
// for example, gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

// ---- loading ---------------------------------------------------------------

std::string_view Archive::Take(std::size_t count)
{
    // Comparing with what is left, rather than adding to m_pos, cannot wrap for a huge count. The
    // throw comes before m_pos moves.
    if (count > BytesRemaining())
        throw EndOfFile();
    std::string_view taken = m_in.substr(m_pos, count);
    m_pos += count;
    return taken;
}

std::uint8_t Archive::ReadByte()
{
    return static_cast<std::uint8_t>(Take(1)[0]);
}

std::uint16_t Archive::ReadWord()
{
    const std::string_view b = Take(2);
    // Where char is signed, a byte from 0x80 up would extend its sign into the high bits without
    // the inner casts.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0])
                                      | static_cast<std::uint8_t>(b[1]) << 8);
}

std::uint32_t Archive::ReadDword()
{
    const std::string_view b = Take(4);
    std::uint32_t value = 0;
    // Starts at the last byte, the most significant: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t Archive::ReadCount()
{
    const std::uint16_t count = ReadWord();
    // Unlike in string lengths, 0xFFFE is an ordinary count here.
    return count == kWordEscape ? ReadDword() : count;
}

// The length that follows a first byte of 0xFF: a 16-bit value, or 0xFFFF and a
// 32-bit value.
std::uint32_t Archive::ReadLengthAfterByte(std::uint8_t first)
{
    if (first < kByteEscape)
        return first;
    const std::uint16_t word = ReadWord();
    return word == kWordEscape ? ReadDword() : word;
}

std::string Archive::ReadString()
{
    std::string text;
    ReadString(text);
    return text;
}

void Archive::ReadStringSlow(std::string& text)
{
    // Starts at the prefix again, because the inline path moves m_pos only when it has the whole
    // string.
    const std::uint8_t first = ReadByte();
    if (first < kByteEscape) {
        // A one-byte length gets here only when its bytes are incomplete, so Take throws and text
        // keeps its old content.
        text.assign(Take(first));
        return;
    }
    const std::uint16_t word = ReadWord();
    if (word == kUtf16Marker) {
        // The length of a UTF-16 string, in code units, in the one-, three- or
        // seven-byte form.
        ReadUtf16(ReadLengthAfterByte(ReadByte()), text);
        return;
    }
    const std::uint32_t length = word == kWordEscape ? ReadDword() : word;
    text.assign(Take(length));
}

bool Archive::TakePlainStrings(std::size_t count, std::size_t* starts, std::string_view& span)
{
    const char* const data = m_in.data();
    const std::size_t size = m_in.size();
    // A local position, so that a false return leaves m_pos and span untouched; starts may already
    // be partly filled. For "ab" and an empty string the bytes 02 61 62 00 give starts 0 and 3 and
    // a span of four.
    std::size_t pos = m_pos;
    auto byteAt = [data](std::size_t at) { return std::size_t{static_cast<std::uint8_t>(data[at])}; };
    for (std::size_t i = 0; i < count; ++i) {
        starts[i] = pos - m_pos;
        if (pos >= size)
            return false;
        std::size_t length = byteAt(pos++);
        if (length == kByteEscape) {
            // pos never passes size, so the subtraction cannot wrap.
            if (size - pos < 2)
                return false;
            length = byteAt(pos) | byteAt(pos + 1) << 8;
            pos += 2;
            if (length == kUtf16Marker)
                return false;
            if (length == kWordEscape) {
                if (size - pos < 4)
                    return false;
                length = byteAt(pos) | byteAt(pos + 1) << 8 | byteAt(pos + 2) << 16 | byteAt(pos + 3) << 24;
                pos += 4;
                // Lengths below 65534 fit a shorter prefix. Refusing them keeps the span identical
                // to what WriteString would produce.
                if (length < kUtf16Marker)
                    return false;
            } else if (length < kByteEscape) {
                return false;
            }
        }
        if (length > size - pos)
            return false;
        pos += length;
    }
    span = m_in.substr(m_pos, pos - m_pos);
    m_pos = pos;
    return true;
}

void Archive::ReadUtf16(std::uint32_t units, std::string& text)
{
    // Checked before any allocation: a bogus length must not reserve gigabytes.
    const std::string_view bytes = Take(std::size_t{units} * 2);
    text.clear();
    // Enough for the worst case: a two-byte unit gives at most three bytes of UTF-8, and a
    // four-byte surrogate pair gives four.
    text.reserve(bytes.size() + bytes.size() / 2);
    auto unitAt = [&bytes](std::size_t i) -> char32_t {
        return static_cast<std::uint8_t>(bytes[2 * i])
               | static_cast<char32_t>(static_cast<std::uint8_t>(bytes[2 * i + 1])) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // The bound is tested before the next unit is read. D83D DE00 becomes 0x10000 + 0xF400 +
        // 0x200 = U+1F600.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            const char32_t low = unitAt(++i);
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // Only this unit is consumed; the next one is judged on its own.
            AppendUtf8(text, kReplacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
}

// ---- storing ---------------------------------------------------------------

void Archive::PutByte(std::uint8_t value)
{
    m_out->push_back(static_cast<char>(value));
}

void Archive::PutWord(std::uint16_t value)
{
    // Bytes are split by shifting, so the layout does not depend on the machine's byte order.
    const char b[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    m_out->append(b, 2);
}

void Archive::PutDword(std::uint32_t value)
{
    const char b[4] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                       static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24)};
    m_out->append(b, 4);
}

void Archive::WriteCount(std::uint32_t count)
{
    // 65534 takes two bytes; 65535 equals the escape and takes six.
    if (count < kWordEscape) {
        PutWord(static_cast<std::uint16_t>(count));
    } else {
        PutWord(kWordEscape);
        PutDword(count);
    }
}

std::size_t Archive::StringSize(std::size_t length)
{
    // Must use the same limits as WriteString: 254 gives 255 bytes, 255 gives 258, 65533 gives
    // 65536 and 65534 gives 65541.
    if (length < kByteEscape)
        return 1 + length;
    if (length < kUtf16Marker)
        return 3 + length;
    return 7 + length;
}

void Archive::WriteString(std::string_view text)
{
    const std::size_t length = text.size();
    if (length < kByteEscape) {
        PutByte(static_cast<std::uint8_t>(length));
    } else if (length < kUtf16Marker) {
        // 0xFFFE and 0xFFFF are markers, so lengths from 65534 take the long form.
        PutByte(kByteEscape);
        PutWord(static_cast<std::uint16_t>(length));
    } else {
        // Checked before the first byte is appended, so a refused text leaves the output
        // unchanged.
        if (length > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("archive: string too long for the data file");
        PutByte(kByteEscape);
        PutWord(kWordEscape);
        PutDword(static_cast<std::uint32_t>(length));
    }
    m_out->append(text);
}
