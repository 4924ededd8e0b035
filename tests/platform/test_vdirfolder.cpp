// VdirFolder: only plain regular *.vcf files are listed, read, written or removed;
// a write replaces a file whole or not at all and never reaches past the folder.
#include "platform/vdirfolder.h"

#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These tests drive VdirFolder against a real folder named cards inside a temporary directory, so
// that files beside it can stand for what lies outside. Put, Get, Names and ModeOf go straight to
// the file system, so the state before and after a call is set up and checked without VdirFolder's
// own code. Only Listed asks m_folder. The read-only case runs in a forked child and hands its
// findings back as text.
class VdirFolderTest : public testing::Test {
protected:
    VdirFolderTest() : m_folderPath(m_dir.filePath(QStringLiteral("cards"))), m_folder(m_folderPath)
    {
        QDir().mkpath(m_folderPath);
    }

    QString PathOf(const QString& name) const { return m_folderPath + QLatin1Char('/') + name; }
    // Opening for writing truncates an existing file and keeps its inode, which the in-place
    // rewrite test relies on. A failed ASSERT here leaves only Put; the calling test goes on.
    void Put(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    // The marker text keeps a missing file apart from an empty one.
    static QByteArray Get(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Names() const
    {
        // Hidden and System bring in dot files, pipes and broken links, so a leftover temporary
        // file would show up here.
        QStringList names = QDir(m_folderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    QStringList Listed() const
    {
        QStringList names;
        const auto entries = m_folder.List();
        EXPECT_TRUE(entries.has_value());
        // The expectation above does not stop the function, so a failed listing falls back to an
        // empty vector instead of reading an empty optional.
        for (const VdirFolder::Entry& entry : entries.value_or(std::vector<VdirFolder::Entry>{}))
            names << entry.name;
        names.sort();
        return names;
    }
    static mode_t ModeOf(const QString& path)
    {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        // The mask drops the file type bits, so the result compares directly with 0600 or 0644.
        return info.st_mode & 07777;
    }

    // Declaration order matters: m_folderPath is built from m_dir and m_folder from m_folderPath.
    // The directory is also destroyed last.
    QTemporaryDir m_dir;
    QString m_folderPath;
    VdirFolder m_folder;
};

TEST_F(VdirFolderTest, ListsOnlyPlainRegularCardFiles)
{
    // The link's target is a regular file with a card name, so only being a link can keep link.vcf
    // out of the listing.
    const QString outside = m_dir.filePath(QStringLiteral("secret.vcf"));
    Put(outside, "BEGIN:VCARD\r\n");
    for (const char* name : {"a.vcf", "Ünïcode name.vcf", ".hidden.vcf", "upper.VCF", "notes.txt", ".vcf",
                             ".pelmora-1.tmp", "a.vcf.tmp"})
        Put(PathOf(QString::fromUtf8(name)), "x");
    ASSERT_TRUE(QDir(m_folderPath).mkdir(QStringLiteral("folder.vcf")));
    ASSERT_TRUE(QFile::link(outside, PathOf(QStringLiteral("link.vcf"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(QStringLiteral("fifo.vcf"))).constData(), 0600), 0);
    // A name whose bytes are not text cannot be named back to the system.
    const QByteArray raw = QFile::encodeName(m_folderPath) + "/bad\xff.vcf";
    ::close(::open(raw.constData(), O_WRONLY | O_CREAT, 0600));

    // Only three of the names qualify: the suffix is matched by case, and .vcf alone has nothing
    // before it. Sorting goes by code unit, so '.' (0x2E) comes before 'a' (0x61) and 'Ü' (0xDC).
    EXPECT_EQ(Listed(), (QStringList{".hidden.vcf", "a.vcf", QString::fromUtf8("Ünïcode name.vcf")}));
    const auto entries = m_folder.List();
    ASSERT_TRUE(entries);
    const auto a = std::find_if(entries->begin(), entries->end(), [](const auto& e) { return e.name == "a.vcf"; });
    ASSERT_NE(a, entries->end());
    EXPECT_EQ(a->size, 1);
    ASSERT_TRUE(m_folder.Stat(QStringLiteral("a.vcf")));
    // A listing entry and a separate Stat must describe an untouched file alike, or comparing the
    // two would report changes that never happened.
    EXPECT_TRUE(m_folder.Stat(QStringLiteral("a.vcf"))->SameFileState(*a));
    EXPECT_FALSE(m_folder.Stat(QStringLiteral("link.vcf")));
}

TEST_F(VdirFolderTest, AMissingFolderIsNoListing)
{
    const VdirFolder gone(m_dir.filePath(QStringLiteral("gone")));
    QString error;
    EXPECT_FALSE(gone.Exists());
    EXPECT_FALSE(gone.IsWritable());
    EXPECT_FALSE(gone.List(&error));
    // This is the system's own text for ENOENT, passed through unchanged.
    EXPECT_EQ(error, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(gone.Write(QStringLiteral("a.vcf"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(VdirFolderTest, AWriteReplacesTheFileWholeAndKeepsItsMode)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("new.vcf"), "BEGIN:VCARD\r\nEND:VCARD\r\n"));
    EXPECT_EQ(Get(PathOf(QStringLiteral("new.vcf"))), QByteArray("BEGIN:VCARD\r\nEND:VCARD\r\n"));
    EXPECT_EQ(ModeOf(PathOf(QStringLiteral("new.vcf"))), 0600u) << "contacts are private";

    Put(PathOf(QStringLiteral("old.vcf")), "old");
    // 0644 differs from the 0600 a new file gets, so finding it after the write proves that the
    // mode was carried over. Setting it with chmod makes the umask irrelevant.
    ASSERT_EQ(::chmod(QFile::encodeName(PathOf(QStringLiteral("old.vcf"))).constData(), 0644), 0);
    const auto before = m_folder.Stat(QStringLiteral("old.vcf"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("old.vcf"), "new"));
    EXPECT_EQ(Get(PathOf(QStringLiteral("old.vcf"))), QByteArray("new"));
    EXPECT_EQ(ModeOf(PathOf(QStringLiteral("old.vcf"))), 0644u);
    // Replaced by rename: a reader that had the old file open keeps reading it whole.
    EXPECT_NE(m_folder.Stat(QStringLiteral("old.vcf"))->inode, before->inode);
    EXPECT_EQ(Names(), (QStringList{"new.vcf", "old.vcf"})) << "no temporary file is left";

    EXPECT_TRUE(m_folder.Remove(QStringLiteral("old.vcf")));
    EXPECT_TRUE(m_folder.Remove(QStringLiteral("old.vcf"))) << "a file already gone counts as removed";
    EXPECT_TRUE(m_folder.Flush());
    EXPECT_EQ(Names(), QStringList{"new.vcf"});
}

TEST_F(VdirFolderTest, ARewriteInPlaceChangesTheFileState)
{
    Put(PathOf(QStringLiteral("a.vcf")), "one");
    const auto before = m_folder.Stat(QStringLiteral("a.vcf"));
    ASSERT_TRUE(before);
    // The same size, rewritten without a rename.
    Put(PathOf(QStringLiteral("a.vcf")), "two");
    // "one" and "two" are both three bytes and the inode stays the same, so SameFileState has to
    // notice the rewrite by something other than size or inode.
    const auto after = m_folder.Stat(QStringLiteral("a.vcf"));
    EXPECT_EQ(after->inode, before->inode);
    EXPECT_FALSE(after->SameFileState(*before));
}

TEST_F(VdirFolderTest, NamesThatReachPastTheFolderAreRefused)
{
    // The file sits in the parent of cards, so ../outside.vcf names something that exists: a
    // refusal comes from the name, not from a missing file.
    const QString outside = m_dir.filePath(QStringLiteral("outside.vcf"));
    Put(outside, "keep");
    for (const char* name : {"../outside.vcf", "sub/a.vcf", "..", ".", "", "a\\b.vcf", "a\nb.vcf", "tab\t.vcf"}) {
        const QString text = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        EXPECT_FALSE(VdirFolder::IsPlainName(text));
        // Declared inside the loop, so each name has to produce its own message.
        QString error;
        EXPECT_FALSE(m_folder.Write(text, "x", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(m_folder.Read(text));
        // Removing an absent file normally succeeds, so false here shows that the name is judged
        // before that rule applies.
        EXPECT_FALSE(m_folder.Remove(text));
    }
    // 256 characters is one more than the 255 bytes a Linux file name may have.
    EXPECT_FALSE(VdirFolder::IsPlainName(QString(256, QLatin1Char('a'))));
    EXPECT_FALSE(VdirFolder::IsCardName(QStringLiteral(".vcf")));
    EXPECT_TRUE(VdirFolder::IsCardName(QStringLiteral("urn-uuid-1.vcf")));
    EXPECT_EQ(Get(outside), QByteArray("keep"));
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(VdirFolderTest, LinksAreReplacedNeverFollowed)
{
    const QString outside = m_dir.filePath(QStringLiteral("target.txt"));
    Put(outside, "keep");
    ASSERT_TRUE(QFile::link(outside, PathOf(QStringLiteral("a.vcf"))));
    EXPECT_FALSE(m_folder.Read(QStringLiteral("a.vcf")));
    // Had the write followed the link, target.txt would now hold "card" and a.vcf would still be a
    // link.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("a.vcf"), "card"));
    EXPECT_EQ(Get(outside), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(PathOf(QStringLiteral("a.vcf"))).isSymLink());
    EXPECT_EQ(Get(PathOf(QStringLiteral("a.vcf"))), QByteArray("card"));
}

TEST_F(VdirFolderTest, ReadsRegularFilesWithinTheSizeLimitOnly)
{
    // The explicit length keeps the zero byte and what follows: 11 + 2 + 1 + 4 = 18 bytes. Without
    // it the text would end at the zero.
    Put(PathOf(QStringLiteral("a.vcf")), QByteArray("BEGIN:VCARD\r\n\0tail", 18));
    EXPECT_EQ(m_folder.Read(QStringLiteral("a.vcf")), std::optional<std::string>(std::string("BEGIN:VCARD\r\n\0tail", 18)));

    // A sparse file costs no disk.
    const QString huge = PathOf(QStringLiteral("huge.vcf"));
    Put(huge, {});
    // One byte over the limit is the smallest size that must be refused. truncate needs an
    // existing file, hence the empty Put before it.
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), VdirFolder::kMaxFileBytes + 1), 0);
    QString error;
    EXPECT_FALSE(m_folder.Read(QStringLiteral("huge.vcf"), &error));
    EXPECT_FALSE(error.isEmpty());

    // A pipe with no writer: refused at once, never waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(QStringLiteral("fifo.vcf"))).constData(), 0600), 0);
    EXPECT_FALSE(m_folder.Read(QStringLiteral("fifo.vcf")));
    EXPECT_FALSE(m_folder.Read(QStringLiteral("missing.vcf"), &error));
    EXPECT_EQ(error, QStringLiteral("No such file or directory"));
}

// A read-only disk: the superuser's writes fail there too, and nothing is left half done.
TEST_F(VdirFolderTest, AReadOnlyFolderRefusesWritesAndKeepsItsFiles)
{
    Put(PathOf(QStringLiteral("a.vcf")), "old");
    // The mount exists only in the child's own namespace, so the parent still sees an ordinary
    // folder and can clean it up. Assertions failing in the child would not reach the parent's
    // results, so the child returns a string to compare.
    const std::string result = childprocess::Run([&] {
        if (!childprocess::MountReadOnly(QFile::encodeName(m_folderPath).toStdString()))
            return std::string("no mount");
        QString error;
        const bool written = m_folder.Write(QStringLiteral("a.vcf"), "new", &error);
        // Remove gets no error argument, so the text returned below is still the one from Write.
        const bool removed = m_folder.Remove(QStringLiteral("a.vcf"));
        return std::string(m_folder.IsWritable() ? "writable " : "read-only ") + (written ? "written " : "not written ")
               + (removed ? "removed: " : "kept: ") + error.toStdString();
    });
    if (result == "no mount")
        GTEST_SKIP() << "this system lets no test mount a folder read-only";
    EXPECT_EQ(result, "read-only not written kept: Read-only file system");
    // Checked from the parent: the bind mount shows the same files, so any change made by the
    // child would be visible here.
    EXPECT_EQ(Get(PathOf(QStringLiteral("a.vcf"))), QByteArray("old"));
    EXPECT_EQ(Names(), QStringList{"a.vcf"});
}

} // namespace
