// The document's sync bookkeeping: identities beside the contacts carried by
// every undo step, the one-step sync change, and the side file written after
// each save (a real file) and used at the next open only when it matches.
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "model/synchash.h"
#include "model/vcardmerge.h"

#include "support/persontesthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Drives a document through edits, undo, redo, sync plans, saves and reopenings, and checks that
// its identities stay in step with its contacts. The fixture writes a data file with Ann, Bo and
// Cy, opens it and starts the sync, so its tests begin with those three at positions 0, 1 and 2.
// Identity and contact share a position, which is why the tests compare whole lists in order. What
// must survive a save is checked through a second document opened on the same path, which can take
// its state only from the disk.
CPerson Named(const char* name) { return MakePerson({{CPerson::Name, name}}); }

// Copies the UIDs in contact order, so one comparison checks both which identities are there and
// where. The strings are owned, so a list taken before a step stays valid after it.
std::vector<std::string> Uids(const CPelmoraDoc& doc)
{
    std::vector<std::string> uids;
    for (const SyncIdentity& identity : doc.SyncIdentities())
        uids.push_back(identity.uid);
    return uids;
}

// Builds owned strings, so the result does not depend on the contacts it was read from.
std::vector<std::string> Names(const CPelmoraDoc& doc)
{
    std::vector<std::string> names;
    for (const CPerson& person : doc.m_arrPersons)
        names.emplace_back(person.Field(CPerson::Name));
    return names;
}

// A document on a data file of its own, with sync on.
class SyncDocTest : public testing::Test {
protected:
    // The data file is written from raw bytes and not by a document's save, so nothing has made a
    // side file and BeginSync must return false. Closing the file before the open puts its
    // buffered bytes on disk.
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("Pelmora.dat"));
        const std::string bytes = datafile::WritePersons({Named("Ann"), Named("Bo"), Named("Cy")});
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_FALSE(m_doc.BeginSync()) << "no side file yet";
    }

    // Declared before the document, so it is destroyed after it: the directory is still there
    // while the document goes away.
    QTemporaryDir m_dir;
    QString m_path;
    CPelmoraDoc m_doc;
};

TEST_F(SyncDocTest, EveryStepCarriesTheIdentitiesWithItsContacts)
{
    const std::vector<std::string> before = Uids(m_doc);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_NE(before[0], before[1]);

    // Bo's identity must leave with Bo. If only the contact went, Cy would now stand beside Bo's
    // UID.
    m_doc.RemoveContact(1);
    EXPECT_EQ(Uids(m_doc), (std::vector<std::string>{before[0], before[2]}));
    m_doc.OnUndo();
    EXPECT_EQ(Uids(m_doc), before) << "the deleted contact comes back with its UID";
    m_doc.OnRedo();
    m_doc.OnUndo();
    EXPECT_EQ(Uids(m_doc), before);

    m_doc.ReplaceContact(0, Named("Ann Lee"));
    EXPECT_EQ(Uids(m_doc), before) << "an edit keeps the identity";

    m_doc.AddContact(Named("Di"));
    ASSERT_EQ(m_doc.SyncIdentities().size(), 4u);
    const std::string added = m_doc.SyncIdentities()[3].uid;
    // Importing two contacts is one undo step. The two undos below take back first the import,
    // then Di: 6, 4, 3 identities.
    m_doc.ImportContacts({Named("Eve"), Named("Fay")}, {}, QStringLiteral("more.csv"));
    ASSERT_EQ(m_doc.SyncIdentities().size(), 6u);
    const std::vector<std::string> all = Uids(m_doc);
    m_doc.OnUndo();
    m_doc.OnUndo();
    EXPECT_EQ(m_doc.SyncIdentities().size(), 3u);
    m_doc.OnRedo();
    m_doc.OnRedo();
    EXPECT_EQ(Uids(m_doc), all) << "redone contacts have the UIDs they had";
    EXPECT_EQ(m_doc.SyncIdentities()[3].uid, added);
}

// Turned off, the sync keeps each contact's identity and the agreed state, in
// memory and in the side file of every save, for when it is turned on again.
TEST_F(SyncDocTest, SyncOffKeepsTheIdentitiesForWhenItIsOnAgain)
{
    m_doc.SetSyncAgreed({{"a.vcf", "0123456789abcdef"}});
    m_doc.SetSyncAgreedFolder(QStringLiteral("/home/anna/Contacts"));
    const std::vector<std::string> before = Uids(m_doc);
    m_doc.EndSync();
    EXPECT_FALSE(m_doc.IsSyncing());
    // Three steps are taken with the sync off. The two undos take back Di and the removal of Bo
    // but leave the edit, so all three UIDs are in place again.
    m_doc.ReplaceContact(0, Named("Ann Lee"));
    m_doc.RemoveContact(1);
    m_doc.AddContact(Named("Di"));
    m_doc.OnUndo();
    m_doc.OnUndo();
    EXPECT_EQ(Uids(m_doc), before) << "the steps taken while off carry the identities";
    // Redoes the removal of Bo, so the save holds Ann Lee and Cy, and the reopened document must
    // show before[0] and before[2].
    m_doc.OnRedo();
    ASSERT_TRUE(m_doc.DoFileSave());

    CPelmoraDoc next;
    ASSERT_TRUE(next.OnOpenDocument(m_path));
    EXPECT_FALSE(next.IsSyncing());
    EXPECT_EQ(Uids(next), (std::vector<std::string>{before[0], before[2]}));
    EXPECT_EQ(next.SyncAgreed(), (FolderHashes{{"a.vcf", "0123456789abcdef"}}));
    EXPECT_EQ(next.SyncAgreedFolder(), QStringLiteral("/home/anna/Contacts"));
    // Eve is added before the sync is on again, and still gets an identity: Ann Lee, Cy and Eve
    // make the three counted below.
    next.AddContact(Named("Eve"));
    EXPECT_TRUE(next.BeginSync()) << "on again, it goes on where it left off";
    EXPECT_EQ(next.SyncIdentities().size(), 3u);
    EXPECT_EQ(next.SyncIdentities()[0].uid, before[0]);
}

TEST_F(SyncDocTest, ASyncStepAddsChangesAndRemovesAtOnceAndUndoesAsOne)
{
    const std::vector<std::string> before = Uids(m_doc);
    SyncPlan plan;
    // The positions in a plan are those before the step. Cy is 2 here, in the identities and in
    // the update alike, though removing Ann moves him to 1.
    plan.identities = m_doc.SyncIdentities();
    plan.identities[2].agreedHash = synchash::FieldHash(Named("Cy Dunn"));
    plan.removedContacts = {0};
    plan.updatedContacts.push_back({2, Named("Cy Dunn")});
    plan.addedContacts.push_back({Named("Di"), {"di-uid", "di.vcf", "0123456789abcdef"}});
    plan.agreed = {{"di.vcf", "fedcba9876543210"}};
    // The returned text counts what was done to the contacts; for a plan that changes none it is
    // empty, as checked at the end.
    EXPECT_EQ(m_doc.ApplySyncPlan(plan), QStringLiteral("Synced: 1 added, 1 changed, 1 removed"));
    EXPECT_EQ(Names(m_doc), (std::vector<std::string>{"Bo", "Cy Dunn", "Di"}));
    EXPECT_EQ(Uids(m_doc), (std::vector<std::string>{before[1], before[2], "di-uid"}));
    EXPECT_EQ(m_doc.SyncAgreed().at("di.vcf"), "fedcba9876543210");
    // All three changes sit in a single undo step, so one undo brings back the old list.
    EXPECT_EQ(m_doc.UndoStack().count(), 1);

    m_doc.OnUndo();
    EXPECT_EQ(Names(m_doc), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(Uids(m_doc), before);
    // The bookkeeping is no step: undone, the contact differs from its agreed
    // fields, and the next pass sends the undone version back to the folder.
    EXPECT_EQ(m_doc.SyncIdentities()[2].agreedHash, synchash::FieldHash(Named("Cy Dunn")));
    m_doc.OnRedo();
    EXPECT_EQ(Names(m_doc), (std::vector<std::string>{"Bo", "Cy Dunn", "Di"}));
    EXPECT_EQ(m_doc.SyncIdentities()[2].fileName, "di.vcf");

    // A plan that changes nothing is no step and leaves nothing to save.
    ASSERT_TRUE(m_doc.DoFileSave());
    // The plan hands the document's own state back to it. The save just before matters: the
    // document starts unmodified, so a needless change would show.
    SyncPlan quiet;
    quiet.identities = m_doc.SyncIdentities();
    quiet.agreed = m_doc.SyncAgreed();
    EXPECT_TRUE(m_doc.ApplySyncPlan(quiet).isEmpty());
    EXPECT_EQ(m_doc.UndoStack().count(), 1);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SyncDocTest, AWrittenCardIsAgreedForItsContactWhereverItNowIs)
{
    // The write names its contact by UID and carries its own copy of the fields, so it still fits
    // after positions shift.
    const SyncPlan::Write write{m_doc.SyncIdentities()[2].uid, "cy.vcf", "", Named("Cy")};
    m_doc.RemoveContact(0); // Cy moves up while the card is being written
    const std::string bytes = vcardmerge::Merge("", write.person, write.uid);
    // The contact is looked up by UID: Cy was at 2 when the write was planned and is at 1 now. The
    // file's hash comes from the bytes passed in, so they must be the ones written.
    m_doc.AgreeWritten(write, bytes);
    EXPECT_EQ(m_doc.SyncIdentities()[1].fileName, "cy.vcf");
    EXPECT_EQ(m_doc.SyncIdentities()[1].agreedHash, synchash::FieldHash(Named("Cy")));
    EXPECT_EQ(m_doc.SyncAgreed().at("cy.vcf"), synchash::BytesHash(bytes));
    m_doc.AgreeRemoved("cy.vcf");
    EXPECT_FALSE(m_doc.SyncAgreed().contains("cy.vcf"));
}

TEST_F(SyncDocTest, TheSideFileFollowsEachSaveAndIsUsedOnlyWhenItMatches)
{
    const QString side = CPelmoraDoc::SideFilePath(m_path);
    m_doc.SetSyncAgreed({{"a.vcf", "0123456789abcdef"}});
    m_doc.SetSyncAgreedFolder(QStringLiteral("/home/anna/Contacts"));
    // No contact has changed since the document was opened; the bookkeeping alone must mark it as
    // modified.
    EXPECT_TRUE(m_doc.IsModified()) << "bookkeeping must reach the side file";
    const std::vector<std::string> uids = Uids(m_doc);
    ASSERT_TRUE(m_doc.DoFileSave());
    ASSERT_TRUE(QFileInfo::exists(side));
    // The mask 0777 strips the file type from the mode, leaving the permissions: read and write
    // for the owner, nothing for others.
    struct stat info{};
    ASSERT_EQ(stat(QFile::encodeName(side).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    {
        CPelmoraDoc next;
        ASSERT_TRUE(next.OnOpenDocument(m_path));
        EXPECT_TRUE(next.BeginSync());
        EXPECT_EQ(Uids(next), uids);
        EXPECT_EQ(next.SyncAgreed(), (FolderHashes{{"a.vcf", "0123456789abcdef"}}));
        EXPECT_EQ(next.SyncAgreedFolder(), QStringLiteral("/home/anna/Contacts"));
    }
    {
        // The data file changed without the side file (another program, a crash between).
        const std::string bytes = datafile::WritePersons({Named("Ann"), Named("Bo"), Named("Zed")});
        // There are still three contacts, so their number cannot give the change away; the content
        // has to. Cy has become Zed.
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        CPelmoraDoc next;
        ASSERT_TRUE(next.OnOpenDocument(m_path));
        EXPECT_FALSE(next.BeginSync());
        // Without a usable side file the contacts get new UIDs, and nothing counts as agreed.
        EXPECT_NE(Uids(next), uids);
        EXPECT_TRUE(next.SyncAgreed().empty());
        EXPECT_TRUE(next.SyncAgreedFolder().isEmpty());
    }
    {
        // A side file that does not parse is not used either.
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("pelmora-sync 1\ngarbage\n");
        file.close();
        CPelmoraDoc next;
        ASSERT_TRUE(next.OnOpenDocument(m_path));
        EXPECT_FALSE(next.BeginSync());
    }
}

TEST_F(SyncDocTest, UndoingBackToTheSavedStepKeepsUnsavedBookkeepingModified)
{
    // The save marks the point the undo returns to. The contacts are then as saved, but the agreed
    // state set in between is not undone, so only a second save clears the modified state.
    ASSERT_TRUE(m_doc.DoFileSave());
    m_doc.AddContact(Named("Di"));
    m_doc.SetSyncAgreed({{"di.vcf", "0123456789abcdef"}});
    m_doc.OnUndo();
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.DoFileSave());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SyncDocTest, ASideFileThatCannotBeWrittenLeavesTheContactsSavedAndTheDocumentModified)
{
    // A directory where the side file should be: it cannot be replaced.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Pelmora.dat.sync")));
    m_doc.AddContact(Named("Di"));
    QString error;
    // The result tells whether the contacts were saved, so it is true here even though the side
    // file failed.
    EXPECT_TRUE(m_doc.DoFileSave(&error)) << error.toStdString();
    EXPECT_TRUE(m_doc.IsModified()) << "the next automatic save tries again";
    CPelmoraDoc next;
    ASSERT_TRUE(next.OnOpenDocument(m_path));
    EXPECT_EQ(Names(next), (std::vector<std::string>{"Ann", "Bo", "Cy", "Di"}));
    EXPECT_FALSE(next.BeginSync());
}

// Works without the fixture, because that one starts the sync in SetUp.
TEST(SyncDoc, WithSyncNeverOnNoSideFileIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pelmora.dat"));
    CPelmoraDoc doc;
    doc.SetPathName(path);
    doc.AddContact(Named("Ann"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(CPelmoraDoc::SideFilePath(path)));
    CPelmoraDoc next;
    ASSERT_TRUE(next.OnOpenDocument(path));
    // Ending a sync that never ran must not make the document start keeping identities.
    next.EndSync();
    next.AddContact(Named("Bo"));
    EXPECT_FALSE(next.KeepsSyncIdentities());
    ASSERT_TRUE(next.OnSaveDocument(path));
    EXPECT_FALSE(QFileInfo::exists(CPelmoraDoc::SideFilePath(path)));
}

} // namespace
