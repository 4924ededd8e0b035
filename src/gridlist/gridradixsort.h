#pragma once
// A stable sort of (key, index) entries by their 64-bit key: a least-significant-
// digit radix sort, a byte per pass, that skips the passes in which every key has
// the same byte (the high bytes of small numbers, the low ones of short texts).

#include <cstdint>
#include <vector>

namespace gridradix {

struct Entry {
    std::uint64_t key;
    std::uint32_t index;
};

// Orders entries by key; entries with equal keys keep their order.
void StableSort(std::vector<Entry>& entries);

} // namespace gridradix
