#include "model/datafile.h"

#include "platform/archive.h"
#include "platform/hugepages.h"

#include <algorithm>
#include <limits>
#include <new>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace datafile {

namespace {

// The smallest record: 29 empty strings of one byte each.
constexpr std::size_t kMinRecordBytes = CPerson::kFieldCount;

// Physical memory that is free now (no limit where the system does not say).
std::size_t FreePhysicalBytes()
{
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
#endif
    return std::numeric_limits<std::size_t>::max();
}

// Room for wanted contacts when memory can hold them. Otherwise for as many as the
// system grants and fit in half its free physical memory (the rest is needed to
// show them), and the load must stop there: growing past a reservation the system
// refused would trade the out-of-memory report for the system's out-of-memory
// killer. Throws std::bad_alloc when not even one contact fits.
std::size_t ReserveContacts(std::vector<CPerson>& persons, std::size_t wanted)
{
    try {
        persons.reserve(wanted);
        return wanted;
    } catch (const std::bad_alloc&) {
    }
    for (std::size_t room = std::min(wanted / 2, FreePhysicalBytes() / 2 / sizeof(CPerson)); room > 0; room /= 2) {
        try {
            persons.reserve(room);
            return room;
        } catch (const std::bad_alloc&) {
        }
    }
    throw std::bad_alloc();
}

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

    // A count the rest of the file cannot hold is not believed: records are read
    // until the bytes run out, so the collection ends with the contact being read
    // (every record takes at least 29 bytes, so that is at most one past what the
    // remaining bytes could fill).
    const std::size_t remaining = ar.BytesRemaining();
    const std::size_t capacity = remaining / kMinRecordBytes;
    const bool countTooLarge = count > capacity;
    const std::size_t positions = countTooLarge ? std::min(count, capacity + 1) : count;

    // One pass over the new contacts, each loaded while it is hot in the cache.
    const std::size_t room = ReserveContacts(persons, positions);
    hugepages::Advise(persons.data(), room * sizeof(CPerson));
    try {
        while (persons.size() < positions && (!countTooLarge || ar.BytesRemaining() > 0)) {
            if (persons.size() == room)
                throw std::bad_alloc(); // the collection keeps what was read
            persons.emplace_back().Load(ar);
        }
    } catch (const Archive::EndOfFile&) {
        // A believed count keeps all its positions; later ones are empty contacts.
        if (!countTooLarge)
            persons.resize(positions);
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
        total += person.StoredSize();

    std::string bytes;
    bytes.reserve(total);
    auto ar = Archive::Storing(bytes);
    ar.WriteCount(static_cast<std::uint32_t>(persons.size()));
    for (const CPerson& person : persons)
        person.Store(ar);
    return bytes;
}

} // namespace datafile
