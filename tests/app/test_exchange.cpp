// Contacts leaving and entering the running program: the vCard and CSV exports
// of the File menu.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "model/csvparser.h"
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "model/vcardreader.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "support/persontesthelpers.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStatusBar>
#include <sstream>

namespace {

CPerson Contact(const char* name, const char* notes = "")
{
    return MakePerson({{CPerson::Name, name}, {CPerson::Notes, notes}});
}

std::vector<CPerson> ReadVCards(const QByteArray& bytes)
{
    std::istringstream in(bytes.toStdString(), std::ios::binary);
    VCardReader reader(in);
    std::vector<CPerson> persons;
    reader.AppendCards(persons);
    return persons;
}

std::vector<CPerson> ReadCsv(const QByteArray& bytes)
{
    std::istringstream in(bytes.toStdString(), std::ios::binary);
    CsvParser parser(in);
    std::vector<CPerson> persons;
    if (parser.ReadHeader())
        parser.AppendRecords(persons);
    return persons;
}

class ExchangeTest : public testing::Test {
protected:
    void Start(const std::vector<CPerson>& persons)
    {
        const std::string bytes = datafile::WritePersons(persons);
        m_env.Write(QStringLiteral("Pelmora.dat"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        m_app = std::make_unique<CPelmoraApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_list = &m_app->GetView()->List();
        QApplication::processEvents();
    }
    CPelmoraDoc& Doc() const { return *m_app->Document(); }
    void Select(int row) { m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
    bool Enabled(int id)
    {
        m_app->Frame()->Actions().UpdateAll();
        return m_app->Frame()->Actions().Action(id)->isEnabled();
    }
    void Run(int id)
    {
        ASSERT_TRUE(Enabled(id)) << id;
        m_app->Frame()->Actions().Action(id)->trigger();
    }
    QString Status() const { return m_app->Frame()->statusBar()->currentMessage(); }

    // The save dialog answers path, ticking "Selected contacts only" when asked to;
    // the request it got is kept.
    void AnswerSave(const QString& path, bool selectedOnly)
    {
        filedialog::SetTestHook([this, path, selectedOnly](const filedialog::Request& request) -> std::optional<QString> {
            m_request = request;
            if (request.optionChecked != nullptr)
                *request.optionChecked = selectedOnly;
            return path;
        });
    }

    AppTestEnvironment m_env;
    std::unique_ptr<CPelmoraApp> m_app;
    CContactListCtrl* m_list = nullptr;
    filedialog::Request m_request;
};

} // namespace

TEST_F(ExchangeTest, ExportWritesAllContactsOrTheSelectedOnes)
{
    const std::vector<CPerson> persons = {Contact("Ann Lee", "one\r\ntwo"), Contact("Bo Kim"), Contact("Cy, Jr.")};
    Start(persons);

    // No selection: the dialog offers no option and every contact is written.
    AnswerSave(m_env.Path(QStringLiteral("all.vcf")), true);
    Run(ID_FILE_EXPORT_VCARD);
    EXPECT_TRUE(m_request.save);
    EXPECT_EQ(m_request.filter, QStringLiteral("vCard (*.vcf)|*.vcf||"));
    EXPECT_TRUE(m_request.option.isEmpty());
    EXPECT_EQ(ReadVCards(m_env.Read(QStringLiteral("all.vcf"))), persons);
    EXPECT_EQ(Status(), QStringLiteral("Exported 3 contacts to all.vcf"));

    // With a selection the option appears; ticked, only the selected row goes out.
    Select(2);
    AnswerSave(m_env.Path(QStringLiteral("some.csv")), true);
    Run(ID_FILE_EXPORT_CSV);
    EXPECT_EQ(m_request.option, QStringLiteral("Selected contacts only"));
    EXPECT_EQ(ReadCsv(m_env.Read(QStringLiteral("some.csv"))), (std::vector<CPerson>{persons[2]}));
    EXPECT_EQ(Status(), QStringLiteral("Exported 1 contact to some.csv"));

    // Left unticked, all of them.
    AnswerSave(m_env.Path(QStringLiteral("some.csv")), false);
    Run(ID_FILE_EXPORT_CSV);
    EXPECT_EQ(ReadCsv(m_env.Read(QStringLiteral("some.csv"))), persons);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(ExchangeTest, ExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
    Start({Contact("Ann Lee")});
    AnswerSave(m_env.Path(QStringLiteral("missing/folder/out.vcf")), false);
    Run(ID_FILE_EXPORT_VCARD);
    ASSERT_EQ(m_env.m_messages.size(), 1);
    EXPECT_TRUE(m_env.m_messages[0].startsWith(QStringLiteral("Unable to export to "))) << m_env.m_messages[0].toStdString();
    EXPECT_TRUE(Status().isEmpty());

    // Cancelling the dialog writes nothing and says nothing.
    filedialog::SetTestHook([](const filedialog::Request&) -> std::optional<QString> { return std::nullopt; });
    Run(ID_FILE_EXPORT_CSV);
    EXPECT_EQ(m_env.m_messages.size(), 1);
}

TEST_F(ExchangeTest, ExportNeedsContacts)
{
    Start({});
    EXPECT_FALSE(Enabled(ID_FILE_EXPORT_VCARD));
    EXPECT_FALSE(Enabled(ID_FILE_EXPORT_CSV));
}

TEST_F(ExchangeTest, CopyPutsTheSelectedContactOnTheClipboardAsVCardAndText)
{
    const std::vector<CPerson> persons = {Contact("Ann Lee", "line one\r\nline two"), Contact("Bo Kim")};
    Start(persons);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // Nothing selected: nothing to copy, the clipboard keeps what it had.
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    m_app->GetView()->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    Select(0);
    Run(ID_EDIT_COPY);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("text/vcard")));
    EXPECT_EQ(ReadVCards(data->data(QStringLiteral("text/vcard"))), std::vector<CPerson>{persons[0]});
    // The text is the row as shown: the row number first, tabs between the columns,
    // the notes' line break flattened.
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("1\t\t\t\tAnn Lee\t"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
}
