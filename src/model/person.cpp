#include "model/person.h"

#include "platform/archive.h"

#include <cassert>

void CPerson::Clear()
{
    for (std::string& field : m_fields)
        field.clear();
}

std::string_view CPerson::Field(int id) const
{
    assert(id >= 1 && id <= kFieldCount);
    return m_fields[static_cast<std::size_t>(id - 1)];
}

void CPerson::SetField(int id, std::string_view value)
{
    assert(id >= 1 && id <= kFieldCount);
    m_fields[static_cast<std::size_t>(id - 1)].assign(value);
}

void CPerson::Serialize(Archive& ar)
{
    if (ar.IsLoading())
        Load(ar);
    else
        Store(ar);
}

void CPerson::Load(Archive& ar)
{
    for (std::string& field : m_fields)
        ar.ReadString(field);
}

void CPerson::Store(Archive& ar) const
{
    for (const std::string& field : m_fields)
        ar.WriteString(field);
}
