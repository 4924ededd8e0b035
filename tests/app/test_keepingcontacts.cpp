// Keeping the contacts through everything a desktop does to a program: files that
// are private, odd or gone, saves that fail, saves nobody asked for, and the end of
// the session. Real files, real signals, real resource limits, and where only a
// whole process shows the fault, the program run as a child process.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "model/pelmoradoc.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStatusBar>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr auto kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr auto kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

QFileDevice::Permissions Mode(const QString& path) { return QFileInfo(path).permissions() & kModeBits; }

// The data file of one contact with the given first name.
QByteArray OneContact(const QByteArray& firstName)
{
    QByteArray bytes("\x01\x00", 2);
    bytes.append(char(firstName.size())).append(firstName);
    return bytes.append(QByteArray(28, '\0'));
}

void Trigger(CPelmoraApp& app, int command) { app.Frame()->Actions().Action(command)->trigger(); }

// New contacts come from this instead of the property sheet.
void EnterNewContactsAs(const std::string& firstName)
{
    CPelmoraDoc::SetContactEditor([firstName](QWidget*, CPerson& person) {
        person.SetField(CPerson::FirstName, firstName);
        return true;
    });
}

// Holds the umask of a desktop session (files readable by everyone) for a test.
class ShareAllUmask {
public:
    ShareAllUmask() : m_previous(umask(022)) {}
    ~ShareAllUmask() { umask(m_previous); }
    ShareAllUmask(const ShareAllUmask&) = delete;
    ShareAllUmask& operator=(const ShareAllUmask&) = delete;

private:
    mode_t m_previous;
};

// Files this process writes may not grow beyond bytes while it lives (writes past
// it fail, as they do on a full disk: a short write, then an error).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

TEST(PrivateFiles, TheDataFileCreatedAtTheFirstStartIsTheOwnersOnly)
{
    ShareAllUmask umask;
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(Mode(env.DataFile()), kPrivate);
}

TEST(OddDataFiles, AFifoNamedLikeTheDataFileIsRefusedAtOnce)
{
    AppTestEnvironment env;
    ASSERT_EQ(mkfifo(QFile::encodeName(env.DataFile()).constData(), 0600), 0);
    // Should the start wait for a writer, this thread comes as one and lets it go on.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done) {
            const int fd = ::open(QFile::encodeName(env.DataFile()).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    CPelmoraApp app;
    const bool started = app.InitInstance({});
    done = true;
    writer.join();
    EXPECT_FALSE(started);
    EXPECT_EQ(app.Frame(), nullptr);
    ASSERT_EQ(env.m_messages.size(), 1);
    EXPECT_TRUE(env.m_messages[0].contains(env.DataFile())) << env.m_messages[0].toStdString();
}

TEST(FailingCommand, IsReportedAndTheProgramGoesOnWithItsData)
{
    AppTestEnvironment env;
    env.Write(QStringLiteral("Pelmora.dat"), OneContact("Ann"));
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // Memory runs out, or the data cannot hold what was entered.
    const std::vector<std::function<void()>> failures{[] { throw std::bad_alloc(); },
                                                      [] { throw std::length_error("field too long"); }};
    for (const auto& fail : failures) {
        CPelmoraDoc::SetContactEditor([&fail](QWidget*, CPerson&) -> bool {
            fail();
            return true;
        });
        Trigger(app, ID_FILE_NEW);
    }
    EXPECT_EQ(env.m_messages, (QStringList{QStringLiteral("Out of memory."), QStringLiteral("field too long")}));
    EXPECT_TRUE(app.Frame()->isVisible());
    ASSERT_EQ(app.Document()->m_arrPersons.size(), 1u);
    EXPECT_EQ(app.Document()->m_arrPersons[0].Field(CPerson::FirstName), "Ann");
    EnterNewContactsAs("Bob");
    Trigger(app, ID_FILE_NEW);
    EXPECT_EQ(app.Document()->m_arrPersons.size(), 2u);
}

TEST(OpenCommand, AZeroLengthFileIsAnEmptyCollection)
{
    // Once from a sound file, once from a damaged one whose copy is still pending.
    for (const QByteArray& start : {OneContact("Ann"), QByteArray("\x05\x00\x01", 3)}) {
        AppTestEnvironment env;
        env.Write(QStringLiteral("Pelmora.dat"), start);
        env.Write(QStringLiteral("empty.dat"), {});
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        env.m_files.push_back(env.Path(QStringLiteral("empty.dat")));
        Trigger(app, ID_FILE_OPEN);
        EXPECT_TRUE(app.Document()->m_arrPersons.empty());
        EXPECT_EQ(app.GetView()->List().GetItemCount(), 0);
        EXPECT_EQ(app.Document()->GetPathName(), env.Path(QStringLiteral("empty.dat")));

        Trigger(app, ID_FILE_SAVE);
        EXPECT_EQ(env.Read(QStringLiteral("empty.dat")), QByteArray("\x00\x00", 2));
        EXPECT_FALSE(QFileInfo::exists(env.Path(QStringLiteral("empty.dat.damaged"))));
        EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat")), start) << "the first file is left as it was";
    }
}

TEST(FailedSave, TheModifiedFlagStaysAndExitStillAsks)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EnterNewContactsAs("Ann");
    Trigger(app, ID_FILE_NEW);
    // The data file's place is taken by a directory.
    ASSERT_TRUE(QFile::remove(env.DataFile()));
    ASSERT_TRUE(QDir(env.Path({})).mkdir(QStringLiteral("Pelmora.dat")));
    env.m_files.push_back(env.DataFile()); // the save-as dialog offers the same name

    Trigger(app, ID_FILE_SAVE);
    ASSERT_EQ(env.m_messages.size(), 1);
    EXPECT_TRUE(app.Document()->IsModified());

    env.m_files.push_back(env.DataFile());
    env.m_answers.push_back(msgbox::IDNO);
    app.Frame()->close();
    ASSERT_EQ(env.m_messages.size(), 2);
    EXPECT_TRUE(env.m_messages[1].contains(QStringLiteral("Close without saving?")));
    EXPECT_TRUE(app.Frame()->isVisible());
}

TEST(FailedSave, AFullDiskIsNamedInTheMessageAndInTheClosingQuestion)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EnterNewContactsAs(std::string(20000, 'A')); // more than the disk can take
    Trigger(app, ID_FILE_NEW);
    {
        FileSizeLimit full(4096);
        Trigger(app, ID_FILE_SAVE);
        EXPECT_TRUE(app.Document()->IsModified());
        env.m_answers.push_back(msgbox::IDNO);
        app.Frame()->close();
    }
    ASSERT_EQ(env.m_messages.size(), 2);
    for (const QString& message : env.m_messages) {
        EXPECT_TRUE(message.contains(QStringLiteral("File too large"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
    }
    EXPECT_EQ(QFileInfo(env.DataFile()).size(), 0);
    EXPECT_TRUE(app.Frame()->isVisible());
    app.Frame()->close();
    EXPECT_EQ(QFileInfo(env.DataFile()).size(), 2 + 3 + 20000 + 28);
}

// Runs the event loop until done() holds or timeoutMs pass; whether it held. (The
// QTRY_ macros report to QTest's own log, which a GoogleTest run never reads.)
bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// A real Pelmora process, for faults that only one shows (a kill, a signal from
// outside): this test binary started again with the calling test selected, which
// then runs the program in a given directory instead of testing.
constexpr const char* kChildDirectory = "PELMORA_TEST_CHILD_DIR";
constexpr const char* kChildReadOnly = "PELMORA_TEST_CHILD_READ_ONLY";
constexpr const char* kChildMemory = "PELMORA_TEST_CHILD_MEMORY_MB";
enum class ChildFile { Writable, ReadOnly };

// The child's half: starts the program, makes the data file read-only when asked,
// adds the contact "Ann", says "ready" and runs until the program ends. False in
// the test itself.
bool RunAsChildProgram()
{
    const QString directory = qEnvironmentVariable(kChildDirectory);
    if (directory.isEmpty())
        return false;
    QDir::setCurrent(directory);
    ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
    // Nobody answers here: a message is written to standard output, a question
    // gets No (which keeps the window open).
    msgbox::SetTestHook([](const msgbox::Request& request) {
        std::printf("message: %s\n", request.text.toLocal8Bit().constData());
        std::fflush(stdout);
        return int(msgbox::IDNO);
    });
    filedialog::SetTestHook([](const filedialog::Request&) -> std::optional<QString> { return std::nullopt; });
    if (const int megabytes = qEnvironmentVariableIntValue(kChildMemory); megabytes > 0) {
        // Qt paints large areas on the global thread pool. Under an address-space
        // cap a new thread cannot start and the paint waits for it for ever, so the
        // pool gets its one thread, kept for good, before the cap.
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
        pool->start([] {});
        pool->waitForDone();
        // Address space for what the process holds now and megabytes more.
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(megabytes) << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
    }
    CPelmoraApp app;
    if (!app.InitInstance({}))
        return true;
    if (qEnvironmentVariableIsSet(kChildReadOnly))
        QFile::setPermissions(QStringLiteral("Pelmora.dat"), kReadOnly);
    EnterNewContactsAs("Ann");
    Trigger(app, ID_FILE_NEW);
    QObject::connect(app.Frame(), &CMainFrame::closed, qApp, &QApplication::quit, Qt::QueuedConnection);
    std::printf("ready\n");
    std::fflush(stdout);
    QApplication::exec();
    return true;
}

// The test's half: starts the child in directory and waits until it has added its
// contact; output collects what it wrote to standard output.
bool StartChildProgram(QProcess& child, const QString& directory, ChildFile file, QByteArray& output,
                       int memoryMegabytes = 0)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildDirectory), directory);
    if (file == ChildFile::ReadOnly)
        environment.insert(QString::fromLatin1(kChildReadOnly), QStringLiteral("1"));
    if (memoryMegabytes > 0)
        environment.insert(QString::fromLatin1(kChildMemory), QString::number(memoryMegabytes));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(directory).filePath(QStringLiteral("xdg")));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    if (!child.waitForStarted(10000))
        return false;
    while (!output.contains("ready\n") && child.waitForReadyRead(10000))
        output += child.readAllStandardOutput();
    return output.contains("ready\n");
}

// A well-formed file larger than memory can hold: the start reports it and the
// program runs with what was read (the contact the child then adds finds no memory
// either, which is reported as well); the file is left as it was.
TEST(OutOfMemory, AtTheStartIsReportedAndTheProgramRunsWithWhatWasRead)
{
    if (RunAsChildProgram())
        return;
    // With the find box's widgets in the window, no address-space cap gives this
    // child room to start yet runs it out of memory in the load alone: below it Qt
    // fails elsewhere first, above it the load fits (and without the pool thread
    // started early, Qt's painting waits for ever for a thread that cannot start).
    // The load's own handling is covered by DocumentLoad.RunningOutOfMemory... .
    GTEST_SKIP() << "no address-space cap isolates the load's running out of memory in the whole program";
    QTemporaryDir directory;
    const QString dataFile = directory.filePath(QStringLiteral("Pelmora.dat"));
    // 1,000,000 contacts of 29 one-letter fields: 58 MB on disk, about 104 MB in
    // memory, more than the room the child is given beside the file's bytes.
    constexpr std::uint32_t kCount = 1000000;
    {
        std::ofstream out(QFile::encodeName(dataFile).toStdString(), std::ios::binary);
        const char head[] = {'\xff', '\xff', '\x40', '\x42', '\x0f', '\x00', '\x03', 'Z', 'e', 'd'};
        out.write(head, sizeof head);
        std::string letters;
        for (std::size_t i = 0; i < std::size_t{kCount} * CPerson::kFieldCount - 1; ++i)
            letters += "\x01x";
        out.write(letters.data(), static_cast<std::streamsize>(letters.size()));
    }
    const qint64 originalSize = QFileInfo(dataFile).size();
    QProcess child;
    QByteArray output;
    const bool started = StartChildProgram(child, directory.path(), ChildFile::Writable, output, 150);
    if (started)
        child.terminate();
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(started) << output.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("message: Out of memory.\n")) << output.toStdString();
    EXPECT_TRUE(ended);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(QFileInfo(dataFile).size(), originalSize);
}

// The automatic save: a change is on disk within about two seconds, with the
// program still running (so a kill loses nothing from then on).
constexpr int kAutoSaveWait = 5000;

TEST(AutoSave, ANewContactIsOnDiskSoonWithoutAnyCommand)
{
    ShareAllUmask umask;
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EnterNewContactsAs("Ann");
    Trigger(app, ID_FILE_NEW);
    ASSERT_TRUE(WaitUntil([&] { return env.Read(QStringLiteral("Pelmora.dat")) == OneContact("Ann"); }, kAutoSaveWait));
    EXPECT_FALSE(app.Document()->IsModified());
    EXPECT_TRUE(env.m_messages.isEmpty());
    EXPECT_EQ(Mode(env.DataFile()), kPrivate);
}

TEST(AutoSave, ADeleteIsOnDiskSoonWithoutAnyCommand)
{
    AppTestEnvironment env;
    QByteArray two = OneContact("Ann");
    two[0] = 2;
    two.append(OneContact("Bob").mid(2));
    env.Write(QStringLiteral("Pelmora.dat"), two);
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CContactListCtrl& list = app.GetView()->List();
    ASSERT_EQ(list.GetItemCount(), 2);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    env.m_answers.push_back(msgbox::IDYES);
    Trigger(app, ID_DELETE);
    ASSERT_EQ(app.Document()->m_arrPersons.size(), 1u);
    EXPECT_TRUE(WaitUntil([&] { return env.Read(QStringLiteral("Pelmora.dat")) == OneContact("Bob"); }, kAutoSaveWait));
}

TEST(AutoSave, AKilledProcessKeepsTheChangeItHadMade)
{
    if (RunAsChildProgram())
        return;
    QTemporaryDir directory;
    QProcess child;
    QByteArray output;
    ASSERT_TRUE(StartChildProgram(child, directory.path(), ChildFile::Writable, output)) << output.toStdString();
    const QString dataFile = directory.filePath(QStringLiteral("Pelmora.dat"));
    const auto saved = [&] {
        QFile file(dataFile);
        return file.open(QIODevice::ReadOnly) && file.readAll() == OneContact("Ann");
    };
    const bool savedInTime = WaitUntil(saved, kAutoSaveWait);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();
    EXPECT_TRUE(savedInTime);
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(saved()) << "after kill -9";
}

TEST(AutoSave, NothingChangedLeavesTheFileUntouched)
{
    AppTestEnvironment env;
    env.Write(QStringLiteral("Pelmora.dat"), OneContact("Ann"));
    const QDateTime before = QFileInfo(env.DataFile()).lastModified();
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    QTest::qWait(2500);
    EXPECT_EQ(QFileInfo(env.DataFile()).lastModified(), before);
    EXPECT_EQ(QDir(env.Path({})).entryList(QDir::Files), QStringList{QStringLiteral("Pelmora.dat")});
}

TEST(AutoSave, AnImportIsSavedAtOnce)
{
    AppTestEnvironment env;
    env.Write(QStringLiteral("book.csv"), "First Name,Last Name\r\nAnn,Lee\r\n");
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    env.m_files.push_back(env.Path(QStringLiteral("book.csv")));
    Trigger(app, ID_FILE_IMPORT);
    // Well before the delay of an ordinary change.
    ASSERT_TRUE(WaitUntil([&] { return !app.Document()->IsModified(); }, 1000));
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat")).left(6), QByteArray("\x01\x00\x03" "Ann", 6));
}

TEST(AutoSave, ADamagedFileIsCopiedBeforeTheFirstAutomaticSave)
{
    AppTestEnvironment env;
    const QByteArray damaged("\x05\x00\x01", 3);
    env.Write(QStringLiteral("Pelmora.dat"), damaged);
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EnterNewContactsAs("Ann");
    Trigger(app, ID_FILE_NEW);
    ASSERT_TRUE(WaitUntil([&] { return !app.Document()->IsModified(); }, kAutoSaveWait));
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat.damaged")), damaged);
    EXPECT_EQ(app.Document()->m_arrPersons.back().Field(CPerson::FirstName), "Ann");
    EXPECT_NE(env.Read(QStringLiteral("Pelmora.dat")), damaged);
}

TEST(AutoSave, AFailureIsShownOnceThenInTheStatusBarAndTheNextChangeTriesAgain)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(QFile::setPermissions(env.DataFile(), kReadOnly));
    EnterNewContactsAs("Ann");

    Trigger(app, ID_FILE_NEW);
    ASSERT_TRUE(WaitUntil([&] { return env.m_messages.size() == 1; }, kAutoSaveWait));
    EXPECT_TRUE(env.m_messages[0].contains(env.DataFile())) << env.m_messages[0].toStdString();
    EXPECT_TRUE(app.Document()->IsModified());

    Trigger(app, ID_FILE_NEW);
    ASSERT_TRUE(WaitUntil([&] { return app.Frame()->statusBar()->currentMessage().contains(env.DataFile()); }, kAutoSaveWait));
    EXPECT_EQ(env.m_messages.size(), 1) << "one message box, whatever the number of failures";

    ASSERT_TRUE(QFile::setPermissions(env.DataFile(), kPrivate));
    Trigger(app, ID_FILE_NEW);
    ASSERT_TRUE(WaitUntil([&] { return !app.Document()->IsModified(); }, kAutoSaveWait));
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat")).size(), 2 + 3 * (4 + 28));
    EXPECT_EQ(env.m_messages.size(), 1);
}

// Standard error of this process, captured while the object lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        Release();
        std::fclose(m_file);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QString Text()
    {
        Release();
        std::rewind(m_file);
        QByteArray text;
        char buffer[1024];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, static_cast<qsizetype>(n));
        return QString::fromLocal8Bit(text);
    }

private:
    void Release()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    int m_saved;
    std::FILE* m_file = nullptr;
};

QStringList RecoveryFiles(const QString& directory)
{
    return QDir(directory).entryList({QStringLiteral("Pelmora-recovered-*.dat")}, QDir::Files);
}

// SIGTERM with changes that cannot go to a read-only data file: nobody is asked,
// the changes go to a private recovery file beside it, standard error says where,
// the window closes; the next start tells the user.
TEST(SessionEnd, ChangesThatCannotBeSavedGoToARecoveryFileWithoutAQuestion)
{
    AppTestEnvironment env;
    {
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_TRUE(QFile::setPermissions(env.DataFile(), kReadOnly));
        EnterNewContactsAs("Ann");
        Trigger(app, ID_FILE_NEW);

        StandardErrorCapture stderrText;
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(WaitUntil([&] { return !app.Frame()->isVisible(); }, 5000));
        EXPECT_TRUE(env.m_messages.isEmpty()) << env.m_messages.join(QLatin1Char('|')).toStdString();

        const QStringList recovered = RecoveryFiles(env.Path({}));
        ASSERT_EQ(recovered.size(), 1);
        EXPECT_EQ(env.Read(recovered[0]), OneContact("Ann"));
        EXPECT_EQ(Mode(env.Path(recovered[0])), kPrivate);
        EXPECT_TRUE(stderrText.Text().contains(env.Path(recovered[0]))) << stderrText.Text().toStdString();
        EXPECT_EQ(QFileInfo(env.DataFile()).size(), 0);
    }
    CPelmoraApp next;
    ASSERT_TRUE(next.InitInstance({}));
    ASSERT_EQ(env.m_messages.size(), 1);
    EXPECT_TRUE(env.m_messages[0].contains(env.Path(RecoveryFiles(env.Path({})).value(0))))
        << env.m_messages[0].toStdString();
}

TEST(SessionEnd, TheProcessEndsOnSigtermWithoutWaitingForAnAnswer)
{
    if (RunAsChildProgram())
        return;
    QTemporaryDir directory;
    QProcess child;
    QByteArray output;
    ASSERT_TRUE(StartChildProgram(child, directory.path(), ChildFile::ReadOnly, output)) << output.toStdString();

    child.terminate();
    const bool ended = child.waitForFinished(10000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    output += child.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    ASSERT_TRUE(ended) << "still running after SIGTERM; it showed:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(output.contains("Close without saving?")) << output.toStdString();
    const QStringList recovered = RecoveryFiles(directory.path());
    ASSERT_EQ(recovered.size(), 1);
    QFile file(directory.filePath(recovered[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), OneContact("Ann"));
    EXPECT_TRUE(errors.contains(directory.filePath(recovered[0]))) << errors.toStdString();
}

TEST(SessionEnd, WithTheDataFilesFolderGoneTheRecoveryFileGoesToTheUsersDataFolder)
{
    AppTestEnvironment env;
    const QByteArray previousXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(env.Path(QStringLiteral("xdg"))));
    {
        ASSERT_TRUE(QDir(env.Path({})).mkdir(QStringLiteral("stick")));
        env.Write(QStringLiteral("stick/book.dat"), {});
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        env.m_files.push_back(env.Path(QStringLiteral("stick/book.dat")));
        Trigger(app, ID_FILE_OPEN);
        EnterNewContactsAs("Ann");
        Trigger(app, ID_FILE_NEW);
        ASSERT_TRUE(QDir(env.Path(QStringLiteral("stick"))).removeRecursively()); // the stick is pulled

        StandardErrorCapture stderrText;
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(WaitUntil([&] { return !app.Frame()->isVisible(); }, 5000));
        EXPECT_TRUE(env.m_messages.isEmpty()) << env.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(env.Path(QStringLiteral("stick")))) << "no folder is made in its place";
        const QString folder = env.Path(QStringLiteral("xdg/Pelmora"));
        const QStringList recovered = RecoveryFiles(folder);
        ASSERT_EQ(recovered.size(), 1);
        EXPECT_EQ(env.Read(QStringLiteral("xdg/Pelmora/") + recovered[0]), OneContact("Ann"));
        EXPECT_TRUE(stderrText.Text().contains(QDir(folder).filePath(recovered[0]))) << stderrText.Text().toStdString();
    }
    qputenv("XDG_DATA_HOME", previousXdg);
}

} // namespace
