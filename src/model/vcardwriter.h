#pragma once
// Writes contacts as vCard 3.0, the version every address book reads: UTF-8,
// CR LF, lines folded at 75 octets, values escaped, empty fields left out.
// Standard C++ only.

#include "model/person.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcardwriter {

// One card for person, appended to out; occurrence counts the equal contacts
// written before it (see ContentUid).
void AppendCard(const CPerson& person, std::string& out, std::size_t occurrence = 0);

// The same with the UID given (the sync folder's identity of the contact).
void AppendCard(const CPerson& person, std::string_view uid, std::string& out);

// One content line of a contact's card, unfolded: the name, its parameters as
// written after it (";TYPE=HOME,VOICE"), the escaped value, and the fields it
// holds (bit id - 1).
struct Line {
    std::string name;
    std::string params;
    std::string value;
    std::uint32_t fields = 0;
};
// The lines of person's card between VERSION and UID, in card order.
std::vector<Line> ContactLines(const CPerson& person);
// Appends line folded, with group ("item1", or empty) before it and extraType
// (",pref", or empty) after its parameters.
void AppendLine(const Line& line, std::string_view group, std::string_view extraType, std::string& out);

// The cards of persons, one after another.
std::string Write(std::span<const CPerson> persons);

// A stable identifier for the contact's content: the same fields give the same
// "urn:uuid:..." text in every export. Equal contacts in one file (an import
// done twice) are told apart by their occurrence, 0 for the first.
std::string ContentUid(const CPerson& person, std::size_t occurrence = 0);

// Escapes a text value (backslash, comma, semicolon, line breaks).
std::string Escape(std::string_view text);

// Appends one content line, folded at 75 octets without splitting a UTF-8
// sequence, ended with CR LF.
void AppendFolded(std::string_view line, std::string& out);

} // namespace vcardwriter
