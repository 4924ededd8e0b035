// A double click on a header divider sizes the column to its contents, measured
// in the fonts the cells are drawn in, never narrower than the header allows.

#include "gridfixture.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

void DoubleClickDivider(CGridListCtrl& grid, int pos)
{
    int x = 0;
    for (int i = 0; i <= pos; ++i)
        x += grid.GetColumnWidth(i);
    HeaderCtrl* header = grid.GetHeaderCtrl();
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(x - 1, header->height() / 2));
}

TEST(GridColumnAutoSize, MeasuresInTheOwnersFontAndKeepsSixteenPixels)
{
    GridWindow w(QSize(500, 200));
    const QString longText = QStringLiteral("Wide Bold Text Here");
    w.owner.text = [&longText](int row, int column) { return column == 1 && row == 1 ? longText : QString(); };
    w.grid->InsertGridColumn(0, QString(), 0, 30, 0);
    w.grid->InsertGridColumn(1, QStringLiteral("A"), 0, 40, 1);
    w.grid->InsertGridColumn(2, QString(), 0, 90, 2);
    w.AddRows(3);
    QFont big = QApplication::font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    w.grid->m_pfnCellInfo = [&big](GRIDCELLREQUEST& r) {
        if (r.nKind != GCR_CELLFORMAT || r.nColumnId != 1)
            return 0;
        r.nFlags = GCF_USE_FONT;
        r.hFont = &big;
        return 1;
    };
    w.ShowUnfocused();

    DoubleClickDivider(*w.grid, 1);
    EXPECT_EQ(w.grid->GetColumnWidth(1), QFontMetrics(big).horizontalAdvance(longText) + 12);
    // An empty column with an empty caption still keeps the narrowest width the header allows.
    DoubleClickDivider(*w.grid, 2);
    EXPECT_EQ(w.grid->GetColumnWidth(2), 16);
}

} // namespace
