#pragma once
// The changes to the contact collection as undoable steps: contacts inserted (a
// New, an import), one removed (a delete), one replaced (a Properties edit), and
// the sync step (many added, changed and removed at once). Each step keeps what
// it took out, so undo and redo move contacts, never copy them; the contacts'
// sync identities move with them.

#include "model/person.h"
#include "model/syncidentity.h"

#include <QUndoCommand>
#include <cstddef>
#include <vector>

// What changed in the collection, for the views: positions are zero-based.
// Inserted, Removed and Replaced name count contacts from position on; listRow
// is where a removed contact was shown (-1 when not known), so that undoing its
// delete can show it there again. The *At kinds name scattered contacts by
// positions (ascending): for RemovedAt as they were before the removal, for
// InsertedAt as they are after the insertion.
struct ContactChange {
    enum class Kind { Inserted, Removed, Replaced, InsertedAt, RemovedAt, ReplacedAt };
    Kind kind = Kind::Replaced;
    std::size_t position = 0;
    std::size_t count = 0;
    int listRow = -1;
    std::vector<std::size_t> positions; // the *At kinds only
};

// The collection the steps change, and whom they tell.
class ContactStore {
public:
    virtual ~ContactStore() = default;
    virtual std::vector<CPerson>& Contacts() = 0;
    // Beside the contacts, one per contact while they have identities (else empty).
    virtual SyncIdentityList& Identities() = 0;
    virtual void ContactsChanged(const ContactChange& change) = 0;
};

class InsertContactsCommand final : public QUndoCommand {
public:
    InsertContactsCommand(ContactStore& store, std::size_t position, std::vector<CPerson> contacts,
                          const QString& text);
    // The identities of the contacts to insert (else they get new ones while identities are kept).
    void SetIdentities(std::vector<SyncIdentity> identities) { m_identities = std::move(identities); }
    void redo() override;
    void undo() override;

private:
    ContactStore& m_store;
    std::size_t m_position;
    std::size_t m_count;
    std::vector<CPerson> m_contacts; // while undone
    std::vector<SyncIdentity> m_identities; // while undone (before the first redo: those given, if any)
};

class RemoveContactCommand final : public QUndoCommand {
public:
    RemoveContactCommand(ContactStore& store, std::size_t position, int listRow, const QString& text);
    void redo() override;
    void undo() override;

private:
    ContactStore& m_store;
    std::size_t m_position;
    int m_listRow;
    CPerson m_contact; // while removed
    std::vector<SyncIdentity> m_identity; // while removed (empty without identities)
};

class ReplaceContactCommand final : public QUndoCommand {
public:
    ReplaceContactCommand(ContactStore& store, std::size_t position, CPerson replacement, const QString& text);
    void redo() override { Swap(); }
    void undo() override { Swap(); }

private:
    void Swap();

    ContactStore& m_store;
    std::size_t m_position;
    CPerson m_other; // the contact that is not in the collection now
};

// The contacts the sync folder changed, in one step: some removed, some
// replaced, some appended. Positions are those before the step, ascending.
class SyncStepCommand final : public QUndoCommand {
public:
    struct Update {
        std::size_t position;
        CPerson person;
    };
    struct Addition {
        CPerson person;
        SyncIdentity identity;
    };
    SyncStepCommand(ContactStore& store, std::vector<std::size_t> removed, std::vector<Update> updated,
                    std::vector<Addition> added, const QString& text);
    void redo() override;
    void undo() override;

private:
    void SwapUpdated();
    std::vector<std::size_t> AddedPositions(std::size_t first) const;

    ContactStore& m_store;
    std::vector<std::size_t> m_removedPositions;
    std::vector<CPerson> m_removed;              // while done
    std::vector<SyncIdentity> m_removedIdentities;
    std::vector<std::size_t> m_updatedPositions; // after the removal
    std::vector<CPerson> m_updated;              // the versions not in the collection now
    std::size_t m_addedCount;
    std::vector<CPerson> m_added;                // while undone
    std::vector<SyncIdentity> m_addedIdentities;
};
