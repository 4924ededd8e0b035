// Finding contacts in the running program: the toolbar's find box and its keys,
// the contact list while a search text filters it (sort, delete, properties, new,
// clear), the status bar, and the quick-find window's keys.
#include "app/findbox.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "gridlist/gridheaderctrl.h"
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/profilestore.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "support/fakedesktop.h"
#include "view/contactactions.h"
#include "view/contactfilter.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"
#include "view/quickfindwnd.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

namespace {

// Name is joined here from the two parts, "Ann" and "Lee" giving "Ann Lee", because it is a field
// of its own and the quick-find window's first column is compared with that full form. An e-mail
// or phone left out becomes an empty field.
CPerson Contact(const char* first, const char* last, const char* email = "", const char* phone = "")
{
    CPerson person;
    person.SetField(CPerson::FirstName, first);
    person.SetField(CPerson::LastName, last);
    person.SetField(CPerson::Name, std::string(first) + " " + last);
    person.SetField(CPerson::Email, email);
    person.SetField(CPerson::HomePhone, phone);
    return person;
}

// Must be called before the command that opens the dialog, since that command blocks in the
// dialog's own event loop. The zero timer fires inside that loop, finds the dialog as the active
// modal widget and hands it to the action. The action has to close the dialog, or the command
// never returns.
void OnNextModal(std::function<void(QDialog&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

// Fixture that runs the whole program on a data file prepared by the test. A test calls Start
// first: the raw pointers are null until then and point to objects of the running app. The helpers
// drive the program through its actions, keys and mouse clicks, then read back what the list and
// the status bar show.
class FindTest : public testing::Test, protected FakeDesktop {
protected:
    void Start(const std::vector<CPerson>& persons)
    {
        const std::string bytes = datafile::WritePersons(persons);
        // The length is passed along because the file format contains zero bytes, at which a plain
        // C string would end.
        m_env.Write(QStringLiteral("Pelmora.dat"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        m_app = std::make_unique<CPelmoraApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_view = m_app->GetView();
        m_list = &m_view->List();
        m_box = m_app->Frame()->FindBox();
        ASSERT_NE(m_box, nullptr);
        QApplication::setActiveWindow(m_app->Frame());
        // The focus checks and key presses of the tests depend on an active window, and activation
        // arrives through the event loop, so it is waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_app->Frame()));
    }
    CPelmoraDoc& Doc() const { return *m_app->Document(); }
    // The enabled states are refreshed first, since triggering a disabled QAction silently does
    // nothing; the expectation turns that case into a visible failure with the command's id.
    void Run(int id)
    {
        m_app->Frame()->Actions().UpdateAll();
        QAction* action = m_app->Frame()->Actions().Action(id);
        EXPECT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // Replaces the text by key presses, as a user would: Backspace removes the selected old text,
    // then each character arrives on its own. With an empty text only the Backspace is sent, which
    // takes the filter away.
    void Type(const QString& text)
    {
        m_box->setFocus();
        m_box->selectAll();
        QTest::keyClick(m_box, Qt::Key_Backspace);
        QTest::keyClicks(m_box, text);
    }
    // The first names of the rows, top to bottom.
    QStringList Rows() const
    {
        QStringList names;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            names << m_list->GetCellText(row, Column(CPerson::FirstName));
        return names;
    }
    // Translates a field id into the column's present position, which is what cell and header
    // calls expect. Gives -1 when no column carries the id.
    int Column(int id) const
    {
        for (int position = 0; position < m_list->GetColumnCount(); ++position)
            if (m_list->GetColumnId(position) == id)
                return position;
        return -1;
    }
    // Clicks the middle of the header item, well away from its borders with the neighbouring
    // columns.
    void ClickHeader(int id) const
    {
        auto* header = m_list->GetGridHeader();
        const Rect rc = header->GetItemRect(Column(id));
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    // State and mask name the same two bits, so the row becomes both selected and focused and its
    // other state bits stay as they are.
    void Select(int row) const { m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    // The search starts before the first row, so row 0 is included; -1 means that nothing is
    // selected.
    int SelectedRow() const { return m_list->GetNextItem(-1, LVNI_SELECTED); }
    QString StatusText() const
    {
        const auto labels = m_app->Frame()->statusBar()->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.front()->text();
    }

    AppTestEnvironment m_env;
    // Declared after m_env and therefore destroyed before it, so the program shuts down while its
    // test environment still exists.
    std::unique_ptr<CPelmoraApp> m_app;
    CPelmoraView* m_view = nullptr;
    CContactListCtrl* m_list = nullptr;
    CFindBox* m_box = nullptr;
};

// The tests rely on this order and on these gaps. Cy, at index 3, has neither e-mail nor phone;
// Ann has no e-mail; Bo and Ann have the same phone digits written differently; "example" occurs
// only in the e-mail addresses.
std::vector<CPerson> People()
{
    // The umlauts are spelled as UTF-8 bytes. A hex escape runs on over following hex digits,
    // which does no harm here because "r" and "l" are none.
    return {
        Contact("Bo", "Kim", "bo@example.org", "555 0101"),
        Contact("J\xc3\xbcrgen", "M\xc3\xbcller", "jm@example.org"),
        Contact("Ann", "Lee", "", "(555) 010-1"),
        Contact("Cy", "Dunn"),
        Contact("Anna", "Berg", "ab@example.org"),
    };
}

TEST_F(FindTest, TheFindBoxSitsAtTheRightEndOfTheToolbar)
{
    Start(People());
    EXPECT_EQ(m_box->placeholderText(), QStringLiteral("Find (Ctrl+F)"));
    EXPECT_TRUE(m_box->isClearButtonEnabled());
    auto* toolBar = m_app->Frame()->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(toolBar, nullptr);
    // The toolbar's last widget is the box's parent, not the box itself, so the box sits inside a
    // container. The position is therefore mapped to toolbar coordinates below.
    EXPECT_EQ(toolBar->widgetForAction(toolBar->actions().last()), m_box->parentWidget());
    EXPECT_GT(m_box->mapTo(toolBar, QPoint(0, 0)).x(), toolBar->width() / 2);

    // Ctrl+F brings a hidden toolbar back with the field.
    Run(ID_VIEW_TOOLBAR);
    ASSERT_FALSE(toolBar->isVisible());
    // The key goes to the window because the box is hidden along with the toolbar; the program
    // itself has to show the toolbar and move the focus.
    QTest::keyClick(m_app->Frame()->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(m_box->hasFocus());

    // A pasted megabyte is cut to the field's length and simply finds nobody.
    m_box->insert(QString(1 << 20, QLatin1Char('k')));
    EXPECT_EQ(m_box->text().size(), CFindBox::kMaxLength);
    // "Kim" does contain a k, but no contact has a run of them as long as the cut text.
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_EQ(StatusText(), QStringLiteral("0 of 5 contacts"));
}

TEST_F(FindTest, EveryKeystrokeFiltersAndTheKeysMoveBetweenFieldAndList)
{
    Start(People());
    // Text for Ctrl+F to select. Because it comes up selected, the single Backspace below empties
    // the box and all five contacts return.
    m_box->setText(QStringLiteral("old"));
    m_list->setFocus();
    QTest::keyClick(m_app->Frame()->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(m_box->hasFocus());
    EXPECT_EQ(m_box->selectedText(), QStringLiteral("old"));

    QTest::keyClick(m_box, Qt::Key_Backspace);
    EXPECT_EQ(m_list->GetItemCount(), 5);
    QTest::keyClicks(m_box, QStringLiteral("a"));
    EXPECT_EQ(Rows(), (QStringList{"Bo", QStringLiteral("Jürgen"), "Ann", "Anna"}));  // "example" holds an a
    QTest::keyClicks(m_box, QStringLiteral("nn"));
    EXPECT_EQ(Rows(), (QStringList{"Ann", "Anna"}));
    // Anna is the fifth contact of the file but the second row shown, so her number is 2.
    EXPECT_EQ(m_list->GetCellText(1, 0), QStringLiteral("2")) << "column 0 numbers the shown rows";
    EXPECT_EQ(StatusText(), QStringLiteral("2 of 5 contacts"));
    // The box now holds "ann b". "Anna Berg" does not contain that as one run, so the match shows
    // that the words are looked up separately: "ann" in the first name, "b" in the last. Ann Lee
    // has no b and drops out.
    QTest::keyClicks(m_box, QStringLiteral(" b"));
    EXPECT_EQ(Rows(), (QStringList{"Anna"}));

    QTest::keyClick(m_box, Qt::Key_Escape);
    EXPECT_TRUE(m_box->text().isEmpty());
    EXPECT_TRUE(m_list->hasFocus());
    EXPECT_EQ(m_list->GetItemCount(), 5);
    EXPECT_EQ(StatusText(), QStringLiteral("Ready"));

    // Down and Enter both hand over with the first shown row selected and focused.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
        // Selects the last row of the whole list, so that a selection on row 0 afterwards must
        // come from the key. The Escape at the end of each pass brings the five rows back, without
        // which row 4 would not exist in the next pass.
        Select(4);
        Type(QStringLiteral("MULLER"));
        // Capitals and a plain U still find "Müller", so neither case nor the umlaut counts.
        EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Jürgen")}));
        QTest::keyClick(m_box, key);
        EXPECT_TRUE(m_list->hasFocus()) << key;
        EXPECT_EQ(SelectedRow(), 0) << key;
        EXPECT_EQ(m_list->GetNextItem(-1, LVNI_FOCUSED), 0) << key;
        QTest::keyClick(m_box, Qt::Key_Escape);
    }

    // Phone digits in any writing find both numbers.
    Type(QStringLiteral("555-0101"));
    // Reduced to digits, the typed text, "555 0101" and "(555) 010-1" are all 5550101.
    EXPECT_EQ(Rows(), (QStringList{"Bo", "Ann"}));
    // Nothing matches: an empty list, still filtered.
    Type(QStringLiteral("zz"));
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_EQ(StatusText(), QStringLiteral("0 of 5 contacts"));
}

TEST_F(FindTest, SortingWhileFilteringAndClearingKeepTheOrderAndTheSelection)
{
    Start(People());
    Type(QStringLiteral("example"));
    EXPECT_EQ(Rows(), (QStringList{"Bo", QStringLiteral("Jürgen"), "Anna"}));
    ClickHeader(CPerson::FirstName);  // descending first
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Jürgen"), "Bo", "Anna"}));
    // The numbers belong to the positions, not to the contacts: after the sort the new top row is
    // number 1.
    EXPECT_EQ(m_list->GetCellText(0, 0), QStringLiteral("1"));
    // Row 1 is Bo in the order Jürgen, Bo, Anna.
    Select(1);

    // Cleared: every contact in the current sort order, Bo still selected.
    QTest::keyClick(m_box, Qt::Key_Escape);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Jürgen"), "Cy", "Bo", "Anna", "Ann"}));
    // Stops the test if nothing is selected, as the next line would otherwise index the row list
    // with -1.
    ASSERT_GE(SelectedRow(), 0);
    // The selection follows the contact and not the row number: Bo moved from row 1 to row 2 when
    // Cy came back above him.
    EXPECT_EQ(Rows().at(SelectedRow()), QStringLiteral("Bo"));

    // Sorted the other way while filtering, the whole list follows when cleared.
    Type(QStringLiteral("an"));
    // The second click on the same column turns the order to ascending, and the rows hidden by
    // "an" have to follow it too.
    ClickHeader(CPerson::FirstName);
    EXPECT_EQ(Rows(), (QStringList{"Ann", "Anna"}));
    Type(QString());
    EXPECT_EQ(Rows(), (QStringList{"Ann", "Anna", "Bo", "Cy", QStringLiteral("Jürgen")}));
}

TEST_F(FindTest, DeletePropertiesAndNewWorkOnTheShownRows)
{
    Start(People());
    Type(QStringLiteral("an"));
    ASSERT_EQ(Rows(), (QStringList{"Ann", "Anna"}));

    // The Delete key removes the chosen shown contact only.
    Select(0);
    // Typing left the focus in the find box; the Delete key is meant for the list.
    m_list->setFocus();
    // Queued beforehand, because the question comes up, and takes its answer, while the key press
    // is still being handled.
    m_env.m_answers.push_back(msgbox::IDYES);
    QTest::keyClick(m_list, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(Doc().m_arrPersons.size(), 4u);
    EXPECT_EQ(Rows(), (QStringList{"Anna"}));
    EXPECT_EQ(StatusText(), QStringLiteral("1 of 4 contacts"));
    EXPECT_EQ(m_env.m_messages.last(), QStringLiteral("Confirm delete of Ann Lee"));

    // An edit that no longer matches keeps the row until the text changes.
    Select(0);
    OnNextModal([](QDialog& sheet) {
        auto* first = sheet.findChild<QLineEdit*>(QStringLiteral("2765"));
        ASSERT_NE(first, nullptr);
        // Without this the typed name would be added to "Anna" instead of replacing it.
        first->clear();
        QTest::keyClicks(first, QStringLiteral("Zoe"));
        sheet.accept();
    });
    Run(ID_PROPERTIES);
    EXPECT_EQ(Rows(), (QStringList{"Zoe"}));

    // A new contact is shown, matching or not.
    OnNextModal([](QDialog& sheet) {
        QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("2765")), QStringLiteral("Eve"));
        sheet.accept();
    });
    Run(ID_FILE_NEW);
    ASSERT_EQ(Doc().m_arrPersons.size(), 5u);
    EXPECT_EQ(Rows(), (QStringList{"Zoe", "Eve"}));
    // The first number counts the rows shown, not the matches: neither Zoe nor Eve matches "an".
    EXPECT_EQ(StatusText(), QStringLiteral("2 of 5 contacts"));

    // The next keystroke filters again, by the edited texts.
    QTest::keyClicks(m_box, QStringLiteral("n"));
    EXPECT_EQ(Rows(), QStringList{});
    Type(QStringLiteral("zoe"));
    EXPECT_EQ(Rows(), (QStringList{"Zoe"}));
    // A row's item data is the contact's position in the collection counted from 1, hence the
    // subtraction. The last name shows that this is the former Anna Berg with only her first name
    // changed.
    EXPECT_EQ(Doc().m_arrPersons[m_list->GetItemData(0) - 1].Field(CPerson::LastName), "Berg");
    Type(QString());
    // Collection order again: Ann is gone, Zoe stands in Anna's old place and Eve was added at the
    // end.
    EXPECT_EQ(Rows(), (QStringList{"Bo", QStringLiteral("Jürgen"), "Cy", "Zoe", "Eve"}));
}

TEST_F(FindTest, UndoAndRedoWhileFilteringShowTheMatchesOfTheCollectionAsItIsThen)
{
    Start(People());
    Type(QStringLiteral("an"));
    ASSERT_EQ(Rows(), (QStringList{"Ann", "Anna"}));
    Select(0);
    m_env.m_answers.push_back(msgbox::IDYES);
    QTest::keyClick(m_list, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(Rows(), (QStringList{"Anna"}));

    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Doc().m_arrPersons.size(), 5u);
    // Deleting Ann had moved Anna from position 5 to 4; undo puts Ann back at 3 and Anna at 5. A
    // row that kept the old 4 would now name Cy, which the loop below would catch.
    EXPECT_EQ(Rows(), (QStringList{"Ann", "Anna"}));
    EXPECT_EQ(StatusText(), QStringLiteral("2 of 5 contacts"));
    // Every shown row names the contact it shows: the positions moved back.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        EXPECT_EQ(QString::fromStdString(std::string(Doc().m_arrPersons[m_list->GetItemData(row) - 1].Field(CPerson::FirstName))),
                  Rows()[row]);

    Run(ID_EDIT_REDO);
    EXPECT_EQ(Rows(), (QStringList{"Anna"}));
    // The search index follows: a word of the contact that came and went finds nothing.
    Type(QStringLiteral("lee"));
    EXPECT_EQ(Rows(), QStringList{});
    // The undo happens with "lee" in the box, so the returning contact must appear in a list that
    // was empty.
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Rows(), (QStringList{"Ann"}));
    Type(QString());
    EXPECT_EQ(Rows().size(), 5);
}

TEST_F(FindTest, OpeningAnotherFileShowsItsMatchesForTheSameText)
{
    Start(People());
    Type(QStringLiteral("an"));
    ASSERT_EQ(Rows(), (QStringList{"Ann", "Anna"}));
    // Six contacts instead of five, so the count tells the files apart. "an" occurs in Ivan,
    // Ivanova and Hanks, that is in first and last names, and in none of the other three.
    const std::vector<CPerson> other = {Contact("Ivan", "Petrov"), Contact("Olga", "Ivanova"), Contact("Tom", "Hanks"),
                                        Contact("Sue", "Lo"), Contact("Max", "Mu"), Contact("Ada", "Byron")};
    const std::string bytes = datafile::WritePersons(other);
    m_env.Write(QStringLiteral("other.dat"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The path that the open command receives in place of a user's choice, so it has to be queued
    // before the command runs.
    m_env.m_files.push_back(m_env.Path(QStringLiteral("other.dat")));
    m_app->OnFileOpen();
    ASSERT_EQ(Doc().m_arrPersons.size(), 6u);
    EXPECT_EQ(Rows(), (QStringList{"Ivan", "Olga", "Tom"}));
    EXPECT_EQ(StatusText(), QStringLiteral("3 of 6 contacts"));
    Type(QString());
    EXPECT_EQ(m_list->GetItemCount(), 6);
}

// Adds the quick-find window to the running program. Start comes first, then Open; keys are sent
// to the search field, and the results are read from the tree of matches.
class QuickFindTest : public FindTest {
protected:
    void Open()
    {
        // With the main window hidden from the start, the tests can check that quick find neither
        // needs it nor brings it back.
        m_app->Frame()->hide();
        Run(ID_FIND_CONTACT);
        m_window = m_view->QuickFind();
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(m_window->isVisible());
        QApplication::setActiveWindow(m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }
    // Joins the name, e-mail and phone columns with bars. An empty column keeps its place, as in
    // "Ann Lee||(555) 010-1".
    QStringList Shown() const
    {
        QStringList rows;
        for (int i = 0; i < m_window->Matches()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = m_window->Matches()->topLevelItem(i);
            rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return rows;
    }
    // Gives -1 when no match is chosen.
    int Chosen() const { return m_window->Matches()->indexOfTopLevelItem(m_window->Matches()->currentItem()); }
    // Up, Down and the Ctrl keys go to the search field as well, because the focus stays there
    // while the user moves through the matches.
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(m_window->SearchField(), static_cast<Qt::Key>(key), modifiers);
    }

    CQuickFindWnd* m_window = nullptr;
};

TEST_F(QuickFindTest, ShowsTheFirstTenMatchesAndChoosesWithUpAndDown)
{
    std::vector<CPerson> many = People();
    // Twelve more Anns, "Ann 0" to "Ann 11", make 14 matches for "ann" together with Ann Lee and
    // Anna Berg, more than the window shows.
    for (int i = 0; i < 12; ++i)
        many.push_back(Contact("Ann", std::to_string(i).c_str()));
    Start(many);
    Open();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Find Contact"));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(m_app->Frame()->isVisible()) << "the main window stays hidden";
    EXPECT_TRUE(m_window->SearchField()->hasFocus());

    QTest::keyClicks(m_window->SearchField(), QStringLiteral("ann"));
    EXPECT_EQ(m_window->Matches()->topLevelItemCount(), CQuickFindWnd::kMaxMatches);
    EXPECT_EQ(Shown().at(0), QStringLiteral("Ann Lee||(555) 010-1"));
    EXPECT_EQ(Chosen(), 0);
    QTest::keyClicks(m_window->SearchField(), QStringLiteral("a"));
    EXPECT_EQ(Shown(), (QStringList{"Anna Berg|ab@example.org|"}));
    EXPECT_EQ(Chosen(), 0);

    m_window->SearchField()->clear();
    QTest::keyClicks(m_window->SearchField(), QStringLiteral("example"));
    EXPECT_EQ(Shown(), (QStringList{"Bo Kim|bo@example.org|555 0101", QStringLiteral("Jürgen Müller|jm@example.org|"),
                                    "Anna Berg|ab@example.org|"}));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // The choice starts at 0, so three presses would reach 3 if the list did not end at 2.
    EXPECT_EQ(Chosen(), 2) << "Down stops at the last match";
    Key(Qt::Key_Up);
    EXPECT_EQ(Chosen(), 1);
    // Compares addresses, not contents: the chosen person must be the document's own entry, not a
    // copy. Index 1 is Jürgen.
    EXPECT_EQ(m_window->ChosenPerson(), &Doc().m_arrPersons[1]);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_FALSE(m_app->Frame()->isVisible());
}

TEST_F(QuickFindTest, CtrlKeysCopyMailAndDialTheChosenContact)
{
    // The expected command lines below show the placeholders at work: %1 becomes the phone number
    // and %4 the label of the field it came from.
    ProfileStore::Current().WriteProfileString(QStringLiteral("Telephony"), QStringLiteral("DialCommand"),
                                               QStringLiteral("fakedial %1 %4"));
    AddHandler(QStringLiteral("x-scheme-handler/mailto"), QStringLiteral("mail.desktop"), "fakemail %u");
    contactactions::ResetTelephonyForTest();
    CPerson mobileOnly = Contact("Lia", "Verdi");
    // With only a mobile number filled in, Ctrl+D has to fall back from the empty home number.
    mobileOnly.SetField(CPerson::Cellular, "+39 333 1");
    std::vector<CPerson> people = People();
    people.push_back(mobileOnly);
    Start(people);
    Open();

    QTest::keyClicks(m_window->SearchField(), QStringLiteral("bo"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Bo Kim <bo@example.org>"));
    Key(Qt::Key_M, Qt::ControlModifier);
    Key(Qt::Key_D, Qt::ControlModifier);

    m_window->SearchField()->clear();
    QTest::keyClicks(m_window->SearchField(), QStringLiteral("lee"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("(555) 010-1")) << "no e-mail: the phone";
    Key(Qt::Key_M, Qt::ControlModifier);  // no address: nothing to write to

    m_window->SearchField()->clear();
    QTest::keyClicks(m_window->SearchField(), QStringLiteral("lia"));
    Key(Qt::Key_D, Qt::ControlModifier);

    // Four mail or dial keys were pressed but only three programs started, because Ctrl+M on Ann,
    // who has no e-mail, starts none. The count is asserted so that the indexing below stays in
    // range.
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0], (QStringList{"fakemail", "mailto:bo@example.org"}));
    // The number stays a single argument despite its space.
    EXPECT_EQ(started[1], (QStringList{"fakedial", "555 0101", "Home Number"}));
    EXPECT_EQ(started[2], (QStringList{"fakedial", "+39 333 1", "Mobile Number"}));
    EXPECT_TRUE(m_window->isVisible()) << "the actions keep the window open";
}

TEST_F(QuickFindTest, EnterOpensThePropertySheetAndOkSaves)
{
    Start(People());
    Open();
    QTest::keyClicks(m_window->SearchField(), QStringLiteral("cy"));
    OnNextModal([](QDialog& sheet) {
        auto* first = sheet.findChild<QLineEdit*>(QStringLiteral("2765"));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(), QStringLiteral("Cy"));
        // Drops any selection and puts the cursor at the end, so "rus" extends "Cy" to "Cyrus"
        // instead of overwriting it.
        QTest::keyClick(first, Qt::Key_End);
        QTest::keyClicks(first, QStringLiteral("rus"));
        sheet.accept();
    });
    // Returns only after the queued action has accepted the sheet, so the document can be checked
    // straight away.
    Key(Qt::Key_Return);
    EXPECT_EQ(Doc().m_arrPersons[3].Field(CPerson::FirstName), "Cyrus");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(m_window->isVisible()) << "the sheet closed; the window is still there";
    EXPECT_FALSE(m_app->Frame()->isVisible());

    // Losing the focus to another window closes it.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The loss of focus is delivered through the event loop, so the check below has to wait until
    // the other window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(m_window->isVisible());
}

} // namespace
