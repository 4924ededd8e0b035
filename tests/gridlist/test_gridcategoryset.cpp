// Category grouping: the rows the set builds, opening and closing categories,
// sorting while grouped, adding items, the input that toggles a category and
// the category rows' drawing.

#include "gridlist/gridcategoryset.h"
#include "gridfixture.h"

#include <QAccessible>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Items are numbers; an item's city is "City <n % 3>", its name "P<n>".
QString CityOf(std::uint32_t n) { return QStringLiteral("City %1").arg(n % 3); }

void FileByCity(CGridCategorySet& set, std::uint32_t& item)
{
    const QString city = CityOf(item);
    int k = set.FindCategoryByName(city);
    if (k < 0)
        k = set.AddCategory(city);
    set.GetCategory(k).Add(item);
}

// Texts by item data, so that they follow the rows through grouping and sorting.
struct ItemOwner final : ListCtrlOwner {
    void OnListGetDispInfo(ListCtrl&, DispInfo& info) override
    {
        info.text = info.iSubItem == 1 ? QStringLiteral("P%1").arg(info.lParam)
                  : info.iSubItem == 2 ? CityOf(info.lParam) : QString();
    }
};

struct GroupedGrid : GridWindow {
    ItemOwner items;

    explicit GroupedGrid(int rows, QSize size = QSize(400, 300)) : GridWindow(size)
    {
        AddColumns({0, 80, 80});
        grid->SetOwner(&items);
        grid->m_pfnCategorize = FileByCity;
        AddRows(rows);
    }
    CGridCategorySet& Set() const { return *grid->GetCategorySet(); }
    // Each row as the test reads it: "#k" for category k's row, else the item's word.
    std::vector<QString> Rows() const
    {
        std::vector<QString> rows;
        for (int row = 0; row < grid->GetItemCount(); ++row) {
            const int k = grid->CategoryOfRow(row);
            rows.push_back(k >= 0 ? QStringLiteral("#%1").arg(k) : QString::number(grid->GetItemData(row)));
        }
        return rows;
    }
    int CategoryRow(int k) const
    {
        for (int row = 0; row < grid->GetItemCount(); ++row)
            if (grid->CategoryOfRow(row) == k)
                return row;
        return -1;
    }
};

std::vector<QString> Words(std::initializer_list<const char*> words)
{
    std::vector<QString> out;
    for (const char* w : words)
        out.push_back(QString::fromLatin1(w));
    return out;
}

TEST(GridCategorySet, CaptionCountsItemsWithTheItalianSingularForExactlyOne)
{
    CGridCategorySet set;
    const int k = set.AddCategory(QStringLiteral("Rome"));
    EXPECT_EQ(set.CategoryText(k), QStringLiteral("Categoria: Rome (0 elementi)"));
    set.GetCategory(k).Add(7);
    EXPECT_EQ(set.CategoryText(k), QStringLiteral("Categoria: Rome (1 elemento)"));
    set.GetCategory(k).Add(8);
    EXPECT_EQ(set.CategoryText(k), QStringLiteral("Categoria: Rome (2 elementi)"));
    // A name holding a placeholder is shown as it is.
    set.GetCategory(set.AddCategory(QStringLiteral("%1 %2"))).Add(1);
    EXPECT_EQ(set.CategoryText(1), QStringLiteral("Categoria: %1 %2 (1 elemento)"));
}

TEST(GridCategorySet, GroupingShowsCollapsedCategoriesAndSwitchingOffBringsTheRowsBack)
{
    GroupedGrid w(6);
    w.grid->SetPreviewHeight(30);
    w.grid->EnableCategories(true);
    // Categories in the order the callback made them: City 1, City 2, City 0.
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "#2"}));
    EXPECT_EQ(w.grid->GetItemText(0, 0), QStringLiteral("Categoria: City 1 (2 elementi)"));
    EXPECT_EQ(w.grid->GetItemHeight(), 16);
    EXPECT_EQ(w.grid->GetColumnWidth(0), 18);  // room for the expand buttons

    w.grid->ToggleCategory(0);  // City 1: items 1 and 4
    w.grid->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // item 4
    w.grid->EnableCategories(false);
    EXPECT_EQ(w.grid->GetCategorySet(), nullptr);
    EXPECT_EQ(w.Rows(), Words({"1", "2", "3", "4", "5", "6"}));
    // The selected item is still selected and focused among the flat rows.
    EXPECT_EQ(w.grid->GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(w.grid->GetNextItem(3, LVNI_SELECTED), -1);
    EXPECT_EQ(w.grid->GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_EQ(w.grid->GetItemHeight(), 47);
    EXPECT_EQ(w.grid->GetColumnWidth(0), 0);
}

TEST(GridCategorySet, ExpandInsertsTheItemsBelowAndCollapseRemovesThemUpToTheNextCategory)
{
    GroupedGrid w(6);
    w.grid->EnableCategories(true);
    ASSERT_TRUE(w.grid->ToggleCategory(1));  // City 2: items 2 and 5
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "2", "5", "#2"}));
    ASSERT_TRUE(w.grid->ToggleCategory(4));  // City 0, the last one
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "2", "5", "#2", "3", "6"}));
    EXPECT_FALSE(w.grid->ToggleCategory(2));  // an item row is no category
    // Collapsing the last category deletes every row below it.
    ASSERT_TRUE(w.grid->ToggleCategory(4));
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "2", "5", "#2"}));
    ASSERT_TRUE(w.grid->ToggleCategory(1));
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "#2"}));
    EXPECT_EQ(w.Set().GetCategory(1).bExpanded, 0);
}

TEST(GridCategorySet, AssistiveTechnologyReadsACategoryRowAsAnOpenOrClosedCaption)
{
    GroupedGrid w(6);
    w.grid->EnableCategories(true);
    ASSERT_TRUE(w.grid->ToggleCategory(1));
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(w.grid)->tableInterface();
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* open = table->cellAt(1, 0);
    EXPECT_EQ(open->text(QAccessible::Name), w.grid->GetItemText(1, 0));
    EXPECT_FALSE(open->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(open->state().expandable);
    EXPECT_TRUE(open->state().expanded);
    EXPECT_FALSE(open->state().collapsed);
    EXPECT_TRUE(table->cellAt(0, 0)->state().collapsed);
    EXPECT_FALSE(table->cellAt(2, 0)->state().expandable) << "an item row is no group heading";
    EXPECT_EQ(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("P2"));
}

TEST(GridCategorySet, ExpandingAnEmptyCategoryInsertsNothing)
{
    GroupedGrid w(0);
    w.grid->EnableCategories(true);
    w.Set().AddCategory(QStringLiteral("Empty"));
    w.Set().Fill(*w.grid);
    ASSERT_EQ(w.grid->GetItemCount(), 1);
    EXPECT_TRUE(w.grid->ToggleCategory(0));
    EXPECT_EQ(w.grid->GetItemCount(), 1);
    EXPECT_EQ(w.Set().GetCategory(0).bExpanded, 1);
}

TEST(GridCategorySet, SortingWhileGroupedKeepsCategoriesAndStatesAndRegroupsInSortedOrder)
{
    GroupedGrid w(6);
    w.grid->EnableCategories(true);
    w.grid->ToggleCategory(2);  // City 0: 3, 6
    w.grid->ToggleCategory(0);  // City 1: 1, 4
    ASSERT_EQ(w.Rows(), Words({"#0", "1", "4", "#1", "#2", "3", "6"}));
    w.grid->SortColumn(1, false);  // names descending: P6 P5 P4 P3 P2 P1
    EXPECT_EQ(w.Rows(), Words({"#0", "4", "1", "#1", "#2", "6", "3"}));
    EXPECT_EQ(w.grid->GetItemText(0, 0), QStringLiteral("Categoria: City 1 (2 elementi)"));
    // Switched off, the rows keep the sorted order.
    w.grid->EnableCategories(false);
    EXPECT_EQ(w.Rows(), Words({"6", "5", "4", "3", "2", "1"}));
}

TEST(GridCategorySet, SortingWhileGroupedKeepsTheSelectionAndTheFocusOnTheirRows)
{
    GroupedGrid w(6);
    w.grid->EnableCategories(true);
    w.grid->ToggleCategory(2);  // City 0: 3, 6
    w.grid->ToggleCategory(0);  // City 1: 1, 4
    ASSERT_EQ(w.Rows(), Words({"#0", "1", "4", "#1", "#2", "3", "6"}));
    w.grid->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);                // item 1
    w.grid->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);                // City 2's row
    w.grid->SetItemState(6, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // item 6
    w.grid->SortColumn(1, false);
    ASSERT_EQ(w.Rows(), Words({"#0", "4", "1", "#1", "#2", "6", "3"}));
    std::vector<int> selected;
    for (int row = w.grid->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = w.grid->GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(w.grid->GetNextItem(-1, LVNI_FOCUSED), 5);
}

TEST(GridCategorySet, AddedItemsUpdateTheirCategoryAndANewCategoryComesLast)
{
    GroupedGrid w(2);  // City 1: 1; City 2: 2
    w.grid->EnableCategories(true);
    w.grid->ToggleCategory(1);
    ASSERT_EQ(w.Rows(), Words({"#0", "#1", "2"}));
    // To a collapsed category: only its count changes.
    EXPECT_EQ(w.grid->InsertItemWithData(0, 4), -1);
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "2"}));
    EXPECT_EQ(w.grid->GetItemText(0, 0), QStringLiteral("Categoria: City 1 (2 elementi)"));
    // To an expanded one: its row comes directly below the category row.
    EXPECT_EQ(w.grid->InsertItemWithData(0, 5), 2);
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "5", "2"}));
    // A new category: its row at the bottom, its items not shown yet.
    EXPECT_EQ(w.grid->InsertItemWithData(0, 9), -1);
    EXPECT_EQ(w.Rows(), Words({"#0", "#1", "5", "2", "#2"}));
    EXPECT_EQ(w.grid->GetItemText(4, 0), QStringLiteral("Categoria: City 0 (1 elemento)"));
    // All of them come back when grouping ends.
    w.grid->EnableCategories(false);
    EXPECT_EQ(w.Rows(), Words({"1", "2", "4", "5", "9"}));
}

TEST(GridCategorySet, AnItemInTwoCategoriesShowsUnderBothAndAnItemInNoneOnlyWhenFlat)
{
    GroupedGrid w(4);
    w.grid->m_pfnCategorize = [](CGridCategorySet& set, std::uint32_t& item) {
        if (item == 4)
            return;  // filed nowhere
        for (const QString& name : {QStringLiteral("All"), item % 2 ? QStringLiteral("Odd") : QStringLiteral("Even")}) {
            int k = set.FindCategoryByName(name);
            set.GetCategory(k < 0 ? set.AddCategory(name) : k).Add(item);
        }
    };
    w.grid->EnableCategories(true);
    w.grid->ToggleCategory(0);
    w.grid->ToggleCategory(w.CategoryRow(1));
    EXPECT_EQ(w.Rows(), Words({"#0", "1", "2", "3", "#1", "1", "3", "#2"}));
    w.grid->EnableCategories(false);
    EXPECT_EQ(w.Rows(), Words({"1", "2", "3", "4"}));
}

TEST(GridCategorySet, AWholeSetCallbackFilesTheItemNumbersAndNoCallbackFilesNothing)
{
    GroupedGrid w(4);
    CGridCategorySet set;
    std::vector<std::uint32_t> seen;
    set.m_pfnCategorizeSource = [&seen](CGridCategorySet& s) {
        seen = s.m_pItems;
        const int k = s.AddCategory(QStringLiteral("Even numbers"));
        for (std::uint32_t n : s.m_pItems)
            if (n % 2 == 0)
                s.GetCategory(k).Add(n);
        s.GetCategory(k).bExpanded = 1;
    };
    set.Build(*w.grid);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    ASSERT_EQ(w.grid->GetItemCount(), 3);
    EXPECT_EQ(set.FindCategory(w.grid->GetItemData(0)), 0);
    EXPECT_EQ(w.grid->GetItemData(1), 0u);
    EXPECT_EQ(w.grid->GetItemData(2), 2u);

    // Without any callback nothing is filed: no rows while grouped, all of them once flat.
    CGridCategorySet none;
    none.Build(*w.grid);
    EXPECT_EQ(w.grid->GetItemCount(), 0);
    none.Flatten(*w.grid);
    EXPECT_EQ(w.grid->GetItemCount(), 3);
}

TEST(GridCategorySet, AnItemWithTheWordOfACategoryRowStaysAnItemRow)
{
    GroupedGrid w(0);
    w.grid->m_pfnCategorize = [](CGridCategorySet& set, std::uint32_t& item) {
        set.GetCategory(set.GetCategoryCount() ? 0 : set.AddCategory(QStringLiteral("All"))).Add(item);
    };
    w.grid->EnableCategories(true);
    w.grid->InsertItemWithData(0, 1);
    ASSERT_EQ(w.grid->GetItemCount(), 1);
    const std::uint32_t word = w.grid->GetItemData(0);
    w.grid->ToggleCategory(0);
    EXPECT_EQ(w.grid->InsertItemWithData(0, word), 1);
    ASSERT_EQ(w.grid->GetItemCount(), 3);
    EXPECT_EQ(w.grid->CategoryOfRow(0), 0);
    EXPECT_EQ(w.grid->GetItemData(1), word);
    EXPECT_EQ(w.grid->CategoryOfRow(1), -1);
    EXPECT_EQ(w.grid->CategoryOfRow(2), -1);
}

// ---- input ------------------------------------------------------------------

class CategoryInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_window.grid->EnableCategories(true);
        ASSERT_TRUE(m_window.ShowFocused());
    }
    QPoint CellCentre(int row, int column) const
    {
        Rect rc;
        m_window.grid->GetCellRect(row, column, rc);
        return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    GroupedGrid m_window{6};
};

TEST_F(CategoryInputTest, AClickOnTheButtonTogglesWithoutMovingTheCellCursor)
{
    CGridListCtrl& grid = *m_window.grid;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "2", "5", "#2"}));
    EXPECT_EQ(grid.GetCursorColumn(), -1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "#2"}));
    // A click on another column of a category row only selects it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(0, 1));
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "#2"}));
}

TEST_F(CategoryInputTest, ADoubleClickOnAnotherColumnToggles)
{
    CGridListCtrl& grid = *m_window.grid;
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "#2", "3", "6"}));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "#2"}));
}

TEST_F(CategoryInputTest, EnterTogglesTheSelectedCategoryRow)
{
    CGridListCtrl& grid = *m_window.grid;
    grid.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(m_window.Rows(), Words({"#0", "1", "4", "#1", "#2"}));
    QTest::keyClick(&grid, Qt::Key_Enter);
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "#2"}));
    // Without either Enter style the key is the list's own.
    grid.ModifyGridStyle(GLS_RETURNEDIT | GLS_RETURNNOTIFY, 0);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(m_window.Rows(), Words({"#0", "#1", "#2"}));
}

// ---- drawing ----------------------------------------------------------------

TEST(GridCategoryDrawing, CategoryRowsShowAPlusOrMinusButtonAndItemRowsAnIndentBand)
{
    GroupedGrid w(3, QSize(300, 200));
    const QColor btnFace(210, 220, 230), textBk(250, 240, 200), dark(128, 128, 128);
    w.grid->m_crBtnFace = btnFace;
    w.grid->SetTextBkColor(textBk);
    w.grid->EnableCategories(true);
    w.grid->ToggleCategory(0);  // City 1 open: rows #0, 1, #1, #2
    w.ShowUnfocused();
    const QImage image = w.Grab();
    const int open = w.RowTop(0), closed = w.RowTop(2);
    // The button: a 12-pixel square 3 pixels in, centred in the 16-pixel row.
    for (int top : {open, closed}) {
        const int bt = top + 2;
        EXPECT_EQ(Pixel(image, 3, bt), QColor(Qt::white));
        EXPECT_EQ(Pixel(image, 14, bt + 11), QColor(Qt::black));
        EXPECT_EQ(Pixel(image, 4, bt + 1), kLightGrid);
        EXPECT_EQ(Pixel(image, 13, bt + 10), dark);
        EXPECT_EQ(Pixel(image, 6, bt + 3), kLightGrid);
        EXPECT_EQ(Pixel(image, 5, bt + 5), QColor(Qt::black));   // the minus stroke
        EXPECT_EQ(Pixel(image, 11, bt + 5), QColor(Qt::black));
        EXPECT_EQ(Pixel(image, 12, bt + 5), kLightGrid);
        EXPECT_EQ(Pixel(image, 2, top + 8), btnFace);
        EXPECT_EQ(Pixel(image, 250, top + 8), btnFace);
    }
    // Plus only on the closed one.
    EXPECT_EQ(Pixel(image, 8, open + 2 + 3), kLightGrid);
    EXPECT_EQ(Pixel(image, 8, closed + 2 + 3), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, 8, closed + 2 + 8), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, 8, closed + 2 + 9), kLightGrid);
    // The line under an open category starts 16 pixels in, under a closed one at 0.
    EXPECT_EQ(Pixel(image, 15, open + 15), btnFace);
    EXPECT_EQ(Pixel(image, 16, open + 15), dark);
    EXPECT_EQ(Pixel(image, 0, closed + 15), dark);
    // The item row: the indent band over the button column up to the line at x = 16.
    const int item = w.RowTop(1);
    EXPECT_EQ(Pixel(image, 2, item + 5), btnFace);
    EXPECT_EQ(Pixel(image, 16, item + 5), dark);
    EXPECT_EQ(Pixel(image, 92, item + 5), textBk);
    EXPECT_EQ(Pixel(image, 20, item + 15), dark);  // its bottom grid line, dark while grouping
    EXPECT_EQ(Pixel(image, 10, item + 15), btnFace);

    // A selected category row is filled with the highlight, button and caption on top of it.
    const QColor highlight(20, 60, 160);
    w.grid->m_crHighlight = highlight;
    w.grid->ModifyListStyle(0, LVS_SHOWSELALWAYS);
    w.grid->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    const QImage selected = w.Grab();
    EXPECT_EQ(Pixel(selected, 250, closed + 8), highlight);
    EXPECT_EQ(Pixel(selected, 2, closed + 8), highlight);
    EXPECT_EQ(Pixel(selected, 8, closed + 2 + 3), QColor(Qt::black));  // still a plus
    EXPECT_EQ(Pixel(selected, 250, open + 8), btnFace);
}

} // namespace
