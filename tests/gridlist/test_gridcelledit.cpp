// The in-place text editor: where it lies, how it starts, the keys it acts on,
// what it reports, its growth, its context menu and its double click.

#include "editfixture.h"
#include "gridlist/grideditmenu.h"
#include "gridlist/gridcommands.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test works on a four-row grid whose columns 1 and 2 take the text editor, while 0 and 3
// take none. The usual path is OpenByEnter, then keys, then Settle, after which w.OpenEdit tells
// whether an editor is still open and w.stores what the owner was told.
class CellEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        w.Edit(1);
        w.Edit(2);
        // The key holds the row plus one and the column, so this fills row 0, column 1.
        w.texts[{1, 1}] = QStringLiteral("Milano");
        ASSERT_TRUE(w.ShowFocused());
    }
    // Opens the editor of (row, column) from the keyboard: cursor column, then Enter.
    CGridCellEdit* OpenByEnter(int row, int column)
    {
        w.Focus(row);
        w.grid->SetCursorColumn(column);
        EditGrid::Key(Qt::Key_Return);
        return w.OpenEdit();
    }
    CGridListCtrl& Grid() const { return *w.grid; }

    // Column widths and row count: column 1 lies between x = 40 and 140.
    EditGrid w{{40, 100, 100, 80}, 4};
};

TEST_F(CellEditTest, LiesOverTheCellWithItsInsetsAndStartsFromTheKeyboardAllSelected)
{
    // Gives each row a preview strip of 10 pixels, which the editor must leave free. The row
    // heights have to be worked out again before the editor takes its place from them.
    Grid().SetPreviewHeight(10);
    Grid().RecalcRowHeights();
    CGridCellEdit* edit = OpenByEnter(0, 1);
    ASSERT_NE(edit, nullptr);
    Rect bounds;
    Grid().GetItemRect(0, bounds, LVIR_BOUNDS);
    // The editor keeps six pixels from both sides of the column, so it covers 46 to 133, the last
    // - 1 being there because QRect includes its second point. At the bottom the 10 pixels of the
    // preview come off along with the usual 2.
    EXPECT_EQ(edit->geometry(), QRect(QPoint(40 + 6, bounds.top + 1), QPoint(140 - 6 - 1, bounds.bottom - 10 - 2 - 1)));
    EXPECT_EQ(edit->text(), QStringLiteral("Milano"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Milano"));
    EditGrid::Type(QStringLiteral("Roma"));
    EXPECT_EQ(edit->text(), QStringLiteral("Roma")) << "typing replaces the selected text";
}

TEST_F(CellEditTest, AClickEditsOnlyTheFocusedRowWithTheCaretAtTheClick)
{
    // The third argument is the distance from the cell's left edge. Row 1 has no focus yet, so
    // this click only moves the focus there, and a later click on the same row may edit.
    w.Click(1, 1, 20);
    EXPECT_EQ(w.OpenEdit(), nullptr) << "the first click only selects the row";
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), 1);
    w.Click(1, 0);
    EXPECT_EQ(w.OpenEdit(), nullptr) << "a column without an editor opens none";
    w.texts[{2, 1}] = QStringLiteral("abcdefghijkl");
    // Six pixels of inset plus the width of "abcd" put the click between "d" and "e", which is
    // position 4. One position either way is allowed, since the hit depends on the font's widths.
    w.Click(1, 1, 6 + QFontMetrics(Grid().font()).horizontalAdvance(QStringLiteral("abcd")));
    CGridCellEdit* edit = w.OpenEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_NEAR(edit->cursorPosition(), 4, 1);
    EXPECT_EQ(Grid().GetCursorColumn(), 1);
}

TEST_F(CellEditTest, ReportsAChangedTextOnceAndNothingWhenUnchangedOrEscaped)
{
    // Enter without a change.
    OpenByEnter(0, 1);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr);
    EXPECT_TRUE(w.stores.empty());
    EXPECT_TRUE(Grid().hasFocus());

    // Escape after a change.
    OpenByEnter(0, 1);
    EditGrid::Type(QStringLiteral("Roma"));
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr);
    EXPECT_TRUE(w.stores.empty());
    // The owner's text is unchanged as well, so the typed "Roma" lived in the editor alone.
    EXPECT_EQ(Grid().GetCellText(0, 1), QStringLiteral("Milano"));

    // Enter after a change: one report, and the focus loss that follows sends none.
    OpenByEnter(0, 1);
    EditGrid::Type(QStringLiteral("Roma"));
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 1u);
    EXPECT_EQ(w.stores[0].nRow, 0);
    EXPECT_EQ(w.stores[0].nColumnId, 1);
    // The item data of row 0 is 1, the same number that starts its key in w.texts.
    EXPECT_EQ(w.stores[0].dwItemData, 1u);
    EXPECT_EQ(w.stores[0].strText, QStringLiteral("Roma"));
    // The reported text has found its way back into the cell, so later edits of it start from
    // "Roma".
    EXPECT_EQ(Grid().GetCellText(0, 1), QStringLiteral("Roma"));

    // A click elsewhere commits too.
    OpenByEnter(2, 1);
    EditGrid::Type(QStringLiteral("Pisa"));
    // Column 3 has no editor, so the click ends the open edit without starting another.
    w.Click(3, 3);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 2u);
    EXPECT_EQ(w.stores[1].strText, QStringLiteral("Pisa"));
}

// Where each arrow key leaves the editor of row 1, column 1 (text "Milano").
struct ArrowCase {
    const char* name;
    Qt::Key key;
    int selStart, selLength;  // the selection before the key (length 0: the caret)
    bool leaves;
    int row, cursorColumn;    // focused row and cell cursor afterwards
};

TEST_F(CellEditTest, ArrowsLeaveTheCellOnlyAtTheEdgesOfTheText)
{
    // "Milan0" has six characters, so position 6 is the end. With a selection, Left and Right have
    // something to do inside the text even when it touches the edge, and the editor stays. Up and
    // Down have no use in a single line and leave from anywhere, selection or not.
    const ArrowCase cases[] = {
        {"Left at the start", Qt::Key_Left, 0, 0, true, 1, 0},
        {"Left with a selection from the start", Qt::Key_Left, 0, 3, false, 1, 1},
        {"Left inside the text", Qt::Key_Left, 2, 0, false, 1, 1},
        {"Right at the end", Qt::Key_Right, 6, 0, true, 1, 2},
        {"Right with a selection to the end", Qt::Key_Right, 3, 3, false, 1, 1},
        {"Up anywhere", Qt::Key_Up, 3, 0, true, 0, 1},
        {"Down anywhere", Qt::Key_Down, 3, 2, true, 2, 1},
    };
    w.texts[{2, 1}] = QStringLiteral("Milano");
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of reports is checked for each case on its own, so those of the case before
        // must go.
        w.stores.clear();
        CGridCellEdit* edit = OpenByEnter(1, 1);
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("Milan0"));  // a change, so that a commit shows
        edit->setSelection(c.selStart, c.selLength);
        EditGrid::Key(c.key);
        EditGrid::Settle();
        EXPECT_EQ(w.OpenEdit() != nullptr, !c.leaves);
        EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), c.row);
        EXPECT_EQ(Grid().GetCursorColumn(), c.cursorColumn);
        // Leaving commits first; staying keeps the edit open.
        EXPECT_EQ(w.stores.size(), c.leaves ? 1u : 0u);
        // A key that stays inside leaves the editor open. Escape closes it without a report, so
        // that the next case can open its own.
        if (w.OpenEdit()) {
            EditGrid::Key(Qt::Key_Escape);
            EditGrid::Settle();
        }
        // A case that leaves has stored "Milan0" in the cell. Without the old text back, the next
        // case would set the same text again, which is no change, and its commit would not show.
        w.texts[{2, 1}] = QStringLiteral("Milano");
    }
}

TEST_F(CellEditTest, GrowsToTheGridsRightEdgeAtOnceThenWithTheText)
{
    CGridCellEdit* edit = OpenByEnter(0, 1);
    ASSERT_NE(edit, nullptr);
    const int start = edit->width();
    EditGrid::Key(Qt::Key_End);
    EditGrid::Type(QStringLiteral(" e"));
    EXPECT_EQ(edit->width(), start) << "the text still fits";
    // The editor's own font is measured, as its width has to follow the text it draws. The 5 in
    // the sums below is the room kept beside the text.
    const QFontMetrics fm(edit->font());
    // Each loop ends by the text's growth, which a typed character always brings.
    for (int typed = 0; fm.horizontalAdvance(edit->text()) + 5 <= start && typed < 200; ++typed)
        EditGrid::Type(QStringLiteral("x"));
    // The first character that no longer fits widens the editor to the viewport's edge in one go,
    // not by that character's width.
    EXPECT_EQ(edit->geometry().right() + 1, Grid().viewport()->width()) << "one step to the right edge";
    for (int typed = 0; fm.horizontalAdvance(edit->text()) + 5 <= edit->width() && typed < 200; ++typed)
        EditGrid::Type(QStringLiteral("m"));
    EXPECT_EQ(edit->width(), fm.horizontalAdvance(edit->text()) + 5) << "then as wide as the text needs";
    // The grid's edge is a first stop, not a limit: a longer text takes the editor beyond the
    // visible area.
    EXPECT_GT(edit->geometry().right() + 1, Grid().viewport()->width());
}

TEST_F(CellEditTest, TabAndShiftTabWalkTheEditableCellsAndStopAtTheEnds)
{
    CGridCellEdit* edit = OpenByEnter(2, 2);
    ASSERT_NE(edit, nullptr);
    EditGrid::Type(QStringLiteral("new"));
    // Starts in the last editable column of row 2, so the next cell is in another row: column 3 is
    // passed over, and so is column 0 of row 3.
    EditGrid::Key(Qt::Key_Tab);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 1u) << "the text is stored before the next editor opens";
    EXPECT_EQ(w.stores[0].nRow, 2);
    EXPECT_EQ(w.stores[0].nColumnId, 2);
    ASSERT_NE(w.OpenEdit(), nullptr) << "column 3 is not editable: the next row's column 1";
    EXPECT_EQ(w.OpenEdit()->m_nItem, 3);
    EXPECT_EQ(w.OpenEdit()->m_nSubItem, 1);
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_SELECTED), 3);
    // The selection moves along with the editor; row 2 must not stay selected beside row 3.
    EXPECT_EQ(Grid().GetSelectedCount(), 1);
    EXPECT_EQ(w.OpenEdit()->selectedText(), w.OpenEdit()->text()) << "opened from the keyboard";
    EditGrid::Key(Qt::Key_Tab);
    // The first of these two Tabs goes to column 2 of row 3. The second finds no further cell,
    // because column 3 has no editor and row 3 is the last.
    EditGrid::Key(Qt::Key_Tab);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr) << "past the last row no editor opens";
    EXPECT_TRUE(Grid().hasFocus());

    OpenByEnter(0, 2);
    EditGrid::Key(Qt::Key_Tab, Qt::ShiftModifier);
    EditGrid::Settle();
    ASSERT_NE(w.OpenEdit(), nullptr);
    EXPECT_EQ(w.OpenEdit()->m_nSubItem, 1);
    EditGrid::Key(Qt::Key_Tab, Qt::ShiftModifier);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenEdit(), nullptr) << "before row 0 no editor opens";
    // Column 0 has no editor and there is no row above, so the cell cursor stays on the last cell
    // edited.
    EXPECT_EQ(Grid().GetCursorColumn(), 1);
}

TEST_F(CellEditTest, ClaimedKeysNeverReachTheWindowsShortcuts)
{
    // Counts the window's actions. Those for the editing keys must stay silent, while F5 and Alt+F
    // are there to show that the shortcuts do work, without which a count of zero would prove
    // nothing.
    int fired = 0;
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
                                     QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                     QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Escape),
                                     QKeySequence(Qt::Key_F5), QKeySequence(Qt::ALT | Qt::Key_F)}) {
        auto* action = new QAction(w.window.get());
        action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
        w.window->addAction(action);
    }
    CGridCellEdit* edit = OpenByEnter(0, 1);
    ASSERT_NE(edit, nullptr);
    EditGrid::Key(Qt::Key_End);
    // Selects the "o" at the end. Copying and then cutting it leaves "Milan" in the editor and "o"
    // on the clipboard for the two pastes.
    EditGrid::Key(Qt::Key_Left, Qt::ShiftModifier);
    EditGrid::Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("o"));
    EditGrid::Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("Milan"));
    EditGrid::Key(Qt::Key_V, Qt::ControlModifier);
    EditGrid::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("Milanoo"));
    // One undo takes back one paste, so "Milanoo" becomes "Milano", not "Milan".
    EditGrid::Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("Milano"));
    EditGrid::Key(Qt::Key_Home);
    EditGrid::Key(Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("ilano"));
    EXPECT_EQ(fired, 0);
    EditGrid::Key(Qt::Key_F5);
    EXPECT_EQ(fired, 1) << "a key the editor does not claim reaches the window";
    EditGrid::Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fired, 2) << "so do the window's Alt keys";
    // Escape is a shortcut of the window too, but here it ends the edit: the count stays at 2 and
    // the changed text is dropped.
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(w.OpenEdit(), nullptr);
    EXPECT_TRUE(w.stores.empty());
}

TEST_F(CellEditTest, AlignmentFontAndColourFollowTheCell)
{
    // The third argument is the column's alignment, 1 for right and 2 for centred, and the editor
    // has to take it over.
    Grid().InsertGridColumn(4, QStringLiteral("R"), 1, 80, 4);
    Grid().InsertGridColumn(5, QStringLiteral("C"), 2, 80, 5);
    w.Edit(4);
    w.Edit(5);
    QFont owners(QStringLiteral("Serif"), 14);
    // Column 4 asks for bold and a colour on top of the grid's font, while column 5 hands over a
    // whole font by its address. Other columns are answered with nothing set and so keep the plain
    // look, which the last part checks on column 1.
    w.cellFormat = [&owners](GRIDCELLREQUEST& r) {
        if (r.nColumnId == 4) {
            r.nFlags = GCF_FONT_BOLD | GCF_USE_COLOR;
            r.crText = QColor(200, 0, 0);
        } else if (r.nColumnId == 5) {
            r.nFlags = GCF_USE_FONT;
            r.hFont = &owners;
        }
        return 1;
    };
    CGridCellEdit* edit = OpenByEnter(0, 4);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    EXPECT_TRUE(edit->font().bold());
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(200, 0, 0));
    EditGrid::Key(Qt::Key_Escape);
    edit = OpenByEnter(0, 5);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
    // QFont::family returns the name asked for, so the check holds whether or not such a font is
    // installed.
    EXPECT_EQ(edit->font().family(), owners.family());
    EXPECT_EQ(edit->font().pointSize(), 14);
    EditGrid::Key(Qt::Key_Escape);
    edit = OpenByEnter(0, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->alignment() & Qt::AlignLeft);
    EXPECT_FALSE(edit->font().bold());
}

TEST_F(CellEditTest, RefusesCellsItCannotShow)
{
    Grid().SetColumnWidth(2, 4);
    EXPECT_EQ(Grid().EditCellText(0, 2, false), nullptr) << "narrower than 5 pixels";
    // The columns are 0 to 3 and the rows 0 to 3, so 4 here is the first index past the end. Each
    // refusal gives null and must leave no editor behind.
    EXPECT_EQ(Grid().EditCellText(0, 4, false), nullptr) << "no such column";
    EXPECT_EQ(Grid().EditCellText(9, 1, false), nullptr) << "no such row";
    EXPECT_EQ(w.OpenEdit(), nullptr);
}

TEST_F(CellEditTest, ADoubleClickReachesTheOwnerAsTheGridsOwn)
{
    CGridCellEdit* edit = OpenByEnter(2, 1);
    ASSERT_NE(edit, nullptr);
    // The event is sent to the editor, which covers the cell and gets the mouse in place of the
    // grid; the owner still has to see row 2.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_EQ(w.owner.dblClickRows.size(), 1u);
    EXPECT_EQ(w.owner.dblClickRows[0], 2);
}

TEST_F(CellEditTest, ContextMenuEnablesEachCommandOnlyWhenItCanAct)
{
    // Text left on the clipboard by an earlier test would enable the paste command and spoil the
    // first check.
    QApplication::clipboard()->clear();
    CGridCellEdit* edit = OpenByEnter(0, 1);
    ASSERT_NE(edit, nullptr);
    // Opening from the keyboard selects the whole text, which would enable cut and copy.
    edit->deselect();
    // The enabled entries as the menu shows them on a right click, and the caret
    // position, which the click must not move.
    const auto shown = [this, edit] {
        QStringList enabled;
        // The timer is set before the click because the menu runs its own event loop: mouseClick
        // does not return until the menu is closed, so the entries have to be read, and the menu
        // closed, from inside that loop.
        QTimer::singleShot(0, [&enabled] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled())
                    enabled << action->text();
            // Separators are counted here as well, though they are left out of the list above.
            EXPECT_EQ(menu->actions().size(), 5);
            menu->close();
        });
        // The click lands near the right edge, far from the caret at position 2, so a caret that
        // followed the click would be noticed.
        QTest::mouseClick(edit, Qt::RightButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
        // The offscreen platform leaves no window active after a popup closes.
        QApplication::setActiveWindow(w.window.get());
        QApplication::processEvents();
        return enabled;
    };
    edit->setCursorPosition(2);
    EXPECT_EQ(shown(), QStringList{}) << "no selection, empty clipboard, nothing to undo";
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_NE(w.OpenEdit(), nullptr) << "the menu does not end the edit";
    edit->setSelection(0, 3);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("&Taglia"), QStringLiteral("&Copia")}));
    // Cuts the selected "Mil" and leaves "ano". Now there is something to undo and to paste but no
    // selection, so the enabled entries are the opposite of those before.
    EditGrid::Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("&Annulla"), QStringLiteral("&Incolla")}));

    // Each command acts on the editor's text.
    edit->setSelection(0, 2);
    EXPECT_TRUE(grideditmenu::Run(*edit, ID_GRID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("an"));
    // Copying has left "an" selected, so cutting it leaves "o" with the caret in front. Pasting
    // there gives "ano" again, and undo takes back just the paste.
    EXPECT_TRUE(grideditmenu::Run(*edit, ID_GRID_EDIT_CUT));
    EXPECT_EQ(edit->text(), QStringLiteral("o"));
    EXPECT_TRUE(grideditmenu::Run(*edit, ID_GRID_EDIT_PASTE));
    EXPECT_EQ(edit->text(), QStringLiteral("ano"));
    EXPECT_TRUE(grideditmenu::Run(*edit, ID_GRID_EDIT_UNDO));
    EXPECT_EQ(edit->text(), QStringLiteral("o"));
}

} // namespace
