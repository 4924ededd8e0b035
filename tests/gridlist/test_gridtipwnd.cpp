// The cell tip: shown only for texts that do not fit, over the cell, hidden when
// the mouse leaves the cell's hot area.
#include "gridlist/gridtipwnd.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a CGridTipWnd directly, with a plain widget in the place of the grid, and checks when the
// tip appears, where it sits and what hides it. SetUp shows the widget with a focused line edit in
// it, because ShowTip shows nothing while no widget of the program has the focus, and then creates
// the tip on that widget. Cells are given in the widget's coordinates but pointer positions in
// screen coordinates, so the tests convert with mapToGlobal.
class GridTipTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_list.resize(400, 200);
        m_list.move(100, 100);
        auto* focus = new QLineEdit(&m_list);
        focus->setGeometry(0, 150, 100, 20);
        m_list.show();
        QApplication::setActiveWindow(&m_list);
        focus->setFocus();
        // Focus reaches the line edit only once the window is active; a failure here ends SetUp
        // and skips the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_list));
        ASSERT_TRUE(m_tip.Create(&m_list));
    }
    int TextWidth(const QString& text) const { return QFontMetrics(m_list.font(), &m_tip).horizontalAdvance(text); }

    QWidget m_list;
    CGridTipWnd m_tip;
};

TEST_F(GridTipTest, ATextThreePixelsNarrowerThanTheInnerWidthFitsAndOnePixelMoreShowsTheTip)
{
    const QString text = QStringLiteral("Margherita Bellandi");
    const int offset = 5;
    // With a text 100 pixels wide, the first cell runs from 20 to 133: 113 less two offsets of 5
    // leaves 103, which is the text plus 3, and it fits. The second leaves 102 and gets a tip.
    const int w = TextWidth(text);
    // The cell whose inner width (width - 2 offsets) is exactly 3 pixels wider than the text.
    const Rect fits(20, 10, 20 + w + 3 + 2 * offset, 27);
    m_tip.ShowTip(fits, text, offset);
    EXPECT_FALSE(m_tip.isVisible());
    m_tip.ShowTip(fits, QString(), offset);
    EXPECT_FALSE(m_tip.isVisible()) << "an empty cell never shows a tip";

    const Rect tooNarrow(20, 10, fits.right - 1, 27);
    m_tip.ShowTip(tooNarrow, text, offset);
    ASSERT_TRUE(m_tip.isVisible());
    const QPoint cellOnScreen = m_list.mapToGlobal(QPoint(tooNarrow.left, tooNarrow.top));
    EXPECT_EQ(m_tip.geometry(), QRect(cellOnScreen.x() + offset, cellOnScreen.y(), w + 3, tooNarrow.Height()));

}

TEST_F(GridTipTest, TheTipStaysWithinTheCellAndOnePixelBeyondAndGoesTwoPixelsOut)
{
    const Rect cell(20, 10, 60, 27);
    m_tip.ShowTip(cell, QStringLiteral("A text much wider than its cell"), 5);
    ASSERT_TRUE(m_tip.isVisible());
    const auto at = [this](int x, int y) { return m_list.mapToGlobal(QPoint(x, y)); };

    EXPECT_FALSE(m_tip.HideOutside(at(cell.left, cell.top)));
    EXPECT_FALSE(m_tip.HideOutside(at(cell.right - 1, cell.bottom - 1)));
    // The right and bottom edges are exclusive: the cell's last pixel is x = 59, so 60 is one
    // beyond and tolerated, while 61 hides the tip. To the left there is no such margin, as 19
    // hides it.
    EXPECT_FALSE(m_tip.HideOutside(at(cell.right, cell.top + 5))) << "one pixel past the right edge";
    EXPECT_FALSE(m_tip.HideOutside(at(cell.left, cell.bottom + 1))) << "two taller at the bottom";
    EXPECT_TRUE(m_tip.isVisible());
    EXPECT_TRUE(m_tip.HideOutside(at(cell.right + 1, cell.top + 5))) << "two pixels past the right edge";
    EXPECT_FALSE(m_tip.isVisible());

    m_tip.ShowTip(cell, QStringLiteral("A text much wider than its cell"), 5);
    ASSERT_TRUE(m_tip.isVisible());
    EXPECT_TRUE(m_tip.HideOutside(at(cell.left - 1, cell.top)));
}

TEST_F(GridTipTest, NoTipWhileNoWindowOfTheProgramHasTheFocus)
{
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    m_tip.ShowTip(Rect(20, 10, 60, 27), QStringLiteral("A text much wider than its cell"), 5);
    EXPECT_FALSE(m_tip.isVisible());
}

TEST_F(GridTipTest, SwitchingToAnotherApplicationHidesTheTip)
{
    m_tip.ShowTip(Rect(20, 10, 60, 27), QStringLiteral("A text much wider than its cell"), 5);
    ASSERT_TRUE(m_tip.isVisible());
    // What the window system reports when another application takes the focus.
    QApplication::setActiveWindow(nullptr);
    EXPECT_FALSE(m_tip.isVisible());
}

TEST_F(GridTipTest, LeavingTheTipHidesItUnlessThePointerStaysInTheCell)
{
    const Rect cell(20, 10, 60, 27);
    const auto at = [this](int x, int y) { return m_list.mapToGlobal(QPoint(x, y)); };
    struct Case {
        const char* where;
        QPoint pointer;
        bool stays;
    };
    const Case cases[] = {
        {"into the cell left of the text", at(cell.left + 1, cell.top + 5), true},
        {"onto the list below the cell", at(cell.left + 1, cell.bottom + 10), false},
        {"out of the window", at(-20, cell.top + 5), false},
        {"out of the window past the tip", m_list.mapToGlobal(QPoint(m_list.width() + 50, cell.top)), false},
    };
    for (const Case& c : cases) {
        // A case where the pointer stays in the cell leaves the tip up, so it is taken down first
        // to start each case alike.
        m_tip.HideTip();
        m_tip.ShowTip(cell, QStringLiteral("A text much wider than its cell"), 5);
        ASSERT_TRUE(m_tip.isVisible());
        // The leave event carries no position, so the cursor has to be in place before the event
        // is sent.
        QCursor::setPos(c.pointer);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&m_tip, &leave);
        EXPECT_EQ(m_tip.isVisible(), c.stays) << c.where;
    }
}

} // namespace
