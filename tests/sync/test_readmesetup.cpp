// The README's set-up, run as written: its vdirsyncer configuration pairs a
// folder with a CardDAV address book and a phone, its password comes from the
// keyring, its advice on conflicts settles one, and its systemd units are valid.

#include "cardfiles.h"
#include "syncrig.h"

#include "support/persontesthelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

using namespace synctest;

namespace {

// Ann's values hold what a vCard must escape, encode or fold: semicolons, commas, accented
// letters, a line break and a note too long for one line. Comparing the whole contact after a sync
// thus also checks that none of them was changed on the way.
CPerson Ann()
{
    return MakePerson({{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Müller-Šimić"},
                       {CPerson::Email, "ann@example.org"}, {CPerson::HomePhone, "+39 06 555 0101"},
                       {CPerson::HomeStreet, "Via Roma 1, int. 3; scala B"}, {CPerson::HomeCity, "Roma"},
                       {CPerson::Company, "Tarnwick; Co"},
                       {CPerson::Notes, "first line\r\nsecond line, with a comma and a long tail to be folded "
                                        "over more than one line of the card"}});
}

CPerson Bert()
{
    return MakePerson({{CPerson::Name, "Bert Example"}, {CPerson::Cellular, "555 0199"},
                       {CPerson::BusinessWebPage, "https://example.org/bert"}});
}

// Orders by Name and then by FirstName; the notes take no part. The tests fix no order for the
// cards the server returns, so both sides of a comparison pass through here. The list is taken by
// value, so the caller's own stays as it was.
std::vector<CPerson> SortedByNotesAndName(std::vector<CPerson> persons)
{
    std::sort(persons.begin(), persons.end(), [](const CPerson& a, const CPerson& b) {
        return std::pair(a.Field(CPerson::Name), a.Field(CPerson::FirstName))
            < std::pair(b.Field(CPerson::Name), b.Field(CPerson::FirstName));
    });
    return persons;
}

// The card is looked up by its file name, the UID plus ".vcf", in a fresh reading of the folder,
// so the result is the state after the latest sync. A card that is not there gives an empty string
// and leaves the verdict to the caller's comparison.
std::string FolderCard(const SyncDevice& device, const std::string& uid)
{
    const auto cards = ReadFolder(device.Folder());
    const auto card = cards.find(QString::fromStdString(uid) + QStringLiteral(".vcf"));
    return card == cards.end() ? std::string() : card->second;
}

class ReadmeSetup : public SyncRigTest {};

TEST_F(ReadmeSetup, CardsInTheFolderReachTheServerAndThePhoneWithThePasswordFromTheKeyring)
{
    ASSERT_TRUE(WriteCardFile(m_pc->Folder(), "ann-1", CardWithUid(Ann(), "ann-1")));
    ASSERT_TRUE(WriteCardFile(m_pc->Folder(), "bert-2", CardWithUid(Bert(), "bert-2")));
    Sync(*m_pc);

    // The server is asked before the phone syncs, so a failed upload shows here and is not taken
    // for a failed download.
    const auto onServer = m_server->Cards();
    ASSERT_TRUE(onServer.has_value());
    EXPECT_EQ(SortedByNotesAndName(ReadPersons(onServer->toStdString())),
              SortedByNotesAndName({Ann(), Bert()}));

    Sync(*m_phone);
    EXPECT_EQ(ReadPersons(FolderCard(*m_phone, "ann-1")), std::vector<CPerson>{Ann()});
    EXPECT_EQ(ReadPersons(FolderCard(*m_phone, "bert-2")), std::vector<CPerson>{Bert()});

    // The password is never written down: vdirsyncer asks the keyring for it, by
    // the attributes the README stores it under.
    EXPECT_FALSE(m_readme.vdirsyncerConfig.contains(QStringLiteral("password =")));
    const QStringList calls = m_pc->KeyringCalls();
    // With no recorded call the loop below would check nothing and still pass.
    ASSERT_FALSE(calls.isEmpty());
    for (const QString& call : calls)
        EXPECT_EQ(call.toStdString(), (QStringLiteral("lookup ") + m_readme.keyringAttributes.join(QLatin1Char(' '))).toStdString());
}

// Which side's version the user keeps of a card changed on both sides.
enum class Keep { Phone, Pc };

class ReadmeConflict : public SyncRigTest, public testing::WithParamInterface<Keep> {};

// A conflict needs both sides to have changed since a state they shared. Two syncs make that
// state, the phone then uploads its edit first, and the pc, whose own edit is still unsynced,
// meets the changed card on the server.
TEST_P(ReadmeConflict, IsReportedAndSettledByDeletingTheUnwantedVersion)
{
    // The two versions of Ann differ in different fields, phone number and city, so a mixture of
    // both would equal neither expected contact.
    CPerson onPc = Ann();
    onPc.SetField(CPerson::HomePhone, "111 changed on the pc");
    CPerson onPhone = Ann();
    onPhone.SetField(CPerson::HomeCity, "Milano, changed on the phone");
    CPerson bertOnPhone = Bert();
    bertOnPhone.SetField(CPerson::Cellular, "555 0200");

    ASSERT_TRUE(WriteCardFile(m_pc->Folder(), "ann-1", CardWithUid(Ann(), "ann-1")));
    ASSERT_TRUE(WriteCardFile(m_pc->Folder(), "bert-2", CardWithUid(Bert(), "bert-2")));
    Sync(*m_pc);
    Sync(*m_phone);
    ASSERT_TRUE(WriteCardFile(m_pc->Folder(), "ann-1", CardWithUid(onPc, "ann-1")));
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), "ann-1", CardWithUid(onPhone, "ann-1")));
    ASSERT_TRUE(WriteCardFile(m_phone->Folder(), "bert-2", CardWithUid(bertOnPhone, "bert-2")));
    // Only the phone syncs here. A run of the pc before it would upload the pc's edit and move the
    // conflict to the phone.
    Sync(*m_phone);

    // Reported with the contact's UID and file; neither version lost, the rest synced.
    EXPECT_FALSE(m_pc->Sync());
    EXPECT_TRUE(m_pc->LastRun().output.contains(QStringLiteral("One item changed on both sides")));
    EXPECT_TRUE(m_pc->LastRun().output.contains(QStringLiteral("Item ID: ann-1")));
    EXPECT_TRUE(m_pc->LastRun().output.contains(QStringLiteral("Item href on side A: ann-1.vcf")));
    EXPECT_EQ(ReadPersons(FolderCard(*m_pc, "ann-1")), std::vector<CPerson>{onPc});
    EXPECT_EQ(ReadPersons(FolderCard(*m_phone, "ann-1")), std::vector<CPerson>{onPhone});
    // Bert was changed on the phone alone, so his new number must reach the pc in the same run
    // that reports Ann's conflict.
    EXPECT_EQ(ReadPersons(FolderCard(*m_pc, "bert-2")), std::vector<CPerson>{bertOnPhone});

    const bool keepPhone = GetParam() == Keep::Phone;
    // The file goes from the device whose version is not wanted: keeping the phone's deletes on
    // the pc, keeping the pc's deletes on the phone.
    SyncDevice& deleting = keepPhone ? *m_pc : *m_phone;
    ASSERT_TRUE(QFile::remove(QDir(deleting.Folder()).filePath(QStringLiteral("ann-1.vcf"))));
    // The deleting device syncs first. For Keep::Pc this takes the phone's version off the server,
    // the pc's run then uploads its changed card, and the phone's last run fetches it. For
    // Keep::Phone the pc's first run already fetches the phone's version.
    Sync(deleting);
    Sync(*m_pc);
    Sync(*m_phone);

    const CPerson kept = keepPhone ? onPhone : onPc;
    EXPECT_EQ(ReadPersons(FolderCard(*m_pc, "ann-1")), std::vector<CPerson>{kept});
    EXPECT_EQ(ReadPersons(FolderCard(*m_phone, "ann-1")), std::vector<CPerson>{kept});
    const auto onServer = m_server->Cards();
    ASSERT_TRUE(onServer.has_value());
    EXPECT_EQ(SortedByNotesAndName(ReadPersons(onServer->toStdString())), SortedByNotesAndName({kept, bertOnPhone}));
}

// The empty prefix leaves the suite's name bare, so the tests end in /KeepingThePhones and
// /KeepingPelmoras, the second standing for Keep::Pc.
INSTANTIATE_TEST_SUITE_P(, ReadmeConflict, testing::Values(Keep::Phone, Keep::Pc),
                         [](const testing::TestParamInfo<Keep>& info) {
                             return info.param == Keep::Phone ? "KeepingThePhones" : "KeepingPelmoras";
                         });

TEST(ReadmeUnits, PassSystemdVerificationAndTheTimerStartsTheService)
{
    if (const QString missing = MissingSyncTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const ReadmeSync readme = ReadmeSync::Load();
    ASSERT_EQ(readme.error.toStdString(), "");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    QStringList names;
    for (const auto& [name, text] : readme.units) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it leaves scope at the end of each round, so the text is on disk
        // before systemd-analyze reads it.
        file.write(text.toUtf8() + '\n');
        paths << file.fileName();
        names << name;
    }
    // A timer starts the service of its own name.
    names.sort();
    // With a shared stem ".service" sorts before ".timer", which is what lets the checks below use
    // fixed positions.
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[0].endsWith(QLatin1String(".service")) && names[1].endsWith(QLatin1String(".timer")));
    // The section from 0 to -2 drops the part after the last dot: "a.b.timer" gives "a.b".
    EXPECT_EQ(names[0].section(QLatin1Char('.'), 0, -2).toStdString(), names[1].section(QLatin1Char('.'), 0, -2).toStdString());

    // User units are checked against a user manager, which needs a runtime folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir(dir.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    // Both units go into one run, so the timer is checked together with the service it starts.
    const ToolRun verify = RunTool(QStringLiteral("systemd-analyze"), QStringList{QStringLiteral("verify"), QStringLiteral("--user")} + paths,
                                   environment, 60000);
    EXPECT_TRUE(verify.Succeeded()) << verify.Describe().toStdString();
    // Unknown keys and bad values are only warned about.
    EXPECT_EQ(verify.output.toStdString(), "");
}

} // namespace
