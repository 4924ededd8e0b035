// The column mapping chosen for an import file of unknown layout is remembered
// for that exact header and preset the next time; other headers start from the
// guesses, and a cancelled question imports nothing.
#include "model/pelmoradoc.h"
#include "platform/messagebox.h"
#include "platform/profilestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using P = CPerson;
using Fields = std::vector<int>;

class ImportMappingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            m_messages.push_back(request.text);
            return int(msgbox::IDOK);
        });
        CPelmoraDoc::SetColumnMapper([this](QWidget*, const std::vector<CsvImporter::Column>& columns,
                                            const Fields& preset) -> std::optional<Fields> {
            m_presets.push_back(preset);
            EXPECT_EQ(columns.size(), preset.size());
            if (m_answers.empty())
                return std::nullopt;
            Fields answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        CPelmoraDoc::SetColumnMapper({});
        msgbox::SetTestHook({});
    }
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    CPelmoraDoc m_doc;
    std::vector<Fields> m_presets;   // what each question started with
    std::vector<Fields> m_answers;   // what the next questions answer (none: Cancel)
    QStringList m_messages;
};

const QByteArray kHeader = "Nom;Pr\xC3\xA9nom;Ville;Code\r\n";

TEST_F(ImportMappingTest, TheChosenMappingIsPresetForTheSameHeaderOnly)
{
    const Fields chosen{P::LastName, P::FirstName, P::BusinessCity, P::Notes};
    m_answers.push_back(chosen);
    m_doc.ImportCsvFile(Write("a.csv", kHeader + "Durand;Claire;Lyon;X1\r\n"));
    ASSERT_EQ(m_presets.size(), 1u);
    EXPECT_EQ(m_presets[0], (Fields{P::LastName, P::FirstName, P::HomeCity, 0})) << "the guesses";
    ASSERT_EQ(m_doc.m_arrPersons.size(), 1u);
    EXPECT_EQ(m_doc.m_arrPersons[0].Field(P::BusinessCity), "Lyon");
    EXPECT_EQ(m_doc.m_arrPersons[0].Field(P::Notes), "X1");

    // Another file with the very same header: the last choice comes back.
    m_doc.ImportCsvFile(Write("b.csv", kHeader + "Petit;Luc;Metz;Y2\r\n"));
    ASSERT_EQ(m_presets.size(), 2u);
    EXPECT_EQ(m_presets[1], chosen);
    EXPECT_EQ(m_doc.m_arrPersons.size(), 1u) << "cancelled: nothing more";

    // One column more is another header: the guesses again.
    m_doc.ImportCsvFile(Write("c.csv", "Nom;Pr\xC3\xA9nom;Ville;Code;Pays\r\nPetit;Luc;Metz;Y2;FR\r\n"));
    ASSERT_EQ(m_presets.size(), 3u);
    EXPECT_EQ(m_presets[2], (Fields{P::LastName, P::FirstName, P::HomeCity, 0, P::HomeCountry}));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(ImportMappingTest, CancelImportsNothingAndTakesNoStep)
{
    m_doc.ImportCsvFile(Write("a.csv", kHeader + "Durand;Claire;Lyon;X1\r\n"));
    EXPECT_EQ(m_presets.size(), 1u);
    EXPECT_TRUE(m_doc.m_arrPersons.empty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.UndoStack().count(), 0);
    // A cancelled question remembers nothing.
    m_doc.ImportCsvFile(Write("b.csv", kHeader));
    ASSERT_EQ(m_presets.size(), 2u);
    EXPECT_EQ(m_presets[1], m_presets[0]);
}

} // namespace
