#pragma once
// Text folding for search: a stored Text read the way the program shows it
// (UTF-8 when it is valid UTF-8, otherwise Windows-1252) and reduced to a form in
// which case and diacritics no longer count. Standard C++ only.

#include <string>
#include <string_view>

namespace textfold {

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The Text as UTF-8: unchanged when it is valid UTF-8, else read as Windows-1252.
std::string ToUtf8(std::string_view bytes);

// Appends the folded form of a Text to out: letters in lower case without their
// diacritics (ü -> u, ß -> ss, ø -> o), compatibility forms spelled plainly
// (fullwidth letters, ligatures), white space and control characters as one
// blank each, format characters and lone combining marks dropped. The result is
// UTF-8, so a folded word occurs in a folded text exactly when its bytes do.
void AppendFolded(std::string_view bytes, std::string& out);
std::string Fold(std::string_view bytes);

} // namespace textfold
