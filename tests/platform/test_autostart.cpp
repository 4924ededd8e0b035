// The autostart entry: Exec lines that a launcher splits back into the same arguments,
// and the entry written to and removed from a real autostart folder.
#include "platform/autostart.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AutostartExecLine, QuotesOnlyWhatNeedsItAndSplitsBack)
{
    // Two layers of escaping meet in these rows: the quotes around an argument and the string
    // value of a desktop entry. For /a"b the quoting gives \" and the value layer doubles the
    // backslash. The one backslash of C:\x becomes two and then four. A percent sign is doubled,
    // as it would start a field code, but needs no quotes. The empty argument is written as "" or
    // it would vanish on splitting.
    const struct {
        QStringList arguments;
        QString exec;
    } cases[] = {
        {{"pelmora", "--user-data", "/tray"}, "pelmora --user-data /tray"},
        {{"pelmora", "--data-dir", "/home/a/My Contacts"}, R"(pelmora --data-dir "/home/a/My Contacts")"},
        {{"pelmora", "--data-dir", "/srv/100%"}, "pelmora --data-dir /srv/100%%"},
        {{"pelmora", "--data-dir", R"(/a"b)"}, R"(pelmora --data-dir "/a\\"b")"},
        {{"pelmora", "--data-dir", R"(C:\x)"}, R"(pelmora --data-dir "C:\\\\x")"},
        {{"pelmora", "--data-dir", "/$HOME/`id`"}, R"(pelmora --data-dir "/\\$HOME/\\`id\\`")"},
        {{"/opt/p m/pelmora", "--data-dir", ""}, R"("/opt/p m/pelmora" --data-dir "")"},
    };
    for (const auto& c : cases) {
        const std::string label = c.arguments.join('|').toStdString();
        EXPECT_EQ(autostart::ExecLine(c.arguments), c.exec) << label;
        EXPECT_EQ(autostart::SplitExecLine(autostart::ExecLine(c.arguments)), c.arguments) << label;
    }
}

// Points XDG_CONFIG_HOME at a temporary folder for the length of a test, so that the entries do
// not land in the real autostart folder of whoever runs it.
class AutostartEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    // A variable that was unset before comes back as an empty one, which the XDG base directory
    // rules treat as unset.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previous); }

    QTemporaryDir m_config;
    QByteArray m_previous;
};

TEST_F(AutostartEntryTest, WrittenIntoTheConfigFolderAndRemoved)
{
    const QString path = autostart::EntryPath(QStringLiteral("org.example.Test.desktop"));
    EXPECT_EQ(path, m_config.path() + "/autostart/org.example.Test.desktop");

    const autostart::Entry entry{"Test", "Starts a test", "org.example.Test",
                                 {"pelmora", "--data-dir", "/home/a/My Contacts", "/tray"}};
    QString error;
    // The config folder starts out empty, so success here also means that the autostart folder was
    // made on the way.
    ASSERT_TRUE(autostart::Write(path, entry, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // The line breaks on both sides pin the whole line, so an extra argument or a longer key
    // ending in Exec would not match.
    EXPECT_TRUE(text.contains("\nExec=pelmora --data-dir \"/home/a/My Contacts\" /tray\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n"));

    // The search result is empty where the tool is not installed, and the check is then left out
    // without failing the test.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess process;
        process.start(validator, {path});
        ASSERT_TRUE(process.waitForFinished());
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    }

    ASSERT_TRUE(autostart::Remove(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(autostart::Remove(path, &error)); // already gone is not a failure
}

TEST_F(AutostartEntryTest, AnUnwritableFolderIsReported)
{
    // A regular file of that name stops the folder from being made whoever runs the test, whereas
    // permission bits would not hold back root.
    QFile blocker(m_config.path() + "/autostart"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(autostart::Write(autostart::EntryPath("x.desktop"), {"x", "x", "x", {"x"}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
