#include "model/datafile.h"

#include "platform/archive.h"
#include "platform/hugepages.h"

#include <algorithm>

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

    // A count the rest of the file cannot hold is not believed: records are read
    // until the bytes run out, so the collection ends with the contact being read
    // (every record takes at least 29 bytes, so that is at most one past what the
    // remaining bytes could fill).
    const std::size_t remaining = ar.BytesRemaining();
    const std::size_t capacity = remaining / kMinRecordBytes;
    const bool countTooLarge = count > capacity;
    const std::size_t positions = countTooLarge ? std::min(count, capacity + 1) : count;

    // One pass over the new contacts, each loaded while it is hot in the cache.
    if (persons.capacity() < positions) {
        persons.reserve(positions);
        hugepages::Advise(persons.data(), positions * sizeof(CPerson));
    }
    try {
        while (persons.size() < positions && (!countTooLarge || ar.BytesRemaining() > 0))
            persons.emplace_back().Load(ar);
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
