// The contact view on a running application: columns and layout, cell texts and
// formats, notes, delete, double clicks and the property sheet.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "gridlist/gridcolumnset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridsorter.h"
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/profilestore.h"
#include "platform/shell.h"
#include "view/contactactions.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "support/fakedesktop.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"
#include "view/personpropsheet.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

CPerson Contact(const char* first, const char* name, const char* email = "", const char* homePhone = "")
{
    CPerson person;
    person.SetField(CPerson::FirstName, first);
    person.SetField(CPerson::Name, name);
    person.SetField(CPerson::Email, email);
    person.SetField(CPerson::HomePhone, homePhone);
    return person;
}

// Runs action on the next modal dialog that opens (from a zero-timer, as the
// dialog's own event loop starts).
void OnNextModal(std::function<void(QDialog&)> action)
{
    // The timer has to be armed before the command that opens the dialog, because that command
    // returns only when the dialog closes. The action must therefore close the dialog itself, or
    // the test would stay in the dialog's loop.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

class ContactViewTest : public testing::Test {
protected:
    // Writes the contacts as the data file, then starts an application that loads them. A test may
    // call it again: the previous instance is destroyed before the file is written, so nothing it
    // does while ending can touch the new one.
    void Start(const std::vector<CPerson>& persons)
    {
        const std::string bytes = datafile::WritePersons(persons);
        m_app.reset();  // one running instance per data file
        m_env.Write(QStringLiteral("Pelmora.dat"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        m_app = std::make_unique<CPelmoraApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_view = m_app->GetView();
        m_list = &m_view->List();
        // Handles the events left over from the start, so that tests measure and click a settled
        // window.
        QApplication::processEvents();
    }
    CPelmoraDoc& Doc() const { return *m_app->Document(); }
    // Names one row only and says nothing of the others; the copy test clears row 0 itself after
    // selecting row 1.
    void Select(int row) { m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    bool Enabled(int id)
    {
        // The state of the actions is brought up to date on request, so it is refreshed before it
        // is read.
        m_app->Frame()->Actions().UpdateAll();
        return m_app->Frame()->Actions().Action(id)->isEnabled();
    }
    // Runs a command as the user would: only when it is enabled.
    void Run(int id)
    {
        // The command runs inside trigger(), so the answers, file names and OnNextModal actions it
        // will need must be set up before this call.
        EXPECT_TRUE(Enabled(id)) << id;
        m_app->Frame()->Actions().Action(id)->trigger();
    }
    // The centre of the cell at (row, column position).
    QPoint CellCentre(int row, int column) const
    {
        Rect rc;
        m_list->GetCellRect(row, column, rc);
        return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Finds where a column stands now, as columns can be moved. Id 0 is the row number and the
    // other ids are those of the contact's fields; -1 means that no column has the id.
    int ColumnOf(int id) const
    {
        for (int position = 0; position < m_list->GetColumnCount(); ++position)
            if (m_list->GetColumnId(position) == id)
                return position;
        return -1;
    }

    AppTestEnvironment m_env;
    // Declared after m_env so that it is destroyed first, while the environment it runs in still
    // exists. It owns the view and the list below, whose pointers hold only until the next reset
    // or Start.
    std::unique_ptr<CPelmoraApp> m_app;
    CPelmoraView* m_view = nullptr;
    CContactListCtrl* m_list = nullptr;
};

TEST_F(ContactViewTest, FirstStartShowsAll29ColumnsInIdOrderWithTheirWidths)
{
    Start({Contact("Ann", "Ann Lee")});
    ASSERT_EQ(m_list->GetColumnCount(), 29);
    // Before any move the position equals the id, so this table can be read by either.
    const int widths[29] = {20,  120, 120, 220, 120, 120, 120, 220, 120, 120, 120, 220, 120, 120, 120,
                            220, 120, 120, 120, 220, 120, 120, 120, 220, 120, 120, 120, 120, 220};
    for (int position = 0; position < 29; ++position) {
        EXPECT_EQ(m_list->GetColumnId(position), position);
        EXPECT_EQ(m_list->GetColumnWidth(position), widths[position]) << position;
    }
    EXPECT_EQ(m_list->GetItemCount(), 1);
    // The item data is the contact's position plus one, so the first contact has 1. It stays with
    // the contact when the rows are sorted.
    EXPECT_EQ(m_list->GetItemData(0), 1u);
}

TEST_F(ContactViewTest, CellTextsComeFromTheContactOfTheRow)
{
    CPerson two = Contact("Bo", "Bo Kim");
    // Streets of two lines: the cell is expected to show only the text before the line break.
    two.SetField(CPerson::HomeStreet, "1 Main St\r\nFlat 2");
    two.SetField(CPerson::BusinessStreet, "Dock 4\r\nGate 1");
    Start({Contact("Ann", "Ann Lee"), two});
    EXPECT_EQ(m_list->GetCellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(m_list->GetCellText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(m_list->GetCellText(1, ColumnOf(CPerson::FirstName)), QStringLiteral("Bo"));
    EXPECT_EQ(m_list->GetCellText(1, ColumnOf(CPerson::HomeStreet)), QStringLiteral("1 Main St"));
    EXPECT_EQ(m_list->GetCellText(1, ColumnOf(CPerson::BusinessStreet)), QStringLiteral("Dock 4"));

    // The row number follows the screen order, not the contact's position.
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    // The comparison puts the larger item data first: for 1 and 2 it gives a positive result, so
    // Bo, with 2, moves to row 0 and is numbered 1 there.
    EXPECT_EQ(m_list->GetCellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(m_list->GetCellText(0, ColumnOf(CPerson::FirstName)), QStringLiteral("Bo"));
}

TEST_F(ContactViewTest, HeaderClicksSortByTheFieldDescendingFirstAndNeverByTheRowNumber)
{
    Start({Contact("Bo", "Bo Kim"), Contact("ann", "Ann Lee"), Contact("Cy", "Cy Dunn")});
    auto* header = m_list->GetGridHeader();
    const auto click = [header](int position) {
        const Rect rc = header->GetItemRect(position);
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    };
    const auto firstNames = [this] {
        QStringList names;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            names << m_list->GetCellText(row, ColumnOf(CPerson::FirstName));
        return names;
    };
    // The names are still in file order after this click, so the row number column has sorted
    // nothing.
    click(0);
    EXPECT_EQ(firstNames(), (QStringList{"Bo", "ann", "Cy"}));
    // The sort ignores case. By plain bytes "ann" would lead a descending order, since "a" comes
    // after "C" and "B"; here it comes last.
    click(ColumnOf(CPerson::FirstName));
    EXPECT_EQ(firstNames(), (QStringList{"Cy", "Bo", "ann"}));
    // A second click on the same column turns the order round.
    click(ColumnOf(CPerson::FirstName));
    EXPECT_EQ(firstNames(), (QStringList{"ann", "Bo", "Cy"}));
    EXPECT_EQ(m_list->GetCellText(0, 0), QStringLiteral("1")) << "the row number follows the screen";
}

// The view gives a sort the bytes of ASCII fields and leaves the others to their
// shown texts: ASCII, UTF-8 and Windows-1252 fields (and the first line of a
// street) end in the order their shown texts give, both ways, for a text and a
// numeric column.
TEST_F(ContactViewTest, SortsOrderFieldsOfEveryEncodingAsTheyAreShown)
{
    // The first value is the last name, the second serves as both street and phone number, so text
    // and numeric sorts meet the same awkward values. The same letter occurs in UTF-8 and in
    // Windows-1252 (C3 89 and C9 are both É), and repeated values such as "12" make ties.
    const std::vector<std::pair<const char*, const char*>> fields = {
        {"Zoe", "B St\r\nA"},      {"\xC3\x89mile", "+39 333"}, {"\xC9mile", "12"},  {"emily", "A St\r\nZ"},
        {"Emile", "-5"},            {"Olsen", "\xB2 7"},          {"\xD6lund", ""},     {"\xC3\x96lund", "a St"},
        {"", "12"},                 {"_x", " 9.9"},                {"Smith", "\xC3\xA9 3"}, {"smith", "12"},
    };
    std::vector<CPerson> persons;
    for (const auto& [last, other] : fields) {
        CPerson person = Contact("A", "A");
        person.SetField(CPerson::LastName, last);
        person.SetField(CPerson::HomeStreet, other);
        person.SetField(CPerson::Cellular, other);
        persons.push_back(person);
    }
    Start(persons);
    const auto shown = [this](int column) {
        QStringList texts;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            texts << m_list->GetCellText(row, column);
        return texts;
    };
    for (const int id : {static_cast<int>(CPerson::LastName), static_cast<int>(CPerson::HomeStreet),
                         static_cast<int>(CPerson::Cellular)}) {
        const int column = ColumnOf(id);
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(testing::Message() << "field " << id << (ascending ? " ascending" : " descending"));
            // Taken from the rows as they stand before the sort, so ties are expected to keep the
            // order the previous round left them in.
            QStringList expected = shown(column);
            std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
                // Descending swaps the two operands instead of reversing the result, since
                // reversing would also turn round the order of equal entries.
                const QString& x = ascending ? a : b;
                const QString& y = ascending ? b : a;
                // The phone column is ordered by the number its text gives, the other two by their
                // folded text.
                if (id == CPerson::Cellular)
                    return CGridSorter::ToNumber(x) < CGridSorter::ToNumber(y);
                return CGridSorter::CompareText(x, CGridSorter::FoldForSort(x), y, CGridSorter::FoldForSort(y)) < 0;
            });
            m_list->SortColumn(column, ascending);
            EXPECT_EQ(shown(column), expected);
        }
    }
    // A Windows-1252 name shows (and so sorts) as its letter.
    m_list->SortColumn(ColumnOf(CPerson::LastName), true);
    // Two entries read Émile, one from each encoding, and they stand side by side between Emile
    // and emily.
    EXPECT_EQ(shown(ColumnOf(CPerson::LastName)).mid(0, 6),
              (QStringList{"", "_x", "Emile", QStringLiteral("\u00c9mile"), QStringLiteral("\u00c9mile"), "emily"}));
}

TEST_F(ContactViewTest, CellFormatsColourLinksAndPhonesAndUseTheCellFontElsewhere)
{
    Start({Contact("Ann", "Ann Lee")});
    // The colour is compared only where flags asks for one, and the font only where cellFont is
    // set.
    struct Case { int id; int flags; QColor colour; bool cellFont; };
    const Case table[] = {
        {6, GCF_USE_COLOR, QColor(0, 0, 255), false},  {15, GCF_USE_COLOR, QColor(0, 0, 255), false},
        {21, GCF_USE_COLOR, QColor(0, 0, 255), false}, {12, GCF_FONT_BOLD | GCF_USE_COLOR, QColor(0, 150, 150), false},
        {22, GCF_FONT_BOLD | GCF_USE_COLOR, QColor(0, 150, 150), false}, {1, GCF_USE_FONT, QColor(), true},
        {0, GCF_USE_FONT, QColor(), true},
    };
    for (const Case& c : table) {
        GRIDCELLREQUEST request;
        request.nKind = GCR_CELLFORMAT;
        request.nColumnId = c.id;
        // Each request starts from a fresh structure, so flags, colour or font of the previous
        // column cannot pass for this one's.
        EXPECT_EQ(m_view->OnGridCellRequest(request), 1);
        EXPECT_EQ(request.nFlags, c.flags) << c.id;
        if (c.flags & GCF_USE_COLOR)
            EXPECT_EQ(request.crText, c.colour) << c.id;
        if (c.cellFont) {
            // Asserted, not just expected, because the next two lines use the pointer. The view
            // has to hand out its own font object, not an equal copy.
            ASSERT_EQ(request.hFont, &m_view->m_fontCells);
            EXPECT_EQ(request.hFont->family(), QStringLiteral("Times New Roman"));
            EXPECT_EQ(request.hFont->pointSize(), 9);
        }
    }
    GRIDCELLREQUEST store;
    store.nKind = GCR_STORETEXT;
    store.strText = QStringLiteral("changed");
    // The request to store a text is answered with 1 like the others, although the contact's field
    // stays as it was.
    EXPECT_EQ(m_view->OnGridCellRequest(store), 1);
    EXPECT_EQ(Doc().m_arrPersons[0].Field(CPerson::FirstName), "Ann") << "an edit in place never changes a contact";
}

TEST_F(ContactViewTest, NotesSwitchGrowsEveryRowByTheBandAndBack)
{
    // Two contacts, so that a row other than the first is measured.
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim")});
    Rect before;
    m_list->GetItemRect(1, before, LVIR_BOUNDS);
    EXPECT_EQ(before.bottom - before.top, 17);

    Run(ID_VIEW_NOTES);
    Rect after;
    m_list->GetItemRect(1, after, LVIR_BOUNDS);
    // The band for the notes adds 30 pixels: 17 + 30 = 47.
    EXPECT_EQ(after.bottom - after.top, 47);
    // Run refreshes the actions before it triggers, so the new check mark needs another update to
    // show.
    m_app->Frame()->Actions().UpdateAll();
    EXPECT_TRUE(m_app->Frame()->Actions().Action(ID_VIEW_NOTES)->isChecked());

    Run(ID_VIEW_NOTES);
    m_list->GetItemRect(1, after, LVIR_BOUNDS);
    EXPECT_EQ(after.bottom - after.top, 17);
}

TEST_F(ContactViewTest, DeleteAsksAboutTheSelectedRowsContactAndRemovesItByItsItemData)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim"), Contact("Cy", "Cy Dunn")});
    // Nothing is selected yet, so both commands that act on a contact are disabled.
    EXPECT_FALSE(Enabled(ID_DELETE));
    EXPECT_FALSE(Enabled(ID_PROPERTIES));

    // Reverse the rows: the first row now shows the third contact.
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    // Row 0 now carries item data 3, the contact at position 2. Code that took the row for the
    // position would ask about Ann.
    Select(0);
    EXPECT_TRUE(Enabled(ID_DELETE));

    // The first round answers No: the question is recorded, but the document keeps its three
    // contacts and stays unmodified.
    m_env.m_answers.push_back(msgbox::IDNO);
    Run(ID_DELETE);
    ASSERT_EQ(m_env.m_messages.size(), 1);
    EXPECT_EQ(m_env.m_messages[0], QStringLiteral("Confirm delete of Cy Dunn"));
    EXPECT_EQ(Doc().m_arrPersons.size(), 3u);
    EXPECT_FALSE(Doc().IsModified());

    m_env.m_answers.push_back(msgbox::IDYES);
    Run(ID_DELETE);
    ASSERT_EQ(Doc().m_arrPersons.size(), 2u);
    EXPECT_EQ(Doc().m_arrPersons[0].Field(CPerson::FirstName), "Ann");
    EXPECT_EQ(Doc().m_arrPersons[1].Field(CPerson::FirstName), "Bo");
    EXPECT_TRUE(Doc().IsModified());
    // The rows keep their reversed order, numbered 1 to N, and the row that took
    // the deleted one's place is selected.
    ASSERT_EQ(m_list->GetItemCount(), 2);
    // The item data were 3, 2, 1 from the top. With contact 3 gone the rows hold 2 and 1, which
    // again match the positions of Bo and Ann.
    EXPECT_EQ(m_list->GetItemData(0), 2u);
    EXPECT_EQ(m_list->GetItemData(1), 1u);
    EXPECT_EQ(m_list->GetCellText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ContactViewTest, DeleteKeyAsksForTheCommand)
{
    Start({Contact("Ann", "Ann Lee")});
    Select(0);
    m_env.m_answers.push_back(msgbox::IDYES);
    m_list->setFocus();
    QTest::keyClick(m_list, Qt::Key_Delete);
    // Handles waiting events, so the command is done whether the key press runs it at once or
    // posts it.
    QApplication::processEvents();
    EXPECT_EQ(m_env.m_messages, QStringList{QStringLiteral("Confirm delete of Ann Lee")});
    EXPECT_TRUE(Doc().m_arrPersons.empty());
}

TEST_F(ContactViewTest, DeleteQuestionNamesAContactWithoutADisplayName)
{
    struct Case {
        const char* first;
        const char* middle;
        const char* last;
        const char* name;
        const char* email;
        const char* question;
    };
    // The cases go down the order of choice. The display name wins if it has one; a blank one
    // counts as empty, so " " falls through to the last name. Next come first, middle and last
    // name joined by single spaces, with no gap for an empty part, and the email address comes
    // last.
    const Case cases[] = {
        {"Ann", "B.", "Lee", "Annie", "", "Confirm delete of Annie"},
        {"Ann", "B.", "Lee", "", "ann@example.org", "Confirm delete of Ann B. Lee"},
        {"", "", "Lee", " ", "", "Confirm delete of Lee"},
        {"", "", "", "", "ann@example.org", "Confirm delete of ann@example.org"},
    };
    for (const Case& c : cases) {
        CPerson person = Contact(c.first, c.name, c.email);
        person.SetField(CPerson::MiddleName, c.middle);
        person.SetField(CPerson::LastName, c.last);
        Start({person});
        Select(0);
        // The environment outlives the restarts in this loop, so the question of the previous
        // round has to be cleared.
        m_env.m_messages.clear();
        m_env.m_answers.push_back(msgbox::IDNO);
        Run(ID_DELETE);
        EXPECT_EQ(m_env.m_messages, QStringList{QString::fromUtf8(c.question)});
    }
}

TEST_F(ContactViewTest, NewAndImportedContactsAppendRowsAtTheEndOfTheCurrentOrder)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim")});
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    // The header line names the two fields and the one data line gives a single contact.
    m_env.Write(QStringLiteral("more.csv"), "First Name,Name\r\nCy,Cy Dunn\r\n");
    // The file that the import command will be given when it asks for one.
    m_env.m_files.push_back(m_env.Path(QStringLiteral("more.csv")));
    Run(ID_FILE_IMPORT);
    ASSERT_EQ(m_list->GetItemCount(), 3);
    EXPECT_EQ(m_list->GetItemData(0), 2u);
    EXPECT_EQ(m_list->GetItemData(1), 1u);
    // The new contact gets item data 3 and goes below the reversed rows, giving 2, 1, 3 and not 3,
    // 2, 1.
    EXPECT_EQ(m_list->GetItemData(2), 3u);
    EXPECT_EQ(m_list->GetCellText(2, 0), QStringLiteral("3"));
}

TEST_F(ContactViewTest, NewContactThroughTheSheetIsAppendedOnOkAndNothingChangesOnCancel)
{
    Start({});
    // The first round cancels the sheet, so no contact may be added and the document must stay
    // unmodified.
    OnNextModal([](QDialog& sheet) { sheet.reject(); });
    Run(ID_FILE_NEW);
    EXPECT_TRUE(Doc().m_arrPersons.empty());
    EXPECT_FALSE(Doc().IsModified());

    OnNextModal([](QDialog& sheet) {
        // The edit box is found by its object name; what is typed there ends up in FirstName.
        auto* first = sheet.findChild<QLineEdit*>(QStringLiteral("2765"));
        ASSERT_NE(first, nullptr);
        // Typed as key presses, since the display name checked below is built up while the user
        // types.
        QTest::keyClicks(first, QStringLiteral("Ann"));
        sheet.accept();
    });
    Run(ID_FILE_NEW);
    ASSERT_EQ(Doc().m_arrPersons.size(), 1u);
    EXPECT_EQ(Doc().m_arrPersons[0].Field(CPerson::FirstName), "Ann");
    EXPECT_EQ(Doc().m_arrPersons[0].Field(CPerson::Name), "Ann") << "the display name is composed while typing";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(m_list->GetItemCount(), 1);
}

TEST_F(ContactViewTest, NewContactIsSelectedAndScrolledIntoView)
{
    std::vector<CPerson> many;
    // Far more rows than a 300 pixel high window can show. The two assertions below make sure of
    // it, as the test would prove nothing if the last row were in view from the start.
    for (int i = 0; i < 80; ++i)
        many.push_back(Contact("Ann", "Ann Lee"));
    Start(many);
    m_app->Frame()->resize(600, 300);
    QApplication::processEvents();
    Select(3);
    ASSERT_EQ(m_list->GetTopIndex(), 0);
    ASSERT_LT(m_list->GetCountPerPage(), 80);

    // The sheet is accepted with nothing typed, which still adds a contact.
    OnNextModal([](QDialog& sheet) { sheet.accept(); });
    Run(ID_FILE_NEW);
    ASSERT_EQ(m_list->GetItemCount(), 81);
    // Rows count from 0, so the 81st contact is row 80. The earlier selection, row 3, would be
    // found first if it were still set.
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), 80);
    EXPECT_EQ(m_list->GetNextItem(80, LVNI_SELECTED), -1) << "only the new contact is selected";
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_FOCUSED), 80);
    EXPECT_LE(m_list->GetTopIndex(), 80);
    // The row is in view when it lies before the end of the page. With 10 rows to a page the top
    // row must be at least 71, as 71 + 10 = 81.
    EXPECT_GT(m_list->GetTopIndex() + m_list->GetCountPerPage(), 80);
}

TEST_F(ContactViewTest, PropertiesCancelLeavesTheContactAndOkAfterOnlyThePersonalPageKeepsTheRest)
{
    CPerson ann = Contact("Ann", "Ann Lee", "ann@example.org", "555 1234");
    ann.SetField(CPerson::Company, "Acme");
    ann.SetField(CPerson::HomeCity, "Springfield");
    Start({ann});
    Select(0);

    OnNextModal([](QDialog& sheet) {
        // Something is typed before the cancel, so the test shows that a changed box is dropped
        // and not merely that an untouched sheet does no harm.
        QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("2765")), QStringLiteral("x"));
        sheet.reject();
    });
    Run(ID_PROPERTIES);
    EXPECT_EQ(Doc().m_arrPersons[0], ann);
    EXPECT_FALSE(Doc().IsModified());

    OnNextModal([](QDialog& sheet) {
        // Only this box is touched and no other page is opened before OK. The company, city and
        // phone number must come through unchanged, not be overwritten from boxes the user never
        // saw.
        auto* first = sheet.findChild<QLineEdit*>(QStringLiteral("2765"));
        first->clear();
        QTest::keyClicks(first, QStringLiteral("Anna"));
        sheet.accept();
    });
    Run(ID_PROPERTIES);
    const CPerson& edited = Doc().m_arrPersons[0];
    EXPECT_EQ(edited.Field(CPerson::FirstName), "Anna");
    EXPECT_EQ(edited.Field(CPerson::Company), "Acme");
    EXPECT_EQ(edited.Field(CPerson::HomeCity), "Springfield");
    EXPECT_EQ(edited.Field(CPerson::HomePhone), "555 1234");
    EXPECT_TRUE(Doc().IsModified());
}

// Double clicks: what the shell would start is recorded, nothing is started.
class DoubleClickTest : public ContactViewTest, protected FakeDesktop {
protected:
    void DoubleClick(int row, int column)
    {
        // The point is worked out once, so that both mouse events below meet the same cell. They
        // go to the viewport, where a scroll area takes its mouse input.
        const QPoint at = CellCentre(row, column);
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(DoubleClickTest, AnEmptyEmailCellOpensThePropertySheetOfThatRow)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim")});
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    // Stays empty if no sheet opens, so the comparison below also proves that one did.
    QString shownFirstName;
    OnNextModal([&shownFirstName](QDialog& sheet) {
        shownFirstName = sheet.findChild<QLineEdit*>(QStringLiteral("2765"))->text();
        sheet.reject();
    });
    // Row 0 shows Bo after the reversal; code that took the row for the contact's position would
    // open Ann's sheet.
    DoubleClick(0, ColumnOf(CPerson::Email));
    EXPECT_EQ(shownFirstName, QStringLiteral("Bo"));
    EXPECT_TRUE(started.empty());
}

TEST_F(DoubleClickTest, APhoneCellDialsWithTheDisplayNameOfItsOwnRow)
{
    // The telephony state outlives a single test, so it is reset before this one and again after
    // it.
    contactactions::ResetTelephonyForTest();
    ProfileStore::Current().WriteProfileString(QStringLiteral("Telephony"), QStringLiteral("DialCommand"),
                                               QStringLiteral("fakedial %1 %2 \"%3\" %4"));
    Start({Contact("Ann", "Ann Lee", "", "555 0101"), Contact("Bo", "Bo Kim", "", "555 0202")});
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    DoubleClick(0, ColumnOf(CPerson::HomePhone));
    ASSERT_EQ(started.size(), 1u);
    // The number fills %1 as one argument although it holds a space and the template does not
    // quote it; "Home Number" does the same for %4. The values are thus put in after the template
    // has been split into arguments.
    EXPECT_EQ(started[0], (QStringList{"fakedial", "555 0202", "Pelmora", "Bo Kim", "Home Number"}));
    contactactions::ResetTelephonyForTest();
}

TEST_F(DoubleClickTest, TheLeftmostColumnDoesNothing)
{
    // The contact has an email address, so a double click wrongly taken for the email cell would
    // show up in the started programs.
    Start({Contact("Ann", "Ann Lee", "ann@example.org")});
    bool opened = false;
    // OnNextModal would not do here, since it fails when no dialog is open, which is the expected
    // outcome. A dialog that does open is closed, so the test cannot hang on it.
    QTimer::singleShot(0, [&opened] {
        if (QApplication::activeModalWidget()) {
            opened = true;
            qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        }
    });
    DoubleClick(0, 0);
    // Gives the timer its turn before the flag is read.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(started.empty());
}

TEST_F(ContactViewTest, LayoutChangedInOneRunIsRestoredAtTheNextStart)
{
    Start({Contact("Ann", "Ann Lee")});
    int from = ColumnOf(CPerson::Email);
    int to = 1;
    // Moving the email column to position 1 shifts the columns it passes one place to the right,
    // so the first name is expected at position 2 in the next run.
    m_list->MoveColumn(from, to);
    ASSERT_EQ(m_list->GetColumnId(1), int(CPerson::Email));
    m_list->SetColumnWidth(ColumnOf(CPerson::LastName), 77);
    // The window is closed as a user would close it, and the first instance is gone before the
    // second starts in the same environment.
    m_app->Frame()->close();
    m_app.reset();

    m_app = std::make_unique<CPelmoraApp>();
    ASSERT_TRUE(m_app->InitInstance({}));
    // The reset left m_view and m_list pointing at objects that no longer exist, so the list is
    // taken afresh. ColumnOf reads m_list, which is why the loop below searches for the column
    // itself.
    CContactListCtrl& list = m_app->GetView()->List();
    EXPECT_EQ(list.GetColumnId(1), int(CPerson::Email));
    EXPECT_EQ(list.GetColumnId(2), int(CPerson::FirstName));
    for (int position = 0; position < list.GetColumnCount(); ++position)
        if (list.GetColumnId(position) == CPerson::LastName)
            EXPECT_EQ(list.GetColumnWidth(position), 77);
}

TEST_F(ContactViewTest, TheViewMenuOpensBothColumnDialogsOnTheContactsColumns)
{
    Start({Contact("Ann", "Ann Lee")});
    for (const int id : {ID_VIEW_CUSTOMIZE_HEADER, ID_VIEW_HEADER_FORMAT}) {
        // Stays empty if the command opens no dialog, which would match neither name below.
        QString opened;
        OnNextModal([&opened](QDialog& dialog) {
            opened = dialog.objectName();
            dialog.reject();
        });
        Run(id);
        EXPECT_EQ(opened, id == ID_VIEW_CUSTOMIZE_HEADER ? QStringLiteral("102") : QStringLiteral("103"));
    }
    EXPECT_EQ(m_list->GetColumnCount(), 29) << "Cancel changes nothing";
}

TEST_F(ContactViewTest, OpeningAFileWithFewerContactsRebuildsTheRows)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim"), Contact("Cy", "Cy Dunn")});
    const std::string other = datafile::WritePersons({Contact("Dee", "Dee Fox")});
    m_env.Write(QStringLiteral("other.dat"), QByteArray(other.data(), static_cast<qsizetype>(other.size())));
    // The file name that the open command will be given when it asks.
    m_env.m_files.push_back(m_env.Path(QStringLiteral("other.dat")));
    Run(ID_FILE_OPEN);
    EXPECT_EQ(Doc().GetPathName(), m_env.Path(QStringLiteral("other.dat")));
    // The three rows of the first file must be gone, not just the first one rewritten.
    ASSERT_EQ(m_list->GetItemCount(), 1);
    EXPECT_EQ(m_list->GetCellText(0, ColumnOf(CPerson::FirstName)), QStringLiteral("Dee"));
    EXPECT_EQ(m_list->GetColumnCount(), 29) << "the columns are set up once only";
}

} // namespace

namespace {

TEST_F(ContactViewTest, RowNumbersOfFourDigitsFitTheirColumn)
{
    // The rows are numbered 1 to 1963, so the last ones need four digits.
    std::vector<CPerson> persons(1963);
    for (std::size_t i = 0; i < persons.size(); ++i)
        persons[i].SetField(CPerson::FirstName, "Alexis");
    Start(persons);
    ASSERT_EQ(m_list->GetColumnId(0), 0);
    // The number is drawn 2 pixels inside each side of its column.
    const QFont cells(QStringLiteral("Times New Roman"), 9);
    // The 4 is the two margins of 2 pixels together: a column 20 wide would leave 16 for the
    // digits. The font is the one that the cells outside links and phones use.
    EXPECT_GE(m_list->GetColumnWidth(0) - 4, QFontMetrics(cells).horizontalAdvance(QStringLiteral("1963")));
}

TEST_F(ContactViewTest, CopyCommandPutsTheSelectedContactsRowOnTheClipboard)
{
    CPerson person;
    person.SetField(CPerson::FirstName, "Ann");
    person.SetField(CPerson::LastName, "Lee");
    // The second contact is empty, which gives its copied row a beginning that is easy to
    // recognise.
    Start({person, CPerson()});
    Select(0);
    // A known text is put on the clipboard first, so that nothing left from earlier can pass for a
    // copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Run(ID_EDIT_COPY);
    const QStringList fields = QGuiApplication::clipboard()->text().split(QLatin1Char('\t'));
    // One value per column, separated by tabs. The line end follows the last value without a tab,
    // so it belongs to the last part of the split.
    ASSERT_EQ(fields.size(), m_list->GetColumnCount());
    EXPECT_EQ(fields[0], QStringLiteral("1"));
    EXPECT_EQ(fields[1], QStringLiteral("Ann"));
    EXPECT_EQ(fields[2], QStringLiteral("Lee"));
    EXPECT_TRUE(fields.back().endsWith(QLatin1Char('\n')));

    // Ctrl+C pressed in the list, where the frame's accelerator for the command sits.
    Select(1);
    // Leaves row 1 as the only selected one; with row 0 still selected the copied text could begin
    // with "1".
    m_list->SetItemState(0, 0, LVIS_SELECTED);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget* frame = m_list->window();
    frame->show();
    QApplication::setActiveWindow(frame);
    // Qt offers a shortcut only to the active window, so the key press has to wait until the frame
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    m_list->setFocus();
    QTest::keyClick(m_list, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    // Row number 2, then an empty first name and an empty last name, each followed by its tab.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("2\t\t"))) << QGuiApplication::clipboard()->text().toStdString();
}

} // namespace
