#pragma once
// Writes contacts as vCard 3.0, the version every address book reads: UTF-8,
// CR LF, lines folded at 75 octets, values escaped, empty fields left out.
// Standard C++ only.

#include "model/person.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vcardwriter {

// One card for person, appended to out; occurrence counts the equal contacts
// written before it (see ContentUid).
void AppendCard(const CPerson& person, std::string& out, std::size_t occurrence = 0);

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
