// The grid's demonstration window as a person uses it: header clicks show the
// grid's own sorting, F3 groups the rows by city.

#include "demo/griddemo.h"
#include "gridlist/gridcategoryset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridlistctrl.h"
#include "platform/profilestore.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own window and works on the grid found inside it. Clicks and keys go through
// the widgets, and OrderOf() judges sorting from the cell texts alone, independently of what the
// header claims.
class GridDemoTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh in-memory store is set before the window is created, so no settings carry over
        // from an earlier test.
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        m_window = CreateGridDemoWindow();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // The window owns the grid; this pointer must not be used after m_window is gone.
        m_grid = m_window->findChild<CGridListCtrl*>();
        ASSERT_NE(m_grid, nullptr);
    }
    void ClickHeader(int position)
    {
        CGridHeaderCtrl& header = *m_grid->GetGridHeader();
        const Rect rc = header.GetItemRect(position);
        // The middle of the column's rectangle is clicked, clear of the borders with its
        // neighbours.
        QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    // Whether the rows stand in ascending (1), descending (-1) or neither (0) order of a column.
    int OrderOf(int position) const
    {
        // Both directions start out possible, and each pair of neighbouring rows can rule one out.
        bool up = true, down = true;
        for (int row = 1; row < m_grid->GetItemCount(); ++row) {
            // Category captions are not data, so a pair that includes one is skipped.
            if (m_grid->CategoryOfRow(row) >= 0 || m_grid->CategoryOfRow(row - 1) >= 0)
                continue;
            const int c = QString::compare(m_grid->GetCellText(row - 1, position), m_grid->GetCellText(row, position),
                                           Qt::CaseInsensitive);
            up = up && c <= 0;
            down = down && c >= 0;
        }
        // Equal flags mean no verdict. Texts a, b, a rule out both directions; all-equal texts, or
        // no pair to compare, rule out neither. Both cases give 0.
        return up == down ? 0 : up ? 1 : -1;
    }

    std::unique_ptr<QWidget> m_window;
    CGridListCtrl* m_grid = nullptr;
    int m_lastOrder = 0;
};

TEST_F(GridDemoTest, TheHeaderArrowShowsTheDirectionTheRowsWereSortedIn)
{
    for (int click = 0; click < 3; ++click) {
        ClickHeader(1);
        const CGridHeaderCtrl& header = *m_grid->GetGridHeader();
        ASSERT_EQ(header.GetSortColumn(), 1);
        const int order = OrderOf(1);
        ASSERT_NE(order, 0);
        EXPECT_EQ(header.IsSortAscending(1), order == 1) << "click " << click;
        // The first click has no earlier order to compare with.
        if (click > 0) {
            EXPECT_NE(order, m_lastOrder) << "each click reverses";
        }
        m_lastOrder = order;
    }
}

TEST_F(GridDemoTest, F3GroupsByCitySortingKeepsTheGroupsAndF3AgainEndsIt)
{
    const int rows = m_grid->GetItemCount();
    QTest::keyClick(m_grid, Qt::Key_F3);
    ASSERT_NE(m_grid->GetCategorySet(), nullptr);
    // Grouping starts with every category closed, so the 17 rows are the captions of the 17
    // cities.
    EXPECT_EQ(m_grid->GetItemCount(), 17);
    EXPECT_EQ(m_grid->GetItemText(0, 0), QStringLiteral("Categoria: City 1 (18 elementi)"));
    EXPECT_EQ(m_grid->GetItemText(16, 0), QStringLiteral("Categoria: City 0 (17 elementi)"));

    // One category is opened before sorting, to show that a sort keeps it open and its rows
    // together.
    m_grid->ToggleCategory(0);
    ClickHeader(1);
    EXPECT_EQ(m_grid->GetItemCount(), 17 + 18);
    EXPECT_EQ(m_grid->CategoryOfRow(0), 0);
    // Row 0 is the first caption and rows 1 to 18 are its contents, which puts the second caption
    // at row 19.
    EXPECT_EQ(m_grid->CategoryOfRow(19), 1);
    for (int row = 1; row <= 18; ++row)
        EXPECT_EQ(m_grid->GetCellText(row, 4), QStringLiteral("City 1")) << row;
    // With captions skipped, this compares just the 18 open rows of City 1, so sorting is checked
    // within the group.
    EXPECT_NE(OrderOf(1), 0);

    QTest::keyClick(m_grid, Qt::Key_F3);
    EXPECT_EQ(m_grid->GetCategorySet(), nullptr);
    EXPECT_EQ(m_grid->GetItemCount(), rows);
}

} // namespace
