#pragma once
// Stable hashes for the sync folder's bookkeeping: of a contact's 29 fields and
// of a file's bytes, as 16 lower-case hex digits. Stable across runs, builds and
// machines (they are stored in the side file), not secure against anyone
// choosing collisions (none is needed: they only tell whether something changed).
// Standard C++ only.

#include "model/person.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace synchash {

// 64-bit FNV-1a over the fields, each preceded by its length (so that bytes moved
// from one field to the next change the result), then mixed. basis picks the
// variant (the export's content UID uses two).
std::uint64_t Fields(const CPerson& person, std::uint64_t basis = 0xCBF29CE484222325ULL);
std::uint64_t Bytes(std::string_view bytes);

// The fields as a card carries them: UTF-8 (a field that is not is read as
// Windows-1252, as the writer does) with every line break CR LF. A contact
// written to a card reads back in this form, so the sync compares contacts in it.
CPerson CardForm(const CPerson& person);
// Whether two contacts are equal in their card form.
bool SameFields(const CPerson& a, const CPerson& b);

// The hash of the contact's card form.
std::string FieldHash(const CPerson& person);
std::string BytesHash(std::string_view bytes);

// 16 bytes as the text of a UUID: 8-4-4-4-12 lower-case hex digits.
std::string UuidText(std::span<const unsigned char, 16> bytes);

} // namespace synchash
