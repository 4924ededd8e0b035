#pragma once
// Standard-C++ text helpers for the exchange formats: UTF-8 checks and the
// conversions of single-byte text to UTF-8, with the display's rule for a field
// that is not UTF-8 (it was written on Windows, so it is Windows-1252).

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8text {

bool IsValid(std::string_view bytes);

// Each byte a Latin-1 (ISO-8859-1) character.
std::string FromLatin1(std::string_view bytes);
// Each byte a Windows-1252 character; its five unassigned bytes are kept as the
// control characters of the same number.
std::string FromWindows1252(std::string_view bytes);

// text itself when it is valid UTF-8, else text read as Windows-1252.
std::string FromText(std::string_view text);

// The length of the longest prefix of text that is at most limit bytes and does
// not end inside a UTF-8 sequence (text is taken to be valid UTF-8).
std::size_t CutPoint(std::string_view text, std::size_t limit);

} // namespace utf8text
