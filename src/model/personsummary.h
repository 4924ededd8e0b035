#pragma once
// How a contact is named and reached in one line, for lists outside the grid and
// for mail programs. Standard C++ only; the results are the stored bytes.

#include <string>
#include <string_view>

class CPerson;

namespace personsummary {

// The display name; when it is empty, the name composed from first, middle and
// last name the way the property sheet proposes it.
std::string DisplayName(const CPerson& person);

// The field id of the first non-empty of Home Phone, Business Phone and Cellular,
// or 0 when all three are empty.
int FirstPhoneField(const CPerson& person);
std::string_view FirstPhone(const CPerson& person);

} // namespace personsummary
