#pragma once
// Asks the system to back a large, freshly reserved block with huge pages, so that
// filling it takes a few page faults instead of one per 4 KiB. Standard C++ and
// POSIX only; does nothing where the system offers no such advice.

#include <cstddef>

namespace hugepages {

// Advises the whole 2 MiB pages inside [data, data + bytes); blocks smaller than
// a few huge pages are left alone.
void Advise(void* data, std::size_t bytes);

} // namespace hugepages
