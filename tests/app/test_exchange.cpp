// Contacts leaving and entering the running program: the vCard and CSV exports
// of the File menu, the import of both told apart by content, copy and paste,
// and files dropped onto the window.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "model/csvparser.h"
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "model/vcardreader.h"
#include "platform/progress.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "support/fixtures.h"
#include "support/persontesthelpers.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <sstream>

namespace {

// Drives the running application through its menu commands, clipboard, drag events and document,
// then compares the resulting contacts, status text and undo steps. Each test first calls Start,
// which writes a data file and launches the application on it. Hooks replace the file dialogs and
// the progress display, so no user is needed. Exported data is judged by reading it back with the
// program's own vCard and CSV readers and not byte by byte. Every import is expected to be a
// single undo step per file or paste.
CPerson Contact(const char* name, const char* notes = "")
{
    return MakePerson({{CPerson::Name, name}, {CPerson::Notes, notes}});
}

// Turns exported or copied bytes back into contacts, so that a comparison covers the whole round
// trip of writing and reading.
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
    // The header has to be read before the records, because it tells which field each column
    // holds. If it cannot be read, the result is empty and the caller's comparison fails.
    if (parser.ReadHeader())
        parser.AppendRecords(persons);
    return persons;
}

// Holds the application and the helpers to work it. Until Start has run, m_app and m_list are null
// and no other helper that uses them may be called.
class ExchangeTest : public testing::Test {
protected:
    // Writes the contacts as the data file before the application exists, so they are loaded at
    // startup as in a normal run and leave no undo step behind.
    void Start(const std::vector<CPerson>& persons)
    {
        const std::string bytes = datafile::WritePersons(persons);
        // The length is passed explicitly, so a zero byte in the data does not cut it short.
        m_env.Write(QStringLiteral("Pelmora.dat"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        m_app = std::make_unique<CPelmoraApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_list = &m_app->GetView()->List();
        // Lets events queued during startup be handled before the test looks at the list.
        QApplication::processEvents();
    }
    CPelmoraDoc& Doc() const { return *m_app->Document(); }
    // The same bit is given as state and as mask, so the selection is switched on and the row's
    // other state bits are left alone.
    void Select(int row) { m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
    bool Enabled(int id)
    {
        // Refreshes the actions first, since a change of selection, clipboard or document may not
        // have reached them yet.
        m_app->Frame()->Actions().UpdateAll();
        return m_app->Frame()->Actions().Action(id)->isEnabled();
    }
    void Run(int id)
    {
        // Triggering a disabled QAction silently does nothing, so this check makes the cause
        // visible. Being in a helper, it leaves only Run; the test itself goes on.
        ASSERT_TRUE(Enabled(id)) << id;
        m_app->Frame()->Actions().Action(id)->trigger();
    }
    QString Status() const { return m_app->Frame()->statusBar()->currentMessage(); }

    // The save dialog answers path, ticking "Selected contacts only" when asked to;
    // the request it got is kept.
    void AnswerSave(const QString& path, bool selectedOnly)
    {
        // Path and choice are captured by value, because the hook runs after AnswerSave has
        // returned. It stays in place until another hook is set.
        filedialog::SetTestHook([this, path, selectedOnly](const filedialog::Request& request) -> std::optional<QString> {
            m_request = request;
            // The pointer may be null, when the request has no option to tick.
            if (request.optionChecked != nullptr)
                *request.optionChecked = selectedOnly;
            return path;
        });
    }

    AppTestEnvironment m_env;
    // Created in Start and not with the fixture, because the data file must exist first. It is
    // declared after m_env and therefore destroyed before it.
    std::unique_ptr<CPelmoraApp> m_app;
    CContactListCtrl* m_list = nullptr;
    filedialog::Request m_request;
};

} // namespace

TEST_F(ExchangeTest, ExportWritesAllContactsOrTheSelectedOnes)
{
    // The line break in the notes and the comma in "Cy, Jr." are characters that both formats must
    // escape or quote to survive the round trip.
    const std::vector<CPerson> persons = {Contact("Ann Lee", "one\r\ntwo"), Contact("Bo Kim"), Contact("Cy, Jr.")};
    Start(persons);

    // No selection: the dialog offers no option and every contact is written.
    AnswerSave(m_env.Path(QStringLiteral("all.vcf")), true);
    Run(ID_FILE_EXPORT_VCARD);
    EXPECT_TRUE(m_request.save);
    // Descriptions and patterns alternate between the bars, and a double bar ends the list.
    EXPECT_EQ(m_request.filter, QStringLiteral("vCard (*.vcf)|*.vcf||"));
    EXPECT_TRUE(m_request.option.isEmpty());
    EXPECT_EQ(ReadVCards(m_env.Read(QStringLiteral("all.vcf"))), persons);
    EXPECT_EQ(Status(), QStringLiteral("Exported 3 contacts to all.vcf"));

    // With a selection the option appears; ticked, only the selected row goes out.
    Select(2);
    AnswerSave(m_env.Path(QStringLiteral("some.csv")), true);
    Run(ID_FILE_EXPORT_CSV);
    EXPECT_EQ(m_request.option, QStringLiteral("Selected contacts only"));
    // Row 2 of the list is persons[2], as the rows follow the order of the document here.
    EXPECT_EQ(ReadCsv(m_env.Read(QStringLiteral("some.csv"))), (std::vector<CPerson>{persons[2]}));
    EXPECT_EQ(Status(), QStringLiteral("Exported 1 contact to some.csv"));

    // Left unticked, all of them.
    AnswerSave(m_env.Path(QStringLiteral("some.csv")), false);
    Run(ID_FILE_EXPORT_CSV);
    // The file held one contact from the previous export. Reading back exactly three shows that it
    // was replaced and not appended to.
    EXPECT_EQ(ReadCsv(m_env.Read(QStringLiteral("some.csv"))), persons);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(ExchangeTest, ExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
    Start({Contact("Ann Lee")});
    // The folder does not exist, so the file cannot be created there.
    AnswerSave(m_env.Path(QStringLiteral("missing/folder/out.vcf")), false);
    Run(ID_FILE_EXPORT_VCARD);
    ASSERT_EQ(m_env.m_messages.size(), 1);
    EXPECT_TRUE(m_env.m_messages[0].startsWith(QStringLiteral("Unable to export to "))) << m_env.m_messages[0].toStdString();
    EXPECT_TRUE(Status().isEmpty());

    // Cancelling the dialog writes nothing and says nothing.
    filedialog::SetTestHook([](const filedialog::Request&) -> std::optional<QString> { return std::nullopt; });
    Run(ID_FILE_EXPORT_CSV);
    // Still the one message from the failed export, so cancelling added none.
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
    // Gives the clipboard a known content, so that an unwanted write can be noticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // Nothing selected: nothing to copy, the clipboard keeps what it had.
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    // Calls the handler directly, past the disabled action, to show that it does nothing by itself
    // when no row is selected.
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
    // The row reads as the number 1, three empty columns and then the name, which makes four tabs
    // in a row.
    EXPECT_TRUE(text.startsWith(QStringLiteral("1\t\t\t\tAnn Lee\t"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n")));
    // The only line break is the one at the end, so the break inside the notes is gone from the
    // text, while the vCard above keeps it.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
}

namespace {

// Returns an empty array when the file cannot be opened; the contact counts in the tests then
// fail.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(PELMORA_FIXTURES_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ExchangeTest, ImportReadsVCardAndCsvToldApartByContent)
{
    Start({Contact("Old One")});
    // A phone's vCard under a name that says nothing, and a CSV file named .vcf.
    m_env.Write(QStringLiteral("contacts.txt"), Fixture("phone_21_quoted_printable.vcf"));
    m_env.Write(QStringLiteral("really.vcf"), "First Name,Last Name\r\nAnn,Lee\r\n");

    filedialog::Request request;
    filedialog::SetTestHook([&](const filedialog::Request& r) -> std::optional<QString> {
        request = r;
        return m_env.Path(QStringLiteral("contacts.txt"));
    });
    Run(ID_FILE_IMPORT);
    EXPECT_EQ(request.filter, QStringLiteral("Address books (*.csv *.vcf)|*.csv;*.vcf|vCard (*.vcf)|*.vcf|"
                                             "Comma Separated Values (*.csv)|*.csv|All files (*)|*||"));
    // One contact from the start plus two cards from the file. Imported contacts are appended, so
    // the first card is at index 1.
    ASSERT_EQ(Doc().m_arrPersons.size(), 3u);
    EXPECT_EQ(Doc().m_arrPersons[1].Field(CPerson::Name), "J\u00fcrgen M\u00fcller");
    // Properties that have no place in a contact are named in the status text and not dropped
    // silently.
    EXPECT_EQ(Status(), QStringLiteral("Imported 2 contacts from contacts.txt; not imported: PHOTO, X-ANDROID-CUSTOM"));
    EXPECT_EQ(m_list->GetItemCount(), 3);

    // One step: undo takes both cards back.
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_arrPersons.size(), 1u);

    filedialog::SetTestHook([&](const filedialog::Request&) -> std::optional<QString> {
        return m_env.Path(QStringLiteral("really.vcf"));
    });
    Run(ID_FILE_IMPORT);
    // The undo left one contact and the CSV adds one. Had the .vcf ending decided the format, the
    // file would have yielded no such contact.
    ASSERT_EQ(Doc().m_arrPersons.size(), 2u);
    EXPECT_EQ(Doc().m_arrPersons[1], MakePerson({{CPerson::FirstName, "Ann"}, {CPerson::LastName, "Lee"}}));
}

TEST_F(ExchangeTest, DroppedFilesAreImportedOneStepEach)
{
    Start({});
    m_env.Write(QStringLiteral("a.vcf"), Fixture("rfc_40.vcf"));
    m_env.Write(QStringLiteral("b.csv"), "First Name,Last Name\r\nAnn,Lee\r\n");
    m_env.Write(QStringLiteral("c.png"), "not an address book");

    QMimeData data;
    // The picture stands between the two address books, so the test shows that a file which cannot
    // be imported does not stop those after it.
    data.setUrls({QUrl::fromLocalFile(m_env.Path(QStringLiteral("a.vcf"))),
                  QUrl::fromLocalFile(m_env.Path(QStringLiteral("c.png"))),
                  QUrl::fromLocalFile(m_env.Path(QStringLiteral("b.csv")))});
    CMainFrame* frame = m_app->Frame();
    // The event only points to the data, so the QMimeData has to outlive both the drag and the
    // drop.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    QApplication::processEvents();

    ASSERT_EQ(Doc().m_arrPersons.size(), 3u);
    EXPECT_EQ(Doc().m_arrPersons[0].Field(CPerson::Name), "Kim Doe");
    // The two cards of a.vcf take positions 0 and 1, so the CSV contact follows at 2: files are
    // imported in the order they were dropped.
    EXPECT_EQ(Doc().m_arrPersons[2].Field(CPerson::FirstName), "Ann");
    EXPECT_EQ(m_list->GetItemCount(), 3);
    EXPECT_EQ(Status(), QStringLiteral("Imported 2 contacts from a.vcf; not imported: KEY | Imported 1 contacts from b.csv"));
    // One step for each imported file; the picture adds none.
    EXPECT_EQ(Doc().UndoStack().count(), 2);

    // Nothing importable: the drag is refused.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(m_env.Path(QStringLiteral("c.png")))});
    QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so that only the frame could have accepted the event.
    refused.setAccepted(false);
    QApplication::sendEvent(frame, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ExchangeTest, PasteAddsTheClipboardsCardsAsOneStep)
{
    Start({Contact("Ann Lee")});
    QGuiApplication::clipboard()->setText(QStringLiteral("just some text"));
    // Paste depends on what the clipboard holds: text without a card leaves the command disabled.
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));

    // Copy and paste duplicates the contact.
    Select(0);
    Run(ID_EDIT_COPY);
    Run(ID_EDIT_PASTE);
    ASSERT_EQ(Doc().m_arrPersons.size(), 2u);
    EXPECT_EQ(Doc().m_arrPersons[1], Doc().m_arrPersons[0]);
    EXPECT_EQ(Status(), QStringLiteral("Imported 1 contacts from the clipboard"));

    // Plain text that is a vCard, as another program may leave it.
    QGuiApplication::clipboard()->setText(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Kim\r\nEND:VCARD\r\n"
                                                         "BEGIN:VCARD\r\nFN:Cy\r\nEND:VCARD\r\n"));
    Run(ID_EDIT_PASTE);
    // Two contacts were there and the text holds two cards. The second has no VERSION line and is
    // read all the same.
    ASSERT_EQ(Doc().m_arrPersons.size(), 4u);
    EXPECT_EQ(Doc().m_arrPersons[3].Field(CPerson::Name), "Cy");
    EXPECT_TRUE(Doc().IsModified());

    Run(ID_EDIT_UNDO);
    // Undo removes both cards of the last paste together, while the duplicate from the first paste
    // stays.
    EXPECT_EQ(Doc().m_arrPersons.size(), 2u);
}

TEST_F(ExchangeTest, CancelInTheProgressOfALargeVCardImportAddsNothing)
{
    Start({Contact("Ann Lee")});
    QByteArray cards;
    // Large enough that the import asks the progress hook at least once, which the cancelled run
    // relies on.
    for (int i = 0; i < 2500; ++i)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:P" + QByteArray::number(i) + "\r\nEND:VCARD\r\n";
    m_env.Write(QStringLiteral("big.vcf"), cards);

    int asked = 0;
    bool goOn = false;
    // Returning false cancels the import. The flag is captured by reference, so the same hook
    // cancels the first run and lets the second one through.
    Progress::SetTestHook([&](qint64 done, qint64 total) {
        ++asked;
        EXPECT_LE(done, total);
        return goOn;
    });
    Doc().ImportFile(m_env.Path(QStringLiteral("big.vcf")));
    EXPECT_GE(asked, 1);
    // The hook may be asked when some cards are already read, yet the document keeps just its
    // first contact and gets no undo step: an import counts entirely or not at all.
    EXPECT_EQ(Doc().m_arrPersons.size(), 1u);
    EXPECT_EQ(Doc().UndoStack().count(), 0);

    goOn = true;
    Doc().ImportFile(m_env.Path(QStringLiteral("big.vcf")));
    // The hook refers to local variables of this test and must be removed before they go out of
    // scope.
    Progress::SetTestHook({});
    ASSERT_EQ(Doc().m_arrPersons.size(), 2501u);
    // Numbering starts at 0, so the last of the 2500 cards is P2499; with the first contact the
    // total is 2501.
    EXPECT_EQ(Doc().m_arrPersons.back().Field(CPerson::Name), "P2499");
    EXPECT_EQ(Doc().UndoStack().count(), 1);
}

TEST_F(ExchangeTest, Utf16VCardIsToldApartAndRead)
{
    Start({});
    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:J\u00fcrgen\r\nEND:VCARD\r\n");
    // The byte order mark of little-endian UTF-16, by which the file can be told from single-byte
    // text.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    m_env.Write(QStringLiteral("phone.vcf"), bytes);
    Doc().ImportFile(m_env.Path(QStringLiteral("phone.vcf")));
    ASSERT_EQ(Doc().m_arrPersons.size(), 1u);
    EXPECT_EQ(Doc().m_arrPersons[0].Field(CPerson::Name), "J\u00fcrgen");
}
