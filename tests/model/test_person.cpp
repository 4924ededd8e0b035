// CPerson: the 29 fields in their fixed order, copying, clearing, serialising.
#include "model/person.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A contact whose field i holds a text that names i.
CPerson NumberedPerson()
{
    CPerson person;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        person.SetField(id, "field " + std::to_string(id));
    return person;
}

std::string Stored(const CPerson& person)
{
    std::string bytes;
    auto ar = Archive::Storing(bytes);
    CPerson copy = person;
    copy.Serialize(ar);
    return bytes;
}

CPerson Loaded(const std::string& bytes)
{
    CPerson person;
    auto ar = Archive::Loading(bytes);
    person.Serialize(ar);
    EXPECT_EQ(ar.BytesRemaining(), 0u);
    return person;
}

TEST(Person, FieldIdsNameTheMembersInRecordOrder)
{
    CPerson p = NumberedPerson();
    EXPECT_EQ(p.Field(CPerson::FirstName), "field 1");
    EXPECT_EQ(p.Field(CPerson::Name), "field 4");
    EXPECT_EQ(p.Field(CPerson::Email), "field 6");
    EXPECT_EQ(p.Field(CPerson::HomeStreet), "field 7");
    EXPECT_EQ(p.Field(CPerson::HomePhone), "field 12");
    EXPECT_EQ(p.Field(CPerson::Cellular), "field 14");
    EXPECT_EQ(p.Field(CPerson::PersonalWebPage), "field 15");
    EXPECT_EQ(p.Field(CPerson::BusinessPostalCode), "field 18");
    EXPECT_EQ(p.Field(CPerson::BusinessState), "field 19");
    EXPECT_EQ(p.Field(CPerson::BusinessPhone), "field 22");
    EXPECT_EQ(p.Field(CPerson::Pager), "field 24");
    EXPECT_EQ(p.Field(CPerson::OfficeLocation), "field 28");
    EXPECT_EQ(p.Field(CPerson::Notes), "field 29");
}

TEST(Person, StoresTheFieldsInFieldOrderAndNothingElse)
{
    std::string expected;
    for (int id = 1; id <= CPerson::kFieldCount; ++id) {
        const std::string text = "field " + std::to_string(id);
        expected += static_cast<char>(text.size());
        expected += text;
    }
    EXPECT_EQ(Stored(NumberedPerson()), expected);
}

TEST(Person, EmptyRecordIs29ZeroBytesAndReadsBackEqual)
{
    const std::string bytes = Stored(CPerson());
    EXPECT_EQ(bytes, std::string(29, '\0'));
    EXPECT_EQ(Loaded(bytes), CPerson());
}

TEST(Person, LongAndMultiLineFieldsSurviveAWriteAndARead)
{
    CPerson person = NumberedPerson();
    person.SetField(CPerson::HomeStreet, "Via Roma 4\r\nScala B\r\nInterno 7");
    person.SetField(CPerson::Notes, std::string(255, 'n'));
    person.SetField(CPerson::FirstName, std::string(70000, 'f'));
    person.SetField(CPerson::Company, std::string("nul\0inside", 10));
    EXPECT_EQ(Loaded(Stored(person)), person);
}

TEST(Person, AssignmentCopiesEveryField)
{
    const CPerson source = NumberedPerson();
    CPerson target;
    target.SetField(CPerson::Notes, "old notes");
    target = source;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        EXPECT_EQ(target.Field(id), source.Field(id)) << "field " << id;
}

TEST(Person, ClearLeavesAFreshRecord)
{
    CPerson person = NumberedPerson();
    person.Clear();
    EXPECT_EQ(person, CPerson());
}

TEST(Person, LoadThatEndsEarlyKeepsTheFieldsReadSoFar)
{
    std::string bytes = Stored(NumberedPerson());
    bytes.resize(bytes.size() / 2);
    CPerson person;
    auto ar = Archive::Loading(bytes);
    EXPECT_THROW(person.Serialize(ar), Archive::EndOfFile);
    EXPECT_EQ(person.Field(CPerson::FirstName), "field 1");
    EXPECT_EQ(person.Field(CPerson::Notes), "");
}

} // namespace
