// CPerson: the 29 fields in their fixed order, copying, clearing, serialising.
#include "model/person.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>

namespace {

// A contact whose field i holds a text that names i.
CPerson NumberedPerson()
{
    CPerson person;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        person.SetField(id, "field " + std::to_string(id));
    return person;
}

// Serialize stores or loads depending on the archive it is given, so it runs on a copy and the
// const argument stays as it was. The returned bytes are the bare record, which the tests compare
// with hand-built ones and pass back to Loaded.
std::string Stored(const CPerson& person)
{
    std::string bytes;
    auto ar = Archive::Storing(bytes);
    CPerson copy = person;
    copy.Serialize(ar);
    return bytes;
}

// Reads one record into a fresh contact. The record has to use up the bytes exactly, so a field
// too few shows as bytes left over. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value. Input that ends too early throws out of here before that check.
CPerson Loaded(const std::string& bytes)
{
    CPerson person;
    auto ar = Archive::Loading(bytes);
    person.Serialize(ar);
    EXPECT_EQ(ar.BytesRemaining(), 0u);
    return person;
}

// Ids start at 1, and NumberedPerson gave each field its own id as text. An enumerator that moved
// would therefore read a neighbour's text. The order matters beyond the names, since the stored
// record follows it.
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
        // One length byte is enough here: "field 1" gives 7 and "field 29" gives 8, far below the
        // 255 at which the prefix grows.
        expected += static_cast<char>(text.size());
        expected += text;
    }
    EXPECT_EQ(Stored(NumberedPerson()), expected);
}

TEST(Person, EmptyRecordIs29ZeroBytesAndReadsBackEqual)
{
    // An empty text is stored as its length byte 0 alone, so 29 empty fields make 29 zero bytes
    // with no header or end mark around them.
    const std::string bytes = Stored(CPerson());
    EXPECT_EQ(bytes, std::string(29, '\0'));
    EXPECT_EQ(Loaded(bytes), CPerson());
}

TEST(Person, LongAndMultiLineFieldsSurviveAWriteAndARead)
{
    CPerson person = NumberedPerson();
    person.SetField(CPerson::HomeStreet, "Via Roma 4\r\nScala B\r\nInterno 7");
    // 255 is the first length that no longer fits the one-byte prefix, and the 70000 below is more
    // than 16 bits can count.
    person.SetField(CPerson::Notes, std::string(255, 'n'));
    person.SetField(CPerson::FirstName, std::string(70000, 'f'));
    // The explicit length 10 is needed, because building the string from the literal alone would
    // stop at the NUL after three characters.
    person.SetField(CPerson::Company, std::string("nul\0inside", 10));
    EXPECT_EQ(Loaded(Stored(person)), person);
}

TEST(Person, AssignmentCopiesEveryField)
{
    const CPerson source = NumberedPerson();
    CPerson target;
    // The target starts with a text of its own, so an assignment that merged instead of replacing
    // would leave "old notes" in field 29.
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
    // Fields 1 to 9 take 8 bytes each and fields 10 to 29 take 9, which makes 72 + 180 = 252
    // bytes. Half of that is 126, exactly the end of field 15, so the load fails on the length
    // byte of field 16. What was read before the exception has to be in the contact already,
    // because the exception leaves Serialize before the record is complete.
    bytes.resize(bytes.size() / 2);
    CPerson person;
    auto ar = Archive::Loading(bytes);
    EXPECT_THROW(person.Serialize(ar), Archive::EndOfFile);
    EXPECT_EQ(person.Field(CPerson::FirstName), "field 1");
    EXPECT_EQ(person.Field(CPerson::Notes), "");
}

// Contacts are held as compactly as their texts allow: the end offsets take one
// byte while the stored record fits in 255 bytes, two up to 65535, then four.
TEST(Person, OffsetsAreTheNarrowestThatHoldTheRecord)
{
    struct Case {
        std::size_t length; // of the first name, all other fields empty
        std::size_t width;
    };
    // The stored record is 28 empty fields plus the name with its prefix.
    const Case cases[] = {
        {1, 1}, {226, 1}, {227, 2}, {254, 2}, {255, 2}, {65504, 2}, {65505, 4}, {70000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        CPerson person;
        person.SetField(CPerson::FirstName, std::string(c.length, 'a'));
        const std::size_t stored = Stored(person).size();
        EXPECT_EQ(person.StoredSize(), stored);
        // For length 226 this is 1 + 29 * 1 + 255 = 285 bytes, and for 227 it is 1 + 29 * 2 + 256
        // = 315.
        EXPECT_EQ(person.BlockSize(), 1 + CPerson::kFieldCount * c.width + stored);
        // Loading has to choose the same width as SetField did, so the size of a block depends on
        // its texts and not on how they got there.
        EXPECT_EQ(Loaded(Stored(person)).BlockSize(), person.BlockSize());
    }
    EXPECT_EQ(CPerson().BlockSize(), 0u) << "an empty contact holds no block";
    CPerson cleared = NumberedPerson();
    // Setting 29 empty texts has to give the block up just as a new contact has none, rather than
    // keep one that describes 29 empty fields.
    cleared.SetFields({});
    EXPECT_EQ(cleared.BlockSize(), 0u);
}

// A field may be set from a text of the same contact.
TEST(Person, FieldsMaySetFromTheSameContact)
{
    CPerson person = NumberedPerson();
    person.SetField(CPerson::Notes, person.Field(CPerson::FirstName));
    // The new text is the tail of the text being replaced: "field 1" from position 6 on is "1".
    // SetField must not overwrite its source before it has taken the text over.
    person.SetField(CPerson::FirstName, person.Field(CPerson::FirstName).substr(6));
    EXPECT_EQ(person.Field(CPerson::Notes), "field 1");
    EXPECT_EQ(person.Field(CPerson::FirstName), "1");

    CPerson::Fields swapped = person.AllFields();
    // Fields is indexed from 0, so 0 is the first name (id 1) and 28 the notes (id 29). SetFields
    // then gets texts taken from the contact it changes, each meant for the other's place.
    std::swap(swapped[0], swapped[28]);
    person.SetFields(swapped);
    EXPECT_EQ(person.Field(CPerson::FirstName), "field 1");
    EXPECT_EQ(person.Field(CPerson::Notes), "1");
    EXPECT_EQ(person.Field(CPerson::LastName), "field 2");
}

// Random contacts, kept beside a plain model of 29 strings, through every way a
// contact is changed, copied, moved, stored and loaded.
TEST(PersonProperty, RandomContactsSurviveSetGetCopyMoveLoadStore)
{
    using Model = std::array<std::string, CPerson::kFieldCount>;
    // The fixed seed repeats the same contacts on each run. The remainder in below is used instead
    // of a standard distribution, whose results differ between libraries. The argument of below
    // must not be 0.
    std::mt19937 random(20261222);
    auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Lengths near every prefix and offset boundary, and plenty of empty fields.
    const std::size_t lengths[] = {0, 0, 0, 1, 2, 7, 30, 200, 226, 227, 254, 255, 256, 65504, 65533, 65534, 65535, 70000};
    auto randomText = [&] {
        std::size_t length = lengths[below(std::size(lengths))];
        if (length > 300 && below(8) != 0)
            length = below(40); // long texts now and then only
        std::string text(length, '\0');
        for (char& c : text)
            c = static_cast<char>(below(256)); // any byte: NUL, 0xFF, CR, LF
        return text;
    };
    // An ASSERT that fails in here leaves this lambda only, and the round goes on to its next
    // step. The trace names the step in the failure message.
    auto check = [](const CPerson& person, const Model& model, const char* step) {
        SCOPED_TRACE(step);
        for (int id = 1; id <= CPerson::kFieldCount; ++id)
            ASSERT_EQ(person.Field(id), model[static_cast<std::size_t>(id - 1)]) << "field " << id;
        const CPerson::Fields all = person.AllFields();
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i], model[i]);
        // The stored bytes are those of storing every field on its own.
        std::string expected;
        auto ar = Archive::Storing(expected);
        for (const std::string& text : model)
            ar.WriteString(text);
        ASSERT_EQ(Stored(person), expected);
        ASSERT_EQ(person.StoredSize(), expected.size());
    };

    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CPerson person;
        Model model;
        // With no edits at all, which happens about once in 40 rounds, the steps below run on an
        // empty contact.
        const int edits = static_cast<int>(below(40));
        for (int edit = 0; edit < edits; ++edit) {
            const std::size_t index = below(CPerson::kFieldCount);
            switch (below(4)) {
            case 0: // one field from outside
                model[index] = randomText();
                person.SetField(static_cast<int>(index + 1), model[index]);
                break;
            case 1: { // one field from another field of the same contact
                // The source may be the target itself, so setting a field to its own text is
                // covered too.
                const std::size_t from = below(CPerson::kFieldCount);
                model[index] = model[from];
                person.SetField(static_cast<int>(index + 1), person.Field(static_cast<int>(from + 1)));
                break;
            }
            case 2: { // all fields at once
                Model texts;
                CPerson::Fields fields;
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    // About two thirds of the texts are empty. They live in texts until SetFields
                    // has returned, so fields may refer to them.
                    texts[i] = below(3) == 0 ? randomText() : std::string();
                    fields[i] = texts[i];
                }
                person.SetFields(fields);
                model = texts;
                break;
            }
            default:
                // A clear comes about once in 40 edits. If it came more often, few contacts would
                // collect enough texts to be worth checking.
                if (below(10) == 0) {
                    person.Clear();
                    model = Model{};
                }
                break;
            }
        }
        check(person, model, "after the edits");

        CPerson copy(person);
        check(copy, model, "copy-constructed");
        CPerson assigned = NumberedPerson();
        assigned = person;
        check(assigned, model, "copy-assigned");
        EXPECT_EQ(assigned, person);
        // Assigning a contact to itself must not drop the old texts before they are copied.
        assigned = assigned;
        check(assigned, model, "assigned to itself");

        CPerson moved(std::move(copy));
        check(moved, model, "move-constructed");
        // The moved-from contact is read on purpose: it has to be an empty contact that can still
        // be used, not merely one that can be destroyed.
        EXPECT_EQ(copy, CPerson()) << "a moved-from contact is empty";
        CPerson moveAssigned = NumberedPerson();
        moveAssigned = std::move(moved);
        check(moveAssigned, model, "move-assigned");

        const CPerson loaded = Loaded(Stored(person));
        check(loaded, model, "stored and loaded");
        EXPECT_EQ(loaded.BlockSize(), person.BlockSize());

        // Loading over a contact that held other texts replaces them all.
        CPerson reused = NumberedPerson();
        const std::string bytes = Stored(person);
        auto ar = Archive::Loading(bytes);
        reused.Load(ar);
        check(reused, model, "loaded over another contact");

        if (!(person == CPerson())) {
            CPerson other = person;
            const std::size_t index = below(CPerson::kFieldCount);
            // Adding a character changes the field whatever it held, so the two contacts must
            // differ in exactly one field.
            other.SetField(static_cast<int>(index + 1), model[index] + "x");
            EXPECT_FALSE(other == person) << "a changed field makes another contact";
        }
    }
}

} // namespace
