// The grid's core: cell geometry, column moves, row heights and owner requests.

#include "gridfixture.h"
#include "gridlist/gridheaderctrl.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// A horizontal position and the column expected there; the vertical position is the same for all
// cases.
struct HitCase {
    int x;
    int column;  // -1: no cell
};

class GridHitTestCell : public testing::TestWithParam<HitCase> {};

TEST_P(GridHitTestCell, PointOnTheLineBetweenColumnsBelongsToTheLeftOne)
{
    GridWindow w;
    w.AddColumns({20, 100, 50});
    w.AddRows(5);
    w.ShowUnfocused();
    const HitCase& c = GetParam();
    // A value that no column has, so a hit that forgets to fill in the column is noticed.
    int column = -7;
    // Three pixels below the top of row 2 is well inside the row, so that only x decides the
    // result.
    const int row = w.grid->HitTestCell(QPoint(c.x, w.RowTop(2) + 3), &column);
    if (c.column < 0) {
        EXPECT_EQ(row, -1);
    } else {
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, c.column);
    }
}

// The columns end at 20, 120 and 170. An inner line counts for the column on its left, so 20 gives
// column 0 and 21 gives column 1, but the last edge at 170 is already outside.
INSTANTIATE_TEST_SUITE_P(Boundaries, GridHitTestCell,
                         testing::Values(HitCase{0, 0}, HitCase{20, 0}, HitCase{21, 1}, HitCase{120, 1},
                                         HitCase{121, 2}, HitCase{169, 2}, HitCase{170, -1}, HitCase{300, -1}));

TEST(GridCore, HitTestCellFindsRowsByTheirBoundsAndNothingBelowTheLastRow)
{
    GridWindow w;
    w.AddColumns({20, 100});
    w.AddRows(3);
    w.ShowUnfocused();
    int column = 0;
    EXPECT_EQ(w.grid->HitTestCell(QPoint(50, w.RowTop(1)), &column), 1);
    // The top pixel of a row belongs to that row and the pixel above it to the previous one,
    // unlike the lines between columns.
    EXPECT_EQ(w.grid->HitTestCell(QPoint(50, w.RowTop(1) - 1), &column), 0);
    EXPECT_EQ(w.grid->HitTestCell(QPoint(50, w.RowTop(3) + 1), &column), -1);
    EXPECT_EQ(w.grid->HitTestCell(QPoint(50, 2), &column), -1);  // the header
}

TEST(GridCore, CellRectOfColumnsOfFourAndFivePixels)
{
    GridWindow w;
    w.AddColumns({30, 4, 5});
    w.AddRows(2);
    w.ShowUnfocused();
    // GetCellRect returns no status. It leaves the rectangle alone when there is no cell to give,
    // so a caller has to start from a value it can recognise.
    const Rect untouched(1, 2, 3, 4);
    Rect rc = untouched;
    w.grid->GetCellRect(1, 1, rc);
    EXPECT_EQ(rc, untouched);
    w.grid->GetCellRect(1, 2, rc);
    // The column starts at 30 + 4 = 34 and is 5 wide, which gives 39. The bottom is one pixel
    // short of the 17 pixel row height. The 4 pixel column before it counts as hidden and gave no
    // rectangle.
    EXPECT_EQ(rc, Rect(34, w.RowTop(1), 39, w.RowTop(1) + 17 - 1));
    rc = untouched;
    w.grid->GetCellRect(1, 3, rc);  // no such column
    EXPECT_EQ(rc, untouched);
    w.grid->GetCellRect(9, 2, rc);  // no such row
    EXPECT_EQ(rc, untouched);
}

TEST(GridCore, EnsureColumnVisibleScrollsRightThenLeft)
{
    GridWindow w(QSize(200, 150));
    w.grid->ModifyGridStyle(GLS_SCROLLBARS, 0);
    // Without a vertical bar the client width does not change while the test runs, and the
    // expected offsets depend on it.
    w.grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.AddColumns(std::vector<int>(10, 100));
    w.AddRows(3);
    w.ShowUnfocused();
    const int client = w.grid->ClientWidth();
    ASSERT_TRUE(w.grid->EnsureColumnVisible(5));
    // Column 5 covers 500 to 600. Coming from the left, the grid scrolls only until the right
    // edge, 600, meets the end of the client area.
    EXPECT_EQ(w.grid->GetScrollX(), 600 - client);
    ASSERT_TRUE(w.grid->EnsureColumnVisible(5));  // already in view: no scrolling
    EXPECT_EQ(w.grid->GetScrollX(), 600 - client);
    ASSERT_TRUE(w.grid->EnsureColumnVisible(1));
    // Column 1 covers 100 to 200 and now lies to the left of the view, so this time its left edge
    // is brought to the start.
    EXPECT_EQ(w.grid->GetScrollX(), 100);
    EXPECT_FALSE(w.grid->EnsureColumnVisible(10));
    EXPECT_FALSE(w.grid->EnsureColumnVisible(-1));
    // At 4 pixels the column counts as hidden, so there is nothing to bring into view and the call
    // fails like one with a bad index.
    w.grid->SetColumnWidth(2, 4);
    EXPECT_FALSE(w.grid->EnsureColumnVisible(2));
}

std::vector<int> Ids(const CGridListCtrl& grid)
{
    std::vector<int> ids;
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        ids.push_back(grid.GetColumnId(i));
    return ids;
}

TEST(GridCore, MoveColumnRefusesTheFirstColumnAndPutsDropsBeforeItAtOne)
{
    GridWindow w;
    w.AddColumns({20, 30, 40, 50});
    w.AddRows(2);
    int from = 0, to = 2;
    w.grid->MoveColumn(from, to);
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 1, 2, 3}));
    from = 3;
    to = 0;
    w.grid->MoveColumn(from, to);
    // Both arguments are changed: the target 0 becomes 1 because the first column stays in front.
    // A caller that goes on using the positions must read them back.
    EXPECT_EQ(to, 1);
    EXPECT_EQ(from, 4);  // the source moved right by the inserted copy
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(w.grid->GetColumnWidth(1), 50);
}

TEST(GridCore, MovedColumnKeepsItsIdSoMasksFollowAndItsCellsAreCallbacks)
{
    GridWindow w;
    w.AddColumns({20, 30, 40, 50});
    w.AddRows(2);
    w.grid->m_dwImageMask = 1u << 1;
    w.grid->SetItemText(0, 1, QStringLiteral("stored"));
    w.owner.text = [](int, int column) { return QStringLiteral("cb%1").arg(column); };
    // The target 4 equals the number of columns, which means behind the last one.
    int from = 1, to = 4;
    w.grid->MoveColumn(from, to);
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(w.grid->GetColumnId(3), 1);
    // The masks go by id. Bit 1 still marks the moved column at position 3, so a move needs no
    // change to the masks.
    EXPECT_TRUE(w.grid->m_dwImageMask & (1u << w.grid->GetColumnId(3)));
    // A move inserts a new column and removes the old one, and the new cells are callbacks. The
    // text "stored" does not travel along; the owner is asked from now on, with the position 3 and
    // not the id 1.
    EXPECT_TRUE(w.grid->IsItemTextCallback(0, 3));
    EXPECT_EQ(w.grid->GetCellText(0, 3), QStringLiteral("cb3"));
    EXPECT_TRUE(w.grid->GetHeaderCtrl()->Item(3)->fmt & HDF_OWNERDRAW);
    EXPECT_EQ(w.grid->GetHeaderCtrl()->Item(3)->text, QStringLiteral("C1"));
}

TEST(GridCore, RowHeightIsRowPlusPreviewAndIsMeasuredAgainOnRequest)
{
    GridWindow w;
    // The starting height without any setting; the cell rectangle test above relies on the same
    // 17.
    EXPECT_EQ(w.grid->GetItemHeight(), 17);
    w.grid->SetRowHeight(20, false);
    EXPECT_EQ(w.grid->GetItemHeight(), 20);
    w.grid->SetPreviewHeight(30);
    EXPECT_EQ(w.grid->GetItemHeight(), 20) << "measured again only on RecalcRowHeights";
    w.grid->RecalcRowHeights();
    // Row and preview heights add up, 20 + 30 = 50, but only once the rows are measured again.
    EXPECT_EQ(w.grid->GetItemHeight(), 50);
    w.grid->SetRowHeight(16, true);  // category rows count only while grouping
    EXPECT_EQ(w.grid->GetItemHeight(), 50);
}

TEST(GridCore, InsertItemWithDataMakesCallbackRowsAndCellTextsComeFromTheOwner)
{
    GridWindow w;
    w.AddColumns({20, 30});
    w.owner.text = [](int row, int column) { return QStringLiteral("%1/%2").arg(row).arg(column); };
    EXPECT_EQ(w.grid->InsertItemWithData(0, 7), 0);
    // The return value is the index really used, 1 here and not the requested 5, so it has to be
    // used for later calls on the row.
    EXPECT_EQ(w.grid->InsertItemWithData(5, 9), 1);  // beyond the end: appended
    EXPECT_EQ(w.grid->GetItemData(1), 9u);
    EXPECT_TRUE(w.grid->IsItemTextCallback(0, 0));
    EXPECT_EQ(w.grid->GetCellText(1, 1), QStringLiteral("1/1"));
    // The cell-text callback replaces the list's texts and receives the item data.
    w.grid->m_pfnCellText = [](int row, int column, std::uint32_t data, QString& text) {
        text = QStringLiteral("%1:%2:%3").arg(row).arg(column).arg(data);
    };
    EXPECT_EQ(w.grid->GetCellText(0, 1), QStringLiteral("0:1:7"));
    // A caller may pass item data of its own. The callback then gets 42 in place of the 7 stored
    // with row 0.
    const std::uint32_t other = 42;
    QString text;
    w.grid->GetCellText(0, 1, text, &other);
    EXPECT_EQ(text, QStringLiteral("0:1:42"));
}

// Stands in for an owner window that answers cell requests by event. It records what arrived and
// replies with a fixed number.
class RequestWindow final : public QWidget {
public:
    int received = 0;
    int answer = 0;
    int lastKind = -1;
    int lastCtrlId = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != GridCellRequestEvent::kType)
            return QWidget::event(e);
        auto* request = static_cast<GridCellRequestEvent*>(e);
        ++received;
        lastKind = request->Request().nKind;
        lastCtrlId = request->Request().nCtrlId;
        // The answer travels back inside the event, and SendRequest returns it to the caller.
        request->nResult = answer;
        return true;
    }
};

TEST(GridCore, RequestsGoToTheCallbackElseAsMessageToTheNotifyWindow)
{
    RequestWindow parent;
    // Created with a parent, so Qt deletes the grid together with that window. The parent also
    // receives the requests as long as no other notify window is set.
    auto* grid = new CGridListCtrl(&parent);
    grid->SetDlgCtrlID(1000);
    GRIDCELLREQUEST request;
    request.nKind = GCR_STORETEXT;
    request.nCtrlId = grid->RequestCtrlId();
    parent.answer = 5;
    EXPECT_EQ(grid->SendRequest(request), 5);
    EXPECT_EQ(parent.received, 1);
    EXPECT_EQ(parent.lastKind, GCR_STORETEXT);
    EXPECT_EQ(parent.lastCtrlId, 1000);

    RequestWindow other;
    grid->m_pNotifyWnd = &other;
    grid->m_nNotifyId = 77;
    // The id is part of the request and filled in by the caller, so it must be fetched again after
    // m_nNotifyId has changed from the control id 1000 to 77.
    request.nCtrlId = grid->RequestCtrlId();
    // The result 0 is the other window's answer; the parent would have replied 5.
    EXPECT_EQ(grid->SendRequest(request), 0);
    EXPECT_EQ(other.received, 1);
    EXPECT_EQ(other.lastCtrlId, 77);

    int calls = 0;
    // A callback comes before both windows. The total of 2 received requests below shows that
    // neither of them was asked a third time.
    grid->m_pfnCellInfo = [&calls](GRIDCELLREQUEST&) { return ++calls; };
    EXPECT_EQ(grid->SendRequest(request), 1);
    EXPECT_EQ(other.received + parent.received, 2);
}

TEST(GridCore, InitHeaderAndTipKeepsColumnsAndSetHeaderImageMarksTheItem)
{
    // This window is built without the grid header, so that InitHeaderAndTip can be tried on a
    // grid that already has columns.
    GridWindow w(QSize(400, 300), false);
    EXPECT_EQ(w.grid->GetGridHeader(), nullptr);
    w.AddColumns({20, 30});
    w.grid->InitHeaderAndTip();
    ASSERT_NE(w.grid->GetGridHeader(), nullptr);
    EXPECT_EQ(w.grid->GetColumnCount(), 2);
    EXPECT_EQ(w.grid->GetColumnId(1), 1);
    w.grid->SetHeaderImage(1, 3);
    // The image is recorded in the item's text as its number followed by an underscore, so it
    // takes the place of the caption.
    EXPECT_EQ(w.grid->GetHeaderCtrl()->Item(1)->text, QStringLiteral("3_"));
    EXPECT_TRUE(w.grid->GetHeaderCtrl()->Item(1)->fmt & HDF_OWNERDRAW);
    // A position past the last column gives -1, which callers must rule out before using the id
    // for a mask bit.
    EXPECT_EQ(w.grid->GetColumnId(5), -1);
}

} // namespace
