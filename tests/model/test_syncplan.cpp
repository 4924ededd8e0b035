// PlanSync over the states a contact and its card can be in, and the side
// file, identities and matching that carry the agreement from one pass to the next.
#include "model/syncmatch.h"
#include "model/syncplan.h"
#include "model/synchash.h"
#include "model/syncsidefile.h"
#include "model/vcardmerge.h"

#include "support/persontesthelpers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Feeds PlanSync with contacts, identities, hashes and cards held in memory and checks the plan it
// returns; no folder is touched. Fixture turns a pair of states into those inputs and Summary
// turns the plan into a short string, so a table can cover the combinations. Later tests look at
// the hashes, names and copies the strings leave out. The last ones check how contacts are first
// matched to cards and how the side file is written, parsed and refused.
constexpr const char* kStamp = "2027-01-04 18:30";

// The common starting point: the other versions of Ann are compared with this one to tell which
// side has changed.
const CPerson kAgreed = MakePerson({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@example.org"}});
// Ann as changed here, in the folder, and on both sides alike.
const CPerson kChangedHere = MakePerson({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@here.example"}});
// Adds a phone number where kChangedHere alters the email, so the two differ from kAgreed and from
// each other. That makes a real conflict.
const CPerson kChangedThere = MakePerson({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@example.org"},
                                          {CPerson::Cellular, "555 0101"}});

// Built from kAgreed, and the cards below are built from this one. Constants in one file are
// initialized in the order they are written, so this order must stay.
const std::string kAgreedCard = vcardmerge::Merge("", kAgreed, "ann");
const std::string kCardChangedThere = vcardmerge::Merge(kAgreedCard, kChangedThere, "ann");
// Holds the same fields as kChangedHere, but its bytes differ from the agreed card: the file looks
// changed while the contact already says the same.
const std::string kCardChangedAlike = vcardmerge::Merge(kAgreedCard, kChangedHere, "ann");
// A line without a field added by another program.
const std::string kCardWithBirthday = [] {
    // The line goes in before END:VCARD so that it is part of the card. The hash of the bytes
    // changes, the contact's fields do not.
    std::string card = kAgreedCard;
    card.insert(card.find("END:VCARD"), "BDAY:1990-02-03\r\n");
    return card;
}();
const std::string kBroken = "this is no card\r\n";

// New is a contact with a UID but no file name and no agreed hash yet.
enum class Here { Agreed, Changed, Deleted, New };
// New has the same bytes as ChangedFields. What sets it apart is that the file is not in the
// agreed state.
enum class There { Agreed, ChangedFields, ChangedAlike, ChangedOtherLines, Broken, Deleted, New };

struct State {
    Here here;
    There there;
    bool agreedBefore = true; // the file is in the agreed state (false: the side file was lost)
};

// A plan for one contact (unless deleted here) and its card a.vcf (unless deleted there).
struct Fixture {
    // Contacts and identities are parallel: entry i of one belongs to entry i of the other. The
    // members are open so that a test can swap a card before it calls Plan.
    std::vector<CPerson> contacts;
    std::vector<SyncIdentity> identities;
    FolderHashes agreed;
    FolderHashes listing;
    FolderCards cards;
    // Numbers the identities handed out, so new UIDs are predictable: new1, new2 and so on.
    int made = 0;

    explicit Fixture(State state)
    {
        if (state.here != Here::Deleted) {
            contacts.push_back(state.here == Here::Changed ? kChangedHere : kAgreed);
            // A contact changed here keeps the hash of the agreed fields. The edit shows because
            // its present fields no longer give that hash.
            identities.push_back({"ann", state.here == Here::New ? "" : "a.vcf",
                                  state.here == Here::New ? "" : synchash::FieldHash(kAgreed)});
        }
        // Holds the hash of the agreed card even when the folder has other bytes or no file at
        // all. A change or deletion there shows as the difference between this and the listing.
        if (state.agreedBefore && state.there != There::New && state.here != Here::New)
            agreed["a.vcf"] = synchash::BytesHash(kAgreedCard);
        // Stays empty for a deleted card, which then gets no entry in the listing.
        std::optional<std::string> bytes;
        switch (state.there) {
        case There::Agreed: bytes = kAgreedCard; break;
        case There::ChangedFields: bytes = kCardChangedThere; break;
        case There::ChangedAlike: bytes = kCardChangedAlike; break;
        case There::ChangedOtherLines: bytes = kCardWithBirthday; break;
        case There::Broken: bytes = kBroken; break;
        case There::Deleted: break;
        case There::New: bytes = kCardChangedThere; break;
        }
        if (bytes)
            listing["a.vcf"] = synchash::BytesHash(*bytes);
        // Only the files that FilesToRead names get a card. It must not name a file missing from
        // the listing, because bytes is empty then and is read here without a check.
        for (const std::string& name : FilesToRead(agreed, listing))
            cards[name] = vcardmerge::ReadForSync(*bytes);
    }

    // The counter belongs to the fixture, so a second plan would go on numbering where the first
    // stopped.
    SyncPlan Plan()
    {
        return PlanSync({contacts, identities, agreed, listing, cards, kStamp,
                         [this] { return SyncIdentity{"new" + std::to_string(++made), {}, {}}; }});
    }
};

// The plan in short: writes W:file<base, updated U:position, removed contacts
// R:position, added A:file, removed files D:file, conflicts C:position, cards
// that do not parse X:file.
std::string Summary(const SyncPlan& plan)
{
    std::string out;
    auto add = [&out](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
    for (const auto& write : plan.writes)
        add("W:" + write.fileName + "<" + write.baseFile);
    for (const auto& update : plan.updatedContacts)
        add("U:" + std::to_string(update.position));
    for (std::size_t position : plan.removedContacts)
        add("R:" + std::to_string(position));
    for (const auto& addition : plan.addedContacts)
        add("A:" + addition.identity.fileName);
    for (const auto& file : plan.removals)
        add("D:" + file);
    for (const auto& conflict : plan.conflicts)
        add("C:" + std::to_string(conflict.position));
    for (const auto& file : plan.unparsable)
        add("X:" + file);
    return out;
}

TEST(SyncPlan, EveryStateOfAContactAndItsCard)
{
    struct Case {
        const char* name;
        State state;
        const char* plan;
    };
    // In a conflict the folder's version becomes a copy with its own card, new1.vcf based on
    // a.vcf; then the contact is written over a.vcf, the copy is added (A) and position 0 is
    // reported (C). Losing the agreed state matters: a missing card normally removes the contact
    // (R:0), but if the file was never agreed its absence proves no deletion, so the card is
    // written again (W:a.vcf<). A card that does not parse is only reported, whatever happened
    // here.
    const Case cases[] = {
        {"agreed on both sides", {Here::Agreed, There::Agreed}, ""},
        {"changed here", {Here::Changed, There::Agreed}, "W:a.vcf<a.vcf"},
        {"changed there", {Here::Agreed, There::ChangedFields}, "U:0"},
        {"changed on both sides", {Here::Changed, There::ChangedFields},
         "W:new1.vcf<a.vcf W:a.vcf<a.vcf A:new1.vcf C:0"},
        {"changed alike on both sides", {Here::Changed, There::ChangedAlike}, ""},
        {"other lines changed there", {Here::Agreed, There::ChangedOtherLines}, ""},
        {"changed here, other lines there", {Here::Changed, There::ChangedOtherLines}, "W:a.vcf<a.vcf"},
        {"deleted there", {Here::Agreed, There::Deleted}, "R:0"},
        {"changed here, deleted there", {Here::Changed, There::Deleted}, "W:a.vcf<"},
        {"deleted here", {Here::Deleted, There::Agreed}, "D:a.vcf"},
        {"deleted here, changed there", {Here::Deleted, There::ChangedFields}, "A:a.vcf"},
        {"deleted on both sides", {Here::Deleted, There::Deleted}, ""},
        {"new there", {Here::Deleted, There::New}, "A:a.vcf"},
        {"new here", {Here::New, There::Deleted}, "W:ann.vcf<"},
        {"broken there", {Here::Agreed, There::Broken}, "X:a.vcf"},
        {"changed here, broken there", {Here::Changed, There::Broken}, "X:a.vcf"},
        {"new and broken there", {Here::Deleted, There::Broken, false}, "X:a.vcf"},
        {"never agreed, equal", {Here::Agreed, There::Agreed, false}, ""},
        {"never agreed, different", {Here::Agreed, There::ChangedFields, false},
         "W:new1.vcf<a.vcf W:a.vcf<a.vcf A:new1.vcf C:0"},
        {"never agreed, gone there", {Here::Agreed, There::Deleted, false}, "W:a.vcf<"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so numbering starts at new1 again and no state carries
        // over.
        Fixture fixture(c.state);
        EXPECT_EQ(Summary(fixture.Plan()), c.plan) << c.name;
    }
}

TEST(SyncPlan, TheAgreementFollowsWhatBothSidesNowHold)
{
    {
        SCOPED_TRACE("changed there: the contact takes the card, and both agree on it");
        Fixture fixture({Here::Agreed, There::ChangedFields});
        const SyncPlan plan = fixture.Plan();
        ASSERT_EQ(plan.updatedContacts.size(), 1u);
        EXPECT_EQ(plan.updatedContacts[0].person, kChangedThere);
        // Nothing has to be written to the folder, so the plan can already record the new
        // agreement on both sides: the contact's fields and the file's bytes.
        EXPECT_EQ(plan.identities[0].agreedHash, synchash::FieldHash(kChangedThere));
        EXPECT_EQ(plan.agreed.at("a.vcf"), synchash::BytesHash(kCardChangedThere));
    }
    {
        SCOPED_TRACE("changed alike: agreed without a write");
        Fixture fixture({Here::Changed, There::ChangedAlike});
        const SyncPlan plan = fixture.Plan();
        EXPECT_EQ(plan.identities[0].agreedHash, synchash::FieldHash(kChangedHere));
        EXPECT_EQ(plan.agreed.at("a.vcf"), synchash::BytesHash(kCardChangedAlike));
    }
    {
        SCOPED_TRACE("changed here: agreed only once written");
        Fixture fixture({Here::Changed, There::Agreed});
        SyncPlan plan = fixture.Plan();
        // The plan still holds the old hashes. If the write fails, the next pass finds the same
        // difference and plans it again.
        EXPECT_EQ(plan.identities[0].agreedHash, synchash::FieldHash(kAgreed));
        EXPECT_EQ(plan.agreed.at("a.vcf"), synchash::BytesHash(kAgreedCard));
        const SyncPlan::Write& write = plan.writes.at(0);
        EXPECT_EQ(write.person, kChangedHere);
        const std::string bytes = vcardmerge::Merge(kAgreedCard, write.person, write.uid);
        // The two overloads update the two halves of the agreement: the file's hash from the bytes
        // written, the identity's from the person in the write. Both are needed, or one side would
        // look changed on the next pass.
        AgreeWritten(plan.agreed, write, bytes);
        AgreeWritten(plan.identities[0], write);
        EXPECT_EQ(plan.agreed.at("a.vcf"), synchash::BytesHash(bytes));
        EXPECT_EQ(plan.identities[0].agreedHash, synchash::FieldHash(kChangedHere));
    }
    {
        SCOPED_TRACE("deleted here: the file stays agreed until it is removed");
        Fixture fixture({Here::Deleted, There::Agreed});
        SyncPlan plan = fixture.Plan();
        EXPECT_TRUE(plan.agreed.contains("a.vcf"));
        // Dropping the entry only after the removal means that a file that could not be removed is
        // still known as agreed, and is planned for removal again.
        AgreeRemoved(plan.agreed, "a.vcf");
        EXPECT_FALSE(plan.agreed.contains("a.vcf"));
    }
}

TEST(SyncPlan, AConflictKeepsTheContactAndAddsTheFoldersVersionAsACopy)
{
    // Notes are added to the folder's version so the test can see what becomes of existing notes
    // in the copy.
    CPerson there = kChangedThere;
    there.SetField(CPerson::Notes, "Met at the fair");
    Fixture fixture({Here::Changed, There::ChangedFields});
    const std::string card = vcardmerge::Merge(kAgreedCard, there, "ann");
    // The listing and the card must describe the same bytes, so both are replaced together.
    fixture.listing["a.vcf"] = synchash::BytesHash(card);
    fixture.cards["a.vcf"] = vcardmerge::ReadForSync(card);
    const SyncPlan plan = fixture.Plan();

    ASSERT_EQ(plan.addedContacts.size(), 1u);
    const CPerson& copy = plan.addedContacts[0].person;
    // The line with the time stamp goes in front of the notes, separated by CR LF, and the old
    // text is kept.
    EXPECT_EQ(copy.Field(CPerson::Notes), "Conflict copy from sync, 2027-01-04 18:30\r\nMet at the fair");
    EXPECT_EQ(copy.Field(CPerson::Cellular), "555 0101");
    EXPECT_EQ(plan.addedContacts[0].identity.uid, "new1");
    EXPECT_TRUE(plan.updatedContacts.empty()); // the contact stays as it is here
    ASSERT_EQ(plan.writes.size(), 2u);
    // The copy comes first in the list, ahead of the write that replaces the folder's version in
    // a.vcf.
    EXPECT_EQ(plan.writes[0].person, copy);
    EXPECT_EQ(plan.writes[1].person, kChangedHere);
    // The folder's version is in the copy now: a failed write is retried without a second copy.
    EXPECT_EQ(plan.agreed.at("a.vcf"), synchash::BytesHash(card));
    // The file counts as agreed but the contact does not. The next pass therefore sees a change on
    // this side alone and plans a plain write of a.vcf, with no new conflict.
    EXPECT_EQ(plan.identities[0].agreedHash, synchash::FieldHash(kAgreed));
}

TEST(SyncPlan, FileNamesAreSafeFreeAndNeverShared)
{
    // Three contacts, matched by position with the identities below. None has an agreed hash.
    std::vector<CPerson> contacts = {kAgreed, kChangedHere, kChangedThere};
    std::vector<SyncIdentity> identities = {
        {"../evil", "", ""},         // cannot name a file
        {"b", "shared.vcf", ""},     // the first claim on a file wins
        {"taken", "shared.vcf", ""}, // the second gets a new one
    };
    FolderHashes agreed;
    // This file is in the folder but no identity claims it, so its name is not free for the
    // contact whose UID is "taken".
    FolderHashes listing = {{"taken.vcf", "0123456789abcdef"}};
    FolderCards cards = {{"taken.vcf", vcardmerge::ReadForSync(kAgreedCard)}};
    int made = 0;
    const SyncPlan plan = PlanSync({contacts, identities, agreed, listing, cards, kStamp, [&made] {
                                        return SyncIdentity{"new" + std::to_string(++made), {}, {}};
                                    }});
    // The UID would normally give the file name, as in ann.vcf for ann. This one holds a path
    // separator, so a generated name is used: new1 here, and new2 for the third contact, the next
    // one in need.
    EXPECT_EQ(plan.identities[0].fileName, "new1.vcf");
    EXPECT_EQ(plan.identities[1].fileName, "shared.vcf");
    EXPECT_EQ(plan.identities[2].fileName, "new2.vcf"); // taken.vcf is another card's
    // The unclaimed card comes in with a UID of its own ("ann" is used by no one else).
    ASSERT_EQ(plan.addedContacts.size(), 1u);
    EXPECT_EQ(plan.addedContacts[0].identity.uid, "ann");
    EXPECT_EQ(plan.addedContacts[0].identity.fileName, "taken.vcf");
}

TEST(SyncPlan, ANewCardWhoseUidIsTakenGetsANewOne)
{
    std::vector<CPerson> contacts = {kAgreed};
    // The contact has the same UID as the card but no file name. The plan does not join the two by
    // UID: the card comes in as a contact of its own and must not share "ann".
    std::vector<SyncIdentity> identities = {{"ann", "", ""}};
    FolderHashes agreed;
    FolderHashes listing = {{"copy.vcf", synchash::BytesHash(kAgreedCard)}};
    FolderCards cards = {{"copy.vcf", vcardmerge::ReadForSync(kAgreedCard)}};
    const SyncPlan plan = PlanSync({contacts, identities, agreed, listing, cards, kStamp,
                                    [] { return SyncIdentity{"fresh", {}, {}}; }});
    ASSERT_EQ(plan.addedContacts.size(), 1u);
    EXPECT_EQ(plan.addedContacts[0].identity.uid, "fresh");
}

TEST(SyncMatch, EachContactTakesACardWithItsFieldsOnce)
{
    const CPerson other = MakePerson({{CPerson::Name, "Bo"}});
    // The card form counts: a Windows-1252 name matches its UTF-8 card.
    const CPerson latin = MakePerson({{CPerson::Name, "Jos\xE9"}});
    // The first two contacts are equal, but only one card has their fields, so just one of them
    // may take it.
    const std::vector<CPerson> contacts = {kAgreed, kAgreed, other, latin};
    // Makes a card as it would be read from the folder: merged with no base, then parsed.
    auto card = [](const CPerson& person, std::string uid) {
        vcardmerge::SyncCard read = vcardmerge::ReadForSync(vcardmerge::Merge("", person, uid));
        return read;
    };
    // The last entry has an empty card, standing for a file that did not parse; it must match no
    // contact.
    std::vector<FolderCard> cards = {{"ann.vcf", card(kAgreed, "ann")},
                                     {"jose.vcf", card(latin, "jose")},
                                     {"broken.vcf", {}}};
    const std::vector<SyncIdentity> identities = MatchIdentities(contacts, cards);
    ASSERT_EQ(identities.size(), 4u);
    // The file name and UID come from the card. The agreed hash stays empty, because a match alone
    // does not record an agreement.
    EXPECT_EQ(identities[0], (SyncIdentity{"ann", "ann.vcf", ""}));
    EXPECT_TRUE(identities[1].fileName.empty()); // the card was taken
    EXPECT_TRUE(identities[2].fileName.empty());
    EXPECT_EQ(identities[3], (SyncIdentity{"jose", "jose.vcf", ""}));
    EXPECT_NE(identities[1].uid, identities[2].uid);
    // 32 hexadecimal digits and 4 hyphens. The version digit opens the third group, at index 8 + 1
    // + 4 + 1 = 14.
    EXPECT_EQ(identities[1].uid.size(), 36u);
    EXPECT_EQ(identities[1].uid[14], '4'); // a version 4 UUID
}

TEST(SyncSideFile, WritesAndReadsBackAndRefusesWhatIsMalformed)
{
    SyncSideFile side;
    side.dataHash = "0123456789abcdef";
    side.count = 2;
    // A tab separates the fields of a line and a percent sign starts an encoded byte, so both must
    // be encoded in a UID to come back unchanged. The second identity has neither file nor hash,
    // which is valid.
    side.identities = {{"uid with\ttab and %", "a.vcf", "fedcba9876543210"}, {"b", "", ""}};
    // An agreed file may have an empty hash.
    side.agreed = {{"a.vcf", "00112233445566ff"}, {"read-again.vcf", ""}};
    side.folder = "/home/anna/Contacts\tand 100%";
    const std::string text = side.Write();
    // Parse returns an optional, so a refused text compares unequal and fails here too.
    EXPECT_EQ(SyncSideFile::Parse(text), side);
    side.folder.clear();
    // Write has to leave the folder line out when there is no folder, since Parse refuses an empty
    // one, as the table below shows.
    EXPECT_EQ(SyncSideFile::Parse(side.Write()), side) << "the folder is not known";
    // Written before the folder was kept: the folder is not known.
    const auto first = SyncSideFile::Parse("pelmora-sync 1\ndata\t0123456789abcdef\t1\ncontact\tu\ta.vcf\t\n");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->identities, (std::vector<SyncIdentity>{{"u", "a.vcf", ""}}));
    EXPECT_TRUE(first->folder.empty());
    // Both the hash and the number of contacts must agree; either one being off is enough to
    // reject the side file.
    EXPECT_TRUE(side.Matches("0123456789abcdef", 2));
    EXPECT_FALSE(side.Matches("0123456789abcdef", 3));
    EXPECT_FALSE(side.Matches("0123456789abcdee", 2));

    // Announces version 2 and one contact. Most cases below add that one contact line, so that the
    // count is right and the named fault is what gets the text refused.
    const std::string head = "pelmora-sync 2\ndata\t0123456789abcdef\t1\n";
    // The first case drops just the last byte, so even a missing final line end counts as a file
    // cut short.
    const std::pair<const char*, std::string> malformed[] = {
        {"cut short", text.substr(0, text.size() - 1)},
        {"another version", "pelmora-sync 3\ndata\t0123456789abcdef\t0\n"},
        {"an empty folder", head + "folder\t\ncontact\tu\ta.vcf\t\n"},
        {"a folder line in version 1", "pelmora-sync 1\ndata\t0123456789abcdef\t0\nfolder\t/a\n"},
        {"a folder after the contacts", head + "contact\tu\ta.vcf\t\nfolder\t/a\n"},
        {"more contacts than lines", "pelmora-sync 1\ndata\t0123456789abcdef\t5\n"},
        {"a file name with a separator", head + "contact\tu\t../a.vcf\t\n"},
        {"a file name that is no card", head + "contact\tu\ta.txt\t\n"},
        {"a hidden file", head + "contact\tu\t.a.vcf\t\n"},
        {"an encoded separator", head + "contact\tu\tx%2Fa.vcf\t\n"},
        {"a stray percent", head + "contact\tu%\ta.vcf\t\n"},
        {"a control character", head + "contact\tu\x01\ta.vcf\t\n"},
        {"an empty UID", head + "contact\t\ta.vcf\t\n"},
        {"a hash that is none", head + "contact\tu\ta.vcf\txyz\n"},
        {"an agreed file twice", head + "contact\tu\ta.vcf\t\nfile\ta.vcf\t\nfile\ta.vcf\t\n"},
        {"a line of another kind", head + "contact\tu\ta.vcf\t\nother\tx\n"},
    };
    for (const auto& [name, bytes] : malformed)
        EXPECT_FALSE(SyncSideFile::Parse(bytes)) << name;
}

TEST(SyncSideFile, SafeFileStems)
{
    // A stem need not be plain ASCII: the bytes C3 A9 are valid UTF-8 for an accented e. Colons
    // and inner spaces are allowed as well.
    for (const char* stem : {"abc", "6a0c7e1e-2f7b-4c55-9d55-0f7ad3c1f0aa", "urn:uuid:x", "Jos\xC3\xA9", "a b"})
        EXPECT_TRUE(IsSafeFileStem(stem)) << stem;
    // The lone byte E9 is the same letter in Windows-1252 but not valid UTF-8, so it is refused
    // along with separators, control characters and a leading dot.
    for (const char* stem : {"", ".", "..", ".hidden", "a/b", "a\\b", "a\nb", "a\x7F", "\xE9"})
        EXPECT_FALSE(IsSafeFileStem(stem)) << stem;
    // The limit is inclusive and counts bytes, not characters, so a stem with accented letters
    // reaches it sooner.
    EXPECT_TRUE(IsSafeFileStem(std::string(kMaxStemBytes, 'x')));
    EXPECT_FALSE(IsSafeFileStem(std::string(kMaxStemBytes + 1, 'x')));
}

} // namespace
