// The grid's side of in-place editing: storing an ended edit through the owner
// (one row or every selected row), Enter, moving by rows, and an edit that
// outlives a change of its rows.

#include "editfixture.h"
#include "gridlist/gridcategoryset.h"

#include <gtest/gtest.h>

namespace {

class GridEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        w.Edit(1);
        w.Edit(2);
        ASSERT_TRUE(w.ShowFocused());
    }
    CGridCellEdit* OpenByEnter(int row, int column)
    {
        w.Focus(row);
        w.grid->SetCursorColumn(column);
        EditGrid::Key(Qt::Key_Return);
        return w.OpenEdit();
    }
    void TypeAndEnter(const QString& text)
    {
        EditGrid::Type(text);
        EditGrid::Key(Qt::Key_Return);
        EditGrid::Settle();
    }
    CGridListCtrl& Grid() const { return *w.grid; }

    EditGrid w{{40, 100, 100, 80}, 5};
};

// What the cell shows after a store, by the owner's answer and whether it kept
// the text: an answered store keeps the text in the list, an unanswered one
// shows the owner's own text again.
TEST_F(GridEditTest, TheOwnersAnswerDecidesWhatTheCellShows)
{
    struct Case {
        const char* name;
        int answer;
        bool keeps;
        const char* shown;
    };
    const Case cases[] = {
        {"answered, not kept", 1, false, "new"},
        {"unanswered, not kept", 0, false, "r0c1"},
        {"unanswered, kept", 0, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.texts.clear();
        Grid().SetItemTextCallback(0, 1);
        w.storeAnswer = c.answer;
        w.keepStored = c.keeps;
        ASSERT_NE(OpenByEnter(0, 1), nullptr);
        TypeAndEnter(QStringLiteral("new"));
        EXPECT_EQ(Grid().GetCellText(0, 1), QString::fromLatin1(c.shown));
    }
}

TEST_F(GridEditTest, MultiEditStoresIntoEverySelectedRowInListOrder)
{
    Grid().ModifyGridStyle(0, GLS_MULTIEDIT);
    for (const int row : {3, 0, 1})
        Grid().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    Grid().SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    Grid().SetCursorColumn(2);
    EditGrid::Key(Qt::Key_Return);
    ASSERT_NE(w.OpenEdit(), nullptr);
    EXPECT_EQ(w.OpenEdit()->m_nItem, 0) << "Enter edits the first selected row";
    TypeAndEnter(QStringLiteral("all"));
    ASSERT_EQ(w.stores.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.stores[i].nRow, std::vector<int>({0, 1, 3})[i]);
        EXPECT_EQ(w.stores[i].nColumnId, 2);
        EXPECT_EQ(w.stores[i].strText, QStringLiteral("all"));
    }
    EXPECT_EQ(Grid().GetCellText(3, 2), QStringLiteral("all"));
    EXPECT_EQ(Grid().GetCellText(2, 2), QStringLiteral("r2c2"));
    EXPECT_TRUE(Grid().hasFocus());

    // Without the style the edited row alone takes it.
    Grid().ModifyGridStyle(GLS_MULTIEDIT, 0);
    for (const int row : {3, 0, 1})
        Grid().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    w.stores.clear();
    EditGrid::Key(Qt::Key_Return);
    TypeAndEnter(QStringLiteral("one"));
    ASSERT_EQ(w.stores.size(), 1u);
    EXPECT_EQ(w.stores[0].nRow, 0);
}

TEST_F(GridEditTest, EnterEditsOrNotifiesByTheStyle)
{
    struct Case {
        const char* name;
        std::uint32_t style;
        int cursorColumn;
        bool edits, notifies;
    };
    const Case cases[] = {
        {"edit style, editable cell", GLS_RETURNEDIT, 1, true, false},
        {"both styles, editable cell", GLS_RETURNEDIT | GLS_RETURNNOTIFY, 1, true, false},
        {"both styles, plain cell", GLS_RETURNEDIT | GLS_RETURNNOTIFY, 3, false, true},
        {"notify style, editable cell", GLS_RETURNNOTIFY, 1, false, true},
        {"edit style, plain cell", GLS_RETURNEDIT, 3, false, false},
        {"neither", 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.owner.dblClickRows.clear();
        Grid().ModifyGridStyle(GLS_RETURNEDIT | GLS_RETURNNOTIFY, c.style);
        w.Focus(2);
        Grid().SetCursorColumn(c.cursorColumn);
        EditGrid::Key(Qt::Key_Return);
        EXPECT_EQ(w.OpenEdit() != nullptr, c.edits);
        EXPECT_EQ(w.owner.dblClickRows, c.notifies ? std::vector<int>{2} : std::vector<int>{});
        if (w.OpenEdit()) {
            EditGrid::Key(Qt::Key_Escape);
            EditGrid::Settle();
        }
    }
}

TEST_F(GridEditTest, UpAndDownFromAnEditorMoveTheRowAndStopAtTheEnds)
{
    ASSERT_NE(OpenByEnter(3, 1), nullptr);
    EditGrid::Key(Qt::Key_Down);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr) << "moving by rows opens no editor";
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), 4);
    EXPECT_EQ(Grid().GetSelectedCount(), 1);
    ASSERT_NE(OpenByEnter(4, 1), nullptr);
    EditGrid::Key(Qt::Key_Down);
    EditGrid::Settle();
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), 4) << "past the last row";
    ASSERT_NE(OpenByEnter(0, 1), nullptr);
    EditGrid::Key(Qt::Key_Up);
    EditGrid::Settle();
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), 0) << "before the first row";
    EXPECT_TRUE(w.stores.empty());
}

// The rows may change under an open editor (the owner sorts, inserts or removes
// rows): the text goes to the row it was typed for, or nowhere when it is gone.
TEST_F(GridEditTest, AnEditFollowsItsRowWhenTheRowsChangeUnderIt)
{
    ASSERT_NE(OpenByEnter(2, 1), nullptr);
    EditGrid::Type(QStringLiteral("mine"));
    Grid().DeleteItem(0);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 1u);
    EXPECT_EQ(w.stores[0].nRow, 1);
    EXPECT_EQ(w.stores[0].dwItemData, 3u) << "the row typed in, now one place up";

    ASSERT_NE(OpenByEnter(1, 1), nullptr);
    EditGrid::Type(QStringLiteral("lost"));
    Grid().DeleteItem(1);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    EXPECT_EQ(w.stores.size(), 1u) << "no other row takes the text of a removed one";

    // A column inserted before the edited one: the text goes to the edited
    // column where it is now.
    ASSERT_NE(OpenByEnter(0, 2), nullptr);
    EditGrid::Type(QStringLiteral("moved"));
    Grid().InsertGridColumn(1, QStringLiteral("new"), 0, 50, 7);
    ASSERT_NE(w.OpenEdit(), nullptr);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 2u);
    EXPECT_EQ(w.stores[1].nColumnId, 2);
    EXPECT_EQ(Grid().GetCellText(0, 3), QStringLiteral("moved"));
    Grid().DeleteColumn(1);

    // Sorting first ends the edit into its row.
    Grid().ModifyGridStyle(0, GLS_SORTABLE);
    ASSERT_NE(OpenByEnter(0, 1), nullptr);
    EditGrid::Type(QStringLiteral("zz"));
    Grid().SortColumn(1, false);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr);
    ASSERT_EQ(w.stores.size(), 3u);
    EXPECT_EQ(w.stores[2].dwItemData, 2u);
    EXPECT_EQ(w.stores[2].strText, QStringLiteral("zz"));
}

// The window may have lost the keyboard to another one while an editor is open
// (the editor then stays open): ending the edit, as closing the window does,
// still stores it.
TEST_F(GridEditTest, AnEditInAnInactiveWindowIsStoredWhenItEnds)
{
    w.DropDown(3, {QStringLiteral("Roma")});
    for (const int column : {1, 3}) {
        SCOPED_TRACE(column);
        w.stores.clear();
        OpenByEnter(0, column);
        ASSERT_NE(QApplication::focusWidget(), w.grid) << "an editor has the keyboard";
        EditGrid::Type(QStringLiteral("kept"));
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(w.stores.empty()) << "the editor waits for its window";
        Grid().CloseCellEditor();
        EditGrid::Settle();
        ASSERT_EQ(w.stores.size(), 1u);
        EXPECT_EQ(w.stores[0].strText, QStringLiteral("kept"));
        EXPECT_TRUE(Grid().viewport()->findChildren<QLineEdit*>().isEmpty());
        other.hide();
        ASSERT_TRUE(w.ShowFocused());
    }
}

// While grouped, category rows are never edited: Enter and a click act on the
// category, a walk by Tab that lands on one stops there, and combos draw their
// button raised.
TEST_F(GridEditTest, WhileGroupedTheCategoryRowsAreNotEdited)
{
    w.DropList(3, {QStringLiteral("a"), QStringLiteral("b")});
    Grid().m_pfnCategorize = [](CGridCategorySet& set, std::uint32_t& item) {
        const QString name = item % 2 ? QStringLiteral("Odd") : QStringLiteral("Even");
        int k = set.FindCategoryByName(name);
        if (k < 0)
            k = set.AddCategory(name);
        set.GetCategory(k).Add(item);
    };
    Grid().EnableCategories(true);
    ASSERT_EQ(Grid().GetItemCount(), 2);
    ASSERT_TRUE(Grid().ToggleCategory(0));  // Odd: items 1, 3, 5 under row 0
    ASSERT_EQ(Grid().GetItemCount(), 5);

    EXPECT_EQ(OpenByEnter(0, 1), nullptr) << "Enter on a category row toggles it";
    EXPECT_EQ(Grid().GetItemCount(), 2);
    ASSERT_TRUE(Grid().ToggleCategory(0));
    w.Click(0, 1);
    EXPECT_EQ(w.OpenEdit(), nullptr) << "a click on a focused category row opens no editor";

    ASSERT_NE(OpenByEnter(1, 2), nullptr);
    EditGrid::Key(Qt::Key_Tab, Qt::ShiftModifier);
    EditGrid::Settle();
    ASSERT_NE(w.OpenEdit(), nullptr);
    EXPECT_EQ(w.OpenEdit()->m_nSubItem, 1);
    EditGrid::Key(Qt::Key_Tab, Qt::ShiftModifier);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr) << "the walk reached the category row above";
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(Grid().GetCursorColumn(), 3);

    Grid().SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    CGridCellCombo* combo = Grid().EditCellCombo(2, 3, false, false);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->m_bFlatButton);
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    Grid().EnableCategories(false);
    combo = Grid().EditCellCombo(2, 3, false, false);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->m_bFlatButton);
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
}

} // namespace
