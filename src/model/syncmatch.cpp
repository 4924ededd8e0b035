/*
 * Pairs contacts with parsed folder cards through an index by field hash, serving contacts in
 * order, so the earlier of two equal contacts gets a card when only one matches.
 */
#include "model/syncmatch.h"

#include "model/synchash.h"

#include <unordered_map>

std::vector<SyncIdentity> MatchIdentities(std::span<const CPerson> contacts, std::span<const FolderCard> cards)
{
    // The cards by the hash of their fields; equal hashes are confirmed field by field.
    std::unordered_multimap<std::string, std::size_t> byHash;
    byHash.reserve(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].card.parsed)
            byHash.emplace(synchash::FieldHash(cards[i].card.person), i);

    std::vector<SyncIdentity> identities;
    identities.reserve(contacts.size());
    for (const CPerson& contact : contacts) {
        SyncIdentity identity;
        auto [first, last] = byHash.equal_range(synchash::FieldHash(contact));
        for (auto it = first; it != last; ++it) {
            const FolderCard& folderCard = cards[it->second];
            if (!synchash::SameFields(folderCard.card.person, contact))
                continue;
            identity.uid = folderCard.card.uid;
            identity.fileName = folderCard.fileName;
            // Erasing invalidates the iterator, so the loop has to end right here.
            byHash.erase(it); // each card once
            break;
        }
        // Also true for a matched card without a UID; only the uid is filled in, so that the file
        // name found above survives.
        if (identity.uid.empty()) {
            const SyncIdentity fresh = NewSyncIdentity();
            identity.uid = fresh.uid;
        }
        identities.push_back(std::move(identity));
    }
    return identities;
}
