#include "model/person.h"

#include "platform/archive.h"

#include <array>
#include <cassert>

namespace {

// Members in field order; index = field id - 1.
constexpr std::array<std::string CPerson::*, CPerson::kFieldCount> kFields{
    &CPerson::m_strFirstName, &CPerson::m_strLastName, &CPerson::m_strMiddleName,
    &CPerson::m_strName, &CPerson::m_strNickname, &CPerson::m_strEmail,
    &CPerson::m_strHomeStreet, &CPerson::m_strHomeCity, &CPerson::m_strHomePostalCode,
    &CPerson::m_strHomeState, &CPerson::m_strHomeCountry, &CPerson::m_strHomePhone,
    &CPerson::m_strHomeFax, &CPerson::m_strCellular, &CPerson::m_strPersonalWebPage,
    &CPerson::m_strBusinessStreet, &CPerson::m_strBusinessCity, &CPerson::m_strBusinessPostalCode,
    &CPerson::m_strBusinessState, &CPerson::m_strBusinessCountry, &CPerson::m_strBusinessWebPage,
    &CPerson::m_strBusinessPhone, &CPerson::m_strBusinessFax, &CPerson::m_strPager,
    &CPerson::m_strCompany, &CPerson::m_strJobTitle, &CPerson::m_strDepartment,
    &CPerson::m_strOfficeLocation, &CPerson::m_strNotes,
};

} // namespace

void CPerson::Clear()
{
    for (auto member : kFields)
        (this->*member).clear();
}

std::string& CPerson::Field(int id)
{
    assert(id >= 1 && id <= kFieldCount);
    return this->*kFields[static_cast<std::size_t>(id - 1)];
}

const std::string& CPerson::Field(int id) const
{
    assert(id >= 1 && id <= kFieldCount);
    return this->*kFields[static_cast<std::size_t>(id - 1)];
}

void CPerson::SetField(int id, std::string_view value)
{
    Field(id).assign(value);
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
    for (auto member : kFields)
        ar.ReadString(this->*member);
}

void CPerson::Store(Archive& ar) const
{
    for (auto member : kFields)
        ar.WriteString(this->*member);
}
