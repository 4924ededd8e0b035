/*
 * Picks one display name and one phone number out of a contact's fields, handing back the stored
 * bytes without decoding or folding them.
 */
#include "model/personsummary.h"

#include "model/person.h"

namespace personsummary {

std::string DisplayName(const CPerson& person)
{
    const std::string_view name = person.Field(CPerson::Name);
    if (!name.empty())
        return std::string(name);
    std::string composed(person.Field(CPerson::FirstName));
    for (int id : {CPerson::MiddleName, CPerson::LastName}) {
        const std::string_view part = person.Field(id);
        if (!part.empty())
            composed.append(" ").append(part);
    }
    return composed;
}

int FirstPhoneField(const CPerson& person)
{
    for (int id : {CPerson::HomePhone, CPerson::BusinessPhone, CPerson::Cellular})
        if (!person.Field(id).empty())
            return id;
    return 0;
}

// The view points into person's own block, so it lasts until person is next changed or destroyed;
// copy it to keep it.
std::string_view FirstPhone(const CPerson& person)
{
    const int id = FirstPhoneField(person);
    return id ? std::string_view(person.Field(id)) : std::string_view{};
}

} // namespace personsummary
