/*
 * Counts all eight byte positions of the 64-bit keys in one read, then scatters the entries
 * between two buffers, from the lowest byte to the highest.
 */
#include "gridlist/gridradixsort.h"

#include <array>
#include <cstddef>

namespace gridradix {

void StableSort(std::vector<Entry>& entries)
{
    constexpr int kPasses = 8;
    std::array<std::array<std::size_t, 256>, kPasses> counts{};
    for (const Entry& entry : entries)
        for (int pass = 0; pass < kPasses; ++pass)
            ++counts[pass][(entry.key >> (8 * pass)) & 0xFF];
    std::vector<Entry> buffer(entries.size());
    for (int pass = 0; pass < kPasses; ++pass) {
        std::array<std::size_t, 256>& count = counts[pass];
        if (count[(entries.empty() ? 0 : entries.front().key >> (8 * pass)) & 0xFF] == entries.size())
            continue;  // every key has this byte: the pass would change nothing
        // Turns counts into start offsets: sizes 2, 0, 3 become 0, 2, 2. Filling each bucket front
        // to back keeps earlier order among equal bytes, which the later passes rely on.
        std::size_t start = 0;
        for (std::size_t& bucket : count) {
            const std::size_t size = bucket;
            bucket = start;
            start += size;
        }
        for (const Entry& entry : entries)
            buffer[count[(entry.key >> (8 * pass)) & 0xFF]++] = entry;
        entries.swap(buffer);
    }
}

} // namespace gridradix
