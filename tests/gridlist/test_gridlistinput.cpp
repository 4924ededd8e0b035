// The grid's input: the cell cursor under clicks and the Left and Right keys, the
// header's right-button menu, and tips over clipped cells.
#include "gridlist/gridcolumnset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridtipwnd.h"
#include "gridlist/iconmenu.h"
#include "gridfixture.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Simulated mouse and key events go to a focused grid of five rows and four columns, and the tests
// read back the cursor column, selection, sort order and tip. Column 2 is 60 pixels wide and holds
// a long text, so it is the one that is clipped and shows a tip. Header menu choices are queued
// before the click that opens the menu. TipClickTest builds its mouse events by hand, because it
// must choose both the receiving window and the press times.
class GridInputTest : public testing::Test {
protected:
    // The window is shown focused because the keys and the tips depend on the focus. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        m_window.owner.text = [](int row, int column) {
            return column == 2 ? QStringLiteral("A text far too long for its narrow cell %1").arg(row)
                               : QStringLiteral("r%1c%2").arg(row).arg(column);
        };
        m_window.AddColumns({40, 80, 60, 80});
        m_window.AddRows(5);
        ASSERT_TRUE(m_window.ShowFocused());
    }
    CGridListCtrl& Grid() const { return *m_window.grid; }
    // The result is in viewport coordinates, so it goes to events sent to the viewport, not to the
    // grid widget around it.
    QPoint CellCentre(int row, int column) const
    {
        Rect rc;
        Grid().GetCellRect(row, column, rc);
        return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Keys go to the grid itself, whereas the mouse events go to its viewport.
    void Key(Qt::Key key) { QTest::keyClick(&Grid(), key); }

    GridWindow m_window{QSize(400, 200)};
};

TEST_F(GridInputTest, AClickPutsTheCellCursorOnTheClickedColumn)
{
    // -1 means that no column has the cursor yet.
    EXPECT_EQ(Grid().GetCursorColumn(), -1);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(Grid().GetCursorColumn(), 2);
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_FOCUSED), 1);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(3, 1));
    EXPECT_EQ(Grid().GetCursorColumn(), 1) << "the cursor column is shared by every row";
}

TEST_F(GridInputTest, LeftAndRightMoveTheCursorWithinTheColumns)
{
    Grid().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Key(Qt::Key_Left);
    EXPECT_EQ(Grid().GetCursorColumn(), -1) << "no cursor yet: Left leaves it";
    Key(Qt::Key_Right);
    EXPECT_EQ(Grid().GetCursorColumn(), 0) << "no cursor yet: Right puts it on the first column";
    Key(Qt::Key_Left);
    EXPECT_EQ(Grid().GetCursorColumn(), 0);
    // From column 0 the five presses give 1, 2, 3, 3, 3.
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right);
    EXPECT_EQ(Grid().GetCursorColumn(), 3) << "stops at the last column";
    Key(Qt::Key_Left);
    // A single Left is enough to leave the last column, so the surplus presses to the right were
    // not counted up.
    EXPECT_EQ(Grid().GetCursorColumn(), 2);
}

// Right-clicks the header at pt and picks the menu's entry text (none: Escape).
void ChooseFromHeaderMenu(CGridListCtrl& grid, QPoint pt, const QString& entry, bool* entryEnabled = nullptr)
{
    // Queued before the click, since the menu is open only while that click is being handled. The
    // callers check the outcome as soon as the function returns, and entryEnabled must stay valid
    // until the lambda has run.
    QTimer::singleShot(0, [entry, entryEnabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        bool chosen = false;
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                // Written only when the entry is found; otherwise the caller's value stays as it
                // was and the menu is closed with Escape.
                if (entryEnabled)
                    *entryEnabled = action->isEnabled();
                chosen = action->isEnabled();
                // Return triggers the active action, so the entry has to be made active first.
                menu->setActiveAction(action);
            }
        // A disabled entry cannot be chosen: the menu is closed instead.
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    QTest::mouseClick(grid.GetGridHeader(), Qt::RightButton, {}, pt);
}

TEST_F(GridInputTest, HeaderMenuSortsTheColumnUnderTheMouseAndKnowsWhatApplies)
{
    // The text comes from the item data instead of the row number, so it travels with its row when
    // the list is sorted. Column 1 runs against the others: data 1 to 5 show as 8 to 4.
    m_window.owner.text = [this](int row, int column) {
        return QStringLiteral("%1").arg(column == 1 ? 9 - Grid().GetItemData(row) : Grid().GetItemData(row));
    };
    const Rect second = Grid().GetGridHeader()->GetItemRect(1);
    const QPoint onSecond((second.left + second.right) / 2, 5);
    ChooseFromHeaderMenu(Grid(), onSecond, QStringLiteral("Sort ascending"));
    EXPECT_EQ(Grid().GetHeaderMenuColumn(), 1);
    // Data 5 shows as 4 in column 1, the smallest of the texts there.
    EXPECT_EQ(Grid().GetItemData(0), 5u) << "column 1 holds 9 - data: ascending puts the last row first";
    EXPECT_EQ(Grid().GetGridHeader()->GetSortColumn(), 1);

    // Past the last item the menu knows no column: the sort commands do nothing.
    const Rect last = Grid().GetGridHeader()->GetItemRect(3);
    ChooseFromHeaderMenu(Grid(), QPoint(last.right + 10, 5), QStringLiteral("Sort descending"));
    EXPECT_EQ(Grid().GetHeaderMenuColumn(), -1);
    // A descending sort of column 1 would have put data 1, shown as 8, on top.
    EXPECT_EQ(Grid().GetItemData(0), 5u);

    // Starts as true so that a menu without this entry would fail the check instead of passing it.
    bool enabled = true;
    ChooseFromHeaderMenu(Grid(), onSecond, QStringLiteral("Customize header"), &enabled);
    EXPECT_FALSE(enabled) << "no column set: the column dialogs do not apply";
    // Without GLS_SORTABLE the sort entry is still listed but disabled, and the order stays as it
    // was.
    Grid().ModifyGridStyle(GLS_SORTABLE, 0);
    ChooseFromHeaderMenu(Grid(), onSecond, QStringLiteral("Sort ascending"), &enabled);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Grid().GetItemData(0), 5u);
}

TEST_F(GridInputTest, MovingOverAClippedCellShowsItsWholeTextUntilTheMouseLeavesTheCell)
{
    CGridTipWnd* tip = Grid().GetTipWnd();
    ASSERT_NE(tip, nullptr);
    // Parks the mouse over another cell first, so that the next call is a real move.
    QTest::mouseMove(Grid().viewport(), CellCentre(4, 0));
    QTest::mouseMove(Grid().viewport(), CellCentre(1, 1));
    EXPECT_FALSE(tip->isVisible()) << "a text that fits shows no tip";

    QTest::mouseMove(Grid().viewport(), CellCentre(1, 2));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Text(), QStringLiteral("A text far too long for its narrow cell 1"));

    Rect cell;
    Grid().GetCellRect(1, 2, cell);
    // The boundary is exact: x = cell.right keeps the tip, and cell.right + 1 hides it.
    QTest::mouseMove(Grid().viewport(), QPoint(cell.right, cell.top + 3));
    EXPECT_TRUE(tip->isVisible()) << "one pixel past the cell still keeps it";
    QTest::mouseMove(Grid().viewport(), QPoint(cell.right + 1, cell.top + 3));
    EXPECT_FALSE(tip->isVisible());

    // The tip has just been hidden by the mouse, so a fresh one is needed to show that a key hides
    // it as well.
    QTest::mouseMove(Grid().viewport(), CellCentre(2, 2));
    ASSERT_TRUE(tip->isVisible());
    Key(Qt::Key_Down);
    EXPECT_FALSE(tip->isVisible()) << "a key takes the tip away";
}

// Clicks as the window system delivers a person's: the press and its release on
// the tip (the window that took the press gets the release), a second click then on
// the list beneath.
class TipClickTest : public GridInputTest {
protected:
    // Returns a global point on the tip, 4 pixels from its left edge and at half its height.
    // Global coordinates let the same spot be mapped into the tip for the first click and into the
    // viewport for the second.
    QPoint ShowTipOverRow3()
    {
        // A move to where the mouse already is would not be a move at all.
        QTest::mouseMove(Grid().viewport(), CellCentre(0, 0));
        QTest::mouseMove(Grid().viewport(), CellCentre(3, 2));
        CGridTipWnd* tip = Grid().GetTipWnd();
        // The fatal assertions of the test library work only in functions returning void, so this
        // records a failure and goes on; the callers assert visibility themselves.
        if (!tip->isVisible())
            ADD_FAILURE() << "no tip over the clipped cell";
        return tip->mapToGlobal(QPoint(4, tip->height() / 2)); // over the cell: the tip reaches beyond it
    }
    // The event goes straight to the tip, whatever window lies under the real mouse. Pending
    // events are then processed, so anything the press queued is done before the caller continues.
    void PressOnTip(QPoint global)
    {
        CGridTipWnd* tip = Grid().GetTipWnd();
        QMouseEvent press(QEvent::MouseButtonPress, tip->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(m_tipPressTime);
        QApplication::sendEvent(tip, &press);
        QApplication::processEvents();
    }
    // Time base for both presses of a double click. The second press adds its delay to this value,
    // so the interval does not depend on how fast the test runs.
    quint64 m_tipPressTime = 100000;
    // The button is named as the cause of the event, but the set of buttons still held is empty,
    // as it is after a real release.
    void ReleaseOnTip(QPoint global)
    {
        CGridTipWnd* tip = Grid().GetTipWnd();
        QMouseEvent release(QEvent::MouseButtonRelease, tip->mapFromGlobal(global), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tip, &release);
        QApplication::processEvents();
    }
};

TEST_F(TipClickTest, AClickOnTheTipActsAsAClickOnTheCellBeneath)
{
    const QPoint global = ShowTipOverRow3();
    ASSERT_TRUE(Grid().GetTipWnd()->isVisible());
    PressOnTip(global);
    // Checked between press and release, to show that the row is selected by the press already and
    // not only by the completed click.
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_SELECTED), 3) << "the press reached the row beneath";
    ReleaseOnTip(global);
    EXPECT_FALSE(Grid().GetTipWnd()->isVisible());
    EXPECT_EQ(Grid().GetNextItem(-1, LVNI_SELECTED), 3) << "the row under the tip took the click";
    EXPECT_EQ(Grid().GetCursorColumn(), 2);
}

TEST_F(TipClickTest, ADoubleClickThatStartsOnTheTipIsADoubleClickOnTheCell)
{
    const QPoint global = ShowTipOverRow3();
    ASSERT_TRUE(Grid().GetTipWnd()->isVisible());
    PressOnTip(global);
    ReleaseOnTip(global);
    // The second press, on the list now: as the window system delivers it, a press
    // (not a double click, the first having been on another window), soon after.
    const auto secondPress = [this, global](int afterMs) {
        QWidget* viewport = Grid().viewport();
        QMouseEvent press(QEvent::MouseButtonPress, viewport->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(m_tipPressTime + afterMs);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, viewport->mapFromGlobal(global), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    };
    secondPress(100);
    EXPECT_EQ(m_window.owner.dblClickRows, std::vector<int>{3});

    // Too late for a double click: an ordinary click.
    QTest::mouseMove(Grid().viewport(), CellCentre(0, 0));
    // The returned point is not needed: the tip is over the same cell again, so the earlier global
    // point still applies.
    ShowTipOverRow3();
    PressOnTip(global);
    ReleaseOnTip(global);
    // 50 ms beyond the system's double click interval, so the two presses no longer belong
    // together.
    secondPress(QApplication::doubleClickInterval() + 50);
    // The list was not cleared, so the single entry is the one from the first part and nothing was
    // added.
    EXPECT_EQ(m_window.owner.dblClickRows, std::vector<int>{3});
}

TEST_F(GridInputTest, NoTipWithoutTheFocusOrWithoutTheStyle)
{
    Grid().clearFocus();
    QTest::mouseMove(Grid().viewport(), CellCentre(1, 2));
    EXPECT_FALSE(Grid().GetTipWnd()->isVisible());

    // With the focus back, only the missing style can hold back the tip. The move goes to another
    // row so that it is a real one.
    Grid().setFocus();
    Grid().ModifyGridStyle(GLS_CELLTIPS, 0);
    QTest::mouseMove(Grid().viewport(), CellCentre(3, 2));
    EXPECT_FALSE(Grid().GetTipWnd()->isVisible());
}

} // namespace
