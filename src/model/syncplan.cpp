#include "model/syncplan.h"

#include "model/synchash.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::string_view kLineBreak = "\r\n";

class Planner final {
public:
    explicit Planner(const SyncInput& input) : m_input(input) {}

    SyncPlan Run()
    {
        m_plan.identities.assign(m_input.identities.begin(), m_input.identities.end());
        while (m_plan.identities.size() < m_input.contacts.size())
            m_plan.identities.push_back(m_input.newIdentity());
        m_plan.identities.resize(m_input.contacts.size());
        m_plan.agreed = m_input.agreed;
        ClaimFiles();
        for (std::size_t i = 0; i < m_input.contacts.size(); ++i)
            PlanContact(i);
        for (const auto& [name, hash] : m_input.listing)
            if (!m_claimed.contains(name))
                PlanUnclaimedFile(name, hash);
        // Agreed files that are gone and belong to no contact: forgotten.
        for (auto it = m_plan.agreed.begin(); it != m_plan.agreed.end();) {
            if (!m_input.listing.contains(it->first) && !m_claimed.contains(it->first))
                it = m_plan.agreed.erase(it);
            else
                ++it;
        }
        // A conflict copy is merged onto the folder's version of the card, so it
        // is written before the contact is written over that version.
        m_copyWrites.insert(m_copyWrites.end(), std::make_move_iterator(m_plan.writes.begin()),
                            std::make_move_iterator(m_plan.writes.end()));
        m_plan.writes = std::move(m_copyWrites);
        std::sort(m_plan.unparsable.begin(), m_plan.unparsable.end());
        m_plan.unparsable.erase(std::unique(m_plan.unparsable.begin(), m_plan.unparsable.end()),
                                m_plan.unparsable.end());
        return std::move(m_plan);
    }

private:
    // Each file belongs to the first contact that names it; a contact whose file
    // is taken or unsafe is new to the folder.
    void ClaimFiles()
    {
        for (SyncIdentity& identity : m_plan.identities) {
            if (identity.uid.empty())
                identity = m_input.newIdentity(); // a contact has a UID, or its card could not find it again
            m_uids.insert(identity.uid);
            if (identity.fileName.empty())
                continue;
            if (!IsSafeFileName(identity.fileName) || !m_claimed.insert(identity.fileName).second) {
                identity.fileName.clear();
                identity.agreedHash.clear();
            }
        }
    }

    void PlanContact(std::size_t position)
    {
        SyncIdentity& identity = m_plan.identities[position];
        if (identity.fileName.empty()) {
            identity.fileName = NewFileName(identity.uid);
            Write(position, {});
            return;
        }
        const std::string hash = synchash::FieldHash(m_input.contacts[position]);
        const bool changedHere = identity.agreedHash.empty() || hash != identity.agreedHash;
        const std::string& file = identity.fileName;
        const auto agreed = m_input.agreed.find(file);
        const auto listed = m_input.listing.find(file);
        if (listed == m_input.listing.end()) {
            if (agreed == m_input.agreed.end()) {
                Write(position, {}); // never written, or back from an undo
                return;
            }
            // Deleted in the folder: gone here too, unless it was edited here.
            m_plan.agreed.erase(file);
            if (changedHere)
                Write(position, {});
            else
                m_plan.removedContacts.push_back(position);
            return;
        }
        if (agreed != m_input.agreed.end() && agreed->second == listed->second) {
            if (changedHere)
                Write(position, file);
            return;
        }
        // The file is new or changed since the agreement: its card decides.
        const vcardmerge::SyncCard* card = Card(file);
        if (card == nullptr)
            return; // left as it is, never written over
        const std::string cardHash = synchash::FieldHash(card->person);
        if (agreed == m_input.agreed.end()) {
            // Both sides hold it and never agreed on it (a side file found again).
            if (cardHash == hash)
                Agree(position, listed->second, hash);
            else
                Conflict(position, *card, listed->second);
            return;
        }
        if (cardHash == identity.agreedHash) {
            // Only lines without fields changed in the folder.
            m_plan.agreed[file] = listed->second;
            if (changedHere)
                Write(position, file);
            return;
        }
        if (!changedHere) {
            m_plan.updatedContacts.push_back({position, card->person});
            Agree(position, listed->second, cardHash);
        } else if (cardHash == hash) {
            Agree(position, listed->second, hash); // the same change on both sides
        } else {
            Conflict(position, *card, listed->second);
        }
    }

    void PlanUnclaimedFile(const std::string& file, const std::string& hash)
    {
        if (!IsSafeFileName(file))
            return;
        const auto agreed = m_input.agreed.find(file);
        if (agreed != m_input.agreed.end() && agreed->second == hash) {
            m_plan.removals.push_back(file); // its contact was deleted here
            return;
        }
        // New in the folder, or edited there after its contact was deleted here.
        if (const vcardmerge::SyncCard* card = Card(file))
            Add(file, hash, *card);
    }

    // The card of a changed file; nullptr (and named) when it does not parse.
    const vcardmerge::SyncCard* Card(const std::string& file)
    {
        const auto card = m_input.cards.find(file);
        if (card != m_input.cards.end() && card->second.parsed)
            return &card->second;
        m_plan.unparsable.push_back(file);
        return nullptr;
    }

    void Agree(std::size_t position, const std::string& fileHash, const std::string& fieldHash)
    {
        SyncIdentity& identity = m_plan.identities[position];
        m_plan.agreed[identity.fileName] = fileHash;
        identity.agreedHash = fieldHash;
    }

    // The contact stays and goes over the file; the folder's version becomes a
    // contact of its own, whose card is merged onto the folder's so that its
    // lines without fields are kept there too.
    void Conflict(std::size_t position, const vcardmerge::SyncCard& card, const std::string& fileHash)
    {
        const std::string& file = m_plan.identities[position].fileName;
        m_plan.conflicts.push_back({position, file});
        // The folder's version is taken in (as the copy): the file counts as seen,
        // so that a write that fails is tried again without a second copy.
        m_plan.agreed[file] = fileHash;
        Write(position, file);

        CPerson copy = card.person;
        std::string notes = ConflictNote(m_input.conflictStamp);
        if (!copy.Field(CPerson::Notes).empty())
            notes.append(kLineBreak).append(copy.Field(CPerson::Notes));
        copy.SetField(CPerson::Notes, notes);
        SyncIdentity identity = NewIdentity();
        identity.fileName = NewFileName(identity.uid);
        m_copyWrites.push_back({identity.uid, identity.fileName, file, copy});
        m_plan.addedContacts.push_back({std::move(copy), std::move(identity)});
    }

    void Add(const std::string& file, const std::string& fileHash, const vcardmerge::SyncCard& card)
    {
        SyncIdentity identity;
        identity.uid = card.uid;
        if (identity.uid.empty() || !m_uids.insert(identity.uid).second)
            identity.uid = NewIdentity().uid;
        identity.fileName = file;
        identity.agreedHash = synchash::FieldHash(card.person);
        m_plan.agreed[file] = fileHash;
        m_plan.addedContacts.push_back({card.person, std::move(identity)});
    }

    void Write(std::size_t position, const std::string& baseFile)
    {
        const SyncIdentity& identity = m_plan.identities[position];
        m_plan.writes.push_back({identity.uid, identity.fileName, baseFile, m_input.contacts[position]});
    }

    SyncIdentity NewIdentity()
    {
        SyncIdentity identity = m_input.newIdentity();
        m_uids.insert(identity.uid);
        return identity;
    }

    // "<uid>.vcf" when that can name a file and is free, else a new name.
    std::string NewFileName(const std::string& uid)
    {
        std::string name = uid + ".vcf";
        while (!IsSafeFileName(name) || m_input.listing.contains(name) || m_input.agreed.contains(name)
               || m_claimed.contains(name))
            name = m_input.newIdentity().uid + ".vcf";
        m_claimed.insert(name);
        return name;
    }

    const SyncInput& m_input;
    SyncPlan m_plan;
    std::set<std::string, std::less<>> m_claimed; // files that belong to a contact
    std::set<std::string, std::less<>> m_uids;
    std::vector<SyncPlan::Write> m_copyWrites;
};

} // namespace

std::vector<std::string> FilesToRead(const FolderHashes& agreed, const FolderHashes& listing)
{
    std::vector<std::string> names;
    for (const auto& [name, hash] : listing) {
        const auto known = agreed.find(name);
        if (known == agreed.end() || known->second != hash)
            names.push_back(name);
    }
    return names;
}

std::string ConflictNote(std::string_view stamp) { return "Conflict copy from sync, " + std::string(stamp); }

SyncPlan PlanSync(const SyncInput& input) { return Planner(input).Run(); }

void AgreeWritten(FolderHashes& agreed, const SyncPlan::Write& write, std::string_view bytes)
{
    agreed[write.fileName] = vcardmerge::ReadsBackAs(bytes, write.person) ? synchash::BytesHash(bytes) : std::string();
}

void AgreeWritten(SyncIdentity& identity, const SyncPlan::Write& write)
{
    identity.fileName = write.fileName;
    identity.agreedHash = synchash::FieldHash(write.person);
}

void AgreeRemoved(FolderHashes& agreed, std::string_view fileName)
{
    if (const auto it = agreed.find(fileName); it != agreed.end())
        agreed.erase(it);
}
