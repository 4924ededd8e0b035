// The sync folder's cards: read without extras in the notes, and rewritten with
// every line that holds no field kept as it stands.
#include "model/vcardmerge.h"
#include "model/vcardwriter.h"

#include "fuzz/vcardmergechecks.h"
#include "support/fixtures.h"
#include "support/persontesthelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using vcardmerge::Merge;
using vcardmerge::ReadForSync;

constexpr std::string_view kUid = "6a0c7e1e-2f7b-4c55-9d55-0f7ad3c1f0aa";

// A card as a phone writes it: Apple groups with labels, a second address, a
// birthday, a photo, extensions of its own.
const std::string kPhoneCard = "BEGIN:VCARD\r\n"
                               "VERSION:3.0\r\n"
                               "PRODID:-//Phone//EN\r\n"
                               "N:Rossi;Maria;;Dott.;\r\n"
                               "FN:Maria Rossi\r\n"
                               "item1.EMAIL;type=INTERNET:maria@lavoro.example\r\n"
                               "item1.X-ABLabel:Lavoro\r\n"
                               "EMAIL;type=INTERNET;type=HOME:maria@casa.example\r\n"
                               "TEL;type=CELL:+39 333 1234567\r\n"
                               "BDAY:1980-05-17\r\n"
                               "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                               " AAAQABAAD\r\n"
                               "X-SOCIALPROFILE;type=twitter:mrossi\r\n"
                               "UID:phone-1234\r\n"
                               "END:VCARD\r\n";

// The lines of text, each with its line break.
std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
        text.remove_prefix(lines.back().size());
    }
    return lines;
}

bool Contains(const std::string& text, std::string_view line) { return text.find(line) != std::string::npos; }

TEST(VCardMergeRead, PlacesFieldsAndLeavesWhatHasNoFieldInTheCard)
{
    const vcardmerge::SyncCard card = ReadForSync(kPhoneCard);
    ASSERT_TRUE(card.parsed);
    EXPECT_EQ(card.uid, "phone-1234");
    EXPECT_EQ(card.person, MakePerson({{CPerson::LastName, "Rossi"},
                                       {CPerson::FirstName, "Maria"},
                                       {CPerson::Name, "Maria Rossi"},
                                       {CPerson::Email, "maria@lavoro.example"},
                                       {CPerson::Cellular, "+39 333 1234567"}}));
    // No card: nothing parsed.
    EXPECT_FALSE(ReadForSync("").parsed);
    EXPECT_FALSE(ReadForSync("not a card\r\n").parsed);
}

TEST(VCardMerge, AnEmptyCardIsTheExportsCardWithTheUid)
{
    const CPerson person = MakePerson({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@example.org"}});
    std::string expected;
    vcardwriter::AppendCard(person, kUid, expected);
    EXPECT_EQ(Merge("", person, kUid), expected);
    EXPECT_TRUE(vcardmerge::ReadsBackAs(expected, person));
    EXPECT_EQ(ReadForSync(expected).uid, kUid);
}

TEST(VCardMerge, AChangedContactRewritesItsOwnLinesAndKeepsEveryOtherByteForByte)
{
    CPerson person = ReadForSync(kPhoneCard).person;
    person.SetField(CPerson::Email, "maria@nuovo.example");
    person.SetField(CPerson::HomePhone, "+39 06 7654321");
    person.SetField(CPerson::Cellular, "");
    const std::string merged = Merge(kPhoneCard, person, "phone-1234");

    // Every line without a field, in its order.
    const std::vector<std::string> kept = {"PRODID:-//Phone//EN\r\n",
                                           "item1.X-ABLabel:Lavoro\r\n",
                                           "EMAIL;type=INTERNET;type=HOME:maria@casa.example\r\n",
                                           "BDAY:1980-05-17\r\n",
                                           "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n",
                                           " AAAQABAAD\r\n",
                                           "X-SOCIALPROFILE;type=twitter:mrossi\r\n"};
    const std::vector<std::string> lines = LinesOf(merged);
    auto at = lines.begin();
    for (const std::string& line : kept) {
        at = std::find(at, lines.end(), line);
        EXPECT_NE(at, lines.end()) << line;
    }
    // The contact's own lines: the e-mail keeps its group (and so its label),
    // the name its honorific prefix; the cleared number is gone.
    EXPECT_TRUE(Contains(merged, "\r\nitem1.EMAIL;TYPE=INTERNET:maria@nuovo.example\r\n"));
    EXPECT_TRUE(Contains(merged, "\r\nN:Rossi;Maria;;Dott.;\r\n"));
    EXPECT_FALSE(Contains(merged, "333 1234567"));
    EXPECT_FALSE(Contains(merged, "maria@lavoro.example"));
    EXPECT_TRUE(Contains(merged, "\r\nUID:phone-1234\r\n"));

    EXPECT_TRUE(vcardmerge::ReadsBackAs(merged, person));
    EXPECT_EQ(Merge(merged, person, "phone-1234"), merged);
}

TEST(VCardMerge, TheContactsLineIsPreferredWhenAKeptLineOfItsKindIs)
{
    // The kept second address is preferred too: read before an unmarked line,
    // it would take the e-mail field from the contact's own.
    const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bo\r\nEMAIL;PREF=2:second@example.org\r\n"
                             "EMAIL;PREF=1:first@example.org\r\nEND:VCARD\r\n";
    const vcardmerge::SyncCard read = ReadForSync(card);
    EXPECT_EQ(read.person.Field(CPerson::Email), "first@example.org");
    CPerson person = read.person;
    person.SetField(CPerson::Email, "new@example.org");
    const std::string merged = Merge(card, person, kUid);
    EXPECT_TRUE(Contains(merged, "\r\nEMAIL;TYPE=INTERNET,pref:new@example.org\r\n"));
    EXPECT_TRUE(Contains(merged, "\r\nEMAIL;PREF=2:second@example.org\r\n"));
    EXPECT_TRUE(vcardmerge::ReadsBackAs(merged, person));
}

TEST(VCardMerge, AFieldClearedHereLetsAFurtherValueOfItsKindMoveUp)
{
    CPerson person = ReadForSync(kPhoneCard).person;
    person.SetField(CPerson::Email, "");
    const std::string merged = Merge(kPhoneCard, person, "phone-1234");
    EXPECT_FALSE(Contains(merged, "maria@lavoro.example"));
    EXPECT_TRUE(Contains(merged, "maria@casa.example"));
    // The card now says the first address is the other one: the sync takes it in.
    EXPECT_FALSE(vcardmerge::ReadsBackAs(merged, person));
    const CPerson now = ReadForSync(merged).person;
    EXPECT_EQ(now.Field(CPerson::Email), "maria@casa.example");
    EXPECT_EQ(Merge(merged, now, "phone-1234"), Merge(Merge(merged, now, "phone-1234"), now, "phone-1234"));
}

// Cards whose shape the merge must keep: what follows the card, a version it
// rewrites, a card nested in an AGENT, a card without END.
TEST(VCardMerge, ShapesOfCardsSettleAndKeepTheirText)
{
    const CPerson person = MakePerson({{CPerson::Name, "Cy Doe"}, {CPerson::HomePhone, "555"}});
    struct Case {
        const char* name;
        std::string card;
        std::vector<std::string> kept; // texts the merged file must hold
        std::string_view version;
    };
    const Case cases[] = {
        {"text after the card", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n",
         {"END:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n"}, "VERSION:3.0"},
        {"2.1 becomes 3.0", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nX-KEEP;CHARSET=UTF-8:x\r\nEND:VCARD\r\n",
         {"X-KEEP;CHARSET=UTF-8:x\r\n"}, "VERSION:3.0"},
        {"4.0 stays", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nGENDER:F\r\nEND:VCARD\r\n", {"GENDER:F\r\n"},
         "VERSION:4.0"},
        {"nested card left open", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\n",
         {"AGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\n"}, "VERSION:3.0"},
        {"no END", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nBDAY:2000-01-01", {"BDAY:2000-01-01\r\nEND:VCARD\r\n"},
         "VERSION:3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string merged = Merge(c.card, person, kUid);
        for (const std::string& text : c.kept)
            EXPECT_TRUE(Contains(merged, text)) << merged;
        EXPECT_TRUE(Contains(merged, std::string(c.version) + "\r\n"));
        EXPECT_TRUE(vcardmerge::ReadsBackAs(merged, person)) << merged;
        EXPECT_EQ(Merge(merged, person, kUid), merged);
    }
}

// Inputs the fuzzer found (fuzz/regressions/vcardmerge-*), each a fault once.
TEST(VCardMergeFuzzRegressions, HoldWhatTheMergePromises)
{
    const std::filesystem::path dir = std::filesystem::path(PELMORA_FIXTURES_DIR) / "../../fuzz/regressions";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.path().filename().string().starts_with("vcardmerge-"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(vcardmergechecks::Fault(bytes), "") << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
