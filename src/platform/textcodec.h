#pragma once
// The one pair of conversions between stored Texts (bytes) and what the UI shows.
// A Text is decoded as UTF-8 when it is valid UTF-8, otherwise as Windows-1252
// (files written on Windows); edited text is stored as UTF-8.

#include <QString>
#include <string>
#include <string_view>

namespace textcodec {

QString ToDisplay(std::string_view text);
std::string FromDisplay(const QString& shown);

// The bytes to store for a field after editing: the original bytes when the user
// left the field as it was shown, else the edited text as UTF-8.
std::string FromEdited(const QString& edited, const std::string& original);

// Bytes in a named character set (as an imported file names it: "KOI8-R",
// "Shift_JIS", ...) as UTF-8; false when the set is unknown here.
bool CharsetToUtf8(std::string_view charset, std::string_view bytes, std::string& utf8);

} // namespace textcodec
