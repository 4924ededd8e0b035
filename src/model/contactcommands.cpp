/*
 * Makes each change to the contact vector first, repeats it on the identity list where contacts
 * come or go, and only then calls ContactsChanged, so a listener finds the two lists in step.
 * Contacts travel between the store and the command by move or swap, and each command holds
 * whichever ones are not in the collection at the moment. The steps remember plain positions, so
 * they rely on the undo stack's strict order: redo must meet the collection as it was before the
 * step, and undo as the step left it.
 */
#include "model/contactcommands.h"

#include "model/scatteredmove.h"

#include <iterator>
#include <utility>

namespace {

using Diff = std::vector<CPerson>::difference_type;

} // namespace

// The count is kept separately because m_contacts is empty while the step is done, yet undo must
// know how many to take back.
InsertContactsCommand::InsertContactsCommand(ContactStore& store, std::size_t position, std::vector<CPerson> contacts,
                                             const QString& text)
    : QUndoCommand(text), m_store(store), m_position(position), m_count(contacts.size()),
      m_contacts(std::move(contacts))
{
}

void InsertContactsCommand::redo()
{
    auto& persons = m_store.Contacts();
    if (m_position == persons.size() && persons.empty()) {
        // An empty collection takes over the whole vector, which spares moving the contacts one by
        // one and leaves m_contacts empty.
        persons.swap(m_contacts);
    } else {
        persons.insert(persons.begin() + static_cast<Diff>(m_position), std::make_move_iterator(m_contacts.begin()),
                       std::make_move_iterator(m_contacts.end()));
    }
    // After the insert branch these are still m_count moved-from contacts, so they are dropped and
    // their storage given up.
    m_contacts.clear();
    m_contacts.shrink_to_fit();
    // The count goes along because m_identities may be empty here, when none were given.
    m_store.Identities().Insert(m_position, m_count, std::move(m_identities));
    m_identities.clear();
    m_store.ContactsChanged({ContactChange::Kind::Inserted, m_position, m_count, -1, {}});
}

void InsertContactsCommand::undo()
{
    auto& persons = m_store.Contacts();
    const auto first = persons.begin() + static_cast<Diff>(m_position);
    const auto last = first + static_cast<Diff>(m_count);
    // Moving out leaves hollow contacts in the collection until the erase below; that erase also
    // invalidates first and last.
    m_contacts.assign(std::make_move_iterator(first), std::make_move_iterator(last));
    persons.erase(first, last);
    m_identities = m_store.Identities().Take(m_position, m_count);
    m_store.ContactsChanged({ContactChange::Kind::Removed, m_position, m_count, -1, {}});
}

RemoveContactCommand::RemoveContactCommand(ContactStore& store, std::size_t position, int listRow,
                                           const QString& text)
    : QUndoCommand(text), m_store(store), m_position(position), m_listRow(listRow)
{
}

void RemoveContactCommand::redo()
{
    auto& persons = m_store.Contacts();
    const auto at = persons.begin() + static_cast<Diff>(m_position);
    m_contact = std::move(*at);
    persons.erase(at);
    m_identity = m_store.Identities().Take(m_position, 1);
    m_store.ContactsChanged({ContactChange::Kind::Removed, m_position, 1, m_listRow, {}});
}

void RemoveContactCommand::undo()
{
    auto& persons = m_store.Contacts();
    persons.insert(persons.begin() + static_cast<Diff>(m_position), std::move(m_contact));
    // A moved-from contact may still hold data, so it is reset.
    m_contact = CPerson();
    m_store.Identities().Insert(m_position, 1, std::move(m_identity));
    m_identity.clear();
    m_store.ContactsChanged({ContactChange::Kind::Inserted, m_position, 1, m_listRow, {}});
}

ReplaceContactCommand::ReplaceContactCommand(ContactStore& store, std::size_t position, CPerson replacement,
                                             const QString& text)
    : QUndoCommand(text), m_store(store), m_position(position), m_other(std::move(replacement))
{
}

// Exchanging the two versions is its own inverse, so redo and undo both call this.
void ReplaceContactCommand::Swap()
{
    // The identity stays with the position: the contact is the same, only its fields change.
    std::swap(m_store.Contacts()[m_position], m_other);
    m_store.ContactsChanged({ContactChange::Kind::Replaced, m_position, 1, -1, {}});
}

SyncStepCommand::SyncStepCommand(ContactStore& store, std::vector<std::size_t> removed, std::vector<Update> updated,
                                 std::vector<Addition> added, const QString& text)
    : QUndoCommand(text), m_store(store), m_removedPositions(std::move(removed)), m_addedCount(added.size())
{
    // The updated positions as they are once the removed contacts are gone.
    std::size_t gone = 0;
    // Both position lists must be ascending, since gone never goes back, and must share no
    // position, or the update would hit the contact after the removed one. With 1 and 4 removed,
    // updates at 0, 3 and 6 become 0, 2 and 4.
    m_updatedPositions.reserve(updated.size());
    m_updated.reserve(updated.size());
    for (Update& update : updated) {
        while (gone < m_removedPositions.size() && m_removedPositions[gone] < update.position)
            ++gone;
        m_updatedPositions.push_back(update.position - gone);
        m_updated.push_back(std::move(update.person));
    }
    // Contact and identity are split into two lists where the same index means the same addition.
    m_added.reserve(added.size());
    m_addedIdentities.reserve(added.size());
    for (Addition& addition : added) {
        m_added.push_back(std::move(addition.person));
        m_addedIdentities.push_back(std::move(addition.identity));
    }
}

std::vector<std::size_t> SyncStepCommand::AddedPositions(std::size_t first) const
{
    std::vector<std::size_t> positions(m_addedCount);
    for (std::size_t i = 0; i < m_addedCount; ++i)
        positions[i] = first + i;
    return positions;
}

// Valid only while the removed contacts are out, as the positions are counted without them.
// Appended contacts don't disturb it, being at the end.
void SyncStepCommand::SwapUpdated()
{
    auto& persons = m_store.Contacts();
    for (std::size_t i = 0; i < m_updatedPositions.size(); ++i)
        std::swap(persons[m_updatedPositions[i]], m_updated[i]);
}

// The order is remove, replace, append: removal needs the original positions, and the replacements
// need those left after it.
void SyncStepCommand::redo()
{
    auto& persons = m_store.Contacts();
    if (!m_removedPositions.empty()) {
        m_removed = TakeAt(persons, m_removedPositions);
        m_removedIdentities = m_store.Identities().TakeAt(m_removedPositions);
        m_store.ContactsChanged({ContactChange::Kind::RemovedAt, 0, m_removedPositions.size(), -1, m_removedPositions});
    }
    if (!m_updatedPositions.empty()) {
        SwapUpdated();
        m_store.ContactsChanged({ContactChange::Kind::ReplacedAt, 0, m_updatedPositions.size(), -1, m_updatedPositions});
    }
    if (m_addedCount > 0) {
        // Taken before appending, so it is the index of the first added contact.
        const std::size_t at = persons.size();
        persons.insert(persons.end(), std::make_move_iterator(m_added.begin()), std::make_move_iterator(m_added.end()));
        m_added.clear();
        m_store.Identities().Insert(at, m_addedCount, std::move(m_addedIdentities));
        m_addedIdentities.clear();
        // Told as scattered positions (that happen to be the last ones): contacts
        // from outside take no selection and are shown only when they match a search.
        m_store.ContactsChanged({ContactChange::Kind::InsertedAt, 0, m_addedCount, -1, AddedPositions(at)});
    }
}

// Reverses redo from its last part to its first, so each part finds the positions it was recorded
// with.
void SyncStepCommand::undo()
{
    auto& persons = m_store.Contacts();
    if (m_addedCount > 0) {
        // The added contacts are the last ones: with 10 contacts of which 3 were added, they start
        // at 7.
        const std::size_t at = persons.size() - m_addedCount;
        m_added.assign(std::make_move_iterator(persons.begin() + static_cast<Diff>(at)),
                       std::make_move_iterator(persons.end()));
        persons.resize(at);
        m_addedIdentities = m_store.Identities().Take(at, m_addedCount);
        m_store.ContactsChanged({ContactChange::Kind::RemovedAt, 0, m_addedCount, -1, AddedPositions(at)});
    }
    if (!m_updatedPositions.empty()) {
        SwapUpdated();
        m_store.ContactsChanged({ContactChange::Kind::ReplacedAt, 0, m_updatedPositions.size(), -1, m_updatedPositions});
    }
    if (!m_removedPositions.empty()) {
        // Comes last because these positions count the removed contacts themselves, and putting
        // them back earlier would shift the updated positions.
        InsertAt(persons, m_removedPositions, std::move(m_removed));
        m_removed.clear();
        m_store.Identities().InsertAt(m_removedPositions, std::move(m_removedIdentities));
        m_removedIdentities.clear();
        m_store.ContactsChanged({ContactChange::Kind::InsertedAt, 0, m_removedPositions.size(), -1, m_removedPositions});
    }
}
