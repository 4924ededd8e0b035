#pragma once
// Archive: counts and strings in the byte layout of the data file (little-endian,
// length-prefixed 8-bit strings). A loading archive reads from a byte buffer, a
// storing archive appends to one. Standard C++ only.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class Archive final {
public:
    // Thrown when a loading archive runs out of bytes before a value is complete.
    class EndOfFile final : public std::runtime_error {
    public:
        EndOfFile() : std::runtime_error("archive: unexpected end of data") {}
    };

    // A loading archive over bytes, which must outlive it.
    static Archive Loading(std::string_view bytes) { return Archive(bytes, nullptr); }
    // A storing archive that appends to out. (Named factories rather than two
    // constructors: Archive(someString) would otherwise pick storing by overload.)
    static Archive Storing(std::string& out) { return Archive({}, &out); }

    bool IsLoading() const { return m_out == nullptr; }
    bool IsStoring() const { return m_out != nullptr; }

    // Count: 16-bit below 0xFFFF, else 0xFFFF then 32-bit.
    void WriteCount(std::uint32_t count);
    std::uint32_t ReadCount();

    // String: 1-, 3- or 7-byte length prefix then the bytes; reading also accepts
    // the 0xFFFE-marked UTF-16 form and converts it to UTF-8 (an unpaired surrogate
    // becomes U+FFFD). Writing a text of 2^32 bytes or more throws std::length_error.
    void WriteString(std::string_view text);
    std::string ReadString();
    // As ReadString, into text (its capacity is reused when it is large enough).
    void ReadString(std::string& text)
    {
        // Inline fast path for the common case: a one-byte length and all its bytes.
        if (m_pos < m_in.size()) {
            const auto length = static_cast<std::uint8_t>(m_in[m_pos]);
            if (length < 0xFF && length < m_in.size() - m_pos) {
                text.assign(m_in.data() + m_pos + 1, length);
                m_pos += 1 + std::size_t{length};
                return;
            }
        }
        ReadStringSlow(text);
    }

    // Takes count strings that are all in the 8-bit forms, each with the shortest
    // prefix that holds its length (as WriteString writes them), as one span of the
    // archive's bytes (valid while those bytes are), prefixes included; starts[i]
    // is where string i's prefix begins in it. False, with nothing read, when one
    // of them is in the UTF-16 form or a longer prefix, or the bytes end first:
    // ReadString then reads them one by one.
    bool TakePlainStrings(std::size_t count, std::size_t* starts, std::string_view& span);
    // Appends bytes already in the archive's layout.
    void WriteRaw(std::string_view bytes) { m_out->append(bytes); }

    // Bytes WriteString appends for a text of the given length.
    static std::size_t StringSize(std::size_t length);

    // Bytes a loading archive has not read yet.
    std::size_t BytesRemaining() const { return m_in.size() - m_pos; }

private:
    Archive(std::string_view in, std::string* out) : m_in(in), m_out(out) {}

    void ReadStringSlow(std::string& text);
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    std::uint32_t ReadLengthAfterByte(std::uint8_t first);
    void ReadUtf16(std::uint32_t units, std::string& text);
    std::string_view Take(std::size_t count);

    void PutByte(std::uint8_t value);
    void PutWord(std::uint16_t value);
    void PutDword(std::uint32_t value);

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::string* m_out = nullptr;
};
