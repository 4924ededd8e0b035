/*
 * Looks at the first two bytes of a stream and, when they are a UTF-16 byte-order mark, wraps the
 * stream in one that decodes to UTF-8 as it is read. The wrapper is an istream over a stream
 * buffer whose underflow reads raw bytes in blocks, pairs them into code units and encodes the
 * result. Two things outlive a block: an odd last byte and a high surrogate still waiting for its
 * partner.
 */
#include "model/textdecoder.h"

#include <cstdint>
#include <ios>
#include <streambuf>

namespace {

// UTF-16 code units of an istream out as UTF-8. A unit without its surrogate
// partner, and an odd last byte, become U+FFFD.
class Utf16Buffer final : public std::streambuf {
public:
    Utf16Buffer(std::istream& in, bool bigEndian) : m_in(in), m_bigEndian(bigEndian) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        std::size_t produced = 0;
        // A block may yield nothing, for instance when it holds a lone high surrogate. The loop
        // then reads on, since underflow must return a byte or the end.
        while (produced == 0) {
            // An odd byte left by the previous block goes in front of the new one, so that byte
            // pairs stay aligned.
            const std::size_t carried = m_hasCarry ? 1 : 0;
            if (m_hasCarry)
                m_raw[0] = m_carry;
            m_in.read(m_raw + carried, static_cast<std::streamsize>(kRawSize - carried));
            const std::size_t got = carried + static_cast<std::size_t>(m_in.gcount());
            // The input functions of istream catch this and set badbit, so a read error does not
            // look like the end of the file.
            if (m_in.bad())
                throw std::ios_base::failure("read error");
            m_hasCarry = got % 2 != 0;
            if (m_hasCarry)
                m_carry = m_raw[got - 1];
            for (std::size_t i = 0; i + 1 < got; i += 2) {
                const auto b0 = static_cast<unsigned char>(m_raw[i]);
                const auto b1 = static_cast<unsigned char>(m_raw[i + 1]);
                produced = Unit(static_cast<char16_t>(m_bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0)), produced);
            }
            if (got == carried) {
                // The end: what is left over cannot be a character.
                if (m_pendingHigh != 0 || m_hasCarry)
                    produced = Encode(0xFFFD, produced);
                // Cleared so that a further call after the end returns eof instead of another
                // U+FFFD.
                m_pendingHigh = 0;
                m_hasCarry = false;
                if (produced == 0)
                    return traits_type::eof();
            }
        }
        setg(m_out, m_out, m_out + produced);
        return traits_type::to_int_type(*gptr());
    }

private:
    static constexpr std::size_t kRawSize = 16 * 1024;

    std::size_t Unit(char16_t unit, std::size_t at)
    {
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (m_pendingHigh != 0) {
            const char16_t first = m_pendingHigh;
            m_pendingHigh = 0;
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (low)
                return Encode(0x10000 + ((static_cast<std::uint32_t>(first) - 0xD800) << 10) + (unit - 0xDC00u), at);
            // The waiting surrogate is given up, but the current unit is still handled below: it
            // may be a character or start a new pair.
            at = Encode(0xFFFD, at);
        }
        if (high) {
            m_pendingHigh = unit;
            return at;
        }
        return Encode(low ? 0xFFFD : unit, at);
    }

    std::size_t Encode(std::uint32_t cp, std::size_t at)
    {
        if (cp < 0x80) {
            m_out[at++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            m_out[at++] = static_cast<char>(0xC0 | cp >> 6);
            m_out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            m_out[at++] = static_cast<char>(0xE0 | cp >> 12);
            m_out[at++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            m_out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            m_out[at++] = static_cast<char>(0xF0 | cp >> 18);
            m_out[at++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            m_out[at++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            m_out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return at;
    }

    std::istream& m_in;
    bool m_bigEndian;
    char m_raw[kRawSize];
    // A unit gives at most three bytes, a surrogate pair four from two units, and
    // the end one U+FFFD more.
    char m_out[kRawSize / 2 * 3 + 8];
    char16_t m_pendingHigh = 0;
    bool m_hasCarry = false;
    char m_carry = 0;
};

class Utf16Stream final : public std::istream {
public:
    Utf16Stream(std::unique_ptr<std::istream> raw, bool bigEndian)
        : std::istream(nullptr), m_raw(std::move(raw)), m_buffer(*m_raw, bigEndian)
    {
        // The base class is built before m_buffer exists, so it starts with no buffer and badbit
        // set; rdbuf installs the buffer and clears that state.
        rdbuf(&m_buffer);
    }

private:
    // Declared before m_buffer, which refers to this stream: built first, destroyed last.
    std::unique_ptr<std::istream> m_raw;
    Utf16Buffer m_buffer;
};

} // namespace

std::unique_ptr<std::istream> DecodedImportStream(std::unique_ptr<std::istream> raw)
{
    char mark[2] = {};
    raw->read(mark, 2);
    if (raw->gcount() == 2) {
        const auto b0 = static_cast<unsigned char>(mark[0]);
        const auto b1 = static_cast<unsigned char>(mark[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
            return std::make_unique<Utf16Stream>(std::move(raw), b0 == 0xFE);
    }
    // A file shorter than two bytes has set failbit, with which seekg would do nothing. After the
    // seek the two bytes are read again as content.
    raw->clear();
    raw->seekg(0);
    return raw;
}
