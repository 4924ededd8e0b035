// Document: open, save, and save-as when the file is read-only or gone.
#include "platform/document.h"
#include "platform/filedialog.h"

#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace {

// A document whose whole content is one string. Its public members let a test see what was loaded,
// change it, count the loads, and make storing fail.
class TextDocument final : public Document {
public:
    std::string m_text;
    int m_loads = 0;
    bool m_throwOnStore = false;

protected:
    void LoadContent(std::string_view bytes) override
    {
        ++m_loads;
        // The view does not own its bytes, so the text is copied to outlast the call.
        m_text = std::string(bytes);
    }
    void StoreContent(std::string& bytes) const override
    {
        // As the data file's writer does for a field beyond its 32-bit lengths.
        if (m_throwOnStore)
            throw std::length_error("field too long for the data file");
        bytes = m_text;
    }
};

// Replaces the file dialog with a hook that counts the calls and gives back m_answer, so a save
// that asks for a name runs without a user. An empty m_answer stands for a cancelled dialog.
class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reads m_answer at the time of the call, so a test may change the answer
        // between two saves. It captures this, which is why TearDown has to take the hook out
        // before the fixture goes.
        filedialog::SetTestHook([this](const filedialog::Request& request) -> std::optional<QString> {
            ++m_dialogs;
            EXPECT_TRUE(request.save);
            return m_answer;
        });
    }
    void TearDown() override { filedialog::SetTestHook({}); }

    // Opening for writing empties an existing file of that name. The bytes are flushed when the
    // QFile is destroyed on return, so the caller can open the path at once.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A missing file and an empty one both give an empty array. Comparing with text that is not
    // empty therefore also proves that the file is there.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    std::optional<QString> m_answer;
    int m_dialogs = 0;
};

TEST_F(DocumentTest, OpeningReadsTheBytesAndLeavesTheDocumentClean)
{
    TextDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write(QStringLiteral("a.dat"), "abc")));
    EXPECT_EQ(doc.m_text, "abc");
    EXPECT_FALSE(doc.IsModified());

    TextDocument empty;
    ASSERT_TRUE(empty.OnOpenDocument(Write(QStringLiteral("empty.dat"), {})));
    EXPECT_EQ(empty.m_loads, 0) << "a zero-length file is not read";

    QString error;
    TextDocument missing;
    EXPECT_FALSE(missing.OnOpenDocument(m_dir.filePath(QStringLiteral("none.dat")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DocumentTest, SaveWritesToThePathWithoutAsking)
{
    TextDocument doc;
    const QString path = Write(QStringLiteral("a.dat"), "old");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.m_text = "new";
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(Read(path), QByteArray("new"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(m_dialogs, 0);
}

TEST_F(DocumentTest, ReadOnlyOrVanishedFileAsksForANameAndCancelKeepsTheChanges)
{
    // The first round makes the file read-only, the second removes it; the save must treat both
    // alike.
    for (const bool vanish : {false, true}) {
        TextDocument doc;
        const QString path = Write(QStringLiteral("a.dat"), "old");
        ASSERT_TRUE(doc.OnOpenDocument(path));
        if (vanish)
            QFile::remove(path);
        else
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        doc.m_text = "new";
        doc.SetModifiedFlag();

        m_dialogs = 0;
        // The second round would otherwise start with the answer left from the first, and the
        // cancelled save would go through.
        m_answer.reset();
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(m_dialogs, 1);
        EXPECT_TRUE(doc.IsModified());

        // The cancelled save has kept the old path, so the next one asks again. This time the
        // chosen name becomes the path of the document.
        m_answer = m_dir.filePath(QStringLiteral("other.dat"));
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_EQ(doc.GetPathName(), *m_answer);
        EXPECT_EQ(Read(*m_answer), QByteArray("new"));
        EXPECT_FALSE(doc.IsModified());
        // The first round leaves a.dat read-only, and Write could not open it again for the
        // second. Where the file has vanished, these calls do nothing.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        QFile::remove(*m_answer);
    }
}

// QFileInfo also reports bits for the current user beside those of the owner, which would upset an
// exact comparison; this mask keeps the owner, group and other bits for reading and writing.
constexpr auto kMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

TEST_F(DocumentTest, NewFilesArePrivateAndAReplacedFileKeepsItsMode)
{
    // Under this mask an ordinary new file would be readable by everyone (0644), so the owner-only
    // mode must come from the save itself and not from a strict setting around the test. The mask
    // belongs to the whole process and is put back at the end.
    const mode_t previous = umask(022);
    TextDocument doc;
    doc.m_text = "abc";
    const QString fresh = m_dir.filePath(QStringLiteral("new.dat"));
    ASSERT_TRUE(doc.OnSaveDocument(fresh));
    EXPECT_EQ(QFileInfo(fresh).permissions() & kMode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QString shared = Write(QStringLiteral("shared.dat"), "old");
    // Mode 0640 differs both from the 0600 of a fresh save and from the 0644 the umask would give,
    // so neither can pass for a kept mode.
    const auto groupReadable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(shared, groupReadable));
    ASSERT_TRUE(doc.OnSaveDocument(shared));
    EXPECT_EQ(Read(shared), QByteArray("abc"));
    EXPECT_EQ(QFileInfo(shared).permissions() & kMode, groupReadable);
    umask(previous);
}

TEST_F(DocumentTest, AnExceptionWhileStoringFailsTheSaveAndKeepsTheFileAndTheFlag)
{
    TextDocument doc;
    const QString path = Write(QStringLiteral("a.dat"), "old");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.m_throwOnStore = true;
    doc.SetModifiedFlag();
    QString error;
    EXPECT_FALSE(doc.DoFileSave(&error));
    // The what() text of the exception is what the caller gets to show.
    EXPECT_EQ(error, QStringLiteral("field too long for the data file"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Read(path), QByteArray("old"));
}

// A write cut short by the system (a full disk, a size limit) names its cause, leaves
// the file as it was and the document modified, whether the bytes still sat in the
// write buffer or went straight to the system.
TEST_F(DocumentTest, AWriteTheSystemCutsShortIsReportedWithItsCause)
{
    for (const std::size_t size : {std::size_t{10000}, std::size_t{1} << 20}) {
        const QString path = Write(QStringLiteral("a.dat"), "old");
        // A file size limit holds for a whole process and would hit later tests too, so the save
        // runs in a child. Its outcome comes back as one string, which is checked out here.
        const std::string result = childprocess::Run([&] {
            TextDocument doc;
            if (!doc.OnOpenDocument(path))
                return std::string("not opened");
            doc.m_text.assign(size, 'x');
            doc.SetModifiedFlag();
            // Set after the document is opened and below both sizes, so the save is what runs into
            // it. The expected "File too large" is the system's text for that error.
            childprocess::LimitFileSize(4096);
            QString error;
            const bool saved = doc.DoFileSave(&error);
            return std::string(saved ? "saved" : "failed") + (doc.IsModified() ? " modified: " : " clean: ")
                   + error.toStdString();
        });
        EXPECT_EQ(result, "failed modified: File too large") << size << " bytes";
        EXPECT_EQ(Read(path), QByteArray("old"));
    }
}

// A disk that is really full: the system's own words reach the caller.
TEST_F(DocumentTest, AFullDiskIsNamedByTheSystemsReason)
{
    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const std::string result = childprocess::Run([&] {
        // Mounting needs rights that not every system grants; the special answer "no disk" turns
        // into a skipped test below instead of a failure.
        if (!childprocess::MountSmallDisk(QFile::encodeName(disk).toStdString(), 64 * 1024))
            return std::string("no disk");
        const QString path = disk + QStringLiteral("/a.dat");
        TextDocument doc;
        doc.m_text = "old";
        // This small text fits and becomes the old content that the failed save must leave alone.
        if (!doc.OnSaveDocument(path))
            return std::string("not written");
        // The document was not opened from this path, so it is set by hand for DoFileSave to write
        // there without asking.
        doc.SetPathName(path);
        // 1 MiB is sixteen times the size asked for the disk.
        doc.m_text.assign(std::size_t{1} << 20, 'x');
        doc.SetModifiedFlag();
        QString error;
        const bool saved = doc.DoFileSave(&error);
        QFile file(path);
        // The word "gone" keeps a file that cannot be opened apart from one that was emptied.
        const QByteArray kept = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("gone");
        return std::string(saved ? "saved" : "failed") + (doc.IsModified() ? " modified: " : " clean: ")
               + error.toStdString() + "\n" + kept.toStdString();
    });
    if (result == "no disk")
        GTEST_SKIP() << "this system lets no test mount a small file system";
    EXPECT_EQ(result, "failed modified: No space left on device\nold");
}

TEST_F(DocumentTest, OnlyARegularFileIsOpened)
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should an open wait for a writer, this thread comes as one and lets it go on.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done) {
            // Without a reader a non-blocking open for writing fails at once, so the loop comes
            // round to look at done again. With a reader waiting it succeeds, and closing the
            // descriptor gives that reader an end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Neither a pipe nor a folder may touch the document: text and path must be as before. The
    // checks are EXPECT and not ASSERT, because an early return would destroy a thread that is
    // still joinable and end the program.
    for (const QString& path : {fifo, m_dir.path()}) {
        TextDocument doc;
        doc.m_text = "kept";
        QString error;
        EXPECT_FALSE(doc.OnOpenDocument(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(doc.m_text, "kept");
        EXPECT_TRUE(doc.GetPathName().isEmpty());
    }
    // Has to come before join, as the writer loops until it sees the flag.
    done = true;
    writer.join();
}

} // namespace
