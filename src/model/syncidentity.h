#pragma once
// SyncIdentity: what ties a contact to its card in the sync folder, kept beside
// the contact (the data file's 29 fields stay as they are). SyncIdentityList
// keeps one per contact once it is on, and nothing while it is off (a data file
// whose sync was never on).
// Standard C++ only.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct SyncIdentity {
    std::string uid;        // the card's UID, for the contact's whole life
    std::string fileName;   // its file in the folder ("<uid>.vcf"); empty: not written yet
    std::string agreedHash; // synchash::FieldHash of the contact when both sides last agreed; empty: never
    bool operator==(const SyncIdentity&) const = default;
};

// A new identity: a random UUID (version 4) as lower-case text, no file, never agreed.
SyncIdentity NewSyncIdentity();

// The identities of a collection, by position. While it is off it holds nothing
// and every call costs nothing; while on, it has one identity per contact and
// the undo steps move identities in and out with their contacts.
class SyncIdentityList final {
public:
    bool IsOn() const { return m_on; }
    // On with identities (one per contact); off drops them all.
    void TurnOn(std::vector<SyncIdentity> identities);
    void TurnOff();

    std::size_t size() const { return m_identities.size(); }
    const std::vector<SyncIdentity>& All() const { return m_identities; }
    SyncIdentity& operator[](std::size_t position) { return m_identities[position]; }
    const SyncIdentity& operator[](std::size_t position) const { return m_identities[position]; }
    void Assign(std::vector<SyncIdentity> identities) { m_identities = std::move(identities); }

    // Inserts count identities at position: those given (a contact coming back),
    // new ones for the rest (a contact that never had one). Nothing while off.
    void Insert(std::size_t position, std::size_t count, std::vector<SyncIdentity> identities = {});
    // Takes out the identities of count contacts at position (empty while off).
    std::vector<SyncIdentity> Take(std::size_t position, std::size_t count);
    // The same at scattered positions, ascending: Take numbers them before the
    // removal, Insert after the insertion.
    std::vector<SyncIdentity> TakeAt(std::span<const std::size_t> positions);
    void InsertAt(std::span<const std::size_t> positions, std::vector<SyncIdentity> identities);

private:
    bool m_on = false;
    std::vector<SyncIdentity> m_identities;
};
