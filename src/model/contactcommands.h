#pragma once
// The changes to the contact collection as undoable steps: contacts inserted (a
// New, an import), one removed (a delete), one replaced (a Properties edit). Each
// step keeps what it took out, so undo and redo move contacts, never copy them.

#include "model/person.h"

#include <QUndoCommand>
#include <cstddef>
#include <vector>

// What changed in the collection, for the views: positions are zero-based;
// listRow is where a removed contact was shown (-1 when not known), so that
// undoing its delete can show it there again.
struct ContactChange {
    enum class Kind { Inserted, Removed, Replaced };
    Kind kind = Kind::Replaced;
    std::size_t position = 0;
    std::size_t count = 0;
    int listRow = -1;
};

// The collection the steps change, and whom they tell.
class ContactStore {
public:
    virtual ~ContactStore() = default;
    virtual std::vector<CPerson>& Contacts() = 0;
    virtual void ContactsChanged(const ContactChange& change) = 0;
};

class InsertContactsCommand final : public QUndoCommand {
public:
    InsertContactsCommand(ContactStore& store, std::size_t position, std::vector<CPerson> contacts,
                          const QString& text);
    void redo() override;
    void undo() override;

private:
    ContactStore& m_store;
    std::size_t m_position;
    std::size_t m_count;
    std::vector<CPerson> m_contacts; // while undone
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
