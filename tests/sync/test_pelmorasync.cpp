// Pelmora's sync folder end to end: the document and its mirror on one side,
// vdirsyncer with the README's configuration and a CardDAV server in the middle,
// a phone on the other side.

#include "cardfiles.h"
#include "syncrig.h"
#include "windowlesspelmora.h"

#include "support/persontesthelpers.h"

#include <QFile>
#include <QTest>
#include <algorithm>

using namespace synctest;

namespace {

// Compared as a prefix of the copy's Notes, so the text after it is free to vary.
const std::string kConflictMark = "Conflict copy from sync, ";

// HomeFax and OfficeLocation have no counterpart in PhoneCard, so taking in the phone's version
// has to empty them. That makes them a check that fields are cleared as well as overwritten.
CPerson Anna()
{
    return MakePerson({{CPerson::FirstName, "Anna"}, {CPerson::LastName, "Rossi"},
                       {CPerson::Email, "anna@example.org"}, {CPerson::HomePhone, "06 555 0100"},
                       {CPerson::HomeFax, "06 555 0109"}, {CPerson::Cellular, "333 555 0100"},
                       {CPerson::HomeStreet, "Via Roma 1"}, {CPerson::HomeCity, "Roma"},
                       {CPerson::HomePostalCode, "00100"}, {CPerson::HomeCountry, "Italia"},
                       {CPerson::Company, "Tarnwick"}, {CPerson::Department, "Sales"},
                       {CPerson::JobTitle, "Manager"}, {CPerson::OfficeLocation, "Room 4"},
                       {CPerson::Notes, "met at the fair"}});
}

// Unlike Anna, Bert has a full name without first and last name, so the round trip also covers a
// contact with no name parts.
CPerson Bert()
{
    return MakePerson({{CPerson::Name, "Bert Example"}, {CPerson::Cellular, "555 0199"},
                       {CPerson::BusinessWebPage, "https://example.org/bert"}});
}

// Anna's card as a phone rewrites it: its own layout, Apple-style groups, and
// lines Pelmora has no field for (a second e-mail, a birthday, a photo, an
// extension of its own).
std::string PhoneCard(const std::string& uid)
{
    // The PHOTO value is folded: its second line starts with a space and belongs to the line
    // before. The "\\n" in NOTE puts a backslash and an n into the card, the vCard escape for a
    // line break. The caller's uid must be the one the contact already has, or the card would
    // count as another contact.
    return "BEGIN:VCARD\r\n"
           "VERSION:3.0\r\n"
           "PRODID:-//Example Phone//Contacts 9.1//EN\r\n"
           "N:Rossi-Bianchi;Anna;Maria;;\r\n"
           "FN:Anna Maria Rossi-Bianchi\r\n"
           "item1.EMAIL;type=INTERNET;type=pref:anna.rb@example.com\r\n"
           "item1.X-ABLabel:_$!<Other>!$_\r\n"
           "EMAIL;type=INTERNET;type=WORK:anna@work.example.com\r\n"
           "TEL;type=HOME;type=VOICE:06 555 0101\r\n"
           "TEL;type=CELL:333 555 0202\r\n"
           "TEL;type=WORK;type=VOICE:02 555 0303\r\n"
           "ADR;type=HOME:;;Via Nuova 5;Torino;TO;10121;Italia\r\n"
           "ORG:Tarnwick Italia;Vendite\r\n"
           "TITLE:Direttrice\r\n"
           "URL;type=HOME:https://anna.example.com/\r\n"
           "NOTE:met at the fair\\nnumber changed in May\r\n"
           "BDAY:1980-04-01\r\n"
           "X-PHONE-RINGTONE:bells\r\n"
           "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHR\r\n"
           " ofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2Q==\r\n"
           "UID:" + uid + "\r\n"
           "END:VCARD\r\n";
}

// What Pelmora's fields hold of PhoneCard: every field, the ones the phone left
// out empty.
CPerson AnnaAsThePhoneHasHer()
{
    // The preferred address becomes Email, while the WORK one has no field to go to. The escaped
    // line break in NOTE arrives as "\r\n" in Notes.
    return MakePerson({{CPerson::FirstName, "Anna"}, {CPerson::LastName, "Rossi-Bianchi"},
                       {CPerson::MiddleName, "Maria"}, {CPerson::Name, "Anna Maria Rossi-Bianchi"},
                       {CPerson::Email, "anna.rb@example.com"}, {CPerson::HomePhone, "06 555 0101"},
                       {CPerson::Cellular, "333 555 0202"}, {CPerson::BusinessPhone, "02 555 0303"},
                       {CPerson::HomeStreet, "Via Nuova 5"}, {CPerson::HomeCity, "Torino"},
                       {CPerson::HomeState, "TO"}, {CPerson::HomePostalCode, "10121"},
                       {CPerson::HomeCountry, "Italia"}, {CPerson::Company, "Tarnwick Italia"},
                       {CPerson::Department, "Vendite"}, {CPerson::JobTitle, "Direttrice"},
                       {CPerson::PersonalWebPage, "https://anna.example.com/"},
                       {CPerson::Notes, "met at the fair\r\nnumber changed in May"}});
}

// The unfolded content lines of a card, without line breaks.
QStringList ContentLines(const std::string& card)
{
    QStringList lines;
    // Splitting at the line feed and chopping a trailing carriage return accepts both line
    // endings, so cards can be compared whoever wrote them.
    for (QString line : QString::fromStdString(card).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line that starts with a blank continues the previous one. Exactly one blank is
        // removed, so "PHOTO:ab" followed by " cd" gives "PHOTO:abcd". With no line before it, it
        // is kept as a line of its own.
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !lines.isEmpty())
            lines.back() += line.mid(1);
        else if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Whether card has a property name (with its group, any parameters) of value.
bool HasProperty(const std::string& card, const QString& name, const QString& value)
{
    for (const QString& line : ContentLines(card)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString head = line.left(colon).section(QLatin1Char(';'), 0, 0);
        if (colon > 0 && head.compare(name, Qt::CaseInsensitive) == 0 && line.mid(colon + 1) == value)
            return true;
    }
    return false;
}

// How long the timed mirror may take to write or take in a change.
constexpr int kTimedPassTimeoutMs = 15000;

// The rig with a Pelmora on the pc's folder, holding Anna and Bert, who are on
// the server and the phone already.
class PelmoraSync : public SyncRigTest {
protected:
    // Brings the document, the pc's folder, the server and the phone to the same two contacts, so
    // each test starts from a synced state and its own change is the one that travels.
    void SetUp() override
    {
        // A skip or a failed assertion in the base SetUp() returns from that function alone.
        // Without the check after it, this one would go on and dereference an m_pc that may not
        // exist.
        SyncRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The document lives in pc-data, outside the device's home; the two sides share just the
        // folder that vdirsyncer syncs.
        m_pelmora = std::make_unique<WindowlessPelmora>(m_dir.filePath(QStringLiteral("pc-data/Pelmora.dat")),
                                                        m_pc->Folder(), Passes());
        // The timed variant starts with an empty document and leaves m_anna and m_bert empty; its
        // test adds the contacts itself.
        if (Passes() == WindowlessPelmora::Passes::Timed)
            return;
        m_pelmora->Document().AddContact(Anna());
        m_pelmora->Document().AddContact(Bert());
        // The pass writes the cards into the folder. The UIDs are read after it, by position in
        // the order the contacts were added.
        m_pelmora->Reconcile();
        m_anna = m_pelmora->UidAt(0);
        m_bert = m_pelmora->UidAt(1);
        ASSERT_FALSE(m_anna.empty());
        ASSERT_FALSE(m_bert.empty());
        // The order matters: the pc uploads the cards first, then the phone downloads them. The
        // other way round the phone would find nothing new on the server.
        Sync(*m_pc);
        Sync(*m_phone);
    }

    // Called from SetUp(), when the object is fully constructed, so a subclass's override takes
    // effect.
    virtual WindowlessPelmora::Passes Passes() const { return WindowlessPelmora::Passes::DrivenByTheTest; }

    std::vector<CPerson> ServerPersons()
    {
        // A server that gives no answer reads as an empty list, which fails each comparison with
        // expected contacts.
        const auto cards = m_server->Cards();
        return cards ? ReadPersons(cards->toStdString()) : std::vector<CPerson>{};
    }

    bool ServerHas(const std::string& uid)
    {
        // False means either that the UID is not there or that the cards could not be read. The
        // deletion test therefore also compares ServerPersons(), which would come out empty in the
        // second case.
        const auto cards = m_server->Cards();
        return cards && cards->contains(QByteArray("UID:") + uid.c_str());
    }

    // As a member of the derived class it is destroyed before the rig's devices, server and
    // temporary directory, so its folder still exists while it shuts down.
    std::unique_ptr<WindowlessPelmora> m_pelmora;
    std::string m_anna;
    std::string m_bert;
};

TEST_F(PelmoraSync, AContactAddedInPelmoraIsOnTheServerAndThePhoneAfterASync)
{
    // SetUp added Anna and Bert and synced once.
    EXPECT_FALSE(ReadCardFile(m_pc->Folder(), m_anna).empty()) << "named <UID>.vcf";
    EXPECT_TRUE(ServerHas(m_anna));
    EXPECT_TRUE(ServerHas(m_bert));
    // Comparing with a list of one also checks that the file holds a single contact.
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), m_anna)), std::vector<CPerson>{Anna()});
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), m_bert)), std::vector<CPerson>{Bert()});

    CPerson carla = MakePerson({{CPerson::FirstName, "Carla"}, {CPerson::Email, "carla@example.org"}});
    m_pelmora->Document().AddContact(carla);
    m_pelmora->Reconcile();
    // Anna and Bert hold positions 0 and 1, so the new contact is at 2.
    const std::string uid = m_pelmora->UidAt(2);
    // Reconcile() reaches no further than the folder; the upload is vdirsyncer's work.
    EXPECT_FALSE(ServerHas(uid)) << "before the sync";
    Sync(*m_pc);
    EXPECT_TRUE(ServerHas(uid));
    const std::vector<CPerson> onServer = ServerPersons();
    EXPECT_NE(std::find(onServer.begin(), onServer.end(), carla), onServer.end());
    Sync(*m_phone);
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), uid)), std::vector<CPerson>{carla});

    // The password is never written down: vdirsyncer asks the keyring for it, by
    // the attributes the README stores it under.
    EXPECT_FALSE(m_readme.vdirsyncerConfig.contains(QStringLiteral("password =")));
    const QStringList calls = m_pc->KeyringCalls();
    ASSERT_FALSE(calls.isEmpty());
    for (const QString& call : calls)
        EXPECT_EQ(call.toStdString(), (QStringLiteral("lookup ") + m_readme.keyringAttributes.join(QLatin1Char(' '))).toStdString());
}

TEST_F(PelmoraSync, AChangeOnThePhoneReachesPelmoraFieldByFieldAndPelmoraKeepsTheLinesItDoesNotOwn)
{
    // The same UID overwrites the existing file, so vdirsyncer sees a changed card and not a new
    // one. The change then travels from the phone to the server, to the pc's folder and, with
    // Reconcile(), into the document.
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), m_anna, PhoneCard(m_anna)));
    Sync(*m_phone);
    Sync(*m_pc);
    m_pelmora->Reconcile();

    // Whole contacts are compared, so a field that the phone's card lacks must now be empty as
    // well.
    EXPECT_EQ(m_pelmora->ContactWithUid(m_anna), AnnaAsThePhoneHasHer());
    EXPECT_EQ(m_pelmora->ContactWithUid(m_bert), Bert());
    EXPECT_EQ(m_pelmora->Contacts().size(), 2u);
    EXPECT_TRUE(m_pelmora->Status().contains(QStringLiteral("Synced: 1 changed"))) << m_pelmora->Status().join('\n').toStdString();

    // An edit in Pelmora rewrites the values it changed and keeps every other
    // line of the card as the folder had it: those it has no field for, and its
    // own lines that still hold what they held, parameters and groups too.
    const QStringList before = ContentLines(ReadCardFile(m_pc->Folder(), m_anna));
    // NOTE is set aside because the edit below changes it. The size check that follows makes sure
    // it was exactly one line, which the later count relies on.
    QStringList untouched;
    for (const QString& line : before)
        if (!line.startsWith(QLatin1String("NOTE")))
            untouched << line;
    ASSERT_EQ(untouched.size(), before.size() - 1) << before.join('\n').toStdString();
    // The server wrote the card in its own spelling; the writer's form of this
    // line would lose its pref type.
    ASSERT_TRUE(untouched.contains(QStringLiteral("item1.EMAIL;TYPE=INTERNET,pref:anna.rb@example.com")))
        << before.join('\n').toStdString();
    CPerson edited = AnnaAsThePhoneHasHer();
    edited.SetField(CPerson::Notes, "edited in Pelmora");
    edited.SetField(CPerson::Pager, "555 0777");
    m_pelmora->Document().ReplaceContact(*m_pelmora->Document().FindSyncContact(m_anna), edited);
    m_pelmora->Reconcile();
    const QStringList after = ContentLines(ReadCardFile(m_pc->Folder(), m_anna));
    for (const QString& line : untouched)
        EXPECT_TRUE(after.contains(line)) << line.toStdString() << " is gone from\n" << after.join('\n').toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("NOTE:edited in Pelmora"))) << after.join('\n').toStdString();
    // The note replaces its line and the pager adds one, so a card of 20 lines ends with 21. A
    // duplicated or dropped line would show up here.
    EXPECT_EQ(after.size(), before.size() + 1) << after.join('\n').toStdString();

    Sync(*m_pc);
    Sync(*m_phone);
    const std::string onPhone = ReadCardFile(m_phone->Folder(), m_anna);
    // On the phone, names and values are checked in place of whole lines, because the server may
    // respell parameters on the way.
    EXPECT_TRUE(HasProperty(onPhone, QStringLiteral("NOTE"), QStringLiteral("edited in Pelmora"))) << onPhone;
    EXPECT_TRUE(HasProperty(onPhone, QStringLiteral("TEL"), QStringLiteral("555 0777"))) << onPhone;
    EXPECT_TRUE(HasProperty(onPhone, QStringLiteral("BDAY"), QStringLiteral("1980-04-01"))) << onPhone;
    EXPECT_TRUE(HasProperty(onPhone, QStringLiteral("X-PHONE-RINGTONE"), QStringLiteral("bells"))) << onPhone;
    EXPECT_TRUE(HasProperty(onPhone, QStringLiteral("EMAIL"), QStringLiteral("anna@work.example.com"))) << onPhone;
    EXPECT_TRUE(HasProperty(onPhone, QStringLiteral("item1.X-ABLabel"), QStringLiteral("_$!<Other>!$_"))) << onPhone;
}

// Where a contact is deleted.
enum class DeletedIn { Pelmora, ThePhone };

// Runs the same deletion from either end and expects the same final state in all four places.
class PelmoraSyncDelete : public PelmoraSync, public testing::WithParamInterface<DeletedIn> {};

TEST_P(PelmoraSyncDelete, ReachesTheOtherSide)
{
    if (GetParam() == DeletedIn::Pelmora) {
        // Pelmora's deletion takes three steps: the pass removes the file, the pc's sync removes
        // the card from the server, and the phone's sync removes it there.
        m_pelmora->Document().RemoveContact(*m_pelmora->Document().FindSyncContact(m_bert));
        m_pelmora->Reconcile();
        EXPECT_TRUE(ReadCardFile(m_pc->Folder(), m_bert).empty());
        Sync(*m_pc);
        EXPECT_FALSE(ServerHas(m_bert));
        Sync(*m_phone);
    } else {
        // The reverse path ends with a pass, which has to treat the missing file as a deletion and
        // not write Bert's card again.
        ASSERT_TRUE(QFile::remove(CardPath(m_phone->Folder(), m_bert)));
        Sync(*m_phone);
        EXPECT_FALSE(ServerHas(m_bert));
        Sync(*m_pc);
        m_pelmora->Reconcile();
        // Checked on this branch because here the removal comes in from the folder.
        EXPECT_TRUE(m_pelmora->Status().contains(QStringLiteral("Synced: 1 removed")))
            << m_pelmora->Status().join('\n').toStdString();
    }
    EXPECT_EQ(m_pelmora->Contacts(), std::vector<CPerson>{Anna()});
    EXPECT_EQ(m_pelmora->UidAt(0), m_anna);
    for (const SyncDevice* device : {m_pc.get(), m_phone.get()}) {
        const auto cards = ReadFolder(device->Folder());
        EXPECT_EQ(cards.size(), 1u) << device->Folder().toStdString();
        // The phone's file is named after the UID too, although vdirsyncer created it.
        EXPECT_TRUE(cards.contains(QString::fromStdString(m_anna) + QStringLiteral(".vcf")));
    }
    EXPECT_EQ(ServerPersons(), std::vector<CPerson>{Anna()});
}

// The empty first argument leaves out the instantiation prefix, and the lambda's result ends the
// test name, as in ReachesTheOtherSide/InPelmora.
INSTANTIATE_TEST_SUITE_P(, PelmoraSyncDelete, testing::Values(DeletedIn::Pelmora, DeletedIn::ThePhone),
                         [](const testing::TestParamInfo<DeletedIn>& info) {
                             return info.param == DeletedIn::Pelmora ? "InPelmora" : "OnThePhone";
                         });

TEST_F(PelmoraSync, AChangeOnBothSidesKeepsBothVersionsOneAsTheConflictCopy)
{
    // The two versions change different fields, the home phone and the city, so a merged contact
    // would equal neither of them.
    CPerson inPelmora = Anna();
    inPelmora.SetField(CPerson::HomePhone, "06 555 0111");
    CPerson onPhone = Anna();
    onPhone.SetField(CPerson::HomeCity, "Milano");
    // Pelmora's edit has not reached the folder when vdirsyncer brings the phone's.
    m_pelmora->Document().ReplaceContact(*m_pelmora->Document().FindSyncContact(m_anna), inPelmora);
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), m_anna, CardWithUid(onPhone, m_anna)));
    Sync(*m_phone);
    Sync(*m_pc);
    // This pass meets both changes at once: the edited document and the file that vdirsyncer has
    // just replaced. The conflict is settled here, in the mirror, and vdirsyncer itself sees none.
    m_pelmora->Reconcile();

    // Anna, Bert and the conflict copy. Pelmora's version keeps the UID, and the phone's becomes
    // the copy.
    ASSERT_EQ(m_pelmora->Contacts().size(), 3u);
    EXPECT_EQ(m_pelmora->ContactWithUid(m_anna), inPelmora);
    // The iterator points into the document's contacts and is used until the server check below,
    // so nothing in between may change the document.
    const auto copy = std::find_if(m_pelmora->Contacts().begin(), m_pelmora->Contacts().end(), [](const CPerson& person) {
        return std::string_view(person.Field(CPerson::Notes)).starts_with(kConflictMark);
    });
    ASSERT_NE(copy, m_pelmora->Contacts().end());
    // With the phone's notes put back, the rest of the copy must equal the phone's version. The
    // next check finds those notes, "met at the fair", still inside the marked text.
    CPerson copyWithoutMark = *copy;
    copyWithoutMark.SetField(CPerson::Notes, onPhone.Field(CPerson::Notes));
    EXPECT_EQ(copyWithoutMark, onPhone);
    EXPECT_NE(std::string_view(copy->Field(CPerson::Notes)).find(onPhone.Field(CPerson::Notes)), std::string_view::npos);
    // Leaving out the first letter matches the word with or without a capital.
    EXPECT_TRUE(m_pelmora->Status().join('\n').contains(QStringLiteral("onflict")))
        << m_pelmora->Status().join('\n').toStdString();

    // Both versions go to the server and the phone.
    Sync(*m_pc);
    Sync(*m_phone);
    const std::vector<CPerson> onServer = ServerPersons();
    EXPECT_EQ(onServer.size(), 3u);
    EXPECT_NE(std::find(onServer.begin(), onServer.end(), inPelmora), onServer.end());
    EXPECT_NE(std::find(onServer.begin(), onServer.end(), *copy), onServer.end());
    EXPECT_EQ(ReadFolder(m_phone->Folder()).size(), 3u);
    // The phone's own version now lives in the copy's card, so Anna's file there holds Pelmora's.
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), m_anna)), std::vector<CPerson>{inPelmora});
}

// Which side's version the user keeps of a contact changed on both sides
// between two syncs.
enum class Keep { ThePhones, Pelmoras };

// Here Pelmora's edit is already in the folder when vdirsyncer runs, so vdirsyncer has to report
// the conflict, not the mirror.
class PelmoraSyncBothChanged : public PelmoraSync, public testing::WithParamInterface<Keep> {};

TEST_P(PelmoraSyncBothChanged, BetweenTwoSyncsIsReportedAndSettledAsTheReadmeSays)
{
    CPerson inPelmora = Anna();
    inPelmora.SetField(CPerson::HomePhone, "06 555 0111");
    CPerson onPhone = Anna();
    onPhone.SetField(CPerson::HomeCity, "Milano");
    // Bert changes on the phone alone. He shows that one contact in conflict does not hold up the
    // others in the same run.
    CPerson bertOnPhone = Bert();
    bertOnPhone.SetField(CPerson::Cellular, "555 0200");
    m_pelmora->Document().ReplaceContact(*m_pelmora->Document().FindSyncContact(m_anna), inPelmora);
    m_pelmora->Reconcile();
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), m_anna, CardWithUid(onPhone, m_anna)));
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), m_bert, CardWithUid(bertOnPhone, m_bert)));
    Sync(*m_phone);

    // vdirsyncer names the contact and changes neither version; the rest syncs.
    EXPECT_FALSE(m_pc->Sync());
    // A conflict makes the run fail, so the device's own Sync() was called above; the fixture's
    // helper would have failed the test.
    const QString said = m_pc->LastRun().output;
    EXPECT_TRUE(said.contains(QStringLiteral("One item changed on both sides"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Item ID: %1").arg(QString::fromStdString(m_anna)))) << said.toStdString();
    // Side A is the pc's folder, so the href is the file name a user would look for.
    EXPECT_TRUE(said.contains(QStringLiteral("Item href on side A: %1.vcf").arg(QString::fromStdString(m_anna))));
    m_pelmora->Reconcile();
    EXPECT_EQ(m_pelmora->ContactWithUid(m_anna), inPelmora);
    EXPECT_EQ(m_pelmora->ContactWithUid(m_bert), bertOnPhone);
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), m_anna)), std::vector<CPerson>{onPhone});

    // The README: delete the version you do not want, then sync.
    const CPerson kept = GetParam() == Keep::ThePhones ? onPhone : inPelmora;
    // Deleting one version leaves a deletion against a change, and vdirsyncer lets the change win.
    // The phone's card comes back into the folder under the same UID, and the second pass takes it
    // into the document.
    if (GetParam() == Keep::ThePhones) {
        m_pelmora->Document().RemoveContact(*m_pelmora->Document().FindSyncContact(m_anna));
        m_pelmora->Reconcile();
        Sync(*m_pc);
        m_pelmora->Reconcile();
    } else {
        // The phone's sync carries the deletion to the server. The pc's sync then finds its
        // changed card missing there and uploads it again.
        ASSERT_TRUE(QFile::remove(CardPath(m_phone->Folder(), m_anna)));
        Sync(*m_phone);
        Sync(*m_pc);
    }
    // Both syncs must succeed now, which shows that the conflict is settled. When Pelmora's
    // version is kept, the phone receives it with the second of them.
    Sync(*m_pc);
    Sync(*m_phone);
    EXPECT_EQ(m_pelmora->ContactWithUid(m_anna), kept);
    EXPECT_EQ(m_pelmora->Contacts().size(), 2u);
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), m_anna)), std::vector<CPerson>{kept});
    EXPECT_EQ(ReadFolder(m_phone->Folder()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(, PelmoraSyncBothChanged, testing::Values(Keep::ThePhones, Keep::Pelmoras),
                         [](const testing::TestParamInfo<Keep>& info) {
                             return info.param == Keep::ThePhones ? "KeepingThePhones" : "KeepingPelmoras";
                         });

TEST_F(PelmoraSync, APhoneCardWhoseUidCannotNameAFileIsEditedInItsOwnFile)
{
    // vdirsyncer gives such a card a file name of its own choosing.
    const std::string uid = "contact/42@phone.example";
    const CPerson carla = MakePerson({{CPerson::FirstName, "Carla"}, {CPerson::Cellular, "555 0300"}});
    // The slash in the UID rules it out as a file name, so the phone's file is simply called
    // "carla". The name and the UID stay independent from here on.
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), "carla", CardWithUid(carla, uid)));
    Sync(*m_phone);
    Sync(*m_pc);
    m_pelmora->Reconcile();
    ASSERT_EQ(m_pelmora->ContactWithUid(uid), carla);
    // Keyed by file name. With three files before and after, finding each old name again means
    // that the edit neither renamed a file nor added a second one for the same contact.
    const auto before = ReadFolder(m_pc->Folder());
    ASSERT_EQ(before.size(), 3u);

    CPerson edited = carla;
    edited.SetField(CPerson::Cellular, "555 0301");
    m_pelmora->Document().ReplaceContact(*m_pelmora->Document().FindSyncContact(uid), edited);
    m_pelmora->Reconcile();
    const auto after = ReadFolder(m_pc->Folder());
    ASSERT_EQ(after.size(), 3u);
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.contains(name)) << name.toStdString() << " was renamed";
    Sync(*m_pc);
    Sync(*m_phone);
    // The phone's file keeps its name as well, since the card was changed in place all the way.
    EXPECT_EQ(ReadPersons(ReadCardFile(m_phone->Folder(), "carla")), std::vector<CPerson>{edited});
    EXPECT_EQ(ReadFolder(m_phone->Folder()).size(), 3u);
}

// The mirror as the program runs it: its own timers and the folder's watcher.
class PelmoraSyncTimed : public PelmoraSync {
protected:
    // SetUp() reads this and returns before it adds any contacts.
    WindowlessPelmora::Passes Passes() const override { return WindowlessPelmora::Passes::Timed; }
};

TEST_F(PelmoraSyncTimed, WritesAndTakesInByItselfBetweenSyncs)
{
    m_pelmora->Document().AddContact(Anna());
    m_pelmora->Document().AddContact(Bert());
    // qWaitFor() keeps processing events while it waits, which lets the timers and the watcher
    // fire. No Reconcile() is called in this test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFolder(m_pc->Folder()).size() == 2; }, kTimedPassTimeoutMs))
        << "the cards were not written";
    // m_anna is empty in this fixture, so the UID is read here, once the cards have been written.
    const std::string anna = m_pelmora->UidAt(0);
    Sync(*m_pc);
    EXPECT_TRUE(ServerHas(anna));

    // The phone needs Anna's card first; rewriting a file that vdirsyncer already knows makes it a
    // change that can be uploaded.
    Sync(*m_phone);
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), anna, PhoneCard(anna)));
    Sync(*m_phone);
    Sync(*m_pc);
    // Waits for the complete contact, so a pass that took in part of the fields would run into the
    // timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pelmora->ContactWithUid(anna) == AnnaAsThePhoneHasHer(); },
                                 kTimedPassTimeoutMs))
        << "the phone's change did not come in";
}

} // namespace
