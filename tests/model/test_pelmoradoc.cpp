// The document's saving: a kill at any moment leaves the old or the new file.
// Imports: one cancelled from its progress adds nothing, one that brings nothing
// leaves nothing to undo or save.
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/messagebox.h"
#include "platform/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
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

} // namespace
