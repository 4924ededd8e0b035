// FolderSync: the contacts mirrored as one card per contact in a real folder, and
// what others change there taken in as one undoable step; conflicts keep both
// versions; bad cards, a folder gone or read-only, and a folder another data file
// keeps; passes in slices, never under an open dialog, and by their own timers.
#include "app/foldersync.h"
#include "model/pelmoradoc.h"
#include "platform/folderclaim.h"
#include "platform/messagebox.h"
#include "support/childprocess.h"
#include "support/persontesthelpers.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace std::chrono_literals;

namespace {

QByteArray Card(const char* uid, const char* name, const char* more = "")
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:") + uid + "\r\nFN:" + name + "\r\n" + more + "END:VCARD\r\n";
}

// Passed to ReplaceContact this stands for the whole contact, so a field not given here is empty
// afterwards; a test that must keep other fields copies the stored contact instead, as the one
// with the phone's card does.
CPerson Named(const char* name, const char* email = "")
{
    return MakePerson({{CPerson::Name, name}, {CPerson::Email, email}});
}

// Gives each test a temporary directory with an empty data file and an empty folder beside it, and
// a document opened from that file. No sync runs yet: a test first adds its contacts or claims the
// folder and then calls StartSync, or has Mirror do both. Passes are then mostly run by hand with
// ReconcileNow, so that a test decides when the two sides meet.
class FolderSyncTest : public testing::Test {
protected:
    FolderSyncTest() : m_folder(m_dir.filePath(QStringLiteral("vdir")))
    {
        QDir().mkpath(m_folder);
        // The unnamed QFile closes at the end of the statement and leaves a file of zero bytes,
        // which OnOpenDocument must accept as a collection without contacts.
        QFile(DataFile()).open(QIODevice::WriteOnly);
        // Answers message boxes with OK at once, as a modal box would otherwise hold up the test
        // run, and keeps their texts for the test of the refused folder.
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            m_messages << request.text;
            return int(msgbox::IDOK);
        });
        // Open is a function of its own because ASSERT_TRUE returns from the function it stands
        // in, which a constructor does not allow. A fatal failure there makes GoogleTest skip the
        // test body.
        Open();
    }
    ~FolderSyncTest() override
    {
        // The sync works on *m_doc and reports into m_status, so it has to end before either goes.
        // Left to the members' own order, m_status, declared later, would be destroyed before
        // m_sync. The hook captures this and is therefore taken out here too, but last, so that a
        // message box during the two resets is still answered.
        m_sync.reset();
        m_doc.reset();
        msgbox::SetTestHook({});
    }

    QString DataFile() const { return m_dir.filePath(QStringLiteral("Pelmora.dat")); }
    // Stands for a restart of the program: the old sync ends first, as it refers to the old
    // document, then a fresh document reads the data file. What was not saved is gone, and
    // StartSync must be called again.
    void Open()
    {
        m_sync.reset();
        m_doc = std::make_unique<CPelmoraDoc>();
        ASSERT_TRUE(m_doc->OnOpenDocument(DataFile()));
    }
    // Turns off just the watching of the folder; the other timings keep their defaults. What a
    // test puts into the folder is then taken in when the test asks for a pass.
    static FolderSync::Timing Unwatched()
    {
        FolderSync::Timing timing;
        timing.watch = false;
        return timing;
    }
    // The new sync is built before the assignment destroys an old one, so for a moment both exist
    // on the same document and folder. Call m_sync.reset() first where that matters, as Open does.
    void StartSync(const FolderSync::Timing& timing = Unwatched())
    {
        m_sync = std::make_unique<FolderSync>(*m_doc, m_folder, timing);
        m_sync->SetStatusReporter([this](const QString& text) { m_status << text; });
    }
    // Starts the sync on contacts and mirrors them.
    void Mirror(const std::vector<CPerson>& contacts)
    {
        // The contacts are there before the sync starts, so its first pass meets them together.
        // The status texts are cleared at the end, and a test then sees just the texts of its own
        // passes.
        for (const CPerson& contact : contacts)
            m_doc->AddContact(contact);
        StartSync();
        m_sync->ReconcileNow();
        ASSERT_EQ(Cards().size(), contacts.size());
        m_status.clear();
    }

    // Two contacts mirrored and saved, then the side file lost; their identities.
    std::vector<SyncIdentity> MirrorAndLoseTheSideFile()
    {
        Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
        const std::vector<SyncIdentity> identities = m_doc->SyncIdentities();
        // The identities are read before this, while document and folder agree. The save writes
        // the side file, and removing it must succeed, which also proves that it was written. The
        // checks are EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(m_doc->OnSaveDocument(DataFile()));
        EXPECT_TRUE(QFile::remove(CPelmoraDoc::SideFilePath(DataFile())));
        return identities;
    }
    // After the data file was opened again: a pass, and no contact is doubled.
    void ExpectEachContactFoundItsCard(const std::vector<SyncIdentity>& identities)
    {
        // Expects the data file's order to be unchanged, as identities are compared by position.
        // Equal UIDs show that a contact was joined to its old card; with new UIDs the two
        // contacts would face two unknown cards, and four contacts could result.
        StartSync();
        m_sync->ReconcileNow();
        EXPECT_EQ(Persons().size(), 2u) << "no contact doubled";
        EXPECT_EQ(Cards().size(), 2u);
        EXPECT_EQ(m_doc->SyncIdentities()[0].uid, identities[0].uid);
        EXPECT_EQ(m_doc->SyncIdentities()[1].uid, identities[1].uid);
    }

    std::vector<CPerson>& Persons() { return m_doc->m_arrPersons; }
    // Returns a copy, because a position means another contact once one before it is removed.
    // Tests that remove contacts or cards take the names beforehand. A position out of range
    // throws.
    std::string FileOf(std::size_t position) { return m_doc->SyncIdentities().at(position).fileName; }
    QString PathOf(const std::string& name) const { return m_folder + QLatin1Char('/') + QString::fromStdString(name); }

    // The folder's cards by name.
    std::map<std::string, QByteArray> Cards() const
    {
        std::map<std::string, QByteArray> cards;
        // The pattern leaves out the temporary file of Put and the filler of the full disk, so the
        // size of the map is the number of cards. A folder that is not there gives an empty map.
        for (const QString& name : QDir(m_folder).entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
            QFile file(m_folder + QLatin1Char('/') + name);
            file.open(QIODevice::ReadOnly);
            cards[name.toStdString()] = file.readAll();
        }
        return cards;
    }
    // Writes a card as sync tools do: a temporary file renamed over the old one.
    void Put(const std::string& name, const QByteArray& bytes) const
    {
        // The temporary file lies in the same folder, so the rename stays within one file system
        // and a pass finds either the old card or the whole new one, never half of it.
        const QString temporary = m_folder + QStringLiteral("/.incoming.tmp");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what QFile still buffers; renamed earlier, the card could be seen cut
        // short.
        file.close();
        // std::rename replaces an existing card on POSIX systems, while QFile::rename refuses when
        // the target exists.
        ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(PathOf(name)).constData()), 0);
    }

    // The order of the members counts: m_folder is initialised from m_dir, and m_dir, destroyed
    // last, removes the directory when nothing uses it any more.
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<CPelmoraDoc> m_doc;
    std::unique_ptr<FolderSync> m_sync;
    QStringList m_status;
    QStringList m_messages;
};

TEST_F(FolderSyncTest, EachContactIsACardNamedByItsUid)
{
    Mirror({Named("Anna Rossi", "anna@example.org"), Named("Bruno Neri")});
    const auto cards = Cards();
    for (std::size_t i = 0; i < Persons().size(); ++i) {
        const SyncIdentity& identity = m_doc->SyncIdentities()[i];
        EXPECT_EQ(identity.fileName, identity.uid + ".vcf");
        // Asserted, not just expected, because at() below throws for a name that is missing.
        ASSERT_TRUE(cards.contains(identity.fileName));
        const QByteArray& card = cards.at(identity.fileName);
        EXPECT_TRUE(card.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n")) << card.constData();
        EXPECT_TRUE(card.contains("UID:" + QByteArray::fromStdString(identity.uid) + "\r\n"));
    }
    EXPECT_TRUE(cards.at(FileOf(0)).contains("anna@example.org"));
    EXPECT_TRUE(m_status.isEmpty()) << "writing out is no news";

    // An edit rewrites the card, a delete removes it; the other card stays as it was.
    const std::string anna = FileOf(0);
    // Both names are taken now: after RemoveContact(0) Bruno stands at position 0, and FileOf(0)
    // would name his card.
    const std::string bruno = FileOf(1);
    const QByteArray brunoCard = cards.at(bruno);
    m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@rossi.example"));
    m_sync->ReconcileNow();
    EXPECT_TRUE(Cards().at(anna).contains("anna@rossi.example"));
    m_doc->RemoveContact(0);
    m_sync->ReconcileNow();
    EXPECT_FALSE(Cards().contains(anna));
    EXPECT_EQ(Cards().at(bruno), brunoCard);
}

TEST_F(FolderSyncTest, APassWithNothingToDoTouchesNothing)
{
    Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
    // Saving clears the modified state that adding the contacts and the first pass left behind, so
    // a document modified at the end can only come from the idle passes.
    ASSERT_TRUE(m_doc->OnSaveDocument(DataFile()));
    std::map<QString, QDateTime> times;
    // Hidden files are included, so what the sync itself keeps in the folder must stay unwritten
    // as well.
    for (const QFileInfo& info : QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden))
        times[info.fileName()] = info.lastModified();
    m_sync->ReconcileNow();
    m_sync->ReconcileNow();
    EXPECT_FALSE(m_doc->IsModified()) << "nothing to save after an idle pass";
    // A file that appeared during the passes fails here too: operator[] gives it an invalid time,
    // which differs from its real one.
    for (const QFileInfo& info : QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(info.lastModified(), times[info.fileName()]) << info.fileName().toStdString();
    EXPECT_TRUE(m_status.isEmpty());
}

TEST_F(FolderSyncTest, CardsOfOthersAreTouchedOnlyWhenTheirContactChangesHere)
{
    Mirror({Named("Anna Rossi")});
    // A phone's card: more than the contact holds, and written its own way.
    const QByteArray phone = "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Phone//EN\nUID:phone-1\nFN:Carla Blu\n"
                             "N:Blu;Carla;;;\nBDAY:1990-02-03\nitem1.EMAIL:work@blu.example\nitem1.X-ABLabel:Work\n"
                             "END:VCARD\n";
    // The card differs from the program's own in ways a rewrite would show: bare LF line ends, a
    // PRODID, a birthday and a grouped e-mail address with its label.
    Put("phone-1.vcf", phone);
    m_sync->ReconcileNow();
    ASSERT_EQ(Persons().size(), 2u);
    EXPECT_EQ(Persons()[1].Field(CPerson::Name), "Carla Blu");
    EXPECT_EQ(Persons()[1].Field(CPerson::Notes).find("1990"), std::string_view::npos)
        << "what has no field stays in the card";

    // Changing the other contact gives the pass something to write, so leaving the phone's card
    // alone is a choice and not the result of an idle pass.
    m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@example.org"));
    m_sync->ReconcileNow();
    EXPECT_EQ(Cards().at("phone-1.vcf"), phone) << "its contact did not change";

    // Starts from the stored contact, so the phone number is the one difference and the pass has
    // to merge it into the card's existing lines.
    CPerson carla = Persons()[1];
    carla.SetField(CPerson::HomePhone, "555 0101");
    m_doc->ReplaceContact(1, carla);
    m_sync->ReconcileNow();
    const QByteArray merged = Cards().at("phone-1.vcf");
    EXPECT_TRUE(merged.contains("555 0101")) << merged.constData();
    for (const char* kept : {"BDAY:1990-02-03", "item1.X-ABLabel:Work", "PRODID:-//Phone//EN", "UID:phone-1"})
        EXPECT_TRUE(merged.contains(kept)) << kept << "\n" << merged.constData();
}

TEST_F(FolderSyncTest, ChangesInTheFolderComeInAsOneUndoableStep)
{
    Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
    const std::string anna = FileOf(0);
    const std::string bruno = FileOf(1);
    // The count before the pass makes the check independent of the steps that adding the contacts
    // made.
    const int steps = m_doc->UndoStack().count();
    // The same UID in the same file makes this a change of Anna; a new UID in a new file, as with
    // the two cards below, makes an added contact.
    Put(anna, Card(m_doc->SyncIdentities()[0].uid.c_str(), "Anna Bianchi"));
    ASSERT_TRUE(QFile::remove(PathOf(bruno)));
    Put("new-1.vcf", Card("new-1", "Carla Blu"));
    Put("new-2.vcf", Card("new-2", "Dario Verdi"));
    m_sync->ReconcileNow();

    // Bruno at position 1 is gone, and the new contacts follow Anna in the order of their file
    // names.
    ExpectPersonsEqual(Persons(), {{{CPerson::Name, "Anna Bianchi"}}, {{CPerson::Name, "Carla Blu"}},
                                   {{CPerson::Name, "Dario Verdi"}}});
    EXPECT_EQ(m_doc->UndoStack().count(), steps + 1);
    EXPECT_EQ(m_doc->UndoStack().undoText(), QStringLiteral("Synced: 2 added, 1 changed, 1 removed"));
    EXPECT_EQ(m_status, QStringList{QStringLiteral("Synced: 2 added, 1 changed, 1 removed")});
    EXPECT_TRUE(m_doc->IsModified());

    // Undoing the step sends the contacts as they were back to the folder.
    m_doc->OnUndo();
    // This pass goes the other way: Anna's card gets her old name, Bruno's is made again under its
    // old name, and the two new cards go, which leaves 2 of the 3 files.
    m_sync->ReconcileNow();
    ExpectPersonsEqual(Persons(), {{{CPerson::Name, "Anna Rossi"}}, {{CPerson::Name, "Bruno Neri"}}});
    const auto cards = Cards();
    EXPECT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards.at(anna).contains("FN:Anna Rossi"));
    EXPECT_TRUE(cards.at(bruno).contains("FN:Bruno Neri"));
    EXPECT_EQ(m_doc->SyncIdentities()[1].fileName, bruno) << "the contact came back with its UID";
}

TEST_F(FolderSyncTest, AContactChangedOnBothSidesKeepsBothVersions)
{
    Mirror({Named("Anna Rossi", "anna@example.org")});
    const std::string uid = m_doc->SyncIdentities()[0].uid;
    // Both sides now differ from what the first pass agreed on, and no pass runs in between;
    // otherwise the later change would simply win.
    m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@here.example"));
    Put(FileOf(0), Card(uid.c_str(), "Anna Rossi", "EMAIL:anna@there.example\r\n"));
    m_sync->ReconcileNow();

    ASSERT_EQ(Persons().size(), 2u);
    EXPECT_EQ(Persons()[0].Field(CPerson::Email), "anna@here.example");
    EXPECT_EQ(Persons()[1].Field(CPerson::Email), "anna@there.example");
    // rfind with position 0 tests for a prefix. What follows the prefix in the notes is left open.
    EXPECT_EQ(std::string(Persons()[1].Field(CPerson::Notes)).rfind("Conflict copy from sync, ", 0), 0u)
        << Persons()[1].Field(CPerson::Notes);
    ASSERT_FALSE(m_status.isEmpty());
    EXPECT_TRUE(m_status.back().contains(QStringLiteral("Changed on both sides: Anna Rossi"))) << m_status.join("\n").toStdString();
    // Both are cards now: this side's over the file, the copy in a file of its own.
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards.at(FileOf(0)).contains("anna@here.example"));
    EXPECT_TRUE(cards.at(FileOf(1)).contains("anna@there.example"));
}

TEST_F(FolderSyncTest, CardsThatDoNotParseAreLeftAsTheyAreAndNamedOnce)
{
    Mirror({Named("Anna Rossi")});
    Put("broken.vcf", "this is no card\r\n");
    m_sync->ReconcileNow();
    ASSERT_EQ(m_status.size(), 1);
    EXPECT_EQ(m_status.front(), QStringLiteral("Not readable as vCards, left as they are: broken.vcf"));
    // The change makes the next pass do real work, and still the unchanged broken file is not
    // reported a second time.
    m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@example.org"));
    m_sync->ReconcileNow();
    EXPECT_EQ(m_status.size(), 1) << "named once";
    EXPECT_EQ(Cards().at("broken.vcf"), QByteArray("this is no card\r\n"));
    EXPECT_EQ(Persons().size(), 1u);

    Put("broken.vcf", "still no card\r\n");
    m_sync->ReconcileNow();
    EXPECT_EQ(m_status.size(), 2) << "changed, it is named again";
}

TEST_F(FolderSyncTest, AFolderThatGoesAwayPausesTheSyncUntilItIsBack)
{
    Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@example.org"));
    // The missing cards must not be read as two deletions. The second pass checks that the pause
    // is announced once.
    m_sync->ReconcileNow();
    m_sync->ReconcileNow();
    EXPECT_TRUE(m_sync->IsPaused());
    EXPECT_FALSE(m_sync->IsPending());
    EXPECT_EQ(m_status, QStringList{QStringLiteral("The sync folder %1 is not there: syncing is paused until it is back.")
                                        .arg(m_folder)});
    EXPECT_EQ(Persons().size(), 2u) << "nothing in the collection is lost";

    // Made again, empty: a new mirror, in which nothing was deleted.
    ASSERT_TRUE(QDir().mkpath(m_folder));
    m_sync->ReconcileNow();
    EXPECT_FALSE(m_sync->IsPaused());
    // value(1) gives an empty string when there is no second text, so the check fails without an
    // index out of range.
    EXPECT_EQ(m_status.value(1), QStringLiteral("The sync folder %1 can be used again: syncing goes on.").arg(m_folder));
    EXPECT_EQ(Persons().size(), 2u);
    EXPECT_EQ(Cards().size(), 2u);
    EXPECT_TRUE(Cards().at(FileOf(0)).contains("anna@example.org"));
}

TEST_F(FolderSyncTest, AFolderEmptiedOfItsMarkerIsANewMirror)
{
    Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
    const std::string uid = m_doc->SyncIdentities()[0].uid;
    // Unlike the test that removes a single card, this takes the hidden marker as well. Without
    // the marker, missing cards do not count as deletions, and the contacts are written out again.
    for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(m_folder + QLatin1Char('/') + name);
    m_sync->ReconcileNow();
    EXPECT_EQ(Persons().size(), 2u);
    EXPECT_EQ(Cards().size(), 2u);
    EXPECT_EQ(m_doc->SyncIdentities()[0].uid, uid) << "a contact keeps its UID";
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, DataFile()));
}

TEST_F(FolderSyncTest, AReadOnlyFolderPausesTheSyncAndLosesNothing)
{
    Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
    const auto before = Cards();
    // The outcome comes back as one string, so the number of contacts, the pause and the messages
    // are compared together: 2 mirrored and 1 added give "3 paused: " and then the one message,
    // although two passes ran.
    const std::string result = childprocess::Run([&] {
        if (!childprocess::MountReadOnly(QFile::encodeName(m_folder).toStdString()))
            return std::string("no mount");
        m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@example.org"));
        m_doc->AddContact(Named("Carla Blu"));
        m_sync->ReconcileNow();
        m_sync->ReconcileNow();
        return std::to_string(Persons().size()) + (m_sync->IsPaused() ? " paused: " : " running: ")
               + m_status.join(QStringLiteral(" | ")).toStdString();
    });
    if (result == "no mount")
        GTEST_SKIP() << "this system lets no test mount a folder read-only";
    EXPECT_EQ(result, "3 paused: " + QStringLiteral("The sync folder %1 is read-only: syncing is paused until it can "
                                                    "be written again.")
                                         .arg(m_folder)
                                         .toStdString());
    EXPECT_EQ(Cards(), before);
}

// A disk that is really full: the sync pauses, says so once however often it tries
// again, and goes on once there is room.
TEST_F(FolderSyncTest, AFullDiskPausesTheSyncAndItGoesOnWhenThereIsRoom)
{
    const std::string result = childprocess::Run([&] {
        constexpr std::size_t kDisk = 64 * 1024;
        if (!childprocess::MountSmallDisk(QFile::encodeName(m_folder).toStdString(), kDisk))
            return std::string("no disk");
        // Room for the marker and one card, not for five.
        const QString filler = m_dir.filePath(QStringLiteral("vdir/.filler"));
        QFile file(filler);
        file.open(QIODevice::WriteOnly);
        // Takes 56 of the 64 KiB, which leaves 8 KiB for whatever the sync writes.
        file.write(QByteArray(kDisk - 8 * 1024, 'x'));
        file.close();
        for (int i = 0; i < 5; ++i)
            m_doc->AddContact(Named(("Contact " + std::to_string(i)).c_str()));
        StartSync();
        m_sync->ReconcileNow();
        m_sync->ReconcileNow();
        m_sync->ReconcileNow();
        const bool paused = m_sync->IsPaused();
        // Gives the 56 KiB back, so the next pass can write the remaining cards and end the pause.
        QFile::remove(filler);
        m_sync->ReconcileNow();
        return std::string(paused ? "paused" : "running") + (m_sync->IsPaused() ? ", still paused, " : ", goes on, ")
               + std::to_string(Cards().size()) + " cards: " + m_status.join(QStringLiteral(" | ")).toStdString();
    });
    if (result == "no disk")
        GTEST_SKIP() << "this system lets no test mount a small file system";
    EXPECT_EQ(result, "paused, goes on, 5 cards: "
                          + QStringLiteral("The sync folder %1 could not be written (No space left on device): syncing is "
                                           "paused and tried again shortly. | The sync folder %1 can be used again: "
                                           "syncing goes on.")
                                .arg(m_folder)
                                .toStdString());
}

TEST_F(FolderSyncTest, AFolderAnotherDataFileKeepsIsRefusedOnce)
{
    const QString other = m_dir.filePath(QStringLiteral("other.dat"));
    // The other data file has to exist, as canonicalFilePath in the check below is empty for a
    // file that does not.
    QFile(other).open(QIODevice::WriteOnly);
    ASSERT_EQ(folderclaim::Take(m_folder, other).outcome, folderclaim::Claim::Outcome::Made);
    m_doc->AddContact(Named("Anna Rossi"));
    StartSync();
    // Two passes, but one message box: the refusal is not repeated while the folder stays claimed.
    // The folder must stay without cards and keep its first claim.
    m_sync->ReconcileNow();
    m_sync->ReconcileNow();
    EXPECT_TRUE(m_sync->IsPaused());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.front().startsWith(QStringLiteral("The folder %1 already keeps the contacts of %2 in step.")
                                                  .arg(m_folder, QFileInfo(other).canonicalFilePath())));
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, other));
}

TEST_F(FolderSyncTest, TheMirrorGoesOnAfterARestart)
{
    Mirror({Named("Anna Rossi"), Named("Bruno Neri")});
    const std::vector<SyncIdentity> identities = m_doc->SyncIdentities();
    ASSERT_TRUE(m_doc->OnSaveDocument(DataFile()));
    // While the program is not running, the folder changes.
    Put(identities[0].fileName, Card(identities[0].uid.c_str(), "Anna Bianchi"));

    // The identities come from the saved side file now. Against them just Anna's card differs,
    // hence "1 changed" and nothing added.
    Open();
    StartSync();
    m_sync->ReconcileNow();
    ExpectPersonsEqual(Persons(), {{{CPerson::Name, "Anna Bianchi"}}, {{CPerson::Name, "Bruno Neri"}}});
    EXPECT_EQ(m_doc->SyncIdentities()[1].uid, identities[1].uid);
    EXPECT_EQ(Cards().size(), 2u);
    EXPECT_EQ(m_status, QStringList{QStringLiteral("Synced: 1 changed")});
}

TEST_F(FolderSyncTest, WithoutItsSideFileEachContactFindsItsCardAgain)
{
    const std::vector<SyncIdentity> identities = MirrorAndLoseTheSideFile();
    Open();
    ExpectEachContactFoundItsCard(identities);
}

// File > Open of a data file in the running program: the document is the same,
// its sync starts again with the file's folder.
TEST_F(FolderSyncTest, AFileOpenedInTheSameDocumentWithoutItsSideFileFindsItsCardsAgain)
{
    const std::vector<SyncIdentity> identities = MirrorAndLoseTheSideFile();
    // The document object stays, so the sync on its former contents has to end before the file is
    // opened again.
    m_sync.reset();
    ASSERT_TRUE(m_doc->OnOpenDocument(DataFile()));
    EXPECT_FALSE(m_doc->IsModified()) << "nothing changed by opening";
    ExpectEachContactFoundItsCard(identities);
}

TEST_F(FolderSyncTest, APassWritesInSlicesWhileTheEventLoopGoesOn)
{
    for (int i = 0; i < 300; ++i)
        m_doc->AddContact(Named(("Contact " + std::to_string(i)).c_str()));
    FolderSync::Timing timing = Unwatched();
    // Far too short for 300 cards, so the pass must be spread over many slices.
    timing.slice = 1ms;
    StartSync(timing);
    EXPECT_TRUE(m_sync->IsPending());
    // What the event loop did between two slices: the cards written so far.
    std::vector<std::size_t> seen;
    // Counts the cards and sets itself up again with a zero timer while the pass is pending, so it
    // takes turns with the slices in the event loop.
    std::function<void()> look = [&] {
        seen.push_back(Cards().size());
        if (m_sync->IsPending())
            QTimer::singleShot(0, look);
    };
    QTimer::singleShot(0, look);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sync->IsPending(), 60000);
    EXPECT_EQ(Cards().size(), 300u);
    // One count strictly between 0 and 300 is enough: had the pass run in one go, the counts would
    // be just 0 or 300.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](std::size_t n) { return n > 0 && n < 300; }))
        << "the loop ran between the slices of the pass";
}

// A last pass cut short by its budget (the program closing in the middle of a
// first mirror): what it wrote is agreed in the side file of the save that
// follows, and the next start writes the rest, doubling nothing.
TEST_F(FolderSyncTest, ALastPassCutShortLeavesTheRestForTheNextStart)
{
    constexpr std::size_t kContacts = 300;
    for (std::size_t i = 0; i < kContacts; ++i)
        m_doc->AddContact(Named(("Contact " + std::to_string(i)).c_str()));
    FolderSync::Timing timing = Unwatched();
    timing.slice = 1ms;
    StartSync(timing);
    // Waits until the first mirror has begun; the assertion after it makes sure that it has not
    // finished either.
    QTRY_VERIFY_WITH_TIMEOUT(!Cards().empty(), 10000);
    ASSERT_TRUE(m_sync->IsPending());
    // With a budget of 0 ms the rest cannot be written, and false says that work is left.
    EXPECT_FALSE(m_sync->FinishPending(0ms));
    const std::size_t written = Cards().size();
    ASSERT_LT(written, kContacts);
    const std::vector<SyncIdentity> before = m_doc->SyncIdentities();
    ASSERT_TRUE(m_doc->OnSaveDocument(DataFile()));

    Open();
    StartSync();
    m_sync->ReconcileNow();
    EXPECT_EQ(Persons().size(), kContacts);
    const auto cards = Cards();
    EXPECT_EQ(cards.size(), kContacts);
    ASSERT_EQ(m_doc->SyncIdentities().size(), kContacts);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < kContacts; ++i) {
        EXPECT_EQ(m_doc->SyncIdentities()[i].uid, before[i].uid);
        EXPECT_TRUE(cards.contains(FileOf(i))) << i;
        // Counts the contacts whose card still has the name known before the restart. With 120
        // cards written, for example, at least 120 must match; fewer would mean that a contact got
        // a new file in place of its own.
        kept += before[i].fileName == FileOf(i) ? 1 : 0;
    }
    EXPECT_GE(kept, written) << "the cards written before are the contacts' own";
}

TEST_F(FolderSyncTest, NoTimedPassRunsWhileADialogIsOpen)
{
    Mirror({Named("Anna Rossi")});
    FolderSync::Timing timing = Unwatched();
    // Short against the 400 ms waited in the dialog, so a pass that ignored the dialog would have
    // ample time to run.
    timing.afterChange = 10ms;
    StartSync(timing);
    m_sync->ReconcileNow();
    Put("new-1.vcf", Card("new-1", "Carla Blu"));
    std::size_t duringDialog = 0;
    // The timer fires once exec() below runs its event loop, so the dialog is already the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@example.org")); // a change: a pass is due
        // Keeps the event loop running, so the sync's timers do fire; Carla's card already lies in
        // the folder, and a pass would make the count 2.
        QTest::qWait(400);
        duringDialog = Persons().size();
        dialog->reject();
    });
    QDialog dialog;
    dialog.exec();
    EXPECT_EQ(duringDialog, 1u);
    // The pass that was due is put off, not dropped: after the dialog closes it comes by itself,
    // without a call of ReconcileNow.
    QTRY_COMPARE(Persons().size(), 2u);
}

TEST_F(FolderSyncTest, ChangesOnEitherSideArriveByThemselves)
{
    m_doc->AddContact(Named("Anna Rossi"));
    // The default timing, with the folder watched: no pass is asked for in this test, so what
    // arrives is the work of the sync's own timers and watcher.
    StartSync(FolderSync::Timing{});
    QTRY_COMPARE_WITH_TIMEOUT(Cards().size(), 1u, 3000);

    // Within about two seconds of a change here, the folder has it.
    m_doc->ReplaceContact(0, Named("Anna Rossi", "anna@example.org"));
    QTRY_VERIFY_WITH_TIMEOUT(Cards().at(FileOf(0)).contains("anna@example.org"), 3000);

    // A card a sync tool brings is taken in while the program runs.
    m_status.clear();
    Put("new-1.vcf", Card("new-1", "Carla Blu"));
    QTRY_COMPARE_WITH_TIMEOUT(Persons().size(), 2u, 3000);
    EXPECT_EQ(m_status.value(0), QStringLiteral("Synced: 1 added"));
    // Lets the pass that took in the card come to its end before the fixture is taken down.
    QTRY_VERIFY_WITH_TIMEOUT(!m_sync->IsPending(), 3000);
}

} // namespace
