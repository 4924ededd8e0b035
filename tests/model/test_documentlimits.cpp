// The document at the edges of what a file can hold: a count the data file
// cannot hold, an import of mostly blank lines, and memory running out during an
// import. All through real files.
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/messagebox.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The size of this process's address space, from the kernel's own account.
rlim_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        rlim_t kilobytes = 0;
        if (key == "VmSize:" && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

class DocumentLimits : public testing::Test {
protected:
    void SetUp() override
    {
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            m_messages.push_back(request.text.toStdString());
            return msgbox::IDOK;
        });
    }
    void TearDown() override { msgbox::SetTestHook(nullptr); }

    // Runs in a child process: imports path with the address space capped a little
    // above what is in use, and exits 0 when the failure was reported and the
    // contacts that were there, and those read before it, are kept.
    void ImportUnderAMemoryCap(const QString& path)
    {
        CPelmoraDoc doc;
        doc.m_arrPersons.resize(1);
        doc.m_arrPersons[0].SetField(CPerson::FirstName, "Unsaved");
        const rlim_t limit = AddressSpaceInUse() + (24 << 20);
        const rlimit cap{limit, limit};
        if (limit == 24 << 20 || setrlimit(RLIMIT_AS, &cap) != 0)
            _exit(3);
        doc.ImportCsvFile(path);
        const bool reported = m_messages.size() == 1 && m_messages[0].find("not enough memory") != std::string::npos;
        const bool kept = doc.m_arrPersons.size() == 2 && doc.m_arrPersons[0].Field(CPerson::FirstName) == "Unsaved"
                          && doc.m_arrPersons[1].Field(CPerson::FirstName) == "Ann";
        _exit(reported && kept && doc.IsModified() ? 0 : 1);
    }

    QString FilePath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    std::vector<std::string> m_messages;
};

TEST_F(DocumentLimits, CountBeyondTheBytesKeepsTheContactBeingReadThroughASave)
{
    const QString path = FilePath("Pelmora.dat");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELMORA_FIXTURES_DIR "/capped_count_partial_record.dat"), path));

    CPelmoraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], CPelmoraDoc::kCorruptedMessage);
    ASSERT_EQ(doc.m_arrPersons.size(), 2u);
    EXPECT_EQ(doc.m_arrPersons[0].Field(CPerson::LastName), "Lee");
    EXPECT_EQ(doc.m_arrPersons[1].Field(CPerson::FirstName), "Bob");

    ASSERT_TRUE(doc.OnSaveDocument(path));
    CPelmoraDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(m_messages.size(), 1u) << "the saved file is whole";
    EXPECT_EQ(reopened.m_arrPersons, doc.m_arrPersons);
}

TEST_F(DocumentLimits, BlankLinesOfAnImportTakeNoRoomInTheCollection)
{
    const QString path = FilePath("blank.csv");
    {
        std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
        out << "First Name,Last Name\r\nAnn,Lee\r\n" << std::string(300000, '\n') << "Bob,Kim\r\n";
    }
    CPelmoraDoc doc;
    doc.ImportCsvFile(path);
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(doc.m_arrPersons.size(), 2u);
    EXPECT_EQ(doc.m_arrPersons[1].Field(CPerson::FirstName), "Bob");
    // Grown from the records read, not from the line feeds left in the file.
    EXPECT_LT(doc.m_arrPersons.capacity(), 64u);
}

TEST_F(DocumentLimits, RunningOutOfMemoryDuringAnImportIsReportedAndKeepsTheContacts)
{
    // One field of 48 MiB: reading it needs more than the 24 MiB the child may add.
    const QString path = FilePath("huge.csv");
    {
        std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
        out << "First Name,Notes\r\nAnn,short\r\nBob," << std::string(48 << 20, 'n') << "\r\nCid,x\r\n";
    }
    EXPECT_EXIT(ImportUnderAMemoryCap(path), testing::ExitedWithCode(0), "");
}

} // namespace
