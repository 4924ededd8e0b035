// The mail programs' address query, through the real executable with no display:
// the status line and the tab-separated lines, exit statuses, damaged and missing
// files, and a data file that is read but never written or locked.
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/singleinstance.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The -1 stands until Run fills in the real values, so a result that was never filled cannot pass
// for one of the statuses 0, 1 and 2 that the tests expect.
struct QueryResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CPerson Contact(std::initializer_list<std::pair<int, const char*>> fields)
{
    CPerson person;
    for (const auto& [id, text] : fields)
        person.SetField(id, text);
    return person;
}

// Google Test builds a new fixture for each test, so each starts with an empty temporary
// directory, which QTemporaryDir deletes again at the end.
class MuttQueryTest : public testing::Test {
protected:
    QString DataFile() const { return m_dir.filePath(QStringLiteral("Pelmora.dat")); }

    void WriteContacts(const std::vector<CPerson>& persons) const
    {
        WriteBytes(datafile::WritePersons(persons));
    }
    // The bytes go out unchanged, so damaged content can be written as well as good. A failed
    // ASSERT here returns from this helper alone; the calling test goes on.
    void WriteBytes(const std::string& bytes) const
    {
        // The QFile is local, so its destructor flushes and closes the file before the test starts
        // the program that reads it.
        QFile file(DataFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Runs pelmora with arguments in the test directory, without any display.
    QueryResult Run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // An inherited platform choice such as offscreen would let the program start its window
        // code without a display, and the test would no longer show that the query needs none.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        // Query passes no directory option, so the program finds Pelmora.dat through this working
        // directory.
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(PELMORA_EXECUTABLE), arguments);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The limit
        // is 20 seconds.
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }
    // The text is an argument of its own and passes through no shell, so spaces and even an empty
    // text arrive as one argument.
    QueryResult Query(const QString& text) const { return Run({QStringLiteral("--mutt-query"), text}); }

    QTemporaryDir m_dir;
};

TEST_F(MuttQueryTest, PrintsTheStatusLineThenOneLinePerMatchWithAnEmailAddress)
{
    WriteContacts({
        Contact({{CPerson::Name, "J\xc3\xbcrgen M\xc3\xbcller"}, {CPerson::Email, "jm@example.org"},
                 {CPerson::Company, "M\xfcller GmbH"}}),  // the company in Windows-1252
        Contact({{CPerson::FirstName, "Ann"}, {CPerson::MiddleName, "B."}, {CPerson::LastName, "Lee"},
                 {CPerson::Email, "ann@example.org"}, {CPerson::HomePhone, "(555) 010-1"}}),
        Contact({{CPerson::Name, "Carl Jurgens"}, {CPerson::HomePhone, "555 0101"}}),  // no e-mail
        Contact({{CPerson::Name, "Tab\tand\r\nbreak"}, {CPerson::Email, "tab@example.org"},
                 {CPerson::Notes, "jurgen's friend"}}),
        Contact({{CPerson::Name, "Dora"}, {CPerson::Email, "dora@example.org"}}),
    });

    // Case and the umlaut are both ignored: JURGEN finds Jürgen by name and the fourth contact by
    // its notes alone. Carl Jurgens matches too but is dropped for want of an address.
    const QueryResult jurgen = Query(QStringLiteral("JURGEN"));
    EXPECT_EQ(jurgen.exitCode, 0);
    // The company's single byte FC comes out as the UTF-8 pair C3 BC. Tabs and line breaks inside
    // a field would split the line, so each such character becomes a space: CR LF gives the two
    // spaces before "break". An empty company still leaves its tab.
    EXPECT_EQ(jurgen.out.toStdString(),
              "Pelmora: 2 matches\n"
              "jm@example.org\tJ\xc3\xbcrgen M\xc3\xbcller\tM\xc3\xbcller GmbH\n"
              "tab@example.org\tTab and  break\t\n");
    EXPECT_TRUE(jurgen.err.isEmpty()) << jurgen.err.toStdString();

    // The display name is composed when the Name field is empty; one match is
    // still "matches"; phone digits match as in the window.
    const QueryResult phone = Query(QStringLiteral("5550101"));
    EXPECT_EQ(phone.exitCode, 0);
    // The digits of "(555) 010-1" run together to 5550101. Carl's "555 0101" gives the same
    // digits, but again he has no address, so the count is 1.
    EXPECT_EQ(phone.out.toStdString(), "Pelmora: 1 matches\nann@example.org\tAnn B. Lee\t\n");

    const QueryResult none = Query(QStringLiteral("carl"));  // matches, but has no e-mail
    // Status 1 means that nothing was found, which is not an error: the status line is still
    // printed, unlike with status 2.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out.toStdString(), "Pelmora: 0 matches\n");

    // An empty text matches every contact that has an address.
    const QueryResult all = Query(QString());
    EXPECT_EQ(all.exitCode, 0);
    // Four of the five contacts have an address. The check stops at the status line and leaves the
    // order of the rest open.
    EXPECT_TRUE(all.out.startsWith("Pelmora: 4 matches\n")) << all.out.toStdString();
}

TEST_F(MuttQueryTest, AMissingOrIrregularDataFileExitsTwoWithTheMessageOnStandardError)
{
    const QueryResult missing = Query(QStringLiteral("ann"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("Pelmora.dat")) << missing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DataFile())) << "the query must not create the data file";

    // A directory under the data file's name exists but cannot be read as a file, which takes a
    // different path from the missing file above and gives its own message.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Pelmora.dat")));
    const QueryResult directory = Query(QStringLiteral("ann"));
    EXPECT_EQ(directory.exitCode, 2);
    EXPECT_TRUE(directory.out.isEmpty());
    EXPECT_TRUE(directory.err.contains("not a regular file")) << directory.err.toStdString();
}

TEST_F(MuttQueryTest, ADamagedFileAnswersWithWhatCouldBeReadAndWritesNothing)
{
    QFile fixture(QStringLiteral(PELMORA_FIXTURES_DIR "/truncated_in_record.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray damaged = fixture.readAll();
    // The program works on a copy, so the shared fixture stays as it is and the bytes can be
    // compared afterwards.
    WriteBytes(damaged.toStdString());
    QFile::setPermissions(DataFile(), QFile::ReadOwner);  // a write would fail loudly

    const QueryResult result = Query(QStringLiteral("example"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.toStdString(), "Pelmora: 1 matches\nann.lee@example.org\tAnn Lee\t\n");
    // The warning goes to standard error, so standard output keeps the form a mail program parses,
    // and the status stays 0.
    EXPECT_TRUE(result.err.contains(CPelmoraDoc::kCorruptedMessage)) << result.err.toStdString();

    QFile after(DataFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), damaged);
    // A rescue copy such as the one a save makes of a damaged file would show up here as a second
    // name.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Pelmora.dat")});
}

TEST_F(MuttQueryTest, AnswersWhileTheWindowOfTheSameFileHoldsItsLock)
{
    WriteContacts({Contact({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@example.org"}})});
    SingleInstance window;
    // The test process itself plays the open window and holds the lock for this path while the
    // query runs as a second process.
    ASSERT_TRUE(window.TryBecomePrimary(DataFile()));
    bool showRequested = false;
    QObject::connect(&window, &SingleInstance::showRequested, [&] { showRequested = true; });

    const QueryResult result = Query(QStringLiteral("lee"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.toStdString(), "Pelmora: 1 matches\nann@example.org\tAnn Lee\t\n");
    // Run blocks this thread, so a request that came in meanwhile may still be waiting. Handling
    // events first lets it set the flag before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(showRequested) << "the query must not ask the window to show itself";
}

TEST_F(MuttQueryTest, ReadsTheDataFileOfTheDirectoryTheCommandLineNames)
{
    // The working directory used by Run holds no data file of its own here, so the match can come
    // only from the directory named by --data-dir.
    const QString other = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(other));
    const std::string bytes =
        datafile::WritePersons({Contact({{CPerson::Name, "Ann Lee"}, {CPerson::Email, "ann@example.org"}})});
    QFile file(QDir(other).filePath(QStringLiteral("Pelmora.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // The object stays in scope until the end of the test, so without this close the bytes could
    // still be buffered when the program reads the file.
    file.close();

    const QueryResult result = Run({QStringLiteral("--data-dir"), other, QStringLiteral("--mutt-query"),
                                    QStringLiteral("ann")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.toStdString(), "Pelmora: 1 matches\nann@example.org\tAnn Lee\t\n");

    // --user-data names a directory that does not exist yet: nothing is created.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Run can neither set a variable nor change the working directory, hence a process of its own.
    // XDG_DATA_HOME keeps the query away from the real user's data.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("xdg")));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    // This directory does hold a matching contact, so status 2 below also shows that --user-data
    // does not fall back to the working directory.
    process.setWorkingDirectory(other);
    process.start(QStringLiteral(PELMORA_EXECUTABLE),
                  {QStringLiteral("--user-data"), QStringLiteral("--mutt-query"), QStringLiteral("ann")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("xdg"))));
}

} // namespace
