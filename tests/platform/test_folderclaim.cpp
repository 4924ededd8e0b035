// folderclaim: one folder, one file. A folder claimed by a file that still exists
// is refused to another; one whose file is gone is taken over.
#include "platform/folderclaim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test an empty folder to claim and two existing data files beside it. The files have
// no content: only their paths and their existence matter to the claims.
class FolderClaimTest : public testing::Test {
protected:
    FolderClaimTest() : m_folder(m_dir.filePath(QStringLiteral("cards")))
    {
        QDir().mkpath(m_folder);
        for (const char* name : {"a/Pelmora.dat", "b/Pelmora.dat"}) {
            // Opening a file for writing does not create its directory, so that has to come first.
            QDir().mkpath(QFileInfo(File(name)).absolutePath());
            QFile file(File(name));
            // EXPECT and not ASSERT, because fatal assertions return from the function and cannot
            // be used in a constructor.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString File(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString Marker() const { return m_folder + QLatin1Char('/') + QString::fromLatin1(folderclaim::kMarkerName); }

    // Must stay declared before m_folder, whose initializer calls it; members are initialized in
    // the order of declaration.
    QTemporaryDir m_dir;
    QString m_folder;
};

using Outcome = folderclaim::Claim::Outcome;

TEST_F(FolderClaimTest, OneFolderKeepsOneFile)
{
    const QString a = File("a/Pelmora.dat");
    const QString b = File("b/Pelmora.dat");
    EXPECT_EQ(folderclaim::Test(m_folder, a).outcome, Outcome::Made);
    EXPECT_FALSE(QFile::exists(Marker())) << "a test writes nothing";
    EXPECT_EQ(folderclaim::Take(m_folder, a).outcome, Outcome::Made);
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, a));
    // The same file named another way.
    EXPECT_EQ(folderclaim::Take(m_folder, File("b/../a/Pelmora.dat")).outcome, Outcome::Held);

    EXPECT_EQ(folderclaim::Test(m_folder, b).outcome, Outcome::Refused);
    const folderclaim::Claim refused = folderclaim::Take(m_folder, b);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.holder, QFileInfo(a).canonicalFilePath());
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, a)) << "a refused claim leaves the marker alone";

    // Releasing is for the holder only.
    EXPECT_TRUE(folderclaim::Release(m_folder, b));
    EXPECT_TRUE(QFile::exists(Marker()));
    EXPECT_TRUE(folderclaim::Release(m_folder, a));
    EXPECT_FALSE(QFile::exists(Marker()));
    EXPECT_EQ(folderclaim::Take(m_folder, b).outcome, Outcome::Made);
}

// A file whose sync is turned off leaves its marker saying so: it finds the folder
// again, unless another file took it meanwhile.
TEST_F(FolderClaimTest, AFolderWhoseSyncIsOffIsResumedOrTakenByAnotherFile)
{
    const QString a = File("a/Pelmora.dat");
    const QString b = File("b/Pelmora.dat");
    ASSERT_EQ(folderclaim::Take(m_folder, a).outcome, Outcome::Made);
    EXPECT_TRUE(folderclaim::Suspend(m_folder, b)) << "not b's";
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, a));
    EXPECT_TRUE(folderclaim::Suspend(m_folder, a));
    EXPECT_TRUE(QFile::exists(Marker()));
    EXPECT_FALSE(folderclaim::IsHeldBy(m_folder, a));
    // A suspended marker still exists but counts as having no holder, so callers cannot take the
    // marker's existence for a live claim.
    EXPECT_TRUE(folderclaim::Holder(m_folder).isEmpty());
    // The same marker gives two answers: its own file resumes, while any other file gets a fresh
    // claim.
    EXPECT_EQ(folderclaim::Test(m_folder, a).outcome, Outcome::Resumed);
    EXPECT_EQ(folderclaim::Test(m_folder, b).outcome, Outcome::Made);
    EXPECT_EQ(folderclaim::Take(m_folder, a).outcome, Outcome::Resumed);
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, a));

    ASSERT_TRUE(folderclaim::Suspend(m_folder, a));
    EXPECT_EQ(folderclaim::Take(m_folder, b).outcome, Outcome::Made);
    EXPECT_EQ(folderclaim::Holder(m_folder), QFileInfo(b).canonicalFilePath());
    // The claim of b replaced the suspended one, so a has nothing left to resume and meets a live
    // holder.
    EXPECT_EQ(folderclaim::Take(m_folder, a).outcome, Outcome::Refused);

    // Given up for another folder, the marker goes, on or off.
    ASSERT_TRUE(folderclaim::Suspend(m_folder, b));
    // A suspended marker still belongs to its file, so b can remove it although IsHeldBy would
    // deny that it holds the folder.
    EXPECT_TRUE(folderclaim::Release(m_folder, b));
    EXPECT_FALSE(QFile::exists(Marker()));
}

TEST_F(FolderClaimTest, AFolderWhoseFileIsGoneIsTakenOver)
{
    const QString a = File("a/Pelmora.dat");
    ASSERT_EQ(folderclaim::Take(m_folder, a).outcome, Outcome::Made);
    // The claim has to come first, while the file exists; removing the file then leaves a marker
    // whose path leads nowhere.
    ASSERT_TRUE(QFile::remove(a));
    EXPECT_EQ(folderclaim::Take(m_folder, File("b/Pelmora.dat")).outcome, Outcome::Made);
    EXPECT_TRUE(folderclaim::IsHeldBy(m_folder, File("b/Pelmora.dat")));
}

TEST_F(FolderClaimTest, AMarkerThatNamesNothingIsTakenOver)
{
    // An empty marker, one with a blank line, and one naming a missing file all count as
    // unclaimed.
    for (const QByteArray& text : {QByteArray(), QByteArray("\n"), QByteArray("/no/such/file\n")}) {
        QFile marker(Marker());
        // From the second round on the marker holds the claim made by the round before; truncating
        // clears it, or the result would be Held.
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
        marker.write(text);
        // Closing flushes the buffered text, so that Take reads it from the disk.
        marker.close();
        EXPECT_EQ(folderclaim::Take(m_folder, File("a/Pelmora.dat")).outcome, Outcome::Made) << text.constData();
    }
    QFile marker(Marker());
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    // Fixes the marker's format: the canonical path in UTF-8 and one line feed, with nothing left
    // of the earlier text.
    EXPECT_EQ(marker.readAll(), QFileInfo(File("a/Pelmora.dat")).canonicalFilePath().toUtf8() + '\n');
}

TEST_F(FolderClaimTest, AMissingFolderCannotBeClaimed)
{
    const folderclaim::Claim claim = folderclaim::Take(m_dir.filePath(QStringLiteral("gone")), File("a/Pelmora.dat"));
    // Take does not make the missing folder. It reports Failed with an error text, which keeps
    // this case apart from Refused, where another file holds the folder.
    EXPECT_EQ(claim.outcome, Outcome::Failed);
    EXPECT_FALSE(claim.error.isEmpty());
    EXPECT_TRUE(folderclaim::Holder(m_dir.filePath(QStringLiteral("gone"))).isEmpty());
}

} // namespace
