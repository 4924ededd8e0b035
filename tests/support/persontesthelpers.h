/*
 * Builds contacts from sparse maps of field id to text and compares lists of them, printing the
 * non-empty fields of a contact that differs.
 */
#pragma once
// Contacts built from a few fields, and readable failure output for them.

#include "model/person.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

inline std::string DescribePerson(const CPerson& person)
{
    std::string out = "{";
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if (!person.Field(id).empty())
            out += " " + std::to_string(id) + "=" + testing::PrintToString(std::string(person.Field(id)));
    return out + " }";
}

// gtest finds this through argument-dependent lookup on CPerson.
inline void PrintTo(const CPerson& person, std::ostream* os)
{
    *os << DescribePerson(person);
}

using PersonFields = std::map<int, std::string>;

inline CPerson MakePerson(const PersonFields& fields)
{
    CPerson person;
    for (const auto& [id, text] : fields)
        person.SetField(id, text);
    return person;
}

// The size check has to be fatal, because the loop indexes expected by positions in got. It leaves
// just this function, so the calling test carries on after a mismatch.
inline void ExpectPersonsEqual(const std::vector<CPerson>& got, const std::vector<PersonFields>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], MakePerson(expected[i])) << "contact " << i << ": " << DescribePerson(got[i]);
}
