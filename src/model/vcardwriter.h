#pragma once
// Writes contacts as vCard 3.0, the version every address book reads: UTF-8,
// CR LF, lines folded at 75 octets, values escaped, empty fields left out.
// Standard C++ only.

#include "model/person.h"

#include <span>
#include <string>
#include <string_view>

namespace vcardwriter {

// One card for person, appended to out.
void AppendCard(const CPerson& person, std::string& out);

// The cards of persons, one after another.
std::string Write(std::span<const CPerson> persons);

// A stable identifier for the contact's content: the same fields give the same
// "urn:uuid:..." text in every export.
std::string ContentUid(const CPerson& person);

// Escapes a text value (backslash, comma, semicolon, line breaks).
std::string Escape(std::string_view text);

// Appends one content line, folded at 75 octets without splitting a UTF-8
// sequence, ended with CR LF.
void AppendFolded(std::string_view line, std::string& out);

} // namespace vcardwriter
