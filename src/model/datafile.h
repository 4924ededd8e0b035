#pragma once
// The data file's byte stream: a count, then every contact's 29 strings.

#include "model/person.h"

#include <string>
#include <string_view>
#include <vector>

namespace datafile {

enum class LoadStatus {
    Ok,        // the whole stream was read (bytes after the last record are ignored)
    Corrupted, // the stream ended early: see ReadPersons
};

// Replaces persons with the collection in the bytes of a data file. An empty
// buffer is an empty collection. When the bytes end before the count and all its
// records are read, persons holds N positions: the complete contacts, the one
// being read with the fields read so far, then empty contacts; the result is
// Corrupted. A count the remaining bytes cannot hold (every contact takes at least
// 29 bytes) is Corrupted too: records are then read until the bytes run out, and
// the collection ends with the last contact of which anything was read. When
// memory cannot hold them all, the contacts are read as far as it goes, then
// std::bad_alloc leaves persons with those.
LoadStatus ReadPersons(std::string_view bytes, std::vector<CPerson>& persons);

// The bytes of the data file for persons (throws std::length_error for a count or
// a field beyond the format's 32-bit limits).
std::string WritePersons(const std::vector<CPerson>& persons);

} // namespace datafile
