#pragma once
// ASCII case, blanks and hex digits for the names, parameters and encoded bytes
// of the exchange formats, the same in every locale, and a scan of text eight
// bytes at a time. Standard C++ only.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace asciitext {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of a hex digit (either case), -1 for any other character.
inline int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Upper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline std::string UpperCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Without the spaces and tabs at either end.
inline std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Every byte with its high bit set, in a word of eight.
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether test holds for each word of eight bytes of text, in order (the last
// word padded with zero bytes); stops at the first for which it does not. Most
// text is ASCII, and a word's bytes are tested at once.
template <typename Test>
bool EveryWord(std::string_view text, Test test)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (!test(word))
            return false;
    }
    if (i == text.size())
        return true;
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, text.size() - i);
    return test(word);
}

// Whether every byte of text is ASCII.
inline bool IsAscii(std::string_view text)
{
    return EveryWord(text, [](std::uint64_t word) { return (word & kHighBits) == 0; });
}

} // namespace asciitext
