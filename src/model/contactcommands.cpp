/*
 * Each step moves contacts between the collection and its own storage, then tells the store what
 * changed. The undo stack applies a step by calling redo when it is pushed; undo and redo
 * alternate after that. Positions hold only while the collection is as the step left it, so later
 * steps must be undone first.
 */
#include "model/contactcommands.h"

#include <iterator>
#include <utility>

namespace {

using Diff = std::vector<CPerson>::difference_type;

} // namespace

// m_count is declared before m_contacts, so it takes the size before the vector is moved away. It
// is kept because redo empties m_contacts and undo still needs the number.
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
        // An empty collection takes over the whole vector, sparing one move per contact.
        persons.swap(m_contacts);
    } else {
        persons.insert(persons.begin() + static_cast<Diff>(m_position), std::make_move_iterator(m_contacts.begin()),
                       std::make_move_iterator(m_contacts.end()));
    }
    m_contacts.clear();
    m_contacts.shrink_to_fit();
    m_store.ContactsChanged({ContactChange::Kind::Inserted, m_position, m_count, -1});
}

void InsertContactsCommand::undo()
{
    auto& persons = m_store.Contacts();
    // With position 2 and count 3 this takes contacts 2, 3 and 4, moved out before erase closes
    // the gap.
    const auto first = persons.begin() + static_cast<Diff>(m_position);
    const auto last = first + static_cast<Diff>(m_count);
    m_contacts.assign(std::make_move_iterator(first), std::make_move_iterator(last));
    persons.erase(first, last);
    m_store.ContactsChanged({ContactChange::Kind::Removed, m_position, m_count, -1});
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
    // Moved out before erase destroys the element, so that undo can put it back.
    m_contact = std::move(*at);
    persons.erase(at);
    m_store.ContactsChanged({ContactChange::Kind::Removed, m_position, 1, m_listRow});
}

void RemoveContactCommand::undo()
{
    auto& persons = m_store.Contacts();
    persons.insert(persons.begin() + static_cast<Diff>(m_position), std::move(m_contact));
    m_contact = CPerson();
    m_store.ContactsChanged({ContactChange::Kind::Inserted, m_position, 1, m_listRow});
}

ReplaceContactCommand::ReplaceContactCommand(ContactStore& store, std::size_t position, CPerson replacement,
                                             const QString& text)
    : QUndoCommand(text), m_store(store), m_position(position), m_other(std::move(replacement))
{
}

void ReplaceContactCommand::Swap()
{
    // The exchange is its own inverse: the first call puts the replacement in and keeps the old
    // contact, the next reverses that.
    std::swap(m_store.Contacts()[m_position], m_other);
    m_store.ContactsChanged({ContactChange::Kind::Replaced, m_position, 1, -1});
}
