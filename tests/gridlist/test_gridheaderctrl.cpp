// The grid header: sort arrow pixels, column drag-and-drop, fixed-width dividers.

#include "gridfixture.h"
#include "gridlist/gridheaderctrl.h"

#include <QFontMetrics>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// AddColumns numbers the ids in order, so the list starts as 0, 1, 2, 3 and any other sequence
// shows exactly which column moved.
std::vector<int> Ids(const CGridListCtrl& grid)
{
    std::vector<int> ids;
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        ids.push_back(grid.GetColumnId(i));
    return ids;
}

struct HeaderWindow : GridWindow {
    CGridHeaderCtrl* header = nullptr;
    HeaderWindow()
    {
        // The widths put the dividers at x = 20, 120, 220 and 320. The coordinates in the tests
        // below refer to these.
        AddColumns({20, 100, 100, 100});
        AddRows(3);
        ShowUnfocused();
        header = grid->GetGridHeader();
    }
    QPoint At(int x) const { return QPoint(x, header->height() / 2); }
    // Presses, moves by way of the midpoint and releases, all in header coordinates. The same
    // gesture moves a column when it starts inside an item and changes a width when it starts on a
    // divider.
    void Drag(int fromX, int toX)
    {
        QTest::mousePress(header, Qt::LeftButton, {}, At(fromX));
        QTest::mouseMove(header, At((fromX + toX) / 2));
        QTest::mouseMove(header, At(toX));
        QTest::mouseRelease(header, Qt::LeftButton, {}, At(toX));
    }
};

TEST(GridHeaderDrag, ThirdItemDroppedOnTheFirstGoesToPositionOne)
{
    HeaderWindow w;
    // x = 170 lies in the item at position 2 and x = 10 in the first one. The first column keeps
    // its place, so the drop lands at position 1.
    w.Drag(170, 10);
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 2, 1, 3}));
    // A completed drag must not also count as a click, which an owner could take as a request to
    // sort.
    EXPECT_TRUE(w.owner.columnClicks.empty());
}

TEST(GridHeaderDrag, DropPastTheLastItemMovesToTheEnd)
{
    HeaderWindow w;
    // x = 380 is beyond the last divider at 320, so there is no item under the pointer and the
    // column goes to the end.
    w.Drag(70, 380);
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 2, 3, 1}));
}

TEST(GridHeaderDrag, DropOnItsOwnPlaceOrTheNextMovesNothing)
{
    HeaderWindow w;
    w.Drag(70, 90);   // its own span
    w.Drag(70, 150);  // the next item: it would land where it is
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 1, 2, 3}));
}

TEST(GridHeaderDrag, PressAndReleaseWithoutMovementIsAColumnClick)
{
    HeaderWindow w;
    QTest::mouseClick(w.header, Qt::LeftButton, {}, w.At(70));
    // The click reports position 1, the item between 20 and 120.
    EXPECT_EQ(w.owner.columnClicks, (std::vector<int>{1}));
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(w.header->IsDragging());
}

TEST(GridHeaderDrag, MarkerAndDragRectangleShowWhileDraggingAndGoAfterwards)
{
    HeaderWindow w;
    QTest::mousePress(w.header, Qt::LeftButton, {}, w.At(170));
    // The button stays down through these moves, so the marker and the frame can be checked in the
    // middle of the drag.
    QTest::mouseMove(w.header, w.At(160));
    QTest::mouseMove(w.header, w.At(30));
    ASSERT_TRUE(w.header->IsDragging());
    EXPECT_EQ(w.header->GetDragTo(), 1);
    // The drop position 1 begins at x = 20. The marker is 8 pixels wide around that divider, 20 -
    // 4 to 20 + 4, and takes the lowest 8 pixels of the header.
    EXPECT_EQ(w.header->GetMarkerRect(), Rect(16, w.header->height() - 8, 24, w.header->height()));
    const QImage image = w.header->grab().toImage();
    EXPECT_EQ(Pixel(image, 20, w.header->height() - 2), QColor(255, 0, 0));
    const Rect frame = w.grid->GetDragFrame();
    // The frame has the size of the dragged item, 100 pixels wide and as high as the header, and
    // it follows the pointer.
    EXPECT_EQ(frame.Width(), 100);
    EXPECT_EQ(frame.Height(), w.header->height());
    EXPECT_TRUE(frame.PtInRect(QPoint(30, w.header->height() / 2)));
    QTest::mouseRelease(w.header, Qt::LeftButton, {}, w.At(30));
    EXPECT_FALSE(w.header->IsDragging());
    EXPECT_TRUE(w.grid->GetDragFrame().IsRectEmpty());
}

TEST(GridHeaderDrag, SortArrowFollowsTheMovedColumn)
{
    HeaderWindow w;
    w.header->SetSortColumn(3, 1);
    w.Drag(270, 30);
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 3, 1, 2}));
    // The sort column is kept as a position, so the header has to adjust it when the sorted column
    // moves from 3 to 1. Otherwise the arrow would stay with whatever column came to stand at
    // position 3.
    EXPECT_EQ(w.header->GetSortColumn(), 1);
}

TEST(GridHeaderFixedWidth, DividerShowsArrowCannotBeTrackedOrDoubleClicked)
{
    HeaderWindow w;
    w.header->m_dwFixedWidthMask = 1u << 0;
    // x = 20 is the right edge of the fixed column, so the cursor must not promise a resize there.
    // At 120 the divider belongs to an ordinary column.
    QTest::mouseMove(w.header, w.At(20));
    EXPECT_EQ(w.header->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(w.header, w.At(120));
    EXPECT_EQ(w.header->cursor().shape(), Qt::SplitHCursor);

    // A press on the fixed divider must not turn into a column move either; the order is checked
    // below.
    w.Drag(20, 60);
    EXPECT_EQ(w.grid->GetColumnWidth(0), 20);
    QTest::mouseDClick(w.header, Qt::LeftButton, {}, w.At(20));
    EXPECT_EQ(w.grid->GetColumnWidth(0), 20);
    EXPECT_EQ(Ids(*w.grid), (std::vector<int>{0, 1, 2, 3}));

    // The other dividers track, down to 16 pixels.
    w.Drag(120, 150);
    // The divider moves 30 pixels to the right, 100 + 30 = 130, and now stands at x = 150, where
    // the next drag picks it up.
    EXPECT_EQ(w.grid->GetColumnWidth(1), 130);
    // Column 1 begins at 20, so x = 36 leaves exactly the 16 pixels that are still accepted.
    w.Drag(150, 36);
    EXPECT_EQ(w.grid->GetColumnWidth(1), 16);
    w.Drag(36, 30);  // 10 pixels is refused
    EXPECT_EQ(w.grid->GetColumnWidth(1), 16);
}

// The other columns stop at 16 pixels (GridHeaderFixedWidth above).
TEST(GridHeaderWidth, TheFirstColumnGoesNarrowerThan16Pixels)
{
    HeaderWindow w;
    // The first column begins at x = 0, so its new width is the release position itself.
    w.Drag(20, 6);
    EXPECT_EQ(w.grid->GetColumnWidth(0), 6);
}

TEST(GridHeaderFixedWidth, DoubleClickOnAnOrdinaryDividerSizesTheColumn)
{
    HeaderWindow w;
    w.header->m_dwFixedWidthMask = 1u << 0;
    QTest::mouseDClick(w.header, Qt::LeftButton, {}, w.At(120));
    EXPECT_NE(w.grid->GetColumnWidth(1), 100);
}

// The arrow is drawn in the palette's light and dark colours. Setting both to strong, distinct
// values lets the tests compare single pixels exactly, whatever style the machine uses.
class GridHeaderArrow : public testing::Test {
protected:
    void SetUp() override
    {
        // The palette belongs to the whole application, so it is saved here and restored in
        // TearDown; other tests would otherwise paint in these colours.
        m_saved = QApplication::palette();
        QPalette palette = m_saved;
        palette.setColor(QPalette::Light, kLight);
        palette.setColor(QPalette::Dark, kDark);
        QApplication::setPalette(palette);
    }
    void TearDown() override { QApplication::setPalette(m_saved); }

    const QColor kLight{0, 255, 0};
    const QColor kDark{0, 0, 255};
    QPalette m_saved;
};

TEST_F(GridHeaderArrow, AscendingArrowPointsUp)
{
    HeaderWindow w;
    w.header->SetSortColumn(1, 1);
    EXPECT_TRUE(w.header->IsSortAscending(1));
    const QImage image = w.header->grab().toImage();
    // The arrow is measured in widths of a space in the header's font, so the expected pixels are
    // calculated from s and do not depend on the installed font.
    const int s = QFontMetrics(w.header->font()).horizontalAdvance(QLatin1Char(' '));
    // R is the right edge of the item at position 1, 20 + 100 = 120, and the arrow is placed
    // leftwards from it.
    const int R = 120, B = w.header->height();
    EXPECT_EQ(Pixel(image, R - 4 * s, 2 * s - 1), kLight);        // apex
    EXPECT_EQ(Pixel(image, R - 3 * s, B - 2 * s), kLight);        // right foot
    EXPECT_EQ(Pixel(image, R - 4 * s, B - 2 * s), kLight);        // base
    EXPECT_EQ(Pixel(image, R - 5 * s - 1, B - 2 * s - 1), kDark); // left side
    EXPECT_NE(Pixel(image, R - 4 * s, B - 2 * s + 2), kLight);
    // No arrow on other columns.
    EXPECT_NE(Pixel(image, 220 - 4 * s, 2 * s - 1), kLight);
}

TEST_F(GridHeaderArrow, DescendingArrowPointsDown)
{
    HeaderWindow w;
    // The second argument 0 means descending, 1 ascending.
    w.header->SetSortColumn(2, 0);
    EXPECT_FALSE(w.header->IsSortAscending(2));
    const QImage image = w.header->grab().toImage();
    const int s = QFontMetrics(w.header->font()).horizontalAdvance(QLatin1Char(' '));
    const int R = 220, B = w.header->height();
    EXPECT_EQ(Pixel(image, R - 3 * s, 2 * s - 1), kLight);        // right end of the top edge
    EXPECT_EQ(Pixel(image, R - 4 * s - 1, B - 2 * s), kDark);     // bottom point
    EXPECT_EQ(Pixel(image, R - 4 * s, 2 * s - 1), kDark);         // top edge
    // Just outside the left end of the top edge the plain button colour must show, which fixes the
    // arrow's extent on that side.
    EXPECT_EQ(Pixel(image, R - 5 * s - 1, 2 * s - 2), QApplication::palette().color(QPalette::Button));
}

TEST_F(GridHeaderArrow, NoArrowMaskHidesTheArrow)
{
    HeaderWindow w;
    w.header->m_dwNoArrowMask = 1u << 1;
    w.header->SetSortColumn(1, 1);
    const QImage image = w.header->grab().toImage();
    const int s = QFontMetrics(w.header->font()).horizontalAdvance(QLatin1Char(' '));
    // This is the apex pixel of the ascending arrow test, so the same sort state without the mask
    // would paint it light.
    EXPECT_NE(Pixel(image, 120 - 4 * s, 2 * s - 1), kLight);
}

} // namespace
