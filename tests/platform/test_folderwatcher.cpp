// FolderWatcher: a burst of changes is told once, a steady stream at least every
// so often, a folder made again is watched again, and changes beside the folder
// are not told.
#include "platform/folderwatcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class FolderWatcherTest : public testing::Test {
protected:
    FolderWatcherTest() : m_folder(m_dir.filePath(QStringLiteral("cards"))) { QDir().mkpath(m_folder); }

    static void Put(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\r\n");
    }
    QString Card(int n) const { return m_folder + QStringLiteral("/%1.vcf").arg(n); }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(FolderWatcherTest, ABurstOfChangesIsToldOnceItIsOver)
{
    FolderWatcher watcher(m_folder, nullptr, 150ms, 5s);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    ASSERT_TRUE(watcher.IsWatching());
    for (int n = 0; n < 50; ++n)
        Put(Card(n));
    QFile::rename(Card(0), Card(100));
    QFile::remove(Card(1));
    QTRY_COMPARE(changed.count(), 1);
    EXPECT_FALSE(watcher.IsPending());
    QTest::qWait(400);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FolderWatcherTest, ASteadyStreamIsToldWithinTheLongestWait)
{
    FolderWatcher watcher(m_folder, nullptr, 200ms, 500ms);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    // A change every 50 ms never leaves the folder quiet for 200 ms.
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; clock.elapsed() < 1500; ++n) {
        Put(Card(n));
        QTest::qWait(50);
    }
    EXPECT_GE(changed.count(), 2);
    EXPECT_LE(changed.count(), 10) << "not every change on its own";
}

TEST_F(FolderWatcherTest, AFolderMadeAgainIsWatchedAgain)
{
    FolderWatcher watcher(m_folder, nullptr, 50ms, 1s, 100ms);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    QTRY_COMPARE(changed.count(), 1);
    EXPECT_FALSE(watcher.IsWatching());

    ASSERT_TRUE(QDir().mkpath(m_folder));
    QTRY_COMPARE(changed.count(), 2);
    EXPECT_TRUE(watcher.IsWatching());
    Put(Card(1));
    QTRY_COMPARE(changed.count(), 3);
}

TEST_F(FolderWatcherTest, AFolderThatIsNotThereYetIsWatchedOnceMade)
{
    // Its parent is missing too: only looking again finds it.
    const QString later = m_dir.filePath(QStringLiteral("mount/point"));
    FolderWatcher watcher(later, nullptr, 50ms, 1s, 100ms);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    EXPECT_FALSE(watcher.IsWatching());
    ASSERT_TRUE(QDir().mkpath(later));
    QTRY_COMPARE(changed.count(), 1);
    EXPECT_TRUE(watcher.IsWatching());
}

TEST_F(FolderWatcherTest, ChangesBesideTheFolderAreNotTold)
{
    FolderWatcher watcher(m_folder, nullptr, 50ms, 1s);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    // The data file saved beside the folder, as every save does.
    for (int n = 0; n < 5; ++n) {
        Put(m_dir.filePath(QStringLiteral("Pelmora.dat.tmp")));
        QFile::remove(m_dir.filePath(QStringLiteral("Pelmora.dat")));
        QFile::rename(m_dir.filePath(QStringLiteral("Pelmora.dat.tmp")), m_dir.filePath(QStringLiteral("Pelmora.dat")));
    }
    QTest::qWait(300);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
