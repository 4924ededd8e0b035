// SyncPass between its slices: a card that changes in the folder after the pass
// read it is neither written over nor removed; the next pass sees the change.
#include "app/syncpass.h"
#include "model/pelmoradoc.h"
#include "platform/folderclaim.h"
#include "support/persontesthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SyncPassTest : public testing::Test {
protected:
    SyncPassTest() : m_folder(m_dir.filePath(QStringLiteral("vdir")))
    {
        QDir().mkpath(m_folder);
        const QString data = m_dir.filePath(QStringLiteral("Pelmora.dat"));
        QFile(data).open(QIODevice::WriteOnly);
        EXPECT_TRUE(m_doc.OnOpenDocument(data));
        folderclaim::Take(m_folder, data);
    }

    // A whole pass at once.
    void Pass()
    {
        SyncPass pass(m_doc, m_folder, m_memory);
        ASSERT_EQ(pass.Run(SyncPass::Clock::time_point::max()), SyncPass::Outcome::Done);
    }
    // A pass run one piece at a time (each call's deadline has passed already)
    // until it applied its plan; the rest is left to the caller.
    std::unique_ptr<SyncPass> PassUpToItsPlan()
    {
        auto pass = std::make_unique<SyncPass>(m_doc, m_folder, m_memory);
        for (int calls = 0; !pass->Applied() && calls < 1000; ++calls)
            EXPECT_EQ(pass->Run(SyncPass::Clock::now()), SyncPass::Outcome::MoreToDo);
        EXPECT_TRUE(pass->Applied());
        return pass;
    }
    static void Finish(SyncPass& pass)
    {
        ASSERT_EQ(pass.Run(SyncPass::Clock::time_point::max()), SyncPass::Outcome::Done);
    }

    QString PathOf(std::size_t position) const
    {
        return m_folder + QLatin1Char('/') + QString::fromStdString(m_doc.SyncIdentities().at(position).fileName);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<gone>");
    }
    // What a sync tool does: a temporary file renamed over the card.
    void Replace(const QString& path, const QByteArray& bytes) const
    {
        const QString temporary = m_folder + QStringLiteral("/.tool.tmp");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
    }
    QByteArray OutsideCard(std::size_t position, const char* name) const
    {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + QByteArray::fromStdString(m_doc.SyncIdentities().at(position).uid)
               + "\r\nFN:" + name + "\r\nEND:VCARD\r\n";
    }

    QTemporaryDir m_dir;
    QString m_folder;
    CPelmoraDoc m_doc;
    SyncPassMemory m_memory;
};

TEST_F(SyncPassTest, ACardChangedOutsideWhileThePassRunsIsNotWrittenOver)
{
    m_doc.AddContact(MakePerson({{CPerson::Name, "Anna Rossi"}}));
    Pass();
    const QString anna = PathOf(0);
    m_doc.ReplaceContact(0, MakePerson({{CPerson::Name, "Anna Rossi"}, {CPerson::Email, "anna@here.example"}}));

    auto pass = PassUpToItsPlan();
    const QByteArray outside = OutsideCard(0, "Anna Bianchi");
    Replace(anna, outside);
    Finish(*pass);
    EXPECT_EQ(Read(anna), outside) << "the change that came after the pass read the card is kept";

    // The next pass finds both sides changed: both versions stay.
    Pass();
    ASSERT_EQ(m_doc.m_arrPersons.size(), 2u);
    EXPECT_EQ(m_doc.m_arrPersons[0].Field(CPerson::Email), "anna@here.example");
    EXPECT_EQ(m_doc.m_arrPersons[1].Field(CPerson::Name), "Anna Bianchi");
}

TEST_F(SyncPassTest, ACardChangedOutsideWhileThePassRunsIsNotRemoved)
{
    m_doc.AddContact(MakePerson({{CPerson::Name, "Anna Rossi"}}));
    m_doc.AddContact(MakePerson({{CPerson::Name, "Bruno Neri"}}));
    Pass();
    const QString bruno = PathOf(1);
    const QByteArray outside = OutsideCard(1, "Bruno Neri Jr");
    m_doc.RemoveContact(1);

    auto pass = PassUpToItsPlan();
    Replace(bruno, outside);
    Finish(*pass);
    EXPECT_EQ(Read(bruno), outside);

    // An edit wins over a delete: the contact comes back as the folder has it.
    Pass();
    ExpectPersonsEqual(m_doc.m_arrPersons, {{{CPerson::Name, "Anna Rossi"}}, {{CPerson::Name, "Bruno Neri Jr"}}});
}

TEST_F(SyncPassTest, AContactDeletedWhileThePassRunsIsNotWrittenBack)
{
    m_doc.AddContact(MakePerson({{CPerson::Name, "Anna Rossi"}}));
    auto pass = PassUpToItsPlan();
    m_doc.RemoveContact(0);
    Finish(*pass);
    Pass();
    EXPECT_TRUE(QDir(m_folder).entryList({QStringLiteral("*.vcf")}).isEmpty());
    EXPECT_TRUE(m_doc.m_arrPersons.empty());
}

} // namespace
