// Search: the folding of stored texts, what a query matches, when one query
// narrows another, and the index that answers queries for a whole collection.
#include "model/contactindex.h"
#include "model/contactquery.h"
#include "model/person.h"
#include "model/personsummary.h"
#include "model/textfold.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<int, const char*>>;

// Checks contact search from the bottom up: texts are folded to a plain lower-case form, a
// ContactQuery is matched against single contacts, and a ContactIndex answers the same queries for
// a whole collection. DirectMatches is the yardstick for the index: it asks the query about each
// contact in turn, and Find has to return the same positions. Tests that change the collection
// make the same change in the index, at the same position and in the same order. The last test
// covers the name and phone shown for a contact.
CPerson Person(const Fields& fields)
{
    CPerson person;
    for (const auto& [id, text] : fields)
        person.SetField(id, text);
    return person;
}

// Positions come out in ascending order, which the comparisons with Find and the binary search
// further down rely on.
std::vector<std::uint32_t> DirectMatches(const std::vector<CPerson>& persons, const ContactQuery& query)
{
    std::vector<std::uint32_t> positions;
    for (std::size_t i = 0; i < persons.size(); ++i)
        if (query.Matches(persons[i]))
            positions.push_back(static_cast<std::uint32_t>(i));
    return positions;
}

// A small collection with diacritics in both encodings, phones written in several
// ways, empty contacts between others, and text in every kind of field.
std::vector<CPerson> Collection()
{
    // Later tests count on these positions: the contacts with text are at 0, 2, 3, 6 and 7, the
    // empty ones at 1, 4 and 5. The literal for O'Brien is split because B is a hex digit and
    // would join the escape before it.
    return {
        Person({{CPerson::FirstName, "J\xc3\xbcrgen"}, {CPerson::LastName, "M\xc3\xbcller"},
                {CPerson::Name, "J\xc3\xbcrgen M\xc3\xbcller"}, {CPerson::HomePhone, "(555) 010-1"}}),
        CPerson{},
        Person({{CPerson::Name, "No\xebl Martin"}, {CPerson::Cellular, "+390212"}}),
        Person({{CPerson::Name, "Fran\xc3\xa7ois Roy"}, {CPerson::BusinessPhone, "+39 02 1234567"},
                {CPerson::Notes, "Met at the fair\r\nlikes jazz"}}),
        CPerson{},
        CPerson{},
        Person({{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Lee"}, {CPerson::HomeCity, "Milano"},
                {CPerson::Pager, "555 0101"}, {CPerson::HomePostalCode, "3902"}}),
        Person({{CPerson::Name, "Stefan Strau\xc3\x9f"}, {CPerson::Email, "stefan@example.org"},
                {CPerson::Company, "O\xe2\x80\x99" "Brien & Co"}}),
    };
}

TEST(TextFold, ReadsStoredTextsExactlyAsTheWindowShowsThem)
{
    // ToUtf8 must agree with the one conversion the window uses, for well-formed
    // and malformed UTF-8 alike.
    const std::vector<std::string> cases = {
        "Ann Lee",
        "J\xc3\xbcrgen",                 // UTF-8
        "J\xfcrgen M\xfcller",           // Windows-1252
        "\x80\x8a\x9f\x81\x8d\x8f\x90\x9d",  // Windows-1252 high bytes, five unassigned
        "J\xc3\xbcrgen \xfc",            // valid UTF-8 followed by a stray byte
        "\xc0\xaf",                      // overlong '/'
        "\xed\xa0\x80",                  // a surrogate
        "\xf4\x90\x80\x80",              // above U+10FFFF
        "abc\xc3",                       // cut inside a sequence
        "\xef\xbf\xbe",                  // a noncharacter
        "\xf0\x9f\x98\x80 smile",        // outside the BMP
        std::string("nul\0inside", 10),
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(textfold::ToUtf8(bytes), textcodec::FromDisplay(textcodec::ToDisplay(bytes))) << bytes;
        // Bytes count as valid UTF-8 exactly when the way to display text and back leaves them
        // unchanged. The single byte FC of a Windows-1252 ü returns as C3 BC, so that text
        // differs.
        EXPECT_EQ(textfold::IsValidUtf8(bytes), textcodec::FromDisplay(textcodec::ToDisplay(bytes)) == bytes) << bytes;
    }
}

TEST(TextFold, FoldsCaseDiacriticsAndSpacing)
{
    // Folding can change the length: ß becomes two letters, while a combining mark or a soft
    // hyphen disappears. Blanks are not merged, so a carriage return and a line feed give two of
    // them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"J\xc3\x9cRGEN M\xc3\xbcller", "jurgen muller"},
        {"J\xdcRGEN", "jurgen"},                         // Windows-1252
        {"Fran\xc3\xa7ois No\xc3\xabl", "francois noel"},
        {"Strau\xc3\x9f \xc3\x98re \xc5\x81\xc3\xb3""d\xc5\xba", "strauss ore lodz"},
        {"\xce\x86\xce\xa3\xce\x9f\xcf\x82", "ασοσ"},     // Greek: accent and final sigma
        {"\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0", "елка"},     // Cyrillic: Ё
        {"u\xcc\x88" "ber", "uber"},                     // a combining diaeresis
        {"\xef\xbc\xa1\xef\xbc\x91", "a1"},              // fullwidth
        {"O\xe2\x80\x99" "Brien\xe2\x80\x93Smith", "o'brien-smith"},
        {"a\tb\r\nc\xc2\xa0" "d\x01" "e", "a b  c d e"},  // white space and controls are blanks
        {"soft\xc2\xadhyphen\xef\xbb\xbf", "softhyphen"},
        {"\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"},  // no case: unchanged
    };
    for (const auto& [bytes, folded] : cases)
        EXPECT_EQ(textfold::Fold(bytes), folded) << bytes;
}

struct MatchCase {
    const char* query;
    Fields fields;
    bool matches;
};

TEST(ContactQuery, MatchesEveryWordInSomeFieldIgnoringCaseAndDiacritics)
{
    // The words may be found in different fields and in a different order, but one word has to lie
    // within a single field: "nl" would need the end of "Ann" and the start of "Lee". A query
    // without words asks for nothing, so it matches even a contact with no text.
    const std::vector<MatchCase> cases = {
        {"jurgen mull", {{CPerson::Name, "J\xc3\xbcrgen M\xc3\xbcller"}}, true},
        {"jurgen mull", {{CPerson::Name, "J\xfcrgen M\xfcller"}}, true},  // Windows-1252
        {"noel", {{CPerson::FirstName, "No\xc3\xabl"}}, true},
        {"FRANCOIS", {{CPerson::Name, "Fran\xc3\xa7ois"}}, true},
        {"Fran\xc3\xa7ois", {{CPerson::Name, "Francois"}}, true},
        {"mull jurgen", {{CPerson::Name, "J\xc3\xbcrgen M\xc3\xbcller"}}, true},
        {"jurgen smith", {{CPerson::Name, "J\xc3\xbcrgen M\xc3\xbcller"}}, false},
        {"ann milano", {{CPerson::FirstName, "Ann"}, {CPerson::HomeCity, "Milano"}}, true},
        {"jazz", {{CPerson::Notes, "Met at the fair\r\nlikes jazz"}}, true},
        {"fair likes", {{CPerson::Notes, "Met at the fair\r\nlikes jazz"}}, true},
        {"nl", {{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Lee"}}, false},  // never across fields
        {"strauss", {{CPerson::Name, "Strau\xc3\x9f"}}, true},
        {"o'brien", {{CPerson::Company, "O\xe2\x80\x99" "Brien"}}, true},
        {"ann\tlee\x01", {{CPerson::Name, "Ann Lee"}}, true},  // control characters separate words
        {"", {{CPerson::Name, "Ann"}}, true},
        {"   ", {}, true},
        {"x", {}, false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(ContactQuery(c.query).Matches(Person(c.fields)), c.matches) << c.query;
}

TEST(ContactQuery, PhoneWordsMatchTheDigitsOfOnePhoneField)
{
    // The same digits match however they are written: "555-0101" and "(555) 010-1" both reduce to
    // 5550101. The run must lie within one phone field, so 555 in one and 0101 in another do not
    // add up. Words are tried as text as well, which is how "555-0101" is found in the notes,
    // where bare 5550101 is not. A "-" has no digits to compare, and an empty run would occur in
    // any number.
    const std::vector<MatchCase> cases = {
        {"5550101", {{CPerson::HomePhone, "(555) 010-1"}}, true},
        {"555-0101", {{CPerson::HomePhone, "(555) 010-1"}}, true},
        {"(555) 0101", {{CPerson::HomePhone, "555.0101"}}, true},
        {"+39 02", {{CPerson::BusinessPhone, "+39 02 1234567"}}, true},
        {"+39 02", {{CPerson::Cellular, "+390212"}}, true},
        {"0101", {{CPerson::Pager, "555 0101"}}, true},
        {"0101", {{CPerson::HomeFax, "555/0101"}}, true},
        {"0101", {{CPerson::BusinessFax, "555 01 01"}}, true},
        {"\xef\xbc\x95\xef\xbc\x95\xef\xbc\x95", {{CPerson::HomePhone, "555"}}, true},  // fullwidth digits
        {"+39 02", {{CPerson::HomePostalCode, "3902"}}, false},  // not a phone field
        {"5550101", {{CPerson::Notes, "call 555-0101"}}, false},
        {"5550101", {{CPerson::HomePhone, "555"}, {CPerson::BusinessPhone, "0101"}}, false},
        {"555-0101", {{CPerson::Notes, "call 555-0101"}}, true},  // as text it still occurs
        {"-", {{CPerson::HomePhone, "555 0101"}}, false},         // no digits: text only
        {"ann 555", {{CPerson::Name, "Ann"}, {CPerson::HomePhone, "(555) 1"}}, true},
        {"ann 556", {{CPerson::Name, "Ann"}, {CPerson::HomePhone, "(555) 1"}}, false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(ContactQuery(c.query).Matches(Person(c.fields)), c.matches) << c.query;
}

TEST(ContactQuery, NarrowsOnlyWhenItsMatchesAreASubset)
{
    // "lee ann" narrows "ann le" because lee contains le and ann is in both; word order and
    // repetition do not matter. The empty query asks for nothing, so "ann" narrows it and not the
    // other way round.
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"ann", "an", true},        {"an", "ann", false},      {"ann lee", "ann", true},
        {"lee ann", "ann le", true}, {"ann", "", true},          {"", "ann", false},
        {"5550", "555", true},      {"555a", "555", true},     {"+39 0", "+39", true},
        {"+39 02", "02", true},     {"+39 0a", "+39 0", false}, {"ann", "ann ann", true},
    };
    const std::vector<CPerson> persons = Collection();
    for (const auto& [narrow, broad, expected] : cases) {
        const ContactQuery narrowQuery(narrow), broadQuery(broad);
        EXPECT_EQ(narrowQuery.Narrows(broadQuery), expected) << narrow << " / " << broad;
        // A false answer promises nothing about the matches. Only a true one is held against the
        // collection, where each match of the narrow query must also be one of the broad query.
        if (!expected)
            continue;
        const auto broadMatches = DirectMatches(persons, broadQuery);
        for (std::uint32_t position : DirectMatches(persons, narrowQuery))
            EXPECT_NE(std::find(broadMatches.begin(), broadMatches.end(), position), broadMatches.end())
                << narrow << " / " << broad << " at " << position;
    }
}

TEST(ContactIndex, FindsWhatTheContactsThemselvesMatch)
{
    const std::vector<CPerson> persons = Collection();
    ContactIndex index;
    index.Build(persons);
    ASSERT_EQ(index.Size(), persons.size());
    for (const char* text : {"", "a", "jurgen", "JURGEN MULL", "+39 02", "5550101", "0101", "3902", "e", "jazz fair",
                             "zzz", "n", "@example", "o'brien"}) {
        const ContactQuery query(text);
        EXPECT_EQ(index.Find(query), DirectMatches(persons, query)) << text;
    }
    const ContactQuery everyone("");
    EXPECT_EQ(index.Find(everyone, 3), (std::vector<std::uint32_t>{0, 1, 2}));
    // Only these positions may be returned. Contact 6 has 3902 as a postal code, which is not a
    // phone field, so 2 and 3 remain.
    const std::vector<std::uint32_t> within{0, 2, 3, 6};
    EXPECT_EQ(index.Find(ContactQuery("+39"), ContactIndex::kNoLimit, &within), (std::vector<std::uint32_t>{2, 3}));
}

TEST(ContactIndex, FollowsReplacedErasedAndAppendedContacts)
{
    std::vector<CPerson> persons = Collection();
    ContactIndex index;
    index.Build(persons);

    // Position 6 holds this contact only before the erase: afterwards it is at 5, and position 1
    // is the one that was at 2. The appended contact comes to stand at 7, so the size is eight
    // again.
    persons[6].SetField(CPerson::LastName, "Lindqvist");
    index.Replace(6, persons[6]);
    persons.erase(persons.begin());
    index.Erase(0);
    persons.push_back(Person({{CPerson::Name, "Lee Marvin"}, {CPerson::Cellular, "555 0101"}}));
    index.Append(persons.back());
    persons[1].SetField(CPerson::Notes, "a new note about lindqvist");
    index.Replace(1, persons[1]);

    ASSERT_EQ(index.Size(), persons.size());
    for (const char* text : {"lee", "lindqvist", "jurgen", "0101", "marvin", "a", "note"}) {
        const ContactQuery query(text);
        EXPECT_EQ(index.Find(query), DirectMatches(persons, query)) << text;
    }
}

// Many contacts of a small alphabet, so that words occur partly, across fields
// and at the ends of the buffers: the index must agree with the contacts on
// every query, with and without a limit, a set to search within, and changes.
TEST(ContactIndex, AgreesWithTheContactsOnARandomCollection)
{
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Letters are drawn byte by byte. The é in the alphabets is two bytes in UTF-8, so its halves
    // can turn up apart, and some texts and queries are malformed UTF-8. With low at 0 the text
    // may be empty.
    const auto word = [&](const char* alphabet, int low, int high) {
        const std::string letters(alphabet);
        std::string text(static_cast<std::size_t>(pick(low, high)), ' ');
        for (char& c : text)
            c = letters[static_cast<std::size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
        return text;
    };
    std::vector<CPerson> persons(700);
    for (CPerson& person : persons) {
        // Field ids run from 1 to kFieldCount, and about one field in four is given a text, so
        // contacts have gaps between their filled fields. Phone fields draw from digits and phone
        // punctuation, the rest from letters and blanks.
        for (int id = 1; id <= CPerson::kFieldCount; ++id)
            if (pick(0, 3) == 0)
                person.SetField(id, ContactQuery::IsPhoneField(id) ? word("0123 +-()", 0, 12) : word("abcd é", 0, 30));
    }
    ContactIndex index;
    index.Build(persons);

    std::vector<std::string> queries;
    for (int i = 0; i < 150; ++i) {
        std::string text;
        for (int w = pick(1, 3); w > 0; --w)
            text += (pick(0, 2) == 0 ? word("0123-", 1, 5) : word("abcdEé", 1, 6)) + " ";
        queries.push_back(text);
    }
    queries.push_back(std::string(40, 'a'));  // longer than any field
    for (const std::string& text : queries) {
        const ContactQuery query(text);
        const std::vector<std::uint32_t> expected = DirectMatches(persons, query);
        ASSERT_EQ(index.Find(query), expected) << text;
        const std::vector<std::uint32_t> firstFew(expected.begin(), expected.begin() + std::min<std::size_t>(3, expected.size()));
        ASSERT_EQ(index.Find(query, 3), firstFew) << text;
        // Within a superset of the matches, small or large, the result is the same.
        std::vector<std::uint32_t> small, large;
        // Both sets hold all the matches plus positions that do not match: every 97th adds at most
        // 8, every second one up to 350 of the 700.
        for (std::uint32_t p = 0; p < persons.size(); ++p) {
            const bool match = std::binary_search(expected.begin(), expected.end(), p);
            if (match || p % 97 == 0)
                small.push_back(p);
            if (match || p % 2 == 0)
                large.push_back(p);
        }
        ASSERT_EQ(index.Find(query, ContactIndex::kNoLimit, &small), expected) << text;
        ASSERT_EQ(index.Find(query, ContactIndex::kNoLimit, &large), expected) << text;
    }

    // Changes one at a time keep it in step with the collection.
    for (int i = 0; i < 50; ++i) {
        // One contact is erased and one appended in each round, so the collection stays at 700 and
        // the picks have a range to draw from. The index gets each change right after the vector,
        // at the same position, since an erase shifts all that follow.
        const auto replaced = static_cast<std::size_t>(pick(0, static_cast<int>(persons.size()) - 1));
        persons[replaced].SetField(pick(1, CPerson::kFieldCount), word("abcd", 0, 20));
        index.Replace(replaced, persons[replaced]);
        const auto erased = static_cast<std::size_t>(pick(0, static_cast<int>(persons.size()) - 1));
        persons.erase(persons.begin() + static_cast<std::ptrdiff_t>(erased));
        index.Erase(erased);
        CPerson added;
        added.SetField(CPerson::Notes, word("abcd ", 1, 40));
        added.SetField(CPerson::Pager, word("0123", 1, 8));
        persons.push_back(added);
        index.Append(added);
    }
    ASSERT_EQ(index.Size(), persons.size());
    for (std::size_t i = 0; i < 100; ++i) {
        const ContactQuery query(queries[i]);
        ASSERT_EQ(index.Find(query), DirectMatches(persons, query)) << queries[i];
    }
}

TEST(PersonSummary, NamesAndReachesAContact)
{
    // A filled Name field wins; otherwise first, middle and last name are joined. The blank after
    // the first name is kept even when that name is missing, hence " Lee", while a missing middle
    // name adds no blank of its own.
    EXPECT_EQ(personsummary::DisplayName(Person({{CPerson::Name, "Bo"}, {CPerson::FirstName, "Robert"}})), "Bo");
    EXPECT_EQ(personsummary::DisplayName(Person({{CPerson::FirstName, "Ann"}, {CPerson::MiddleName, "Marie"},
                                                 {CPerson::LastName, "Lee"}})),
              "Ann Marie Lee");
    // Composed as the property sheet does: nothing is trimmed.
    EXPECT_EQ(personsummary::DisplayName(Person({{CPerson::LastName, "Lee"}})), " Lee");
    // The business phone is preferred to the cellular one, whatever order they were set in. A fax
    // number is not offered as a phone, and 0 says that no phone field was found.
    EXPECT_EQ(personsummary::FirstPhone(Person({{CPerson::Cellular, "3"}, {CPerson::BusinessPhone, "2"}})), "2");
    EXPECT_EQ(personsummary::FirstPhone(Person({{CPerson::Cellular, "3"}, {CPerson::HomeFax, "9"}})), "3");
    EXPECT_EQ(personsummary::FirstPhoneField(Person({{CPerson::HomeFax, "9"}})), 0);
}

} // namespace
