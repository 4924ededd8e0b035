// The command line: options, "/tray" as the program has always matched it, where the
// data file lives, and how the real executable answers --help, --version and errors.
#include "app/commandline.h"
#include "app/datalocation.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "platform/autostart.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Location = StartOptions::DataLocation;

// Checks the command line at three levels: the parser alone, the real executable run as a child
// process, and the application started with a chosen data directory. The parser cases are rows of
// a table, each giving the arguments and the options expected from them. The process tests compare
// exit code, standard output and standard error. The data directory tests feed parsed options into
// the directory lookup or start the application, with environment variables pointing into
// temporary directories; the fixture puts XDG_DATA_HOME back after each test.
struct ParseCase {
    QStringList arguments; // after the program's own name
    bool tray;
    Location location;
    QString dataDirectory;
    // When true, the other expected values of the row are not compared.
    bool error;
};

TEST(CommandLine, ParsesEveryFormAsATable)
{
    // Arguments without a leading dash are never errors here: "/tra" and "/TRAY" merely fail to
    // switch the tray on, while "--bogus" and "-x" are rejected. The value after --data-dir is
    // taken out before the search for "/tray", so "/home/a/trays" does not count as the switch.
    // Naming both --user-data and --data-dir is an error, as is a missing or empty directory.
    const ParseCase cases[] = {
        {{}, false, Location::WorkingDirectory, {}, false},
        {{"/tray"}, true, Location::WorkingDirectory, {}, false},
        {{"x/trayy"}, true, Location::WorkingDirectory, {}, false},   // inside a longer argument
        {{"/TRAY"}, false, Location::WorkingDirectory, {}, false},    // case-sensitive
        {{"/tra"}, false, Location::WorkingDirectory, {}, false},
        {{"--tray"}, true, Location::WorkingDirectory, {}, false},
        {{"--user-data", "/tray"}, true, Location::UserData, {}, false},
        {{"--data-dir", "/srv/c"}, false, Location::Directory, "/srv/c", false},
        {{"--data-dir=/srv/c", "/tray"}, true, Location::Directory, "/srv/c", false},
        {{"--data-dir", "/home/a/trays"}, false, Location::Directory, "/home/a/trays", false}, // a path, not a switch
        {{"--data-dir"}, false, Location::WorkingDirectory, {}, true},
        {{"--data-dir", ""}, false, Location::Directory, {}, true},
        {{"--user-data", "--data-dir", "d"}, false, Location::UserData, {}, true},
        {{"--bogus"}, false, Location::WorkingDirectory, {}, true},
        {{"-x"}, false, Location::WorkingDirectory, {}, true},
    };
    for (const ParseCase& c : cases) {
        // The program path contains "/tray" on purpose. If the parser searched the first argument
        // too, every row that expects no tray start would fail.
        const StartOptions options = ParseCommandLine(QStringList{"/opt/trayapps/pelmora"} + c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.HasError(), c.error) << label << ": " << options.error.toStdString();
        // After an error only the error itself is checked; the remaining options are left open.
        if (c.error)
            continue;
        EXPECT_EQ(options.startInTray, c.tray) << label; // never from the program's own path
        EXPECT_EQ(options.location, c.location) << label;
        EXPECT_EQ(options.dataDirectory, c.dataDirectory) << label;
    }
}

TEST(CommandLine, HelpAndVersionAreRecognised)
{
    EXPECT_TRUE(ParseCommandLine({"pelmora", "--help"}).showHelp);
    EXPECT_TRUE(ParseCommandLine({"pelmora", "-h"}).showHelp);
    EXPECT_TRUE(ParseCommandLine({"pelmora", "--version"}).showVersion);
    // The version macro is joined to the literal at compile time, so the test needs no edit when
    // the version changes.
    EXPECT_EQ(VersionText(), QStringLiteral("Pelmora " PELMORA_VERSION));
    EXPECT_TRUE(UsageText().startsWith(QStringLiteral("Usage: pelmora [options]"))) << UsageText().toStdString();
    EXPECT_TRUE(UsageText().contains(QStringLiteral("--data-dir <dir>")));
}

struct ProcessResult {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built program to its end and returns what it printed. The child inherits the rest of
// the test's environment, so only the display settings differ.
ProcessResult RunPelmora(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display: an attempt to open a window would fail with exit code 1.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited value such as "offscreen" would let Qt start without a display and hide an
    // attempt to open a window.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PELMORA_EXECUTABLE), arguments);
    // A non-fatal check, because Google Test's fatal assertions can only be used in functions
    // returning void. It fails if the program does not start or runs longer than ten seconds.
    EXPECT_TRUE(process.waitForFinished(10000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLineProcess, InformationalOptionsAnswerWithoutADisplay)
{
    const ProcessResult version = RunPelmora({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, so any additional line on standard output fails the test.
    EXPECT_EQ(version.out, QStringLiteral("Pelmora " PELMORA_VERSION "\n"));

    const ProcessResult help = RunPelmora({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: pelmora"))) << help.out.toStdString();
}

TEST(CommandLineProcess, UnknownOptionPrintsOneLineAndTheUsageAndExitsTwo)
{
    const ProcessResult result = RunPelmora({"--frobnicate"});
    EXPECT_EQ(result.exitCode, 2);
    // Errors go to standard error alone, so a script that reads the output gets nothing it could
    // mistake for a result.
    EXPECT_TRUE(result.out.isEmpty());
    const QStringList lines = result.err.split(QLatin1Char('\n'));
    // Must be fatal, since the next checks index the first two lines.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("pelmora: Unknown option 'frobnicate'."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Usage: pelmora")));
}

// Remembers XDG_DATA_HOME before each test and restores it afterwards, so tests may set or unset
// it freely. Each test gets a fresh m_dir, which is deleted with the fixture.
class DataLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_DATA_HOME");
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for an empty one. TearDown needs the difference to choose between setting
        // and unsetting.
        m_hadValue = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        if (m_hadValue)
            qputenv("XDG_DATA_HOME", m_saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QTemporaryDir m_dir;

private:
    QByteArray m_saved;
    bool m_hadValue = false;
};

TEST_F(DataLocationTest, UserDataFollowsXdgDataHomeAndIgnoresARelativeOne)
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
    EXPECT_EQ(datalocation::UserDataDirectory(), m_dir.path() + QStringLiteral("/Pelmora"));
    // A relative value counts as no value: the result is the same default below the home directory
    // as with the variable unset.
    qputenv("XDG_DATA_HOME", "relative/dir");
    EXPECT_EQ(datalocation::UserDataDirectory(), QDir::homePath() + QStringLiteral("/.local/share/Pelmora"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(datalocation::UserDataDirectory(), QDir::homePath() + QStringLiteral("/.local/share/Pelmora"));
}

TEST_F(DataLocationTest, ChosenDirectoriesAreCreatedPrivate)
{
    // None of the levels "new", "data" and "Pelmora" exists yet, so the lookup has to create the
    // whole chain.
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/new/data")).toLocal8Bit());
    QString error;
    const QString dir = datalocation::DataDirectory(ParseCommandLine({"pelmora", "--user-data"}), &error);
    ASSERT_EQ(dir, m_dir.path() + QStringLiteral("/new/data/Pelmora")) << error.toStdString();
    const auto permissions = QFileInfo(dir).permissions();
    EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // The parent created along the way must be closed to others as well, not just the last
    // directory.
    EXPECT_FALSE(QFileInfo(m_dir.path() + QStringLiteral("/new")).permissions() & QFileDevice::ReadOther);

    const QString given = m_dir.path() + QStringLiteral("/given");
    // A directory given by the user is used exactly as written, with no "Pelmora" appended, and is
    // created if absent.
    EXPECT_EQ(datalocation::DataDirectory(ParseCommandLine({"pelmora", "--data-dir", given}), &error), given);
    EXPECT_TRUE(QFileInfo(given).isDir());
}

TEST_F(DataLocationTest, AFileInTheWayIsReported)
{
    // Opening for writing creates the file, so the path exists but cannot serve as a directory.
    // Parsing accepts it; the lookup returns an empty path and fills in the error.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_TRUE(datalocation::DataDirectory(ParseCommandLine({"pelmora", "--data-dir", blocker.fileName()}), &error)
                    .isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("not a directory"))) << error.toStdString();
}

TEST_F(DataLocationTest, TheApplicationOpensTheDataFileOfTheChosenDirectory)
{
    AppTestEnvironment env; // the working directory, which must stay untouched
    const QString dir = m_dir.path() + QStringLiteral("/contacts");
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({"pelmora", "--data-dir", dir}));
    EXPECT_EQ(app.DataDirectory(), dir);
    // The file is there while the application is still running, so it is created during startup
    // and not only on exit.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Pelmora.dat")));
    EXPECT_FALSE(QFileInfo::exists(env.DataFile()));
}

TEST_F(DataLocationTest, StartAtLoginWritesAnEntryForThisDataDirectoryAndRemovesIt)
{
    AppTestEnvironment env;
    QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Redirects the autostart entry into a temporary directory, so the test does not touch the
    // real login settings of whoever runs it.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The space in the name is deliberate: the Exec line has to quote the path, or splitting it
    // would give five parts and not four.
    const QString dir = m_dir.path() + QStringLiteral("/My Contacts");
    {
        // Lives in an inner block so that the application is gone before XDG_CONFIG_HOME changes
        // again.
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({"pelmora", "--data-dir", dir}));
        CommandActions& actions = app.Frame()->Actions();
        QAction* item = actions.Action(ID_VIEW_START_AT_LOGIN);
        ASSERT_TRUE(item);
        // The check mark is brought up to date only by UpdateAll, so it is called before each look
        // at isChecked.
        actions.UpdateAll();
        EXPECT_FALSE(item->isChecked());

        item->trigger();
        const QString entry = config.path() + QStringLiteral("/autostart/org.tarnwick.Pelmora.desktop");
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString exec;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Exec=")))
                exec = line.mid(5);
        const QStringList command = autostart::SplitExecLine(exec);
        // The four parts are the program, --data-dir, the directory and /tray. The program's path
        // depends on the build, so only the other three are compared.
        ASSERT_EQ(command.size(), 4) << exec.toStdString();
        EXPECT_EQ(command.mid(1), (QStringList{"--data-dir", dir, "/tray"}));
        actions.UpdateAll();
        EXPECT_TRUE(item->isChecked());

        // The same command works as a switch: the second trigger deletes the entry file.
        item->trigger();
        EXPECT_FALSE(QFileInfo::exists(entry));
        actions.UpdateAll();
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(env.m_messages.isEmpty()) << env.m_messages.join('|').toStdString();
    }
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

} // namespace
