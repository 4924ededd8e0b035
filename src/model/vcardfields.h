#pragma once
// How the properties of one vCard become the fields of a contact: the values
// decoded (quoted-printable, base64, character set, escapes, line breaks) and
// placed by property and type; what finds no field goes to the notes.

#include "model/vcardreader.h"

#include <cstdint>
#include <span>
#include <vector>
#include <string>
#include <string_view>

namespace vcardfields {

// The label an Apple-style group gives its other properties (item1.X-ABLabel).
inline constexpr std::string_view kAppleLabel = "X-ABLABEL";
// The office location, which no standard property holds.
inline constexpr std::string_view kOfficeLocation = "X-PELMORA-OFFICE";
// The parameter that marks an FN composed by the writer for a contact without a
// display name; such an FN fills no field.
inline constexpr std::string_view kComposedParam = "X-PELMORA-COMPOSED";

// A field's bit in the sets of fields a line holds or filled: bit id - 1.
inline std::uint32_t FieldBit(int id) { return std::uint32_t{1} << (id - 1); }

// Fills person from the properties of one card (every field is replaced).
//
// With fields given (one per property) the card is placed as the sync folder
// reads it: what finds no field is not added to the notes but left in the card,
// and only the first N and the first ORG are placed (a later one stays whole in
// the card); fields[i] then tells which fields property i filled (bit id - 1).
void Place(std::span<const VCardReader::Property> card, const VCardReader::CharsetConverter& convert,
           CPerson& person, std::vector<std::uint32_t>* fields = nullptr);

// Whether an FN is one the writer composed for a contact without a display name.
bool IsComposedName(const VCardReader::Property& property);
// Whether the property is marked as the preferred one of its kind (PREF=n, TYPE=pref).
bool IsPreferred(const VCardReader::Property& property);
// The decoded value of a text property (a UID, an FN).
std::string Text(const VCardReader::Property& property, const VCardReader::CharsetConverter& convert);
// The components of a structured value (split at ';'), each in the escaped form
// of a card of version 3.0: as written when the value needs no decoding, else
// each list item decoded and escaped again (so that its commas stay list separators).
std::vector<std::string> EscapedComponents(const VCardReader::Property& property,
                                           const VCardReader::CharsetConverter& convert);
// The components from first on joined with ';': a structured value again.
std::string JoinedComponents(std::span<const std::string> components, std::size_t first = 0);
// The components of an N from the fourth on (honorific prefixes; suffixes) in
// that form, joined with ';'. Empty when there are none.
std::string NameTitles(const VCardReader::Property& property, const VCardReader::CharsetConverter& convert);
// Whether the value is a URI (VALUE=uri, as a TEL of version 4.0 holds a tel: URI).
bool IsUriValue(const VCardReader::Property& property);

} // namespace vcardfields
