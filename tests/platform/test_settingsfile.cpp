// The settings file as the user and the program share it: hand-written values read
// as written and never rewritten, the program's own values kept exactly, and
// files in QSettings' INI syntax readable both ways.
#include "platform/profilestore.h"

#include "support/fixtures.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Copies a hand-written fixture into a temporary directory for each test and runs
// SettingsProfileStore on that copy. Results are checked through the store's getters and, where
// the exact text matters, through the raw bytes of the file. Tests that write do so in an inner
// scope ending with Sync, so the writing store is gone before the bytes are read or a second store
// opens the file. The last test also lets QSettings read what the store wrote.
const QString kLayout = QStringLiteral("GfxLists\\PelmoraList");

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELMORA_FIXTURES_DIR "/handwritten_settings.conf"), m_file));
        // QFile::copy carries the source's permissions over, so a read-only fixture would give a
        // copy that no store could save to.
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    }

    QByteArray FileBytes() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    // Built from m_dir, so it must stay declared after it: members are initialised in declaration
    // order.
    QString m_file = m_dir.filePath(QStringLiteral("Pelmora.conf"));
};

TEST_F(SettingsFileTest, HandWrittenValuesReadAsWritten)
{
    const SettingsProfileStore store(m_file);
    EXPECT_EQ(store.GetProfileRawString(QStringLiteral("Telephony"), QStringLiteral("DialCommand")),
              QStringLiteral("\"/opt/fake dial/call\" --party=\"%3\" --to=%1,%4"));
    // A comma in a text is a comma, not a list separator.
    EXPECT_EQ(store.GetProfileString(QStringLiteral("About"), QStringLiteral("CreditText")),
              QStringLiteral("Made by Jo, with care"));
    EXPECT_EQ(store.GetProfileString(kLayout, QStringLiteral("ColDef_text_4")), QStringLiteral("Name, Display"));
    EXPECT_EQ(store.GetProfileString(kLayout, QStringLiteral("ColDef_descr_4")),
              QStringLiteral("Tab\there \"quoted\""));
    // The fallback -1 differs from the expected 4 and 29, so a missing entry cannot pass for one
    // that was read.
    EXPECT_EQ(store.GetProfileInt(kLayout, QStringLiteral("DefColId 0"), -1), 4);
    EXPECT_EQ(store.GetProfileInt(kLayout, QStringLiteral("DefNum"), -1), 29);
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Telephony"), QStringLiteral("Missing"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(SettingsFileTest, SavingTheProgramsValuesLeavesHandWrittenOnesAsTheyStand)
{
    {
        SettingsProfileStore store(m_file);
        store.WriteProfileInt(kLayout, QStringLiteral("ColDef_width_2"), 150);
        store.WriteProfileString(kLayout, QStringLiteral("ColDef_text_2"), QStringLiteral("Surname, family"));
        store.Sync();
    }
    const QByteArray bytes = FileBytes();
    // The newlines at both ends make each check cover a whole line, so added quotes or escapes
    // around a value would fail it.
    EXPECT_TRUE(bytes.contains("\nDialCommand=\"/opt/fake dial/call\" --party=\"%3\" --to=%1,%4\n")) << bytes.data();
    EXPECT_TRUE(bytes.contains("\nCreditText=Made by Jo, with care\n")) << bytes.data();
    // The key on the line is the second part of kLayout joined to the entry by a backslash; the
    // tab and the quotes must still be written as escapes.
    EXPECT_TRUE(bytes.contains("\nPelmoraList\\ColDef_descr_4=Tab\\there \\\"quoted\\\"\n")) << bytes.data();

    const SettingsProfileStore reread(m_file);
    EXPECT_EQ(reread.GetProfileInt(kLayout, QStringLiteral("ColDef_width_2"), -1), 150);
    EXPECT_EQ(reread.GetProfileString(kLayout, QStringLiteral("ColDef_text_2")), QStringLiteral("Surname, family"));
    EXPECT_EQ(reread.GetProfileString(kLayout, QStringLiteral("ColDef_text_4")), QStringLiteral("Name, Display"));
}

TEST_F(SettingsFileTest, WritingValuesAsTheyAreLeavesTheFileUntouched)
{
    const QByteArray before = FileBytes();
    {
        SettingsProfileStore store(m_file);
        // Both values equal what the fixture already holds, so neither write may cause a rewrite.
        store.WriteProfileInt(kLayout, QStringLiteral("DefNum"), 29);
        store.WriteProfileString(kLayout, QStringLiteral("ColDef_text_4"), QStringLiteral("Name, Display"));
        store.Sync();
    }
    EXPECT_EQ(FileBytes(), before) << "the comment and the layout of the file stay";
}

TEST_F(SettingsFileTest, TextsSurviveTheFileHereAndInQSettingsOwnFormat)
{
    // Each text strains the syntax: separators, edge spaces, escapes, a leading @ or #. The \x01
    // literal is split because the hex escape would otherwise swallow the following 1f.
    const QStringList texts{
        QString(), QStringLiteral("plain"), QStringLiteral("a, b; c = d"), QStringLiteral("  padded  "),
        QStringLiteral("quote \" and \\ backslash"), QStringLiteral("line\nbreak\ttab\r"),
        QStringLiteral("\x01" "1f"), QStringLiteral("@Variant(x)"), QStringLiteral("# not a comment"),
        QStringLiteral("Città € \U0001F4DE"), QStringLiteral("\"quoted\""),
    };
    {
        SettingsProfileStore store(m_file);
        for (qsizetype i = 0; i < texts.size(); ++i)
            store.WriteProfileString(QStringLiteral("Texts"), QStringLiteral("Text %1").arg(i), texts[i]);
        store.Sync();
    }
    // QSettings keeps parsed files per path; a copy makes its INI reader read the bytes.
    const QString copy = m_dir.filePath(QStringLiteral("copy.conf"));
    ASSERT_TRUE(QFile::copy(m_file, copy));
    const SettingsProfileStore store(m_file);
    QSettings qsettings(copy, QSettings::IniFormat);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString entry = QStringLiteral("Text %1").arg(i);
        EXPECT_EQ(store.GetProfileString(QStringLiteral("Texts"), entry), texts[i]) << i;
        // An unquoted comma would make QSettings read a list, and a list of several items turns
        // into an empty string here.
        EXPECT_EQ(qsettings.value(QStringLiteral("Texts/") + entry).toString(), texts[i]) << i;
    }
}

} // namespace
