// Document: open, save, and save-as when the file is read-only or gone.
#include "platform/document.h"
#include "platform/filedialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TextDocument final : public Document {
public:
    std::string m_text;
    int m_loads = 0;

protected:
    void LoadContent(std::string_view bytes) override
    {
        ++m_loads;
        m_text = std::string(bytes);
    }
    void StoreContent(std::string& bytes) const override { bytes = m_text; }
};

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        filedialog::SetTestHook([this](const filedialog::Request& request) -> std::optional<QString> {
            ++m_dialogs;
            EXPECT_TRUE(request.save);
            return m_answer;
        });
    }
    void TearDown() override { filedialog::SetTestHook({}); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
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
        m_answer.reset();
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(m_dialogs, 1);
        EXPECT_TRUE(doc.IsModified());

        m_answer = m_dir.filePath(QStringLiteral("other.dat"));
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_EQ(doc.GetPathName(), *m_answer);
        EXPECT_EQ(Read(*m_answer), QByteArray("new"));
        EXPECT_FALSE(doc.IsModified());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        QFile::remove(*m_answer);
    }
}

} // namespace
