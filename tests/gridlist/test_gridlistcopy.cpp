// Copying the selected rows of a grid as text, through the application's clipboard.

#include "gridlist/gridcategoryset.h"
#include "gridfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// One run of the copy test. For the case without a selection, expected is the text that was on the
// clipboard before.
struct CopyCase {
    const char* name;
    std::vector<std::vector<QString>> cells;  // rows of texts by column id
    std::vector<int> selected;
    QString expected;
};

class GridCopyTest : public testing::TestWithParam<CopyCase> {};

TEST_P(GridCopyTest, SelectedRowsBecomeTabSeparatedLines)
{
    const CopyCase& c = GetParam();
    GridWindow w;
    w.owner.text = [&c](int row, int column) {
        return c.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    };
    // The first row decides how many columns there are, so a case needs at least one row, and its
    // rows must all have the same number of texts.
    w.AddColumns(std::vector<int>(c.cells.front().size(), 60));
    w.AddRows(static_cast<int>(c.cells.size()));
    for (int row : c.selected)
        w.grid->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // The grid must have the focus, because the copy is started by a real key press below.
    ASSERT_TRUE(w.ShowFocused());
    // A known text on the clipboard shows whether the copy wrote anything at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);
}

const QString kA = QStringLiteral("a"), kB = QStringLiteral("b"), kEmpty;

// Tabs separate cells and each row ends with a line feed, the last one too. Since both characters
// carry structure, they are replaced inside a text: "one\r\ntwo" gives a single space for the
// pair, while a lone \n or \r gives one each.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCopyTest,
    testing::Values(
        CopyCase{"OneRow", {{kA, kB}}, {0}, QStringLiteral("a\tb\n")},
        CopyCase{"RowsInRowOrderWhateverTheSelectionOrder",
                 {{QStringLiteral("1"), kA}, {QStringLiteral("2"), kB}, {QStringLiteral("3"), kA}},
                 {2, 0},
                 QStringLiteral("1\ta\n3\ta\n")},
        CopyCase{"EmptyCellsKeepTheirPlace", {{kEmpty, kA, kEmpty}}, {0}, QStringLiteral("\ta\t\n")},
        CopyCase{"TabsAndLineBreaksInsideATextBecomeSpaces",
                 {{QStringLiteral("x\ty"), QStringLiteral("one\r\ntwo\nthree\rfour")}},
                 {0},
                 QStringLiteral("x y\tone two three four\n")},
        CopyCase{"NonAsciiTextStaysAsItIs", {{QStringLiteral("Émile"), QStringLiteral("Šimon")}}, {0},
                 QStringLiteral("Émile\tŠimon\n")},
        CopyCase{"NothingSelectedLeavesTheClipboardAlone", {{kA, kB}}, {}, QStringLiteral("before")}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(GridCopy, ColumnsComeInTheirCurrentOrderAndACategoryRowGivesItsCaption)
{
    GridWindow w;
    // The owner is asked by position, so the text looks up the id at that position and shows which
    // column was really copied.
    w.owner.text = [&w](int row, int column) { return QStringLiteral("r%1id%2").arg(row).arg(w.grid->GetColumnId(column)); };
    // The first column has width 0 and still appears in the copied text.
    w.AddColumns({0, 60, 60});
    w.AddRows(2);
    int from = 2, to = 1;
    w.grid->MoveColumn(from, to);  // positions now show ids 0, 2, 1
    // Item -1 stands for all items, so both rows are selected at once.
    w.grid->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(w.grid->SelectedRowsText(), QStringLiteral("r0id0\tr0id2\tr0id1\nr1id0\tr1id2\tr1id1\n"));

    w.grid->m_pfnCategorize = [](CGridCategorySet& set, std::uint32_t& item) {
        // The first item creates the category and the later ones find it at index 0, so both rows
        // end up in the same one.
        set.GetCategory(set.GetCategoryCount() ? 0 : set.AddCategory(QStringLiteral("All"))).Add(item);
    };
    w.grid->EnableCategories(true);
    // With categories on, index 0 is the category row, no longer the first data row. Copying it
    // gives its caption with the number of its items, not their cells.
    w.grid->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(w.grid->SelectedRowsText(), QStringLiteral("Categoria: All (2 elementi)\n"));
}

} // namespace
