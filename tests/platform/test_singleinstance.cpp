// One instance per data file: a second start on the same file asks the first to
// show itself; other files never meet; a socket left by a killed instance is reused.
#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each test gets a private runtime directory, so it meets no real instance.
class SingleInstanceTest : public testing::Test {
protected:
    SingleInstanceTest() : m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        QDir(m_data.path()).mkpath("a");
        QDir(m_data.path()).mkpath("b");
    }
    ~SingleInstanceTest() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    QString DataFile(const char* dir) const { return m_data.filePath(QString::fromUtf8(dir) + "/Pelmora.dat"); }

    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
    QByteArray m_oldRuntime;
};

TEST_F(SingleInstanceTest, SecondStartOnTheSameFileAsksTheFirstToShow)
{
    SingleInstance first;
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    ASSERT_TRUE(first.TryBecomePrimary(DataFile("a")));

    SingleInstance second;
    // The same file named another way: relative to the working directory, with "..".
    const QString otherName = QDir::current().relativeFilePath(m_data.filePath("b/../a/Pelmora.dat"));
    EXPECT_FALSE(second.TryBecomePrimary(otherName));
    QTRY_COMPARE(shown.count(), 1);
}

TEST_F(SingleInstanceTest, StartsOnOtherFilesRunOnTheirOwn)
{
    SingleInstance first;
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    ASSERT_TRUE(first.TryBecomePrimary(DataFile("a")));

    SingleInstance elsewhere;
    EXPECT_TRUE(elsewhere.TryBecomePrimary(DataFile("b")));
    EXPECT_NE(SingleInstance::ServerName(DataFile("a")), SingleInstance::ServerName(DataFile("b")));
    QTest::qWait(50);
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(SingleInstanceTest, SocketLeftByAKilledInstanceIsTakenOver)
{
    // A bound socket file that nobody listens on any more.
    const QByteArray path = QFile::encodeName(SingleInstance::ServerName(DataFile("a")));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));

    SingleInstance restarted;
    QSignalSpy shown(&restarted, &SingleInstance::showRequested);
    EXPECT_TRUE(restarted.TryBecomePrimary(DataFile("a")));

    SingleInstance second;
    EXPECT_FALSE(second.TryBecomePrimary(DataFile("a")));
    QTRY_COMPARE(shown.count(), 1);
}

TEST_F(SingleInstanceTest, EndingThePrimaryFreesTheFile)
{
    {
        SingleInstance first;
        ASSERT_TRUE(first.TryBecomePrimary(DataFile("a")));
    }
    EXPECT_FALSE(QFile::exists(SingleInstance::ServerName(DataFile("a"))));
    SingleInstance next;
    EXPECT_TRUE(next.TryBecomePrimary(DataFile("a")));
}

} // namespace
