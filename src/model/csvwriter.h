#pragma once
// Writes contacts as a comma-separated file in the import's own layout: a header
// of the 29 field names, then one RFC 4180 record per contact, UTF-8 with a
// byte-order mark and CR LF line ends. Standard C++ only.

#include "model/person.h"

#include <span>
#include <string>

namespace csvwriter {

std::string Write(std::span<const CPerson> persons);

} // namespace csvwriter
