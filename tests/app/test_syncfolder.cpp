// File > Sync Folder... in the running program: the dialog, the choice kept per
// data file in a real settings file, one folder for one data file, and turning
// the sync off.
#include "app/foldersync.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "app/syncfolderdlg.h"
#include "app/syncfoldersetting.h"
#include "model/pelmoradoc.h"
#include "platform/folderclaim.h"
#include "platform/profilestore.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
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
#include <functional>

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
    EXPECT_TRUE(folderclaim::Holder(m_folder).isEmpty());
    EXPECT_EQ(QDir(m_folder).entryList({QStringLiteral("*.vcf")}), cards);
}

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
