// File > Sync Folder... in the running program: the dialog, the choice kept per
// data file in a real settings file, one folder for one data file, and turning
// the sync off.
#include "app/foldersync.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "app/syncfolderdlg.h"
#include "app/syncfoldersetting.h"
#include "model/pelmoradoc.h"
#include "model/synchash.h"
#include "model/syncsidefile.h"
#include "model/vcardmerge.h"
#include "platform/folderclaim.h"
#include "platform/profilestore.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "support/persontesthelpers.h"
#include "view/pelmoraview.h"
#include "view/quickfindwnd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Runs action on the next modal dialog that opens.
void OnNextModal(std::function<void(CSyncFolderDlg&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<CSyncFolderDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

void ClickOk(CSyncFolderDlg& dialog) { QTest::mouseClick(dialog.m_buttons->button(QDialogButtonBox::Ok), Qt::LeftButton); }

class SyncFolderTest : public testing::Test {
protected:
    // The data file lives in a folder whose name INI files must escape.
    SyncFolderTest()
        : m_dataDir(m_env.Path(QStringLiteral("my contacts 100% ü;=,"))),
          m_folder(m_env.Path(QStringLiteral("vdir")))
    {
        QDir().mkpath(m_dataDir);
        QDir().mkpath(m_folder);
        UseSettingsFile();
    }
    ~SyncFolderTest() override { m_app.reset(); }

    // A real settings file, read anew as the next process would read it.
    void UseSettingsFile() { ProfileStore::SetCurrent(std::make_unique<SettingsProfileStore>(m_env.Path("Pelmora.conf"))); }

    void Start()
    {
        m_app = std::make_unique<CPelmoraApp>();
        StartOptions options;
        options.location = StartOptions::DataLocation::Directory;
        options.dataDirectory = m_dataDir;
        ASSERT_TRUE(m_app->InitWithOptions(options));
        QApplication::processEvents();
    }
    QString DataFile() const { return m_dataDir + QStringLiteral("/Pelmora.dat"); }
    void Run(int id)
    {
        m_app->Frame()->Actions().UpdateAll();
        QAction* action = m_app->Frame()->Actions().Action(id);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // Chooses folder in the dialog (empty: unticks the box) and presses OK.
    void Choose(const QString& folder)
    {
        OnNextModal([folder](CSyncFolderDlg& dialog) {
            dialog.m_keep->setChecked(!folder.isEmpty());
            dialog.m_folder->setText(folder);
            ClickOk(dialog);
        });
        Run(ID_FILE_SYNC_FOLDER);
    }

    CPelmoraDoc& Doc() const { return *m_app->Document(); }
    static CPerson Named(const char* name, const char* email = "")
    {
        CPerson person;
        person.SetField(CPerson::Name, name);
        person.SetField(CPerson::Email, email);
        return person;
    }
    // The folder's cards by name.
    std::map<std::string, QByteArray> Cards() const
    {
        std::map<std::string, QByteArray> cards;
        for (const QString& name : QDir(m_folder).entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
            QFile file(m_folder + QLatin1Char('/') + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            cards[name.toStdString()] = file.readAll();
        }
        return cards;
    }
    // Writes person as the card of identity, as a sync tool does (a new file renamed over it).
    void PutCard(const SyncIdentity& identity, const CPerson& person) const
    {
        const std::string card = vcardmerge::Merge({}, person, identity.uid);
        const QString temporary = m_folder + QStringLiteral("/.incoming.tmp");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(card.data(), static_cast<qint64>(card.size()));
        file.close();
        const QString path = m_folder + QLatin1Char('/') + QString::fromStdString(identity.fileName);
        ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
    }

    AppTestEnvironment m_env;
    QString m_dataDir;
    QString m_folder;
    std::unique_ptr<CPelmoraApp> m_app;
};

TEST_F(SyncFolderTest, TheChosenFolderIsKeptForTheDataFileAndUsedAtTheNextStart)
{
    Start();
    m_env.m_files.push_back(m_folder);
    OnNextModal([](CSyncFolderDlg& dialog) {
        EXPECT_EQ(dialog.m_keep->text(), QStringLiteral("&Keep the contacts in step with this folder:"));
        EXPECT_EQ(dialog.m_browse->text(), QStringLiteral("&Browse..."));
        EXPECT_FALSE(dialog.m_keep->isChecked());
        EXPECT_FALSE(dialog.m_folder->isEnabled());
        QTest::mouseClick(dialog.m_keep, Qt::LeftButton);
        EXPECT_TRUE(dialog.m_folder->isEnabled());
        EXPECT_FALSE(dialog.m_buttons->button(QDialogButtonBox::Ok)->isEnabled()) << "no folder yet";
        QTest::mouseClick(dialog.m_browse, Qt::LeftButton);
        ClickOk(dialog);
    });
    Run(ID_FILE_SYNC_FOLDER);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    EXPECT_EQ(m_app->GetFolderSync()->Folder(), m_folder);
    m_app->GetFolderSync()->ReconcileNow();
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, DataFile()));

    // The next process reads the file afresh; the same data file, named another way,
    // has the same folder.
    m_app.reset();
    UseSettingsFile();
    EXPECT_EQ(syncfoldersetting::Folder(m_dataDir + QStringLiteral("/../") + QFileInfo(m_dataDir).fileName()
                                        + QStringLiteral("/Pelmora.dat")),
              m_folder);
    EXPECT_TRUE(syncfoldersetting::Folder(m_env.DataFile()).isEmpty()) << "another data file has none";
    Start();
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    EXPECT_EQ(m_app->GetFolderSync()->Folder(), m_folder);
}

TEST_F(SyncFolderTest, AFolderAnotherDataFileKeepsIsRefused)
{
    const QString other = m_env.Path(QStringLiteral("other/Pelmora.dat"));
    QDir().mkpath(QFileInfo(other).absolutePath());
    QFile(other).open(QIODevice::WriteOnly);
    ASSERT_EQ(folderclaim::Take(m_folder, other).outcome, folderclaim::Claim::Outcome::Made);
    Start();
    Choose(m_folder);
    ASSERT_EQ(m_env.m_messages.size(), 1);
    EXPECT_EQ(m_env.m_messages.front(),
              QStringLiteral("The folder %1 already keeps the contacts of %2 in step. One folder can be the sync "
                             "folder of one contact file only: please choose another folder.")
                  .arg(m_folder, QFileInfo(other).canonicalFilePath()));
    EXPECT_EQ(m_app->GetFolderSync(), nullptr);
    EXPECT_TRUE(syncfoldersetting::Folder(DataFile()).isEmpty());
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, other));

    // Once that data file is gone, the folder is free.
    QFile::remove(other);
    Choose(m_folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    EXPECT_EQ(m_env.m_messages.size(), 1);
}

TEST_F(SyncFolderTest, TurningTheSyncOffReleasesTheFolderAndKeepsItsCards)
{
    Start();
    m_app->Document()->AddContact([] {
        CPerson person;
        person.SetField(CPerson::Name, "Anna Rossi");
        return person;
    }());
    Choose(m_folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    m_app->GetFolderSync()->ReconcileNow();
    const QStringList cards = QDir(m_folder).entryList({QStringLiteral("*.vcf")});
    ASSERT_EQ(cards.size(), 1);

    Choose({});
    EXPECT_EQ(m_app->GetFolderSync(), nullptr);
    EXPECT_FALSE(m_app->Document()->IsSyncing());
    EXPECT_TRUE(syncfoldersetting::Folder(DataFile()).isEmpty());
    EXPECT_TRUE(folderclaim::Holder(m_folder).isEmpty()) << "another data file may take it";
    EXPECT_EQ(folderclaim::Test(m_folder, DataFile()).outcome, folderclaim::Claim::Outcome::Resumed);
    EXPECT_EQ(QDir(m_folder).entryList({QStringLiteral("*.vcf")}), cards);
}

// Turning the sync off and on again, in the same run or after a restart: the
// contacts keep their cards, what changed on either side meanwhile goes across,
// and nothing is doubled.
enum class OnAgain { InTheSameRun, AfterARestart };

class SyncOffAndOnTest : public SyncFolderTest, public testing::WithParamInterface<OnAgain> {};

TEST_P(SyncOffAndOnTest, GoesOnWhereItLeftOff)
{
    Start();
    for (const char* name : {"Anna Rossi", "Bruno Neri", "Carla Blu", "Dario Verdi"})
        Doc().AddContact(Named(name));
    Choose(m_folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    m_app->GetFolderSync()->ReconcileNow();
    const std::vector<SyncIdentity> identities = Doc().SyncIdentities();
    ASSERT_EQ(Cards().size(), 4u);

    Choose({});
    ASSERT_EQ(m_app->GetFolderSync(), nullptr);
    // While the sync is off: Anna is edited here, Bruno in the folder, Carla on
    // both sides; Dario's card is deleted there, and Eve is new here.
    Doc().ReplaceContact(0, Named("Anna Rossi", "anna@here.example"));
    PutCard(identities[1], Named("Bruno Neri", "bruno@there.example"));
    Doc().ReplaceContact(2, Named("Carla Blu", "carla@here.example"));
    PutCard(identities[2], Named("Carla Blu", "carla@there.example"));
    ASSERT_TRUE(QFile::remove(m_folder + QLatin1Char('/') + QString::fromStdString(identities[3].fileName)));
    Doc().AddContact(Named("Eve Moss"));
    if (GetParam() == OnAgain::AfterARestart) {
        m_app->Frame()->close();
        m_app.reset();
        UseSettingsFile();
        Start();
    }

    Choose(m_folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    m_app->GetFolderSync()->ReconcileNow();
    const std::vector<CPerson>& persons = Doc().m_arrPersons;
    ASSERT_EQ(persons.size(), 5u) << "nothing doubled";
    ExpectPersonsEqual({persons.begin(), persons.begin() + 4},
                       {{{CPerson::Name, "Anna Rossi"}, {CPerson::Email, "anna@here.example"}},
                        {{CPerson::Name, "Bruno Neri"}, {CPerson::Email, "bruno@there.example"}},
                        {{CPerson::Name, "Carla Blu"}, {CPerson::Email, "carla@here.example"}},
                        {{CPerson::Name, "Eve Moss"}}});
    CPerson copy = persons.back();
    EXPECT_TRUE(std::string_view(copy.Field(CPerson::Notes)).starts_with("Conflict copy from sync, "));
    copy.SetField(CPerson::Notes, "");
    EXPECT_EQ(copy, Named("Carla Blu", "carla@there.example"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Doc().SyncIdentities()[i].fileName, identities[i].fileName) << "contact " << i << " keeps its card";
    const auto cards = Cards();
    EXPECT_EQ(cards.size(), 5u);
    EXPECT_TRUE(cards.at(identities[0].fileName).contains("anna@here.example"));
    EXPECT_TRUE(cards.at(identities[2].fileName).contains("carla@here.example"));
}

INSTANTIATE_TEST_SUITE_P(, SyncOffAndOnTest, testing::Values(OnAgain::InTheSameRun, OnAgain::AfterARestart),
                         [](const testing::TestParamInfo<OnAgain>& info) {
                             return info.param == OnAgain::InTheSameRun ? "InTheSameRun" : "AfterARestart";
                         });

// Turned on again with a folder that is not the one it left (made anew, an empty
// mount point, or another folder): what is missing there was never deleted
// there. The contacts keep their UIDs and all become cards.
enum class Folder { MadeAnew, Another };

class SyncOnWithANewFolderTest : public SyncFolderTest, public testing::WithParamInterface<Folder> {};

TEST_P(SyncOnWithANewFolderTest, IsANewMirror)
{
    Start();
    for (const char* name : {"Anna Rossi", "Bruno Neri"})
        Doc().AddContact(Named(name));
    Choose(m_folder);
    m_app->GetFolderSync()->ReconcileNow();
    const std::vector<SyncIdentity> identities = Doc().SyncIdentities();
    Choose({});
    Doc().ReplaceContact(0, Named("Anna Rossi", "anna@here.example"));

    QString folder = m_folder;
    if (GetParam() == Folder::MadeAnew) {
        ASSERT_TRUE(QDir(m_folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(m_folder));
    } else {
        folder = m_env.Path(QStringLiteral("another"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    Choose(folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    m_app->GetFolderSync()->ReconcileNow();
    ExpectPersonsEqual(Doc().m_arrPersons,
                       {{{CPerson::Name, "Anna Rossi"}, {CPerson::Email, "anna@here.example"}}, {{CPerson::Name, "Bruno Neri"}}});
    EXPECT_EQ(Doc().SyncIdentities()[0].uid, identities[0].uid);
    EXPECT_EQ(Doc().SyncIdentities()[1].uid, identities[1].uid);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.vcf")}).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(, SyncOnWithANewFolderTest, testing::Values(Folder::MadeAnew, Folder::Another),
                         [](const testing::TestParamInfo<Folder>& info) {
                             return info.param == Folder::MadeAnew ? "MadeAnew" : "Another";
                         });

// An edit made a moment before the program ends: a normal close writes it to the
// folder before the last save (whose side file is then in step with the folder);
// the end of the session asks and waits for nothing, and a paused folder is left
// alone; the next start brings the edit there.
enum class Ending { Closed, SessionEnded, WhilePaused };

class SyncAtTheEndTest : public SyncFolderTest, public testing::WithParamInterface<Ending> {};

TEST_P(SyncAtTheEndTest, AnEditJustBeforeTheEnd)
{
    Start();
    Doc().AddContact(Named("Anna Rossi"));
    Choose(m_folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    m_app->GetFolderSync()->ReconcileNow();
    const SyncIdentity anna = Doc().SyncIdentities().at(0);
    if (GetParam() == Ending::WhilePaused) {
        ASSERT_TRUE(QDir(m_folder).removeRecursively());
        m_app->GetFolderSync()->ReconcileNow();
        ASSERT_TRUE(m_app->GetFolderSync()->IsPaused());
        ASSERT_TRUE(QDir().mkpath(m_folder)); // back, but not seen yet
    }

    const CPerson edited = Named("Anna Rossi", "anna@example.org");
    Doc().ReplaceContact(0, edited);
    ASSERT_TRUE(GetParam() == Ending::WhilePaused || m_app->GetFolderSync()->IsPending());
    if (GetParam() == Ending::SessionEnded)
        m_app->OnSessionEnd();
    else
        m_app->Frame()->close();
    ASSERT_FALSE(m_app->Frame()->isVisible());
    ASSERT_FALSE(Doc().IsModified()) << "saved";

    const auto cards = Cards();
    switch (GetParam()) {
    case Ending::Closed: {
        ASSERT_TRUE(cards.contains(anna.fileName));
        const QByteArray& card = cards.at(anna.fileName);
        EXPECT_TRUE(card.contains("anna@example.org")) << card.constData();
        QFile sideFile(CPelmoraDoc::SideFilePath(DataFile()));
        ASSERT_TRUE(sideFile.open(QIODevice::ReadOnly));
        const QByteArray text = sideFile.readAll();
        const auto side = SyncSideFile::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        ASSERT_TRUE(side);
        ASSERT_EQ(side->identities.size(), 1u);
        EXPECT_EQ(side->identities[0].agreedHash, synchash::FieldHash(edited));
        EXPECT_EQ(side->agreed.at(anna.fileName), synchash::BytesHash(std::string_view(card.constData(), card.size())));
        break;
    }
    case Ending::SessionEnded:
        EXPECT_FALSE(cards.at(anna.fileName).contains("anna@example.org"));
        break;
    case Ending::WhilePaused:
        EXPECT_TRUE(cards.empty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(, SyncAtTheEndTest, testing::Values(Ending::Closed, Ending::SessionEnded, Ending::WhilePaused),
                         [](const testing::TestParamInfo<Ending>& info) {
                             switch (info.param) {
                             case Ending::Closed:
                                 return "Closed";
                             case Ending::SessionEnded:
                                 return "SessionEnded";
                             case Ending::WhilePaused:
                                 return "WhilePaused";
                             }
                             return "";
                         });

TEST_F(SyncFolderTest, AFolderThatDoesNotExistIsMadeWhenTheUserAgrees)
{
    Start();
    const QString wanted = m_env.Path(QStringLiteral("new/cards"));
    // The first OK is answered No: the dialog stays open. The second, Yes.
    m_env.m_answers = {msgbox::IDNO, msgbox::IDYES};
    OnNextModal([wanted](CSyncFolderDlg& dialog) {
        dialog.m_keep->setChecked(true);
        dialog.m_folder->setText(wanted + QStringLiteral("/"));
        ClickOk(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFileInfo::exists(wanted));
        ClickOk(dialog);
    });
    Run(ID_FILE_SYNC_FOLDER);
    EXPECT_TRUE(QFileInfo(wanted).isDir());
    EXPECT_EQ(syncfoldersetting::Folder(DataFile()), wanted);
    EXPECT_EQ(m_env.m_messages.size(), 2);
}

// The Find Contact window lists contacts by position: a card that arrives while it
// is open waits until it closes.
TEST_F(SyncFolderTest, NoPassRunsWhileTheFindContactWindowIsOpen)
{
    Start();
    Choose(m_folder);
    ASSERT_NE(m_app->GetFolderSync(), nullptr);
    m_app->GetFolderSync()->ReconcileNow();
    m_app->Frame()->hide();
    Run(ID_FIND_CONTACT);
    CQuickFindWnd* window = m_app->GetView()->QuickFind();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QFile card(m_folder + QStringLiteral("/new-1.vcf"));
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:new-1\r\nFN:Carla Blu\r\nEND:VCARD\r\n");
    card.close();
    QTest::qWait(1500); // past the watcher's quiet time and a pass's delay
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(m_app->Document()->m_arrPersons.empty());

    QTest::keyClick(window->SearchField(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    QTRY_COMPARE(m_app->Document()->m_arrPersons.size(), 1u);
}

TEST_F(SyncFolderTest, TypedFoldersAreTakenAsTheUserMeansThem)
{
    EXPECT_EQ(CSyncFolderDlg::AbsoluteFolder(QStringLiteral("  ~/Contacts/vdir/ ")), QDir::homePath() + "/Contacts/vdir");
    EXPECT_EQ(CSyncFolderDlg::AbsoluteFolder(QStringLiteral("~")), QDir::homePath());
    EXPECT_EQ(CSyncFolderDlg::AbsoluteFolder(QStringLiteral("a/../b")), QDir::currentPath() + "/b");
    EXPECT_EQ(CSyncFolderDlg::AbsoluteFolder(QStringLiteral("  ")), QString());
}

} // namespace
