// Row drawing of the grid on grabbed pixels, and the owner requests it makes.

#include "gridfixture.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each test sets up columns, rows and styles, shows the window, paints it into an image and
// compares single pixels with known background, highlight and grid line colours. The pixel
// positions follow from the column widths and the row tops. DrawGrid also logs what the grid asks
// its owner while painting, so a test can count or inspect those requests. Showing the window can
// paint too, so tests that look at requests clear the log between showing and grabbing.
const QColor kTextBk(250, 240, 200);
const QColor kHighlight(0, 0, 200);

// The callback installed by the constructor captures this, so an object must stay where it was
// built. The log grows until a test clears it.
struct DrawGrid : GridWindow {
    std::vector<GRIDCELLREQUEST> requests;
    // Returned for GCR_ROWEND requests alone; every other kind is answered 0. It is read at each
    // call, so a test may set it after construction.
    int rowEndAnswer = 0;

    explicit DrawGrid(const std::vector<int>& widths, int rows)
    {
        AddColumns(widths);
        AddRows(rows);
        grid->SetTextBkColor(kTextBk);
        grid->m_crHighlight = kHighlight;
        // The request is stored before it is answered, as a copy that tests read after painting
        // has ended.
        grid->m_pfnCellInfo = [this](GRIDCELLREQUEST& r) {
            requests.push_back(r);
            return r.nKind == GCR_ROWEND ? rowEndAnswer : 0;
        };
    }
    int CountKind(int kind) const
    {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [kind](const GRIDCELLREQUEST& r) { return r.nKind == kind; }));
    }
};

// The columns end at x = 60, 140 and 220, which puts the vertical lines at 139 and 219. The first
// cell's rectangle ends 2 earlier, at 58, so its line is at 57. A row covers top to top + 16, and
// its last pixel row holds the horizontal line.
TEST(GridRowDrawing, SeventeenPixelRowsWithBottomAndVerticalGridLines)
{
    DrawGrid w({60, 80, 80}, 3);
    w.ShowUnfocused();
    ASSERT_EQ(w.grid->GetItemHeight(), 17);
    const QImage image = w.Grab();
    const int top = w.RowTop(0);
    // The bottom line lies at label bottom - 1 of every row.
    EXPECT_EQ(Pixel(image, 100, top + 16), kLightGrid);
    EXPECT_EQ(Pixel(image, 100, top + 15), kTextBk);
    EXPECT_EQ(Pixel(image, 100, w.RowTop(1) + 16), kLightGrid);
    EXPECT_EQ(Pixel(image, 100, w.RowTop(1)), kTextBk);
    // Vertical lines at the right - 1 of each cell (the first cell's text rectangle
    // is the label narrowed by 2), from the row's top.
    EXPECT_EQ(Pixel(image, 57, top + 5), kLightGrid);
    EXPECT_EQ(Pixel(image, 58, top + 5), kTextBk);
    EXPECT_EQ(Pixel(image, 139, top), kLightGrid);
    EXPECT_EQ(Pixel(image, 138, top + 5), kTextBk);
    EXPECT_EQ(Pixel(image, 219, top + 5), kLightGrid);
    // The row is extended to the client width, without a grid line there.
    EXPECT_EQ(Pixel(image, 300, top + 5), kTextBk);
    // Unlike the vertical lines, the horizontal one runs on past the last column, which ends at
    // 220.
    EXPECT_EQ(Pixel(image, 300, top + 16), kLightGrid);
}

// The 17 pixels of text and the 30 of the preview band add up to 47, so the last pixel row of each
// item is top + 46.
TEST(GridRowDrawing, PreviewBandMakesFortySevenPixelRowsWithItsOwnBottomLine)
{
    DrawGrid w({60, 80, 80}, 3);
    w.grid->SetPreviewHeight(30);
    w.grid->RecalcRowHeights();
    // With both grid line styles off, any line still found in the image must belong to the band
    // itself.
    w.grid->ModifyGridStyle(GLS_VGRIDLINES | GLS_HGRIDLINES, 0);
    w.ShowUnfocused();
    ASSERT_EQ(w.grid->GetItemHeight(), 47);
    // Drops what showing the window logged, so the count of 3 below means one preview request per
    // row in a single grab.
    w.requests.clear();
    const QImage image = w.Grab();
    const int top = w.RowTop(0);
    EXPECT_EQ(Pixel(image, 100, top + 46), kLightGrid);  // band bottom line, grid lines off
    EXPECT_EQ(Pixel(image, 100, top + 16), kTextBk);     // no row line
    EXPECT_EQ(Pixel(image, 100, top + 30), kTextBk);     // the band is filled
    EXPECT_EQ(Pixel(image, 139, top + 5), kTextBk);      // no vertical line
    EXPECT_EQ(Pixel(image, 100, w.RowTop(1) + 46), kLightGrid);

    ASSERT_EQ(w.CountKind(GCR_PREVIEW), 3);
    // The count asserted above guarantees a match, so the iterator can be dereferenced. The first
    // match is row 0 because rows are painted from the top.
    const GRIDCELLREQUEST& preview = *std::find_if(w.requests.begin(), w.requests.end(),
                                                   [](const GRIDCELLREQUEST& r) { return r.nKind == GCR_PREVIEW; });
    EXPECT_EQ(preview.nRow, 0);
    EXPECT_EQ(preview.dwItemData, 1u);
    EXPECT_NE(preview.pDC, nullptr);
    // The band starts right below the 17 pixels of text, is 30 high and spans the client width
    // rather than the 220 pixels of the columns.
    EXPECT_EQ(preview.rcArea, Rect(0, top + 17, w.grid->ClientWidth(), top + 47));
}

// The same pixel in the middle of row 1 is read in each state; row 0, never selected, serves as
// the control at the end.
TEST(GridRowDrawing, SelectedRowIsHighlightedWithFocusOrWithShowSelAlways)
{
    DrawGrid w({60, 80, 80}, 3);
    w.grid->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    w.ShowUnfocused();
    const int y = w.RowTop(1) + 8;
    EXPECT_EQ(Pixel(w.Grab(), 200, y), kTextBk) << "no focus, no LVS_SHOWSELALWAYS";
    w.grid->ModifyListStyle(0, LVS_SHOWSELALWAYS);
    EXPECT_EQ(Pixel(w.Grab(), 200, y), kHighlight);
    // The style is taken away again so that the next highlight can come from the focus alone.
    w.grid->ModifyListStyle(LVS_SHOWSELALWAYS, 0);
    ASSERT_TRUE(w.ShowFocused());
    EXPECT_EQ(Pixel(w.Grab(), 200, y), kHighlight);
    EXPECT_EQ(Pixel(w.Grab(), 200, w.RowTop(0) + 8), kTextBk);
}

// Column 1 covers x = 60 to 139 and column 2 covers 140 to 219. Only column 1 has text, which lets
// the test compare a filled cursor cell with an empty one.
TEST(GridRowDrawing, CellCursorIsFilledWithTextBackgroundInTheFocusedRow)
{
    DrawGrid w({60, 80, 80}, 3);
    w.owner.text = [](int, int column) { return column == 1 ? QStringLiteral("x") : QString(); };
    w.grid->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(w.ShowFocused());
    w.grid->SetCursorColumn(1);
    QImage image = w.Grab();
    const int y = w.RowTop(0) + 8;
    EXPECT_EQ(Pixel(image, 135, y), kTextBk);   // the cursor cell
    EXPECT_EQ(Pixel(image, 59, y), kTextBk);    // widened by one pixel to the left
    EXPECT_EQ(Pixel(image, 40, y), kHighlight); // the rest of the row
    EXPECT_EQ(Pixel(image, 200, y), kHighlight);
    // An empty cursor cell is filled too, without the widening.
    w.grid->SetCursorColumn(2);
    image = w.Grab();
    EXPECT_EQ(Pixel(image, 200, y), kTextBk);
    // This pixel belongs to column 1, so it has to return to the highlight once the cursor has
    // moved on to column 2.
    EXPECT_EQ(Pixel(image, 139 - 1, y), kHighlight);
    // The focus frame alternates black and the row's background.
    const QColor a = Pixel(image, 30, w.RowTop(0)), b = Pixel(image, 31, w.RowTop(0));
    // Either phase of the pattern is accepted; what matters is that of two neighbouring pixels one
    // is black and the other is highlighted.
    EXPECT_TRUE((a == QColor(Qt::black) && b == kHighlight) || (a == kHighlight && b == QColor(Qt::black)))
        << a.name().toStdString() << " " << b.name().toStdString();
}

TEST(GridRowDrawing, EmptyListIsFilledBelowTheHeaderAndDisablesTheHorizontalBar)
{
    DrawGrid w({60, 80, 80}, 0);
    // Differs from the colour set by DrawGrid, so a match proves that the empty area uses the
    // current text background.
    const QColor magenta(255, 0, 255);
    w.grid->SetTextBkColor(magenta);
    w.ShowUnfocused();
    const QImage image = w.Grab();
    const int below = w.grid->GetHeaderHeight() + 2;
    EXPECT_EQ(Pixel(image, 10, below), magenta);
    // x = 390 lies far right of the columns, which end at 220, and y is the last client row: the
    // fill must reach the whole area.
    EXPECT_EQ(Pixel(image, 390, w.grid->ClientHeight() - 1), magenta);
    EXPECT_FALSE(w.grid->horizontalScrollBar()->isEnabled());
}

// Column 2 follows directly at x = 60, since column 1 takes no space. It must still be asked and
// drawn, which shows that the skip does not end the row.
TEST(GridRowDrawing, ColumnOfWidthZeroIsSkipped)
{
    DrawGrid w({60, 0, 80}, 2);
    std::set<int> asked;
    w.owner.text = [&asked](int, int column) {
        asked.insert(column);
        return QStringLiteral("t");
    };
    w.ShowUnfocused();
    w.requests.clear();
    asked.clear();
    const QImage image = w.Grab();
    EXPECT_EQ(asked.count(1), 0u);
    EXPECT_EQ(asked.count(2), 1u);
    for (const GRIDCELLREQUEST& r : w.requests)
        EXPECT_NE(r.nColumnId, 1);
    // A line for column 1 would fall here, at its right edge 60 minus 1. The line of column 0 is
    // at 57.
    EXPECT_EQ(Pixel(image, 59, w.RowTop(0) + 5), kTextBk);      // no line of the empty cell
    EXPECT_EQ(Pixel(image, 60 + 80 - 1, w.RowTop(0) + 5), kLightGrid);
}

// The clip is 100 wide. Column 1 spans 60 to 140 and is partly inside, so it is fetched; column 2
// starts at 140 and is not.
TEST(GridRowDrawing, CellsRightOfTheClipBoxAreNeitherFetchedNorAsked)
{
    DrawGrid w({60, 80, 80, 80}, 2);
    std::set<int> asked;
    w.owner.text = [&asked](int, int column) {
        asked.insert(column);
        return QStringLiteral("t");
    };
    w.ShowUnfocused();
    w.requests.clear();
    asked.clear();
    // Grabbing part of the viewport limits painting to that rectangle, which gives the grid its
    // clip box.
    w.grid->viewport()->grab(QRect(0, 0, 100, w.grid->ClientHeight()));
    EXPECT_EQ(asked, (std::set<int>{0, 1}));
    for (const GRIDCELLREQUEST& r : w.requests)
        EXPECT_LE(r.nColumnId, 1);
}

// perRow is the number of GCR_CELLFORMAT requests expected for one row. A cellInfoMask of 0 leaves
// no column out; otherwise bit n selects column n.
struct CountCase {
    const char* name;
    std::uint32_t style;
    std::uint32_t cellInfoMask;
    int perRow;
};

class GridRequestCount : public testing::TestWithParam<CountCase> {};

TEST_P(GridRequestCount, FormatQuestionsPerDrawnRow)
{
    const CountCase& c = GetParam();
    DrawGrid w({60, 80, 80, 80}, 3);
    // Column 2 is empty: never asked.
    w.owner.text = [](int, int column) { return column == 2 ? QString() : QStringLiteral("v"); };
    // Both bits are removed before the case's own are added, so no default style leaks into a
    // case.
    w.grid->ModifyGridStyle(GLS_CELLINFO | GLS_ROWINFO, c.style);
    w.grid->m_dwCellInfoMask = c.cellInfoMask;
    w.ShowUnfocused();
    w.requests.clear();
    w.Grab();
    // With GLS_CELLINFO alone and mask 0, four columns less the empty one give 3 per row, so 9 for
    // the three rows.
    EXPECT_EQ(w.CountKind(GCR_CELLFORMAT), 3 * c.perRow);
    for (const GRIDCELLREQUEST& r : w.requests) {
        EXPECT_NE(r.nColumnId, 2);
        // The fixture numbers item data from 1, so row 0 carries 1. This ties each request to the
        // right row.
        EXPECT_EQ(r.dwItemData, static_cast<std::uint32_t>(r.nRow + 1));
    }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, GridRequestCount,
    testing::Values(CountCase{"CellInfoEveryCell", GLS_CELLINFO, 0, 3},
                    CountCase{"RowInfoOncePerRow", GLS_CELLINFO | GLS_ROWINFO, 0, 1},
                    CountCase{"NoCellInfo", 0, 0, 0},
                    CountCase{"MaskSelectsColumnThree", GLS_CELLINFO, 1u << 3, 1}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Answer 0 lets the grid draw its bottom line; answer 1 suppresses it, and the text background
// shows at top + 16 instead.
TEST(GridRowDrawing, RowEndHookAnswerDecidesTheBottomLine)
{
    for (int answer : {0, 1}) {
        DrawGrid w({60, 80}, 1);
        w.rowEndAnswer = answer;
        w.grid->ModifyGridStyle(0, GLS_ROWHOOK);
        w.ShowUnfocused();
        w.requests.clear();
        const QImage image = w.Grab();
        EXPECT_EQ(w.CountKind(GCR_ROWEND), 1);
        EXPECT_EQ(Pixel(image, 100, w.RowTop(0) + 16), answer ? kTextBk : kLightGrid) << "answer " << answer;
    }
}

} // namespace
