// The sync folder's cards: read without extras in the notes, and rewritten with
// every line that holds no field kept as it stands.
#include "model/synchash.h"
#include "model/vcardmerge.h"
#include "model/vcardwriter.h"

#include "fuzz/vcardmergechecks.h"
#include "fuzzregressions.h"
#include "support/persontesthelpers.h"

#include <gtest/gtest.h>

namespace {

using vcardmerge::Merge;
using vcardmerge::ReadForSync;

// Goes into Merge for a card that carries no UID, so it shows up in the expected text as an added
// UID line. In the table of edits, a card with a UID of its own, such as UID:iphone-1, is merged
// under that one.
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

// Finds the text anywhere, even in the middle of a longer line. A check that must hold for a whole
// line therefore puts CR LF on both sides of it.
bool Contains(const std::string& text, std::string_view line) { return text.find(line) != std::string::npos; }

TEST(VCardMergeRead, PlacesFieldsAndLeavesWhatHasNoFieldInTheCard)
{
    const vcardmerge::SyncCard card = ReadForSync(kPhoneCard);
    ASSERT_TRUE(card.parsed);
    EXPECT_EQ(card.uid, "phone-1234");
    // The whole person is compared, so text added to a field not listed here fails too. The second
    // address, the birthday and the prefix Dott. must not turn up in the notes, where a plain
    // import by VCardReader puts such values under labels like "E-mail:", "Birthday:" and "Name
    // prefix:". The merge keeps them in the card, and a copy in the notes would store them twice.
    EXPECT_EQ(card.person, MakePerson({{CPerson::LastName, "Rossi"},
                                       {CPerson::FirstName, "Maria"},
                                       {CPerson::Name, "Maria Rossi"},
                                       {CPerson::Email, "maria@lavoro.example"},
                                       {CPerson::Cellular, "+39 333 1234567"}}));
    // No card: nothing parsed.
    EXPECT_FALSE(ReadForSync("").parsed);
    // Text without a BEGIN line counts as no card, just as empty text does.
    EXPECT_FALSE(ReadForSync("not a card\r\n").parsed);
}

TEST(VCardMerge, AnEmptyCardIsTheExportsCardWithTheUid)
{
    const CPerson person = MakePerson({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@example.org"}});
    // AppendCard adds to the string it is given, so the string starts empty to hold this one card.
    std::string expected;
    vcardwriter::AppendCard(person, kUid, expected);
    // With no old text to keep, the merge has to give the writer's bytes exactly, including the
    // order of the lines and the place of the UID.
    EXPECT_EQ(Merge("", person, kUid), expected);
    EXPECT_TRUE(vcardmerge::ReadsBackAs(expected, person));
    // ReadsBackAs is given only the person, which holds no UID, so the UID is checked apart.
    EXPECT_EQ(ReadForSync(expected).uid, kUid);
}

// A card of CR LF lines.
std::string Card(std::initializer_list<std::string_view> lines)
{
    // Each line gets CR LF, the last one too. A line that begins with a space is thus a
    // continuation of the one before it, and a card that must stop without a line end is written
    // as a plain string instead.
    std::string card;
    for (std::string_view line : lines)
        card.append(line).append("\r\n");
    return card;
}

// A contact edited here after its card came from elsewhere: the fields changed
// (an empty text clears one), and the whole card the merge must give.
struct EditCase {
    const char* name;
    std::string card;
    // Set over the person read from the card, so a field not listed keeps the card's value. A
    // field the card has no line for, such as the pager number 555 0777 in the iPhone's card, must
    // come out as a new line.
    PersonFields changes;
    // Compared byte for byte. In the folded 2.1 note, "NOTE:prima riga" and " seconda" read as
    // "prima riga seconda", because 2.1 keeps the space of the fold. Under VERSION:3.0 the same
    // two lines would read as "prima rigaseconda", so the expected card has the note on one line.
    std::string merged;
    // A cleared field that a further value of its kind in the card fills when it
    // is read again (the sync then takes that in).
    bool furtherValueMovesUp = false;
};

// An iPhone's card: its own parameters, a pref type, an address in a group.
const std::string kIPhoneCard = Card({"BEGIN:VCARD", "VERSION:3.0", "PRODID:-//Apple Inc.//iPhone OS 17.4//EN",
                                      "N:Rossi;Anna;;;", "FN:Anna Rossi", "EMAIL;TYPE=HOME:anna@example.org",
                                      "TEL;TYPE=CELL,iPhone:+39 333 1234567", "TEL;TYPE=WORK:+39 02 5550101",
                                      "item1.ADR;type=HOME;type=pref:;;Via Roma 1;Milano;;20100;Italia",
                                      "item1.X-ABADR:it", "BDAY;value=date:1980-05-17", "UID:iphone-1", "END:VCARD"});

// Apple groups: each labelled line carries its label in its group.
const std::string kGroupsCard = Card({"BEGIN:VCARD", "VERSION:3.0", "N:Bianchi;Luca;;;", "FN:Luca Bianchi",
                                      "item1.EMAIL;type=INTERNET:luca@lavoro.example", "item1.X-ABLabel:Lavoro",
                                      "item2.TEL:+39 011 555", "item2.X-ABLabel:_$!<Other>!$_",
                                      "item3.URL:https://luca.example", "item3.X-ABLabel:_$!<HomePage>!$_",
                                      "UID:groups-1", "END:VCARD"});

// Version 4.0: tel: URIs, PREF, a quoted type list.
const std::string kRfc40Card = Card({"BEGIN:VCARD", "VERSION:4.0", "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1",
                                     "FN:Kim Doe", "N:Doe;Kim;;;", "EMAIL;PREF=1:kim@home.example",
                                     "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555-555-5555",
                                     "TEL;VALUE=uri;TYPE=\"fax,work\":tel:+1-555-555-6666", "GENDER:F", "END:VCARD"});

// Version 2.1 as an Android phone exports it: bare types, quoted-printable
// UTF-8, a soft line break.
const std::string kAndroid21Card =
    Card({"BEGIN:VCARD", "VERSION:2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;Dr.;",
          "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller", "TEL;CELL;PREF:+49 170 1234567",
          "TEL;HOME;VOICE:+49 30 123456",
          "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 1;Berlin;;10115;Deutschland",
          "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0AZweite Zeile, weich umbroc=", "hen",
          "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Nana;1;;;;;;;;;;;;;", "END:VCARD"});

// In the card with four untyped numbers, 111, 222 and 333 read as the home, business and cell
// numbers, and 444 finds no field. Once home is cleared, a bare TEL:999 would come first and read
// as home, so the two remaining fields need TYPE=WORK,VOICE and TYPE=CELL. TEL:444 stays bare and
// fills the free home field on the next read, which is why that case sets furtherValueMovesUp.
// Cards without an N line gain an empty one, since version 3.0 requires the property.
const EditCase kEditCases[] = {
    {"a phone's card: only the business number's value changes",
     kIPhoneCard,
     {{CPerson::BusinessPhone, "+39 02 5550199"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "PRODID:-//Apple Inc.//iPhone OS 17.4//EN", "N:Rossi;Anna;;;",
           "FN:Anna Rossi", "EMAIL;TYPE=HOME:anna@example.org", "TEL;TYPE=CELL,iPhone:+39 333 1234567",
           "TEL;TYPE=WORK:+39 02 5550199", "item1.ADR;type=HOME;type=pref:;;Via Roma 1;Milano;;20100;Italia",
           "item1.X-ABADR:it", "BDAY;value=date:1980-05-17", "UID:iphone-1", "END:VCARD"})},
    {"a phone's card: a changed e-mail keeps TYPE=HOME, a cleared number goes, a new one follows the last",
     kIPhoneCard,
     {{CPerson::Email, "anna@new.example"}, {CPerson::Cellular, ""}, {CPerson::Pager, "555 0777"},
      {CPerson::HomeCity, "Torino"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "PRODID:-//Apple Inc.//iPhone OS 17.4//EN", "N:Rossi;Anna;;;",
           "FN:Anna Rossi", "EMAIL;TYPE=HOME:anna@new.example", "TEL;TYPE=WORK:+39 02 5550101",
           "item1.ADR;type=HOME;type=pref:;;Via Roma 1;Torino;;20100;Italia", "TEL;TYPE=PAGER:555 0777",
           "item1.X-ABADR:it", "BDAY;value=date:1980-05-17", "UID:iphone-1", "END:VCARD"})},
    {"Apple groups: a changed line keeps its group, a cleared one takes its label along",
     kGroupsCard,
     {{CPerson::Email, "luca@nuovo.example"}, {CPerson::HomePhone, ""}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:Bianchi;Luca;;;", "FN:Luca Bianchi",
           "item1.EMAIL;type=INTERNET:luca@nuovo.example", "item1.X-ABLabel:Lavoro",
           "item3.URL:https://luca.example", "item3.X-ABLabel:_$!<HomePage>!$_", "UID:groups-1", "END:VCARD"})},
    {"4.0: a tel: URI stays one, a number no URI holds becomes text, the version stays",
     kRfc40Card,
     {{CPerson::HomePhone, "+1-555-555-0000"}, {CPerson::BusinessFax, "+1 555 555 1111"},
      {CPerson::Email, "kim@new.example"}},
     Card({"BEGIN:VCARD", "VERSION:4.0", "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", "FN:Kim Doe",
           "N:Doe;Kim;;;", "EMAIL;PREF=1:kim@new.example", "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555-555-0000",
           "TEL;TYPE=\"fax,work\":+1 555 555 1111", "GENDER:F", "END:VCARD"})},
    {"2.1: a rewritten line takes 3.0's parameters, unchanged ones keep their bytes",
     kAndroid21Card,
     {{CPerson::HomeCity, "München"}, {CPerson::HomePhone, "+49 30 654321"}, {CPerson::FirstName, "Jürgen Karl"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:Müller;Jürgen Karl;;Dr.;",
           "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller", "TEL;CELL;PREF:+49 170 1234567",
           "TEL;TYPE=HOME,VOICE:+49 30 654321", "ADR;TYPE=HOME:;;Hauptstraße 1;München;;10115;Deutschland",
           "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0AZweite Zeile, weich umbroc=", "hen",
           "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Nana;1;;;;;;;;;;;;;", "UID:" + std::string(kUid),
           "END:VCARD"})},
    {"2.1: a folded line that 3.0 would unfold otherwise is written anew though unchanged",
     Card({"BEGIN:VCARD", "VERSION:2.1", "FN:Ida Neri", "NOTE:prima riga", " seconda", "END:VCARD"}),
     {{CPerson::Name, "Ida Maria Neri"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Ida Maria Neri", "NOTE:prima riga seconda", "N:;;;;",
           "UID:" + std::string(kUid), "END:VCARD"})},
    {"structured values: parts whose field is unchanged stay as written",
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:Verdi;Carla,Maria;;Dott.;PhD", "FN:Carla Verdi",
           "ADR;TYPE=WORK:Casella 5;Piano 3;Via Po 2;Torino;TO;10100;Italia", "ORG:Tarnwick;Vendite;Nord",
           "UID:carla", "END:VCARD"}),
     {{CPerson::LastName, "Verdi-Rossi"}, {CPerson::BusinessCity, "Milano"}, {CPerson::Company, "Beta"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:Verdi-Rossi;Carla,Maria;;Dott.;PhD", "FN:Carla Verdi",
           "ADR;TYPE=WORK:Casella 5;Piano 3;Via Po 2;Milano;TO;10100;Italia", "ORG:Beta;Vendite;Nord", "UID:carla",
           "END:VCARD"})},
    {"a long value keeps its folding while another line changes",
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Ugo Riva",
           "NOTE:Una nota abbastanza lunga da essere piegata su due righe dal", "  telefono", "TITLE:Tecnico",
           "UID:ugo", "END:VCARD"}),
     {{CPerson::JobTitle, "Capo tecnico"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Ugo Riva",
           "NOTE:Una nota abbastanza lunga da essere piegata su due righe dal", "  telefono", "TITLE:Capo tecnico",
           "N:;;;;", "UID:ugo", "END:VCARD"})},
    {"untyped numbers fill the first free field: with the first cleared, the others need their types",
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Bo", "TEL:111", "TEL:222", "TEL:333", "TEL:444", "UID:bo", "END:VCARD"}),
     {{CPerson::HomePhone, ""}, {CPerson::BusinessPhone, "999"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Bo", "TEL;TYPE=WORK,VOICE:999", "TEL;TYPE=CELL:333", "N:;;;;",
           "TEL:444", "UID:bo", "END:VCARD"}),
     true},
    {"a quoted-printable value left open at the card's end would take in new lines: they go after VERSION",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lia Moro\r\nNOTE;ENCODING=QUOTED-PRINTABLE:aperta=",
     {{CPerson::Email, "lia@example.org"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:;;;;", "EMAIL;TYPE=INTERNET:lia@example.org", "UID:" + std::string(kUid),
           "FN:Lia Moro", "NOTE;ENCODING=QUOTED-PRINTABLE:aperta=", "END:VCARD"})},
    {"a base64 text value: kept while unchanged, written as plain text once changed",
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Ada Riva", "TITLE;ENCODING=b;LANGUAGE=it:Q2Fwbw==",
           "NOTE;ENCODING=b:UHJpbWE=", "UID:ada", "END:VCARD"}),
     {{CPerson::JobTitle, "Capo reparto"}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "FN:Ada Riva", "TITLE;LANGUAGE=it:Capo reparto", "NOTE;ENCODING=b:UHJpbWE=",
           "N:;;;;", "UID:ada", "END:VCARD"})},
    {"a display name given here replaces the composed one in its place",
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:Sala;Eva;;;", "FN;X-PELMORA-COMPOSED=TRUE:Eva Sala", "UID:eva",
           "END:VCARD"}),
     {{CPerson::Name, "Eva S."}},
     Card({"BEGIN:VCARD", "VERSION:3.0", "N:Sala;Eva;;;", "FN:Eva S.", "UID:eva", "END:VCARD"})},
};

TEST(VCardMerge, AnEditRewritesOnlyTheValuesThatChangedAndKeepsEveryOtherByte)
{
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        const vcardmerge::SyncCard read = ReadForSync(c.card);
        // ASSERT_TRUE leaves the whole test, so the cases after a card that does not parse are not
        // run. The EXPECT checks below let the loop go on, and the trace names the case that
        // failed.
        ASSERT_TRUE(read.parsed);
        CPerson person = read.person;
        for (const auto& [id, text] : c.changes)
            person.SetField(id, text);
        // The card's own UID is passed on so that its line can stay as it is, like UID:groups-1.
        // Only a card without one, such as the Android phone's, gets kUid, and its expected text
        // then has a UID line built from that.
        const std::string uid = read.uid.empty() ? std::string(kUid) : read.uid;
        const std::string merged = Merge(c.card, person, uid);
        // In the 4.0 card the home number +1-555-555-0000 fits a tel: URI, so its line changes
        // only after "tel:". The fax number +1 555 555 1111 has spaces, which a URI cannot hold,
        // so VALUE=uri goes and the number stands as text, with the quoted TYPE list kept.
        EXPECT_EQ(merged, c.merged);
        const CPerson back = ReadForSync(merged).person;
        // This has to hold in every case, also where a further value has moved up. It asks that
        // nothing set in the person got lost, not that the card reads as nothing more.
        EXPECT_TRUE(vcardmergechecks::HoldsEveryField(back, person)) << DescribePerson(back);
        // The stricter check: the two persons may differ only where the case says so. With the
        // four untyped numbers, the card reads back with the home number 444 while the edited
        // person has none. A flag set without need fails as well, because the result is compared
        // with the flag in both directions.
        EXPECT_EQ(synchash::SameFields(back, person), !c.furtherValueMovesUp) << DescribePerson(back);
        // What the card reads as is what the sync takes in: merging that changes nothing.
        EXPECT_EQ(Merge(merged, back, uid), merged);
    }
}

TEST(VCardMerge, TheContactsLineStaysPreferredOverAKeptLineOfItsKind)
{
    // The kept second address is preferred too: read before an unmarked line,
    // it would take the e-mail field from the contact's own.
    const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bo\r\nEMAIL;PREF=2:second@example.org\r\n"
                             "EMAIL;PREF=1:first@example.org\r\nEND:VCARD\r\n";
    // In version 4.0 a lower PREF is the stronger one, so the second line fills the e-mail field
    // and the first is a further value that stays only in the card.
    const vcardmerge::SyncCard read = ReadForSync(card);
    EXPECT_EQ(read.person.Field(CPerson::Email), "first@example.org");
    CPerson person = read.person;
    person.SetField(CPerson::Email, "new@example.org");
    const std::string merged = Merge(card, person, kUid);
    // The line ends on both sides make this a check of the whole line: no parameter and no text
    // after the address may have been added.
    EXPECT_TRUE(Contains(merged, "\r\nEMAIL;PREF=1:new@example.org\r\n"));
    EXPECT_TRUE(Contains(merged, "\r\nEMAIL;PREF=2:second@example.org\r\n"));
    EXPECT_TRUE(vcardmerge::ReadsBackAs(merged, person));
}

TEST(VCardMerge, AFieldClearedHereLetsAFurtherValueOfItsKindMoveUp)
{
    CPerson person = ReadForSync(kPhoneCard).person;
    // The person never held the second address, since the sync's reading leaves it in the card.
    // Clearing the field therefore removes only the line the field was read from.
    person.SetField(CPerson::Email, "");
    const std::string merged = Merge(kPhoneCard, person, "phone-1234");
    EXPECT_FALSE(Contains(merged, "maria@lavoro.example"));
    EXPECT_TRUE(Contains(merged, "maria@casa.example"));
    // The card now says the first address is the other one: the sync takes it in.
    EXPECT_FALSE(vcardmerge::ReadsBackAs(merged, person));
    const CPerson now = ReadForSync(merged).person;
    EXPECT_EQ(now.Field(CPerson::Email), "maria@casa.example");
    // The first merge of the person read back may still differ from the text before it. What
    // counts is that a second one with the same person changes nothing, or the file would get a
    // new text at each sync and never settle.
    EXPECT_EQ(Merge(merged, now, "phone-1234"), Merge(Merge(merged, now, "phone-1234"), now, "phone-1234"));
}

// Cards whose shape the merge must keep: what follows the card, a version it
// rewrites, a card nested in an AGENT, a card without END.
TEST(VCardMerge, ShapesOfCardsSettleAndKeepTheirText)
{
    // The name replaces the FN:A of each card, and none of them has a phone number or a UID, so
    // every case both rewrites a line and adds new ones.
    const CPerson person = MakePerson({{CPerson::Name, "Cy Doe"}, {CPerson::HomePhone, "555"}});
    struct Case {
        const char* name;
        std::string card;
        std::vector<std::string> kept; // texts the merged file must hold
        // The VERSION line expected after the merge: 2.1 turns into 3.0, while 3.0 and 4.0 stay.
        std::string_view version;
    };
    // The card without END stops right after BDAY:2000-01-01 with no line end, so the text to be
    // kept shows that a line end is put in before the UID line follows. In the nested card left
    // open, a line added straight after FN:Agent would belong to the agent, so the contact's new
    // lines have to stand outside that card while its text stays in one piece.
    const Case cases[] = {
        {"text after the card", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n",
         {"END:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n"}, "VERSION:3.0"},
        {"2.1 becomes 3.0", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nX-KEEP;CHARSET=UTF-8:x\r\nEND:VCARD\r\n",
         {"X-KEEP;CHARSET=UTF-8:x\r\n"}, "VERSION:3.0"},
        {"4.0 stays", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nGENDER:F\r\nEND:VCARD\r\n", {"GENDER:F\r\n"},
         "VERSION:4.0"},
        {"nested card left open", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\n",
         {"AGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\n"}, "VERSION:3.0"},
        {"no END", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nBDAY:2000-01-01", {"BDAY:2000-01-01\r\nUID:"},
         "VERSION:3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string merged = Merge(c.card, person, kUid);
        for (const std::string& text : c.kept)
            EXPECT_TRUE(Contains(merged, text)) << merged;
        EXPECT_TRUE(Contains(merged, std::string(c.version) + "\r\n"));
        // In the file with two cards this also shows that only the first is read for the contact,
        // as the second one still says FN:B.
        EXPECT_TRUE(vcardmerge::ReadsBackAs(merged, person)) << merged;
        // Merging the same person again must leave the text alone, also when the first merge
        // changed the version or supplied lines the card lacked.
        EXPECT_EQ(Merge(merged, person, kUid), merged);
    }
}

// Inputs the fuzzer found (fuzz/regressions/vcardmerge-*), each a fault once.
TEST(VCardMergeFuzzRegressions, HoldWhatTheMergePromises)
{
    const auto regressions = FuzzRegressions("vcardmerge-");
    // Fault runs the checks on the raw bytes of one input, and an empty text means that none
    // failed. The path in the message tells which input to run again.
    for (const auto& [path, bytes] : regressions)
        EXPECT_EQ(vcardmergechecks::Fault(bytes), "") << path;
    // With no inputs found the loop would pass without a single check, so at least one is
    // required.
    EXPECT_GT(regressions.size(), 0u);
}

} // namespace
