// Opening links with the desktop's handlers, reading a handler's command, and
// starting programs with an argument list.
#include "platform/shell.h"
#include "support/fakedesktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

// Tests command handling in three settings: splitting and field codes on plain tables, opening
// links against FakeDesktop, and starting real programs or asking the real xdg-mime. In the
// FakeDesktop tests, handlers maps a MIME type to a desktop entry, lookups and started record what
// was asked for and launched, and startError is the starter's answer. WriteFile supplies the
// desktop entries, scripts and plain files, creating parent directories as needed; a file is
// executable only on request, which the access test relies on.
void WriteFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Tests of the shell against a desktop of our own.
class ShellTest : public testing::Test, protected FakeDesktop {};

// An expected value of nullopt means the line is refused, which is different from an empty list,
// the result for an empty line.
struct SplitCase {
    const char* line;
    std::optional<QStringList> expected;
};

TEST(ShellCommandLine, SplitsByDesktopEntryQuoting)
{
    const SplitCase cases[] = {
        {"browser --new-window %u", QStringList{"browser", "--new-window", "%u"}},
        {"\"/opt/My App/run\" -x", QStringList{"/opt/My App/run", "-x"}},
        {R"(say "he said \"hi\" \\ \$HOME" a\ b)", QStringList{"say", R"(he said "hi" \ $HOME)", "a b"}},
        {"  spaced \t out  ", QStringList{"spaced", "out"}},
        {"empty \"\"", QStringList{"empty", ""}},
        {"a; rm -rf ~", QStringList{"a;", "rm", "-rf", "~"}},
        {"", QStringList{}},
        {"open \"quote", std::nullopt},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(shell::SplitCommandLine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(ShellCommandLine, CutAtFileCodeKeepsWhatComesBefore)
{
    // The cut falls at the code itself, not at its argument: --url=%f leaves --url= and drops the
    // tail. The codes %i, %c and %k vanish without ending the command, so --opt after %i survives,
    // and %% becomes a single percent sign.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"browser", "--profile", "x", "%u", "--after"}, {"browser", "--profile", "x"}},
        {{"browser", "-new", "%U"}, {"browser", "-new"}},
        {{"browser", "--url=%f", "tail"}, {"browser", "--url="}},
        {{"browser", "--new"}, {"browser", "--new"}},
        {{"app", "%i", "--opt", "%c", "%k", "%F"}, {"app", "--opt"}},
        {{"app", "100%%", "%u"}, {"app", "100%"}},
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(shell::CutAtFileCode(command), expected) << command.join(' ').toStdString();
}

TEST(ShellCommandLine, ExpandFieldCodesPutsTheTargetInOneArgument)
{
    // The spaces, quote and semicolon would break the target apart if it were filled in before
    // splitting or passed through a shell.
    const QString target = QStringLiteral("http://x.example/a b\";rm -rf ~");
    // A command without a code gets the target appended. With several codes only the first is
    // filled: %u %f %i yields the target once.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"app", "--new", "%U", "--after"}, {"app", "--new", target, "--after"}},
        {{"app"}, {"app", target}},
        {{"app", "--open=%u"}, {"app", "--open=" + target}},
        {{"app", "%u", "%f", "%i"}, {"app", target}},
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(shell::ExpandFieldCodes(command, target), expected) << command.join(' ').toStdString();
}

TEST_F(ShellTest, HandlerCommandReadsTheMainGroupsExecLine)
{
    // Escapes are undone in two rounds. The eight backslashes here are four in the file; the
    // entry's string escapes leave two, and the quoting rules leave one. \s becomes a space before
    // splitting, so --name\sx gives two arguments. The Exec line of the action group must not win
    // over the main one.
    WriteFile(m_dir.path() + QStringLiteral("/applications/fake-browser.desktop"),
              "[Desktop Entry]\n"
              "Name=Fake\n"
              "Exec = \"/opt/fake dir/browser\" --name\\sx \"a \\\\\\\\ b\" %u\n"
              "[Desktop Action new-window]\n"
              "Exec=other --new-window %u\n");
    EXPECT_EQ(shell::HandlerCommand(QStringLiteral("fake-browser.desktop")),
              (QStringList{"/opt/fake dir/browser", "--name", "x", "a \\ b", "%u"}));

    WriteFile(m_dir.path() + QStringLiteral("/applications/noexec.desktop"), "[Desktop Entry]\nName=No\n");
    EXPECT_EQ(shell::HandlerCommand(QStringLiteral("noexec.desktop")), std::nullopt);
    EXPECT_EQ(shell::HandlerCommand(QStringLiteral("missing.desktop")), std::nullopt);
    // This path leads to the entry written above, so it is refused for its form and not because
    // the file is absent.
    EXPECT_EQ(shell::HandlerCommand(QStringLiteral("../applications/fake-browser.desktop")), std::nullopt);
}

TEST_F(ShellTest, OpenStartsTheSchemeHandlerWithTheTarget)
{
    AddHandler("x-scheme-handler/mailto", "fake-mail.desktop", "fakemail --compose %u");
    const QString target = QStringLiteral("mailto:mario.rossi@example.it");

    // As with ShellExecute on Windows, a result above 32 means success and error codes lie below
    // that.
    EXPECT_GT(shell::Open(target), 32);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"fakemail", "--compose", target}));
}

TEST_F(ShellTest, OpenFallsBackToTheWebPageHandlerForWebSchemesOnly)
{
    AddHandler("text/html", "fake-browser.desktop", "fakebrowser %U");

    EXPECT_GT(shell::Open(QStringLiteral("HTTPS://example.it")), 32);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"fakebrowser", "HTTPS://example.it"}));
    // The scheme is looked up in lower case, while the handler receives the link exactly as typed.
    EXPECT_EQ(lookups, (std::vector<QString>{"x-scheme-handler/https", "text/html"}));

    EXPECT_EQ(shell::Open(QStringLiteral("callto:12345")), shell::kNoAssociation);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(ShellTest, OpenReportsWhyNothingStarted)
{
    handlers["x-scheme-handler/gone"] = QStringLiteral("gone.desktop");  // named, but no entry
    AddHandler("x-scheme-handler/fails", "fails.desktop", "fails %u");

    // Without a scheme the text is not taken as a web address, so no handler comes into play.
    EXPECT_EQ(shell::Open(QStringLiteral("www.example.it")), shell::kFileNotFound);
    EXPECT_EQ(shell::Open(QStringLiteral("nothing:here")), shell::kNoAssociation);
    EXPECT_EQ(shell::Open(QStringLiteral("gone:x")), shell::kAssocIncomplete);
    EXPECT_TRUE(started.empty());

    // Set only after the check that nothing was started, because the next call does get as far as
    // the starter.
    startError = shell::kAccessDenied;
    EXPECT_EQ(shell::Open(QStringLiteral("fails:x")), shell::kAccessDenied);
}

// The real starter: what it says when a program cannot start, and that a program
// really gets its arguments one by one.
class ShellStarterTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
};

TEST_F(ShellStarterTest, ReportsMissingAndNonExecutablePrograms)
{
    WriteFile(m_dir.filePath("plain.txt"), "not a program");
    EXPECT_EQ(shell::Run({m_dir.filePath("absent")}), shell::kFileNotFound);
    // A missing directory is told apart from a missing file in an existing directory, as in the
    // line above.
    EXPECT_EQ(shell::Run({m_dir.filePath("no/such/dir/prog")}), shell::kPathNotFound);
    EXPECT_EQ(shell::Run({m_dir.filePath("plain.txt")}), shell::kAccessDenied);
    EXPECT_EQ(shell::Run({QStringLiteral("pelmora-no-such-program-anywhere")}), shell::kFileNotFound);
    EXPECT_EQ(shell::Run({}), shell::kFileNotFound);
}

TEST_F(ShellStarterTest, HandsEveryArgumentOverAsItIs)
{
    const QString log = m_dir.filePath("args.log");
    // The script writes to a temporary name and renames it at the end, so once the log exists it
    // is complete and can be read at once.
    WriteFile(m_dir.filePath("record.sh"),
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.tmp\"; mv \"$0.tmp\" " + log.toUtf8()
                  + "\n",
              true);
    const QStringList arguments{"a b", "$(touch pwned)", "; echo x", "--", ""};

    EXPECT_GT(shell::Run(QStringList{m_dir.filePath("record.sh")} + arguments), 32);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[a b]\n[$(touch pwned)]\n[; echo x]\n[--]\n[]\n"));
    // Had a shell run the substitution, the file would appear in the working directory of the
    // started program, so both likely places are checked.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("pwned")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
}

TEST(ShellDefaultHandler, AsksTheDesktopsMimeDefaults)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    QTemporaryDir dir;
    // xdg-mime runs as a separate process and sees these settings only through its environment, so
    // they must be in place before the lookup. The two DIRS variables name a directory that is
    // never created, which keeps the machine's own defaults out of the answer.
    const ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    const ScopedEnv configDirs("XDG_CONFIG_DIRS", dir.filePath("none").toUtf8());
    const ScopedEnv data("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const ScopedEnv dataDirs("XDG_DATA_DIRS", dir.filePath("none").toUtf8());
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "");
    WriteFile(dir.filePath("config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/tel=pelmora-fakecall.desktop\n");
    WriteFile(dir.filePath("data/applications/pelmora-fakecall.desktop"),
              "[Desktop Entry]\nType=Application\nName=Call\nExec=/bin/true %u\n");

    EXPECT_EQ(shell::DefaultHandler(QStringLiteral("x-scheme-handler/tel")),
              QStringLiteral("pelmora-fakecall.desktop"));
    EXPECT_EQ(shell::DefaultHandler(QStringLiteral("x-scheme-handler/pelmora-none")), QString());
    EXPECT_EQ(shell::HandlerCommand(QStringLiteral("pelmora-fakecall.desktop")),
              (QStringList{"/bin/true", "%u"}));
}

} // namespace
