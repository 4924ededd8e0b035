#include "model/datafile.h"

#include "platform/archive.h"
#include "platform/hugepages.h"

#include <new>

namespace datafile {

namespace {

// The smallest record: 29 empty strings of one byte each.
constexpr std::size_t kMinRecordBytes = CPerson::kFieldCount;

} // namespace

LoadStatus ReadPersons(std::string_view bytes, std::vector<CPerson>& persons)
{
    persons.clear();
    if (bytes.empty())
        return LoadStatus::Ok;

    auto ar = Archive::Loading(bytes);
    std::size_t count = 0;
    try {
        count = ar.ReadCount();
    } catch (const Archive::EndOfFile&) {
        return LoadStatus::Corrupted;
    }

    // A count the rest of the file cannot hold is not believed: the collection
    // never gets more positions than the remaining bytes could fill.
    const std::size_t capacity = ar.BytesRemaining() / kMinRecordBytes;
    const bool countTooLarge = count > capacity;
    const std::size_t positions = countTooLarge ? capacity : count;

    // One pass over the new contacts, each loaded while it is hot in the cache.
    // When memory cannot hold them all, the reservation shrinks until it fits: the
    // contacts are read as far as memory goes, and the collection keeps them when
    // growing past that fails (std::bad_alloc is the caller's to report).
    for (std::size_t reserve = positions; persons.capacity() < reserve; reserve /= 2) {
        try {
            persons.reserve(reserve);
            hugepages::Advise(persons.data(), reserve * sizeof(CPerson));
        } catch (const std::bad_alloc&) {
            if (reserve < 2)
                throw;
        }
    }
    try {
        while (persons.size() < positions)
            persons.emplace_back().Load(ar);
    } catch (const Archive::EndOfFile&) {
        persons.resize(positions); // later positions are empty contacts
        return LoadStatus::Corrupted;
    }
    return countTooLarge ? LoadStatus::Corrupted : LoadStatus::Ok;
}

std::string WritePersons(const std::vector<CPerson>& persons)
{
    if (persons.size() > 0xFFFFFFFFu)
        throw std::length_error("datafile: too many contacts for the data file");

    std::size_t total = 6;
    for (const CPerson& person : persons)
        for (int id = 1; id <= CPerson::kFieldCount; ++id)
            total += Archive::StringSize(person.Field(id).size());

    std::string bytes;
    bytes.reserve(total);
    auto ar = Archive::Storing(bytes);
    ar.WriteCount(static_cast<std::uint32_t>(persons.size()));
    for (const CPerson& person : persons)
        person.Store(ar);
    return bytes;
}

} // namespace datafile
