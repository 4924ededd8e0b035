#pragma once
// The answer to a mail program's address query (mutt's query_command and the
// programs that speak the same format): the matching contacts that have an
// e-mail address, one per line, read from the data file without a window, a
// display or the single-instance lock, and without writing the file.

#include <cstdio>
#include <string>
#include <string_view>

namespace muttquery {

// Exit statuses: lines were printed, no contact matched, the file could not be read.
inline constexpr int kFound = 0;
inline constexpr int kNoMatch = 1;
inline constexpr int kNoFile = 2;

struct Result {
    // The status line "Pelmora: N matches", then "e-mail<TAB>display name<TAB>company"
    // per match with an e-mail address, every field as UTF-8 with tabs, line breaks
    // and other control characters as blanks.
    std::string answer;
    std::size_t lines = 0;  // N
    bool damaged = false;   // the bytes ended inside the collection
};

// The answer for the bytes of a data file, read one contact at a time; a damaged
// file answers with the contacts read before the damage.
Result Answer(std::string_view dataFileBytes, std::string_view text);

// Runs the query for text on the data file at path, printing to out and err;
// returns the exit status.
int Run(const std::string& path, std::string_view text, std::FILE* out, std::FILE* err);

} // namespace muttquery
