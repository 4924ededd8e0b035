// "Customize columns": the two lists, the move buttons and their enable rules,
// the shown list written on OK, and the grid command around the dialog.

#include "dialogtesthelpers.h"
#include "gridfixture.h"
#include "gridlist/gridcolumnsdlg.h"
#include "gridlist/gridcolumnset.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using Dlg = CGridColumnsDlg;

// The contact view's kind of set: an unlabelled column 0, labelled fields, an image
// column listed under its description, and an image column without one.
CGridColumnSet ContactLikeSet()
{
    CGridColumnSet set;
    // The description pointer is passed only when there is one. Column 8 has neither text nor
    // description, so it must appear in neither list.
    const auto add = [&set](int nId, const char* text, std::uint32_t dwData = GCF_SORTABLE, const char* descr = nullptr) {
        const QString t = QString::fromUtf8(text), d = QString::fromUtf8(descr ? descr : "");
        set.AddColumn(nId, &t, nullptr, 0, 100, dwData, -1, descr ? &d : nullptr);
    };
    add(0, "");
    add(1, "First Name");
    add(2, "Last Name");
    add(3, "Pager");
    add(4, "Company");
    add(5, "E-mail Address");
    add(6, "Home Phone");
    add(7, "", GCF_IMAGE, "Picture");
    add(8, "", GCF_IMAGE);
    // The small initial tests the sorting: by character code "notes" would come after "Picture",
    // but it is expected between "Company" and "Pager".
    add(9, "notes");
    // Leaves 3, 4, 7, 8 and 9 out; all of these but the nameless 8 fill the free list.
    const int shown[] = {0, 1, 2, 5, 6};
    set.SetShownColumns(5, shown);
    return set;
}

QListWidget* Free(QWidget& dlg) { return Child<QListWidget>(dlg, Dlg::IDC_FREE); }
QListWidget* Shown(QWidget& dlg) { return Child<QListWidget>(dlg, Dlg::IDC_SHOWN); }
QPushButton* Button(QWidget& dlg, int nId) { return Child<QPushButton>(dlg, nId); }

std::vector<QString> Texts(const QListWidget& list)
{
    std::vector<QString> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text());
    return texts;
}

// Reads the definition index stored with each entry, which stays with the column when entries are
// sorted or moved.
std::vector<int> Numbers(const QListWidget& list)
{
    std::vector<int> numbers;
    for (int i = 0; i < list.count(); ++i)
        numbers.push_back(list.item(i)->data(Qt::UserRole).toInt());
    return numbers;
}

QPoint EntryCentre(QListWidget& list, const QString& text)
{
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    // EXPECT is used because ASSERT cannot return from a function with a result. On a miss the
    // failure is recorded and an empty point returned, so the test does not use an item that is
    // not there.
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.isEmpty() ? QPoint() : list.visualItemRect(found.front()).center();
}

void ClickEntry(QListWidget& list, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, EntryCentre(list, text));
}

// The first click of a double click selects the entry, then the second follows.
void DoubleClickEntry(QListWidget& list, const QString& text)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, EntryCentre(list, text));
    // The position is looked up by text again, so it still fits if the first click made the list
    // scroll.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, EntryCentre(list, text));
}

void Click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

class ColumnsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps each request for the tests to inspect and answers OK without opening a box. It
        // captures this, so TearDown must clear it while the fixture still exists.
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            messages.push_back(request);
            return msgbox::IDOK;
        });
        dlg.SetColumnSet(&set);
    }
    void TearDown() override { msgbox::SetTestHook(nullptr); }

    // Stands before dlg so that it outlives the dialog, which is given its address.
    CGridColumnSet set = ContactLikeSet();
    Dlg dlg;
    std::vector<msgbox::Request> messages;
};

TEST_F(ColumnsDialog, OpensWithNamedColumnsSortedFreeAndShownInOrderAndEveryButtonOff)
{
    RunModal(dlg, [](QDialog& d) {
        EXPECT_EQ(Texts(*Free(d)), (std::vector<QString>{"Company", "notes", "Pager", "Picture"}));
        // The free list is ordered by name, not by definition index, hence 4, 9, 3, 7.
        EXPECT_EQ(Numbers(*Free(d)), (std::vector<int>{4, 9, 3, 7}));
        // Column 0 has no name: it is listed nowhere.
        EXPECT_EQ(Texts(*Shown(d)), (std::vector<QString>{"First Name", "Last Name", "E-mail Address", "Home Phone"}));
        EXPECT_EQ(Numbers(*Shown(d)), (std::vector<int>{1, 2, 5, 6}));
        // With nothing selected there is nothing to add, remove or move, and OK stays off until
        // the shown list changes.
        for (int nId : std::initializer_list<int>{Dlg::IDOK, Dlg::IDC_ADD, Dlg::IDC_REMOVE, Dlg::IDC_MOVE_UP, Dlg::IDC_MOVE_DOWN})
            EXPECT_FALSE(Button(d, nId)->isEnabled()) << nId;
        EXPECT_TRUE(Button(d, Dlg::IDCANCEL)->isEnabled());
    });
}

TEST_F(ColumnsDialog, AddAppendsSelectedColumnsInReverseAndOkPutsColumnZeroFirst)
{
    const int result = RunModal(dlg, [](QDialog& d) {
        ClickEntry(*Free(d), "Company");
        // Ctrl adds Pager to the selection; a plain click would replace Company.
        ClickEntry(*Free(d), "Pager", Qt::ControlModifier);
        EXPECT_TRUE(Button(d, Dlg::IDC_ADD)->isEnabled());
        Click(*Button(d, Dlg::IDC_ADD));
        // Company stands above Pager in the free list, yet Pager is appended first: the selection
        // is added from the bottom up.
        EXPECT_EQ(Texts(*Shown(d)),
                  (std::vector<QString>{"First Name", "Last Name", "E-mail Address", "Home Phone", "Pager", "Company"}));
        EXPECT_EQ(Texts(*Free(d)), (std::vector<QString>{"notes", "Picture"}));
        EXPECT_FALSE(Button(d, Dlg::IDC_ADD)->isEnabled());
        ASSERT_TRUE(Button(d, Dlg::IDOK)->isEnabled());
        Click(*Button(d, Dlg::IDOK));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The four original columns are followed by Pager (3) and Company (4). Index 0 is put in front
    // although the dialog never listed it.
    EXPECT_EQ(set.Shown(), (std::vector<int>{0, 1, 2, 5, 6, 3, 4}));
}

TEST_F(ColumnsDialog, ShownListButtonsFollowTheSelection)
{
    struct Case {
        std::vector<const char*> clicked;  // the first plain, the others with Ctrl
        bool remove, up, down;
    };
    // Remove needs at least one selected entry, while the move buttons need exactly one: up is off
    // in the first row, down in the last, and both are off for two entries.
    const Case cases[] = {
        {{"First Name", "Last Name"}, true, false, false},
        {{"Home Phone"}, true, true, false},
        {{"First Name"}, true, false, true},
        {{"Last Name"}, true, true, true},
        {{"Last Name", "Last Name"}, false, false, false},   // Ctrl+click takes it away again
    };
    RunModal(dlg, [&cases](QDialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.clicked.front());
            // The plain first click replaces whatever the previous case selected, so the cases
            // need no reset between them.
            for (std::size_t i = 0; i < c.clicked.size(); ++i)
                ClickEntry(*Shown(d), QString::fromUtf8(c.clicked[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
            EXPECT_EQ(Button(d, Dlg::IDC_REMOVE)->isEnabled(), c.remove);
            EXPECT_EQ(Button(d, Dlg::IDC_MOVE_UP)->isEnabled(), c.up);
            EXPECT_EQ(Button(d, Dlg::IDC_MOVE_DOWN)->isEnabled(), c.down);
        }
        EXPECT_FALSE(Button(d, Dlg::IDOK)->isEnabled()) << "selecting is no change";
    });
    EXPECT_EQ(set.Shown(), (std::vector<int>{0, 1, 2, 5, 6}));
}

TEST_F(ColumnsDialog, MoveUpAndDownCarryTheSelectedEntry)
{
    const int result = RunModal(dlg, [](QDialog& d) {
        // Home Phone starts in row 3 and two moves bring it to row 1. The second press works
        // without selecting again, because the selection travels with the entry.
        ClickEntry(*Shown(d), "Home Phone");
        Click(*Button(d, Dlg::IDC_MOVE_UP));
        EXPECT_TRUE(Button(d, Dlg::IDOK)->isEnabled());
        Click(*Button(d, Dlg::IDC_MOVE_UP));
        EXPECT_EQ(Texts(*Shown(d)), (std::vector<QString>{"First Name", "Home Phone", "Last Name", "E-mail Address"}));
        ASSERT_EQ(Shown(d)->selectedItems().size(), 1);
        EXPECT_EQ(Shown(d)->selectedItems().front()->text(), "Home Phone");
        EXPECT_TRUE(Button(d, Dlg::IDC_MOVE_UP)->isEnabled());

        ClickEntry(*Shown(d), "First Name");
        Click(*Button(d, Dlg::IDC_MOVE_DOWN));
        EXPECT_EQ(Texts(*Shown(d)), (std::vector<QString>{"Home Phone", "First Name", "Last Name", "E-mail Address"}));
        Click(*Button(d, Dlg::IDOK));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The dialog's order Home Phone, First Name, Last Name, E-mail Address is 6, 1, 2, 5, written
    // after the unlisted 0.
    EXPECT_EQ(set.Shown(), (std::vector<int>{0, 6, 1, 2, 5}));
}

TEST_F(ColumnsDialog, EmptyShownListIsRefusedWithTheMessageAndTheDialogStaysOpen)
{
    const int result = RunModal(dlg, [this](QDialog& d) {
        // Double clicks move the columns back, each to its alphabetical place.
        for (const char* name : {"Home Phone", "First Name", "E-mail Address", "Last Name"})
            DoubleClickEntry(*Shown(d), QString::fromUtf8(name));
        EXPECT_EQ(Shown(d)->count(), 0);
        EXPECT_EQ(Texts(*Free(d)), (std::vector<QString>{"Company", "E-mail Address", "First Name", "Home Phone",
                                                         "Last Name", "notes", "Pager", "Picture"}));
        // OK is enabled here because the list has changed; the empty list is refused on the click,
        // not by disabling the button.
        Click(*Button(d, Dlg::IDOK));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "E' necessario inserire almeno una colonna ..");
        EXPECT_EQ(messages[0].flags, unsigned{msgbox::MB_OK});
        EXPECT_TRUE(d.isVisible());
        Click(*Button(d, Dlg::IDCANCEL));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The refused OK must not have written anything to the set, not even a list holding column 0
    // alone.
    EXPECT_EQ(set.Shown(), (std::vector<int>{0, 1, 2, 5, 6}));
}

TEST_F(ColumnsDialog, DoubleClickAddsAndCancelAfterChangesKeepsTheShownList)
{
    const int result = RunModal(dlg, [](QDialog& d) {
        // Double-clicking works in both directions: in the free list it adds, in the shown list it
        // removes. Picture arrives under its description and carries its index 7.
        DoubleClickEntry(*Free(d), "Picture");
        EXPECT_EQ(Texts(*Shown(d)).back(), "Picture");
        EXPECT_EQ(Numbers(*Shown(d)).back(), 7);
        ClickEntry(*Shown(d), "First Name");
        Click(*Button(d, Dlg::IDC_REMOVE));
        Click(*Button(d, Dlg::IDCANCEL));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(set.Shown(), (std::vector<int>{0, 1, 2, 5, 6}));
}

TEST_F(ColumnsDialog, LabelledColumnZeroIsShownOnceAndFirst)
{
    CGridColumnSet numbered;
    for (const char* name : {"Number", "Name", "Town"}) {
        const QString text = QString::fromUtf8(name);
        // The count before each insertion serves as the id, giving Number 0, Name 1 and Town 2.
        numbered.AddColumn(numbered.GetDefCount(), &text, nullptr, 0, 80, 0);
    }
    // Column 0 has a label here, so the dialog lists it, and it starts in second place.
    const int shown[] = {1, 0, 2};
    numbered.SetShownColumns(3, shown);
    dlg.SetColumnSet(&numbered);
    RunModal(dlg, [](QDialog& d) {
        EXPECT_EQ(Texts(*Shown(d)), (std::vector<QString>{"Name", "Number", "Town"}));
        ClickEntry(*Shown(d), "Town");
        // The move gives Name, Town, Number, that is 1, 2, 0. On OK column 0 goes to the front and
        // must not stay at its old place as well, so the result is 0, 1, 2 and not 0, 1, 2, 0.
        Click(*Button(d, Dlg::IDC_MOVE_UP));
        Click(*Button(d, Dlg::IDOK));
    });
    EXPECT_EQ(numbered.Shown(), (std::vector<int>{0, 1, 2}));
}

// ---- the grid command ------------------------------------------------------------

class CustomizeCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGridColumnSet* set = grid.grid->CreateColumnSet();
        *set = ContactLikeSet();
        // Transfers the set to the list, so that ListIds starts with the set's shown columns.
        grid.grid->ApplyColumnSet();
    }
    // Reads the column ids by position from the list itself, so the tests see what the grid
    // displays rather than what the set holds.
    std::vector<int> ListIds() const
    {
        std::vector<int> ids;
        for (int pos = 0; pos < grid.grid->GetColumnCount(); ++pos)
            ids.push_back(grid.grid->GetColumnId(pos));
        return ids;
    }
    // Opens the command's dialog and drives it.
    void Run(const std::function<void(QDialog&)>& drive)
    {
        bool bOpened = false;
        // The timer has to be queued first, since OnCustomizeColumns blocks until the dialog
        // closes; the callback then runs inside that modal loop, while drive and bOpened are still
        // in scope.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            bOpened = true;
            QApplication::setActiveWindow(dlg);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
            drive(*dlg);
            // Ends the modal loop when drive leaves the dialog open, either on purpose or after a
            // failed step.
            if (dlg->isVisible())
                dlg->reject();
        });
        grid.grid->OnCustomizeColumns();
        // Catches a command that returns without opening the dialog; the checks inside drive would
        // otherwise be skipped unnoticed.
        EXPECT_TRUE(bOpened);
    }

    GridWindow grid;
};

TEST_F(CustomizeCommand, OkAppliesTheNewOrderToTheListAndCancelLeavesIt)
{
    ASSERT_EQ(ListIds(), (std::vector<int>{0, 1, 2, 5, 6}));
    Run([](QDialog& d) {
        ClickEntry(*Shown(d), "First Name");
        Click(*Button(d, Dlg::IDC_REMOVE));
        Click(*Button(d, Dlg::IDCANCEL));
    });
    // Removing First Name changed the dialog's list alone; after Cancel the grid must still have
    // column 1.
    EXPECT_EQ(ListIds(), (std::vector<int>{0, 1, 2, 5, 6}));

    Run([](QDialog& d) {
        ClickEntry(*Shown(d), "First Name");
        Click(*Button(d, Dlg::IDC_REMOVE));
        DoubleClickEntry(*Free(d), "Company");
        Click(*Button(d, Dlg::IDOK));
    });
    // Column 1 is gone and Company (4) is appended at the end, with column 0 still first.
    EXPECT_EQ(ListIds(), (std::vector<int>{0, 2, 5, 6, 4}));
}

TEST_F(CustomizeCommand, TakesTheListOrderBackBeforeOpening)
{
    // Position 4 holds id 6 in the order 0, 1, 2, 5, 6, so the move gives 0, 6, 1, 2, 5. The set
    // is not updated here; the dialog can show the new order only if the command fetches it from
    // the list.
    int from = 4, to = 1;   // "Home Phone" dragged to the second place
    grid.grid->MoveColumn(from, to);
    ASSERT_EQ(ListIds(), (std::vector<int>{0, 6, 1, 2, 5}));
    Run([](QDialog& d) {
        EXPECT_EQ(Texts(*Shown(d)), (std::vector<QString>{"Home Phone", "First Name", "Last Name", "E-mail Address"}));
    });
}

TEST(GridColumnCommands, NeedAColumnSetAndNoDataSource)
{
    GridWindow grid;
    EXPECT_FALSE(grid.grid->CanEditColumns());
    // Without a column set neither command opens a dialog.
    bool bOpened = false;
    // One timer covers both commands: if either opened a dialog, it would fire in that modal loop,
    // note the fact and reject the dialog, so the test would fail instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            bOpened = true;
            static_cast<QDialog*>(modal)->reject();
        }
    });
    grid.grid->OnCustomizeColumns();
    grid.grid->OnColumnFormat();
    // With no modal loop run, the timer is still pending; it has to fire here, while bOpened
    // exists and before the check.
    QApplication::processEvents();
    EXPECT_FALSE(bOpened);

    grid.grid->CreateColumnSet();
    EXPECT_TRUE(grid.grid->CanEditColumns());
    // The column set is still there, so this shows that data source mode alone is enough to forbid
    // editing the columns.
    grid.grid->m_bDataSourceMode = true;
    EXPECT_FALSE(grid.grid->CanEditColumns());
}

} // namespace
