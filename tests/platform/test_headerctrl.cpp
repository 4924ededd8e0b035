// The platform header: hit testing, divider tracking with vetoes, clicks,
// right click and divider double click reported to its list.

#include "platform/headerctrl.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Stands in for the list that owns the header. It logs reports in order of arrival and answers
// both veto questions from fields a test can change between drags.
struct Listener final : HeaderListener {
    std::vector<std::string> log;
    bool refuseTrack = false;
    int minimumWidth = 0;
    bool handleDblClk = false;

    bool HeaderBeginTrack(int pos) override
    {
        log.push_back("track " + std::to_string(pos));
        return refuseTrack;
    }
    // Returning true refuses this one width while the drag goes on. With minimumWidth 60, a width
    // of 55 is refused and 100 passes; with 0, no width from 0 up is refused.
    bool HeaderItemChanging(int, int width) override { return width < minimumWidth; }
    void HeaderItemChanged(int pos) override { log.push_back("changed " + std::to_string(pos)); }
    void HeaderItemClick(int pos) override { log.push_back("click " + std::to_string(pos)); }
    bool HeaderDividerDblClick(int pos) override
    {
        log.push_back("dblclk " + std::to_string(pos));
        return handleDblClk;
    }
    void HeaderRClick(QPoint) override { log.push_back("rclick"); }
};

struct HeaderFixture {
    HeaderCtrl header;
    Listener listener;
    HeaderFixture()
    {
        header.SetListener(&listener);
        // Three items of 50 pixels put the dividers at x = 50, 100 and 150, with free space up to
        // 300. The x values in the tests depend on these numbers.
        for (int i = 0; i < 3; ++i)
            header.InsertItem(i, HeaderItem{QStringLiteral("H%1").arg(i), HDF_LEFT, 50, i});
        header.resize(300, header.DefaultHeight());
        header.show();
        QApplication::processEvents();
    }
    QPoint At(int x) const { return QPoint(x, header.height() / 2); }
};

TEST(HeaderCtrl, HitTestTellsItemsDividersAndTheSpaceRightOfThem)
{
    HeaderFixture f;
    unsigned flags = 0;
    EXPECT_EQ(f.header.HitTest(f.At(25), &flags), 0);
    EXPECT_EQ(flags, HHT_ONHEADER);
    // Two pixels past the boundary at 50 still count as the divider of item 0, not as item 1.
    EXPECT_EQ(f.header.HitTest(f.At(52), &flags), 0);
    EXPECT_EQ(flags, HHT_ONDIVIDER);
    EXPECT_EQ(f.header.HitTest(f.At(200), &flags), -1);
    EXPECT_EQ(flags, HHT_TORIGHT);
    EXPECT_EQ(f.header.GetItemRect(1), Rect(50, 0, 100, f.header.height()));
    EXPECT_TRUE(f.header.GetItemRect(3).IsRectEmpty());
}

TEST(HeaderCtrl, TrackingChangesTheWidthUnlessRefused)
{
    HeaderFixture f;
    // The divider at 100 belongs to item 1, so dragging it 30 pixels to the right gives a width of
    // 50 + 30 = 80.
    QTest::mousePress(&f.header, Qt::LeftButton, {}, f.At(100));
    QTest::mouseMove(&f.header, f.At(130));
    QTest::mouseRelease(&f.header, Qt::LeftButton, {}, f.At(130));
    EXPECT_EQ(f.header.GetItemWidth(1), 80);
    EXPECT_EQ(f.listener.log.front(), "track 1");
    EXPECT_EQ(f.listener.log.back(), "changed 1");

    f.listener.minimumWidth = 60;
    QTest::mousePress(&f.header, Qt::LeftButton, {}, f.At(50));
    QTest::mouseMove(&f.header, f.At(100));  // 100: accepted
    QTest::mouseMove(&f.header, f.At(55));   // 55: refused, keeps 100
    QTest::mouseRelease(&f.header, Qt::LeftButton, {}, f.At(55));
    EXPECT_EQ(f.header.GetItemWidth(0), 100);

    f.listener.refuseTrack = true;
    // Item 0 is 100 wide by now, so its divider has moved from 50 to 100 and the press must land
    // there.
    QTest::mousePress(&f.header, Qt::LeftButton, {}, f.At(100));
    QTest::mouseMove(&f.header, f.At(20));
    QTest::mouseRelease(&f.header, Qt::LeftButton, {}, f.At(20));
    EXPECT_EQ(f.header.GetItemWidth(0), 100);
}

TEST(HeaderCtrl, ClickOnlyWhenReleasedOverThePressedItem)
{
    HeaderFixture f;
    QTest::mouseClick(&f.header, Qt::LeftButton, {}, f.At(75));
    // This drag starts in the middle of item 0, clear of its divider, so the exact log below has
    // neither a click nor a track entry for it.
    QTest::mousePress(&f.header, Qt::LeftButton, {}, f.At(25));
    QTest::mouseMove(&f.header, f.At(125));
    QTest::mouseRelease(&f.header, Qt::LeftButton, {}, f.At(125));
    QTest::mouseClick(&f.header, Qt::RightButton, {}, f.At(25));
    EXPECT_EQ(f.listener.log, (std::vector<std::string>{"click 1", "rclick"}));
}

TEST(HeaderCtrl, DividerDoubleClickIsReported)
{
    HeaderFixture f;
    // Just left of the boundary at 150, which is the divider of item 2. Only the last entry is
    // checked, as the presses within a double click can log their own.
    QTest::mouseDClick(&f.header, Qt::LeftButton, {}, f.At(148));
    EXPECT_EQ(f.listener.log.back(), "dblclk 2");
}

} // namespace
