// The document's loading and saving through real files and real processes: a kill
// at any moment leaves the old or the new file, memory running out while loading,
// and the copy a damaged file gets before it is replaced. Imports: one cancelled
// from its progress adds nothing, one that brings nothing leaves nothing to undo or save.
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/progress.h"
#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<CPerson> Collection(std::size_t count, char tag)
{
    std::vector<CPerson> persons(count);
    for (std::size_t i = 0; i < count; ++i) {
        persons[i].SetField(CPerson::FirstName, std::string(1, tag) + std::to_string(i));
        persons[i].SetField(CPerson::Notes, std::string(200, tag));
    }
    return persons;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentSave, KillingTheProgramDuringASaveLeavesTheOldOrTheNewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pelmora.dat"));
    const std::string oldBytes = datafile::WritePersons(Collection(20000, 'a'));
    const std::string newBytes = datafile::WritePersons(Collection(20000, 'b'));
    std::mt19937 random(7);

    for (int round = 0; round < 30; ++round) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(oldBytes.data(), static_cast<qint64>(oldBytes.size()));
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves the new collection over and over until it is killed.
            CPelmoraDoc doc;
            doc.SetPathName(path);
            doc.m_arrPersons = Collection(20000, 'b');
            for (;;)
                doc.OnSaveDocument(path);
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 60000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const QByteArray bytes = ReadFile(path);
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        EXPECT_TRUE(view == oldBytes || view == newBytes) << "round " << round << ": " << bytes.size() << " bytes";
    }
    // Temporary files of interrupted saves never replace the data file.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        EXPECT_TRUE(name.startsWith(QStringLiteral("Pelmora.dat"))) << name.toStdString();
}

TEST(DocumentImport, CancelInTheProgressAddsNothingAndGoingOnAddsOneStep)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("First Name,Last Name\r\n");
        for (int i = 0; i < 5000; ++i)
            file.write(QStringLiteral("F%1,L%1\r\n").arg(i).toLatin1());
    }
    CPelmoraDoc doc;
    doc.m_arrPersons = Collection(3, 'a');

    std::vector<std::pair<qint64, qint64>> reports; // done, total
    bool goOn = false;
    Progress::SetTestHook([&](qint64 done, qint64 total) {
        reports.emplace_back(done, total);
        return goOn;
    });
    doc.ImportCsvFile(path);
    ASSERT_EQ(reports.size(), 1u) << "asked once, and cancelled";
    EXPECT_GT(reports[0].first, 0);
    EXPECT_EQ(reports[0].second, QFileInfo(path).size()) << "counted in bytes of the file";
    EXPECT_EQ(doc.m_arrPersons.size(), 3u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.UndoStack().count(), 0);

    reports.clear();
    goOn = true;
    doc.ImportCsvFile(path);
    Progress::SetTestHook({});
    EXPECT_EQ(reports.size(), 5000u / CsvImporter::kProgressEvery);
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].first, reports[i - 1].first) << "never backwards";
    ASSERT_EQ(doc.m_arrPersons.size(), 5003u);
    EXPECT_EQ(doc.m_arrPersons[5002].Field(CPerson::FirstName), "F4999");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.UndoStack().count(), 1);
    doc.OnUndo();
    EXPECT_EQ(doc.m_arrPersons.size(), 3u);
    EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentImport, AFileOfOnlyAHeaderSaysSoAndLeavesNothingToUndoOrSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("First Name,Last Name,Birthday\r\n");
    }
    CPelmoraDoc doc;
    QStringList status;
    doc.SetStatusReporter([&](const QString& text) { status << text; });
    doc.ImportCsvFile(path);
    EXPECT_EQ(status, QStringList{QStringLiteral("Imported 0 contacts from empty.csv")});
    EXPECT_TRUE(doc.m_arrPersons.empty());
    EXPECT_EQ(doc.UndoStack().count(), 0);
    EXPECT_FALSE(doc.IsModified());
}

// One complete contact "Ann", then a second whose first field promises 60,000
// bytes and holds 10,000: a damaged file of about 10 KB.
QByteArray DamagedFile()
{
    QByteArray bytes("\x02\x00\x03" "Ann", 6);
    bytes.append(QByteArray(28, '\0'));
    bytes.append(QByteArray("\xff\x60\xea", 3)).append(QByteArray(10000, 'x'));
    return bytes;
}

// Shows every message box's text in messages instead of a box.
class MessageLog {
public:
    MessageLog()
    {
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            m_messages << request.text;
            return int(msgbox::IDOK);
        });
    }
    ~MessageLog() { msgbox::SetTestHook({}); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    QStringList m_messages;
};

class DamagedFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("Pelmora.dat"));
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DamagedFile());
        file.close();
    }
    QStringList Copies() const
    {
        return QDir(m_dir.path()).entryList({QStringLiteral("Pelmora.dat.damaged*")}, QDir::Files | QDir::System);
    }

    QTemporaryDir m_dir;
    QString m_path;
    MessageLog m_log;
};

TEST_F(DamagedFileTest, ALinkInTheWayOfTheCopyIsLeftAloneAndTheCopyTakesTheNextName)
{
    const QString link = m_path + QStringLiteral(".damaged");
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("gone/elsewhere")), link));
    CPelmoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    doc.SetModifiedFlag();
    QString error;
    ASSERT_TRUE(doc.DoFileSave(&error)) << error.toStdString();
    EXPECT_EQ(ReadFile(m_path + QStringLiteral(".damaged.1")), DamagedFile());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), m_dir.filePath(QStringLiteral("gone/elsewhere")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("gone"))));
    EXPECT_LT(ReadFile(m_path).size(), 100);
}

TEST_F(DamagedFileTest, ASaveElsewhereLeavesTheOriginalAndMakesNoCopy)
{
    const QString other = m_dir.filePath(QStringLiteral("other.dat"));
    filedialog::SetTestHook([&](const filedialog::Request&) -> std::optional<QString> { return other; });
    ASSERT_TRUE(QFile::setPermissions(m_path, QFileDevice::ReadOwner)); // Ctrl+S asks for a name
    CPelmoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.DoFileSave());
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.DoFileSave()); // now over other.dat, which was never damaged
    filedialog::SetTestHook({});
    EXPECT_EQ(doc.GetPathName(), other);
    EXPECT_EQ(ReadFile(m_path), DamagedFile());
    EXPECT_TRUE(Copies().isEmpty()) << Copies().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("other.dat.damaged*")}, QDir::Files).isEmpty());
}

// The copy (10 KB) does not fit, the new file (70 bytes) would: on a disk that is
// really full, and under a file size limit (which fails writes the same way).
TEST_F(DamagedFileTest, ACopyThatCannotBeWrittenStopsTheSaveAndSaysWhy)
{
    enum class Fill { SmallDisk, SizeLimit };
    struct Case {
        Fill fill;
        std::string reason;
    };
    for (const Case& c : {Case{Fill::SmallDisk, "No space left on device"}, Case{Fill::SizeLimit, "File too large"}}) {
        const QString disk = m_dir.filePath(c.fill == Fill::SmallDisk ? QStringLiteral("disk") : QStringLiteral("plain"));
        ASSERT_TRUE(QDir().mkpath(disk));
        const QString path = disk + QStringLiteral("/Pelmora.dat");
        // Everything happens in the child: a disk it mounts is its own.
        const std::string result = childprocess::Run([&] {
            if (c.fill == Fill::SmallDisk && !childprocess::MountSmallDisk(QFile::encodeName(disk).toStdString(), 16 * 1024))
                return std::string("no disk");
            QFile original(path);
            if (!original.open(QIODevice::WriteOnly) || original.write(DamagedFile()) != DamagedFile().size())
                return std::string("no damaged file");
            original.close();
            MessageLog log;
            CPelmoraDoc doc;
            if (!doc.OnOpenDocument(path))
                return std::string("not opened");
            doc.SetModifiedFlag();
            if (c.fill == Fill::SizeLimit)
                childprocess::LimitFileSize(4096);
            QString error;
            const bool saved = doc.DoFileSave(&error);
            const QStringList copies = QDir(disk).entryList({QStringLiteral("Pelmora.dat.damaged*")}, QDir::Files);
            return std::string(saved ? "saved" : "failed") + (doc.IsModified() ? " modified\n" : " clean\n")
                   + (ReadFile(path) == DamagedFile() ? "original kept\n" : "original replaced\n")
                   + "copies: " + copies.join(QLatin1Char(' ')).toStdString() + "\n" + error.toStdString();
        });
        if (result == "no disk") {
            RecordProperty("small_disk", "this system lets no test mount a small file system");
            continue;
        }
        EXPECT_TRUE(result.starts_with("failed modified\noriginal kept\ncopies: \n")) << result;
        EXPECT_NE(result.find(c.reason), std::string::npos) << result;
        EXPECT_NE(result.find("Pelmora.dat.damaged"), std::string::npos) << result;
    }
}

TEST_F(DamagedFileTest, TheCopyIsPrivateWhateverTheModeOfTheOriginal)
{
    const mode_t previous = umask(022);
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(m_path, shared));
    CPelmoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.DoFileSave());
    umask(previous);
    // Owner, group and others (the "user" bits repeat the owner's for the caller).
    constexpr auto kModeBits = QFileDevice::Permissions(0x7077);
    const QFileInfo copy(m_path + QStringLiteral(".damaged"));
    ASSERT_TRUE(copy.exists());
    EXPECT_EQ(copy.permissions() & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(m_path).permissions() & kModeBits, shared) << "the data file keeps its mode";
}

// Memory running out while a large, well-formed file is read is reported, and the
// program goes on with the contacts read so far; the file gets a copy before the
// next save replaces it with fewer contacts.
TEST(DocumentLoad, RunningOutOfMemoryIsReportedAndWhatWasReadStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pelmora.dat"));
    // 1,000,000 contacts of 29 one-letter fields: 58 MB on disk, about 104 MB in
    // memory, more than the room the child is given beside the file's bytes.
    constexpr std::uint32_t kCount = 1000000;
    {
        std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
        const char head[] = {'\xff', '\xff', '\x40', '\x42', '\x0f', '\x00', '\x03', 'A', 'n', 'n'};
        out.write(head, sizeof head);
        std::string letters;
        for (std::size_t i = 0; i < std::size_t{kCount} * CPerson::kFieldCount - 1; ++i)
            letters += "\x01x";
        out.write(letters.data(), static_cast<std::streamsize>(letters.size()));
    }
    const qint64 originalSize = QFileInfo(path).size();
    const std::string result = childprocess::Run([&] {
        MessageLog log;
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (120u << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);

        CPelmoraDoc doc;
        const bool opened = doc.OnOpenDocument(path);
        const std::size_t read = doc.m_arrPersons.size();
        std::string outcome = std::string(opened ? "opened" : "not opened") + "\n"
                              + log.m_messages.join(QLatin1Char('|')).toStdString() + "\n"
                              + (read > 1000 && read < kCount ? "some read" : std::to_string(read) + " read") + "\n"
                              + (read ? std::string(doc.m_arrPersons[0].Field(CPerson::FirstName)) : "-") + "\n";
        // Going on: a change and a save keep the whole original beside the file.
        doc.m_arrPersons.resize(1);
        doc.SetModifiedFlag();
        QString error;
        outcome += doc.DoFileSave(&error) ? "saved" : "not saved: " + error.toStdString();
        return outcome;
    });
    EXPECT_EQ(result, "opened\nOut of memory.\nsome read\nAnn\nsaved");
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".damaged")).size(), originalSize);
    EXPECT_EQ(QFileInfo(path).size(), 2 + 4 + 2 * 28);
}

} // namespace
