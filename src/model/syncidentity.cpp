/*
 * Makes identities and keeps the list that runs parallel to the contacts: entry i belongs to
 * contact i, so whoever moves contacts has to make the matching call here with the same positions,
 * which must lie within the list. Take and TakeAt hand removed identities back, and passing them
 * to Insert or InsertAt later restores them. While the list is off, these four return at once and
 * it stays empty.
 */
#include "model/syncidentity.h"

#include "model/scatteredmove.h"
#include "model/synchash.h"

#include <iterator>
#include <random>

namespace {

using Diff = std::vector<SyncIdentity>::difference_type;

std::string NewUuid()
{
    // One generator seeded once from the system's entropy; random_device alone
    // may be slow on some systems, and a UID needs no secrecy, only uniqueness.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    unsigned char bytes[16];
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t value = generator();
        for (int i = 0; i < 8; ++i)
            bytes[half * 8 + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    // Only the high half of the byte is replaced: 0xB7 becomes 0x47.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    // The top two bits become 10 and the other six stay random: 0xF5 becomes 0xB5.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
    return synchash::UuidText(bytes);
}

} // namespace

SyncIdentity NewSyncIdentity() { return {NewUuid(), {}, {}}; }

void SyncIdentityList::TurnOn(std::vector<SyncIdentity> identities)
{
    m_on = true;
    m_identities = std::move(identities);
}

void SyncIdentityList::TurnOff()
{
    m_on = false;
    m_identities.clear();
    // clear alone would keep the capacity allocated.
    m_identities.shrink_to_fit();
}

void SyncIdentityList::Insert(std::size_t position, std::size_t count, std::vector<SyncIdentity> identities)
{
    if (!m_on)
        return;
    // Pads with blank identities, whose empty uid makes the loop fill them, and cuts any surplus:
    // one given with a count of 3 yields two new ones.
    identities.resize(count);
    for (SyncIdentity& identity : identities)
        if (identity.uid.empty())
            identity = NewSyncIdentity();
    m_identities.insert(m_identities.begin() + static_cast<Diff>(position), std::make_move_iterator(identities.begin()),
                        std::make_move_iterator(identities.end()));
}

std::vector<SyncIdentity> SyncIdentityList::Take(std::size_t position, std::size_t count)
{
    if (!m_on)
        return {};
    const auto first = m_identities.begin() + static_cast<Diff>(position);
    const auto last = first + static_cast<Diff>(count);
    std::vector<SyncIdentity> taken(std::make_move_iterator(first), std::make_move_iterator(last));
    m_identities.erase(first, last);
    return taken;
}

std::vector<SyncIdentity> SyncIdentityList::TakeAt(std::span<const std::size_t> positions)
{
    if (!m_on)
        return {};
    // The leading :: reaches the template; the bare name would find this member.
    return ::TakeAt(m_identities, positions);
}

void SyncIdentityList::InsertAt(std::span<const std::size_t> positions, std::vector<SyncIdentity> identities)
{
    if (!m_on)
        return;
    identities.resize(positions.size());
    for (SyncIdentity& identity : identities)
        if (identity.uid.empty())
            identity = NewSyncIdentity();
    ::InsertAt(m_identities, positions, std::move(identities));
}
