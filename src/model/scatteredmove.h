#pragma once
// Moving elements out of and into a vector at scattered positions in one pass,
// for the steps that remove and insert many contacts at once. Positions are
// ascending: TakeAt numbers them before the removal, InsertAt after the insertion.
// Standard C++ only.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

template <typename T>
std::vector<T> TakeAt(std::vector<T>& items, std::span<const std::size_t> positions)
{
    std::vector<T> taken;
    taken.reserve(positions.size());
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (next < positions.size() && positions[next] == i) {
            taken.push_back(std::move(items[i]));
            ++next;
        } else {
            if (kept != i)
                items[kept] = std::move(items[i]);
            ++kept;
        }
    }
    items.resize(kept);
    return taken;
}

template <typename T>
void InsertAt(std::vector<T>& items, std::span<const std::size_t> positions, std::vector<T> inserted)
{
    const std::size_t total = items.size() + positions.size();
    const std::size_t old = items.size();
    items.resize(total);
    // From the back, so that every element moves once and nothing is overwritten
    // before it has moved.
    std::size_t from = old;
    std::size_t next = positions.size();
    // Once every inserted element is placed, the rest are already where they belong.
    for (std::size_t to = total; next > 0 && to-- > 0;) {
        if (positions[next - 1] == to)
            items[to] = std::move(inserted[--next]);
        else
            items[to] = std::move(items[--from]);
    }
}
