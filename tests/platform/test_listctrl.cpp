// The platform list: storage, callback texts, selection and focus by mouse and
// keys, scrolling, rectangles, sort, painting of visible rows, notification order.

#include "platform/imagelist.h"
#include "platform/listctrl.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_log = nullptr;

// Answers text requests with row, column and item data, so an expected text such as r1c2d101
// proves which cell was asked for and which data came with the request.
struct Owner final : ListCtrlOwner {
    std::vector<std::string> log;
    void OnListGetDispInfo(ListCtrl&, DispInfo& info) override
    {
        info.text = QStringLiteral("r%1c%2d%3").arg(info.iItem).arg(info.iSubItem).arg(info.lParam);
    }
    void OnListClick(ListCtrl&, const ListNotify& n) override { log.push_back("owner click " + std::to_string(n.iItem)); }
    void OnListDblClk(ListCtrl&, const ListNotify& n) override { log.push_back("owner dblclk " + std::to_string(n.iItem)); }
    void OnListItemChanged(ListCtrl&, const ItemChange& c) override
    {
        // States are logged as decimal bit sums: LVIS_SELECTED is 2 and LVIS_CUT is 4, so a row
        // that gains both reads 0>6.
        log.push_back("changed " + std::to_string(c.iItem) + " " + std::to_string(c.uOldState) + ">" +
                      std::to_string(c.uNewState));
    }
};

class CountingList final : public ListCtrl {
public:
    using ListCtrl::ListCtrl;
    int drawn = 0;
    std::vector<std::string>* log = nullptr;

protected:
    void DrawItem(const DrawItemStruct& item) override
    {
        ++drawn;
        ListCtrl::DrawItem(item);
    }
    // RowPoint and the scrolling and rectangle tests use this height as a literal 20, so a change
    // here has to be made there too.
    int MeasureItem() const override { return 20; }
    void OnNotifyClick(const ListNotify& n) override
    {
        // Written before the base call, so that an owner report made from there follows it in the
        // shared log.
        if (log)
            log->push_back("control click " + std::to_string(n.iItem));
        ListCtrl::OnNotifyClick(n);
    }
};

// A shown window whose list has three 80 pixel columns. Row i starts with item data 100 + i, which
// lets a test recognise a row after it has moved. The list is a Qt child of the window and is
// deleted with it, hence the raw pointer.
struct ListWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CountingList* list = nullptr;
    Owner owner;

    explicit ListWindow(int rows, unsigned style = 0)
    {
        window->resize(300, 220);
        list = new CountingList(window.get());
        list->setFrameShape(QFrame::NoFrame);
        list->setGeometry(0, 0, 300, 220);
        list->SetOwner(&owner);
        // Control and owner write to one log; with two logs their relative order could not be
        // checked.
        list->log = &owner.log;
        list->ModifyListStyle(0, style);
        // A virtual call made in the ListCtrl constructor cannot reach the MeasureItem override
        // above, so the height has to be measured again once the object is complete.
        list->RemeasureItems();
        // iSubItem is 10 + c to keep it distinct from the column index. Text requests carry the
        // index: column 2 yields c2, not c12.
        for (int c = 0; c < 3; ++c)
            list->InsertColumn(c, ListColumn{LVCFMT_LEFT, 80, QStringLiteral("H%1").arg(c), 10 + c});
        for (int i = 0; i < rows; ++i)
            list->InsertItem(i, static_cast<std::uint32_t>(100 + i));
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        list->setFocus();
    }
    // Gives a point 5 pixels into the row, in viewport coordinates that include the header. With
    // row 2 and top row 0, y is the header height + 45. The row must be in view, or the point
    // misses it.
    QPoint RowPoint(int row, int x = 40) const
    {
        return QPoint(x, list->GetHeaderHeight() + (row - list->GetTopIndex()) * 20 + 5);
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        // The search starts after the given row, so -1 includes row 0 and passing r back moves on.
        // The result is in ascending order.
        for (int r = list->GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list->GetNextItem(r, LVNI_SELECTED))
            rows.push_back(r);
        return rows;
    }
};

TEST(ListCtrlItems, CallbackTextsReachTheOwnerAndStoredTextsShiftWithColumns)
{
    ListWindow w(3);
    EXPECT_EQ(w.list->GetItemText(1, 2), QStringLiteral("r1c2d101"));
    w.list->SetItemText(1, 1, QStringLiteral("one"));
    w.list->SetItemText(1, 2, QStringLiteral("two"));
    EXPECT_EQ(w.list->GetItemText(1, 1), QStringLiteral("one"));
    // The new column 1 pushes "one" to column 2 and "two" to column 3, and its own cells start as
    // callbacks. Deleting column 2 then drops "one" and brings "two" back to 2.
    w.list->InsertColumn(1, ListColumn{LVCFMT_RIGHT, 50, QStringLiteral("new"), 20});
    EXPECT_TRUE(w.list->IsItemTextCallback(1, 1));
    EXPECT_EQ(w.list->GetItemText(1, 2), QStringLiteral("one"));
    EXPECT_EQ(w.list->GetItemText(1, 3), QStringLiteral("two"));
    w.list->DeleteColumn(2);
    EXPECT_EQ(w.list->GetItemText(1, 2), QStringLiteral("two"));
    w.list->SetItemTextCallback(1, 2);
    EXPECT_EQ(w.list->GetItemText(1, 2), QStringLiteral("r1c2d101"));
    ListColumn column;
    ASSERT_TRUE(w.list->GetColumn(1, column));
    EXPECT_EQ(column.iSubItem, 20);
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(w.list->GetHeaderCtrl()->Item(1)->lParam, 20);
}

TEST(ListCtrlItems, InsertAndDeleteKeepTheFocusedRowsIdentity)
{
    ListWindow w(4);
    // The focus is on data 102. A row inserted above moves it from 2 to 3, and deleting row 1
    // moves it back to 2. Deleting the focused row itself leaves no focus; no neighbour inherits
    // it.
    w.list->SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    w.list->InsertItem(0, 99u);
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), 3);
    w.list->DeleteItem(1);
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(w.list->GetItemData(2), 102u);
    w.list->DeleteItem(2);
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), -1);
}

TEST(ListCtrlItems, SetItemsDataReplacesEveryRowWithCallbackRows)
{
    ListWindow w(30);
    w.list->SetItemText(2, 1, QStringLiteral("stored"));
    w.list->SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Selection, focus and scroll position all lie beyond the three rows that follow, so any of
    // them left over from the old rows would show.
    w.list->EnsureVisible(29, false);
    ASSERT_GT(w.list->GetTopIndex(), 0);

    w.list->SetItemsData({7, 3, 9});
    ASSERT_EQ(w.list->GetItemCount(), 3);
    EXPECT_EQ(w.list->GetItemData(0), 7u);
    EXPECT_EQ(w.list->GetItemData(2), 9u);
    EXPECT_EQ(w.list->GetItemText(2, 1), QStringLiteral("r2c1d9")) << "no stored text survives";
    EXPECT_TRUE(w.Selected().empty());
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), -1);
    EXPECT_EQ(w.list->GetTopIndex(), 0);
    w.list->SetItemsData({});
    EXPECT_EQ(w.list->GetItemCount(), 0);
}

TEST(ListCtrlMouse, ButtonDownSelectsAndFocusesThenReleaseNotifiesControlBeforeOwner)
{
    ListWindow w(5, LVS_SINGLESEL);
    QTest::mousePress(w.list->viewport(), Qt::LeftButton, {}, w.RowPoint(2));
    EXPECT_EQ(w.list->GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    // Drops the state changes logged by the press, so that the comparison below sees the release
    // alone.
    w.owner.log.clear();
    QTest::mouseRelease(w.list->viewport(), Qt::LeftButton, {}, w.RowPoint(2));
    EXPECT_EQ(w.owner.log, (std::vector<std::string>{"control click 2", "owner click 2"}));
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.RowPoint(4));
    EXPECT_EQ(w.Selected(), (std::vector<int>{4}));
    EXPECT_EQ(w.list->GetItemState(2, LVIS_FOCUSED), 0u);
}

TEST(ListCtrlMouse, MultipleSelectionWithControlAndShift)
{
    ListWindow w(6);
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.RowPoint(1));
    // The control click also moves the anchor to row 3. The shift click therefore selects 3 to 5
    // and drops row 1, rather than extending from row 1.
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::ControlModifier, w.RowPoint(3));
    EXPECT_EQ(w.Selected(), (std::vector<int>{1, 3}));
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::ShiftModifier, w.RowPoint(5));
    EXPECT_EQ(w.Selected(), (std::vector<int>{3, 4, 5}));
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, QPoint(280, 200));  // below the rows
    EXPECT_TRUE(w.Selected().empty());
}

TEST(ListCtrlMouse, DoubleClickNotifiesTheOwner)
{
    ListWindow w(3);
    QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, w.RowPoint(1));
    EXPECT_EQ(w.owner.log.back(), "owner dblclk 1");
}

// One key press from row start. A focus of 0 or more is the expected row; a negative one, -n,
// means n pages down, since the page size is known only at run time. A top of -1 leaves the top
// row unchecked.
struct KeyCase {
    Qt::Key key;
    int start;
    int focus;
    int top;
};

class ListCtrlKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ListCtrlKeys, MoveFocusSelectionAndScroll)
{
    ListWindow w(50, LVS_SINGLESEL);
    const int perPage = w.list->GetCountPerPage();
    // Guarantees that row 3, the start of the Up case, is on the first page, so that its expected
    // top row of 0 holds.
    ASSERT_GT(perPage, 3);
    const KeyCase& c = GetParam();
    w.list->SetItemState(c.start, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    w.list->EnsureVisible(c.start, false);
    QTest::keyClick(w.list, c.key);
    // Each page moves by perPage - 1 rows. For focus -1 from row 0 and 10 rows per page, that is 0
    // + 10 - 1 = 9, the last row of the first page.
    const int expectedFocus = c.focus >= 0 ? c.focus : c.start + (-c.focus) * perPage - (-c.focus);
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), expectedFocus);
    EXPECT_EQ(w.Selected(), (std::vector<int>{expectedFocus}));
    if (c.top >= 0)
        EXPECT_EQ(w.list->GetTopIndex(), c.top);
    EXPECT_GE(expectedFocus, w.list->GetTopIndex());
    EXPECT_LT(expectedFocus, w.list->GetTopIndex() + perPage);
}

INSTANTIATE_TEST_SUITE_P(Keys, ListCtrlKeys,
                         testing::Values(KeyCase{Qt::Key_Down, 0, 1, 0}, KeyCase{Qt::Key_Up, 3, 2, 0},
                                         KeyCase{Qt::Key_Up, 0, 0, 0}, KeyCase{Qt::Key_End, 0, 49, -1},
                                         KeyCase{Qt::Key_Home, 49, 0, 0},
                                         // PageDown from the top row goes to the last row of the page.
                                         KeyCase{Qt::Key_PageDown, 0, -1, 0}));

TEST(ListCtrlScroll, ScrollsByRowsVerticallyAndPixelsHorizontally)
{
    ListWindow w(100);
    // Makes the columns 80 + 80 + 400 = 560 pixels wide, more than the 300 of the list; without
    // this there would be nothing to scroll sideways.
    w.list->SetColumnWidth(2, 400);
    w.list->Scroll(QSize(0, 3 * 20));
    EXPECT_EQ(w.list->GetTopIndex(), 3);
    w.list->Scroll(QSize(0, 5));  // part of a row scrolls a whole row
    EXPECT_EQ(w.list->GetTopIndex(), 4);
    w.list->Scroll(QSize(7, 0));
    EXPECT_EQ(w.list->GetScrollX(), 7);
    Rect rc;
    ASSERT_TRUE(w.list->GetItemRect(4, rc, LVIR_BOUNDS));
    // Row 4 is the top row, so it starts right below the header. The bounds span all columns,
    // shifted left by the 7 scrolled pixels.
    EXPECT_EQ(rc, Rect(-7, w.list->GetHeaderHeight(), 560 - 7, w.list->GetHeaderHeight() + 20));
    EXPECT_EQ(w.list->HitTest(QPoint(10, w.list->GetHeaderHeight() + 25)), 5);
    EXPECT_EQ(w.list->HitTest(QPoint(10, w.list->GetHeaderHeight() - 1)), -1);  // the header
    EXPECT_TRUE(w.list->EnsureVisible(0, false));
    EXPECT_EQ(w.list->GetTopIndex(), 0);
}

TEST(ListCtrlRects, IconAndLabelRectanglesFollowTheImageLists)
{
    ListWindow w(2);
    Rect icon, label;
    ASSERT_TRUE(w.list->GetItemRect(0, icon, LVIR_ICON));
    ASSERT_TRUE(w.list->GetItemRect(0, label, LVIR_LABEL));
    // Without image lists the icon takes no room and the label fills the first column.
    EXPECT_EQ(icon.Width(), 0);
    EXPECT_EQ(label.left, 0);
    EXPECT_EQ(label.right, 80);
    ImageList small(QSize(16, 16)), state(QSize(12, 12));
    w.list->SetImageList(&small, LVSIL_SMALL);
    w.list->SetImageList(&state, LVSIL_STATE);
    w.list->GetItemRect(0, icon, LVIR_ICON);
    w.list->GetItemRect(0, label, LVIR_LABEL);
    // The state image comes first with 12 pixels, then the small icon from 12 to 28, and the label
    // gets the rest.
    EXPECT_EQ(icon.left, 12);
    EXPECT_EQ(icon.right, 28);
    EXPECT_EQ(label.left, 28);
    EXPECT_FALSE(w.list->GetItemRect(5, label, LVIR_LABEL));
}

TEST(ListCtrlSort, SortsByItemDataAndRowsKeepTheirStates)
{
    ListWindow w(5);
    w.list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // data 101
    w.list->SetItemText(1, 1, QStringLiteral("kept"));
    // Sorts in descending order, 104 to 100, so data 101 goes from row 1 to row 3 and must take
    // its states and stored text along.
    ASSERT_TRUE(w.list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); }));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.list->GetItemData(i), static_cast<std::uint32_t>(104 - i));
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_EQ(w.Selected(), (std::vector<int>{3}));
    EXPECT_EQ(w.list->GetItemText(3, 1), QStringLiteral("kept"));
}

TEST(ListCtrlSort, ArrangeTakesOnlyAPermutationAndRowsKeepTheirStates)
{
    ListWindow w(4);
    w.list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // data 100
    w.list->SetItemText(0, 1, QStringLiteral("kept"));
    // In turn: too short, an index out of range, a duplicate. The first vector names its type
    // because the type of the whole braced list is deduced from it.
    for (const std::vector<std::uint32_t>& bad : {std::vector<std::uint32_t>{0, 1, 2}, {0, 1, 2, 4}, {0, 1, 1, 3}})
        EXPECT_FALSE(w.list->ArrangeItems(bad));
    EXPECT_EQ(w.list->GetItemData(0), 100u) << "a refused order moves nothing";

    // Entry i names the old row that moves to row i. Old row 0 stands at position 1, so data 100
    // ends up in row 1.
    ASSERT_TRUE(w.list->ArrangeItems({2, 0, 3, 1}));
    const std::uint32_t expected[] = {102, 100, 103, 101};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.list->GetItemData(i), expected[i]);
    EXPECT_EQ(w.list->GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(w.Selected(), (std::vector<int>{1}));
    EXPECT_EQ(w.list->GetItemText(1, 1), QStringLiteral("kept"));
}

// The selected rows as a walk over every row sees them, against what the list
// answers without walking: through selecting, deleting, moving and clearing rows.
TEST(ListCtrlSelection, CountAndFirstSelectedFollowEveryChange)
{
    for (const unsigned style : {0u, LVS_SINGLESEL}) {
        SCOPED_TRACE(style ? "single selection" : "multiple selection");
        ListWindow w(6, style);
        auto expectConsistent = [&w](const char* step) {
            SCOPED_TRACE(step);
            int count = 0;
            int first = -1;
            for (int row = 0; row < w.list->GetItemCount(); ++row)
                if (w.list->GetItemState(row, LVIS_SELECTED)) {
                    ++count;
                    first = first < 0 ? row : first;
                }
            EXPECT_EQ(w.list->GetSelectedCount(), count);
            EXPECT_EQ(w.list->GetNextItem(-1, LVNI_SELECTED), first);
        };
        expectConsistent("nothing selected");
        w.list->SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
        w.list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        // Selecting a selected row again must not raise the count; a counter that went up on each
        // call would fail here.
        w.list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        expectConsistent("two rows selected, one twice");
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.RowPoint(5));
        expectConsistent("a click selects one row only");
        EXPECT_EQ(w.Selected(), (std::vector<int>{5}));
        // Row -1 addresses all rows. For single selection the outcome is not spelled out; the
        // check only asks that count and first row agree with the walk.
        w.list->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        expectConsistent("all rows selected");
        w.list->DeleteItem(0);
        w.list->SetItemState(1, 0, LVIS_SELECTED);
        expectConsistent("a selected row deleted, another unselected");
        ASSERT_TRUE(w.list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); }));
        expectConsistent("rows sorted");
        w.list->DeleteAllItems();
        expectConsistent("rows cleared");
        // A first selected row remembered from before the clearing would now point at this
        // unselected row.
        w.list->InsertItem(0, 7u);
        expectConsistent("a new row");
    }
}

TEST(ListCtrlPaint, OnlyVisibleRowsAreDrawnAndNoneWhileRedrawIsOff)
{
    ListWindow w(100000);
    // Showing the window may already have painted rows, so the count restarts before the grab.
    w.list->drawn = 0;
    w.list->viewport()->grab();
    const int visible = w.list->GetCountPerPage();
    EXPECT_GE(w.list->drawn, visible);
    // One row more than the page count is allowed for a last row that is only partly visible.
    EXPECT_LE(w.list->drawn, visible + 1);
    w.list->SetRedraw(false);
    w.list->drawn = 0;
    w.list->viewport()->repaint();
    EXPECT_EQ(w.list->drawn, 0);
    w.list->SetRedraw(true);
    w.list->viewport()->repaint();
    EXPECT_GT(w.list->drawn, 0);
}

TEST(ListCtrlState, StateChangesAreNotifiedWithOldAndNewStates)
{
    ListWindow w(3, LVS_SINGLESEL);
    w.list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    w.owner.log.clear();
    w.list->SetItemState(2, LVIS_SELECTED | LVIS_CUT, LVIS_SELECTED | LVIS_CUT);
    // With single selection, row 0 loses its selection first. Row 2 then reports both new bits in
    // one change: 2 + 4 = 6.
    EXPECT_EQ(w.owner.log, (std::vector<std::string>{"changed 0 2>0", "changed 2 0>6"}));
    EXPECT_EQ(w.list->GetItemState(2, LVIS_CUT), LVIS_CUT);
    w.list->SetItemState(2, 0x3000, LVIS_STATEIMAGEMASK);
    EXPECT_EQ(w.list->GetItemState(2, LVIS_STATEIMAGEMASK), 0x3000u);
}

} // namespace
