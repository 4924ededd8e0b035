// The grid as assistive technology sees it: a table of the shown rows and
// columns, cells named by the texts the owner supplies, the header's labels as
// column headers, the selection and the focused cell, the events sent as they
// move, and cell interfaces made only when a client asks for them.
#include "gridlist/gridcategoryset.h"
#include "gridlist/gridlistctrl.h"
#include "platform/listctrlaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Texts from the row's item data, so that they travel with the row when it is sorted.
struct DataOwner final : ListCtrlOwner {
    void OnListGetDispInfo(ListCtrl&, DispInfo& info) override
    {
        // Item data 3 in column 1 reads "p3c1". The first number is the item and the second the
        // column position, so a test can tell a row that moved from one that stayed.
        if (info.mask & LVIF_TEXT)
            info.text = QStringLiteral("p%1c%2").arg(info.lParam).arg(info.iSubItem);
    }
};

// What a client read during one event. The texts are copied at once, because the cell may read
// differently, or be gone, by the time a test looks.
struct RecordedEvent {
    QAccessible::Event type;
    QString name;
    QString columnHeader;
};

// RecordEvent is a plain function and reaches the running test's list through this pointer; it is
// null between tests.
std::vector<RecordedEvent>* g_events = nullptr;

void RecordEvent(QAccessibleEvent& event)
{
    if (!g_events)
        return;
    RecordedEvent recorded{event.type(), {}, {}};
    // Reading the name and the column header here plays the part of a screen reader. It also makes
    // the list build those two interfaces, which CellsAreBuiltOnlyWhenAskedFor counts.
    if (QAccessibleInterface* iface = event.accessibleInterface()) {
        recorded.name = iface->text(QAccessible::Name);
        if (QAccessibleTableCellInterface* cell = iface->tableCellInterface())
            if (const auto headers = cell->columnHeaderCells(); !headers.isEmpty())
                recorded.columnHeader = headers.first()->text(QAccessible::Name);
    }
    g_events->push_back(recorded);
}

// Gives each test four columns and five rows with item data 1 to 5. The window stays hidden until
// a test shows it, since most checks need only the interfaces.
class GridAccessibleTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_window->resize(420, 200);
        m_grid = new CGridListCtrl(m_window.get());
        m_grid->setGeometry(0, 0, 420, 200);
        m_grid->SetOwner(&m_owner);
        m_grid->InitHeaderAndTip();
        const char* labels[] = {"#", "Last Name", "First Name", "City"};
        for (int i = 0; i < 4; ++i)
            m_grid->InsertGridColumn(i, QString::fromLatin1(labels[i]), 0, 90, i);
        for (int i = 0; i < 5; ++i)
            m_grid->InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
        // Set before the observer, so that RecordEvent has a list from its first call.
        g_events = &m_events;
        listaccessible::SetEventObserver(RecordEvent);
        // A client connects: from now on the list tells it what changes.
        ASSERT_NE(Table(), nullptr);
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, m_events before the window. Unhooking here keeps
        // events from the grid's destruction out of a list that no longer exists.
        listaccessible::SetEventObserver(nullptr);
        g_events = nullptr;
    }

    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleTableInterface* TableInterface() const { return Table()->tableInterface(); }
    QString CellName(int row, int column) const
    {
        QAccessibleInterface* cell = TableInterface()->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    }
    // Focus events depend on a window that is really active. The result is false if activation
    // does not come in time, and callers assert it.
    bool ShowFocused()
    {
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        if (!QTest::qWaitForWindowActive(m_window.get()))
            return false;
        m_grid->setFocus();
        QApplication::processEvents();
        return m_grid->hasFocus();
    }
    // Keeps the order of arrival, so back() is the latest event of that type.
    std::vector<RecordedEvent> EventsOf(QAccessible::Event type) const
    {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& e : m_events)
            if (e.type == type)
                found.push_back(e);
        return found;
    }

    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
    CGridListCtrl* m_grid = nullptr;
    DataOwner m_owner;
    std::vector<RecordedEvent> m_events;
};

TEST_F(GridAccessibleTest, ReadsAsATableOfCellsUnderColumnHeaders)
{
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_NE(TableInterface(), nullptr);
    EXPECT_EQ(TableInterface()->rowCount(), 5);
    EXPECT_EQ(TableInterface()->columnCount(), 4);
    // The header labels are children too, as a row before the data: 6 * 4 = 24.
    EXPECT_EQ(table->childCount(), (5 + 1) * 4);

    // Children 0 to 3 are the headers, so child 1 belongs to column 1.
    QAccessibleInterface* header = table->child(1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), QStringLiteral("Last Name"));

    QAccessibleInterface* cell = TableInterface()->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("p3c1"));
    // The header row shifts the data rows by one: cell (2, 1) is child (2 + 1) * 4 + 1 = 13.
    EXPECT_EQ(cell, table->child(3 * 4 + 1)) << "a cell is the same object however it is reached";
    EXPECT_EQ(table->indexOfChild(cell), 3 * 4 + 1);
    EXPECT_EQ(cell->parent(), table);
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
    const auto headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first(), header);
    // One past the last row or column gives null, not the nearest cell.
    EXPECT_EQ(TableInterface()->cellAt(5, 0), nullptr);
    EXPECT_EQ(TableInterface()->cellAt(0, 4), nullptr);
}

TEST_F(GridAccessibleTest, CellsAndHitTestsFollowTheScreen)
{
    m_window->show();
    QApplication::processEvents();
    QAccessibleInterface* cell = TableInterface()->cellAt(1, 2);
    Rect rc;
    m_grid->GetCellRect(1, 2, rc);
    // GetCellRect answers in viewport coordinates and the interface in screen coordinates, so the
    // corner is mapped and the size kept.
    const QRect expected(m_grid->viewport()->mapToGlobal(QPoint(rc.left, rc.top)), QSize(rc.Width(), rc.Height()));
    EXPECT_EQ(cell->rect(), expected);
    EXPECT_EQ(Table()->childAt(expected.center().x(), expected.center().y()), cell);

    QAccessibleInterface* header = Table()->child(3);
    const QPoint headerCentre = header->rect().center();
    EXPECT_EQ(Table()->childAt(headerCentre.x(), headerCentre.y()), header);
}

TEST_F(GridAccessibleTest, TextsFollowSortsAndColumnMoves)
{
    // The cell is read once before the sort, so a name kept from the old order would show up in
    // the reads below.
    QAccessibleInterface* firstRow = TableInterface()->cellAt(0, 1);
    EXPECT_EQ(firstRow->text(QAccessible::Name), QStringLiteral("p1c1"));
    // Sorts by item data, highest first: for 1 and 5 the result is 5 - 1 = 4, which is positive
    // and puts 5 ahead. Row 0 then holds item 5 and row 4 item 1.
    m_grid->SortItems([](std::uint32_t a, std::uint32_t b) { return static_cast<int>(b) - static_cast<int>(a); });
    QApplication::processEvents();
    EXPECT_EQ(CellName(0, 1), QStringLiteral("p5c1"));
    EXPECT_EQ(CellName(4, 1), QStringLiteral("p1c1"));

    // Moving column 3 to 1 gives the order #, City, Last Name, First Name. The owner answers by
    // column position, so cell (0, 1) still ends in "c1" while the header above it changes.
    int from = 3, to = 1;
    m_grid->MoveColumn(from, to);
    QApplication::processEvents();
    EXPECT_EQ(Table()->child(1)->text(QAccessible::Name), QStringLiteral("City"));
    EXPECT_EQ(Table()->child(2)->text(QAccessible::Name), QStringLiteral("Last Name"));
    EXPECT_EQ(CellName(0, 1), QStringLiteral("p5c1")) << "the list's callback text of the moved column";
    EXPECT_FALSE(EventsOf(QAccessible::TableModelChanged).empty());
}

TEST_F(GridAccessibleTest, FocusEventsNameTheCellAndItsColumnAsTheFocusMoves)
{
    m_grid->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_grid->SetCursorColumn(1);
    ASSERT_TRUE(ShowFocused());
    // Showing and focusing the grid may send focus events of their own; they are dropped so that
    // the checks see what the keys cause.
    m_events.clear();

    QTest::keyClick(m_grid, Qt::Key_Down);
    auto focus = EventsOf(QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    // Down goes from row 0 to row 1, whose item data is 2, and the cursor column stays at 1.
    EXPECT_EQ(focus.back().name, QStringLiteral("p2c1"));
    EXPECT_EQ(focus.back().columnHeader, QStringLiteral("Last Name"));

    QTest::keyClick(m_grid, Qt::Key_Right);
    focus = EventsOf(QAccessible::Focus);
    EXPECT_EQ(focus.back().name, QStringLiteral("p2c2"));
    EXPECT_EQ(focus.back().columnHeader, QStringLiteral("First Name"));

    QAccessibleInterface* focused = Table()->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("p2c2"));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
    // The same column in the row the focus has left.
    EXPECT_FALSE(TableInterface()->cellAt(0, 2)->state().focused);
}

TEST_F(GridAccessibleTest, SelectionIsTheSelectedRowsBothWays)
{
    ASSERT_TRUE(TableInterface()->selectRow(1));
    ASSERT_TRUE(TableInterface()->selectRow(3));
    EXPECT_EQ(m_grid->GetSelectedCount(), 2);
    EXPECT_EQ(TableInterface()->selectedRows(), (QList<int>{1, 3}));
    EXPECT_TRUE(TableInterface()->isRowSelected(3));
    // Counts cells and not rows: two selected rows of four columns make 8.
    EXPECT_EQ(TableInterface()->selectedCellCount(), 8);
    ASSERT_TRUE(TableInterface()->unselectRow(1));
    EXPECT_EQ(TableInterface()->selectedRows(), (QList<int>{3}));

    // Row 1 was selected and unselected before this point, yet both changes must be told: two
    // additions, row 1 first, and one removal. A row's event names its first cell, hence "p2c0".
    QApplication::processEvents();
    const auto added = EventsOf(QAccessible::SelectionAdd);
    const auto removed = EventsOf(QAccessible::SelectionRemove);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].name, QStringLiteral("p2c0"));
    ASSERT_EQ(removed.size(), 1u);

    // Selecting many rows at once is told as one change, not one event a row.
    m_events.clear();
    for (int i = 0; i < 30; ++i)
        m_grid->InsertItemWithData(5 + i, static_cast<std::uint32_t>(6 + i));
    // Row -1 addresses all rows. There are 35 now and only row 3 is selected, so 34 change in this
    // one call.
    m_grid->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    QApplication::processEvents();
    EXPECT_TRUE(EventsOf(QAccessible::SelectionAdd).empty());
    EXPECT_EQ(EventsOf(QAccessible::SelectionWithin).size(), 1u);
}

TEST_F(GridAccessibleTest, ThePreviewBandIsTheFirstCellsDescription)
{
    // Returning 0 leaves a request unanswered, so kinds other than the preview text keep the
    // grid's own handling.
    m_grid->m_pfnCellInfo = [](GRIDCELLREQUEST& request) {
        if (request.nKind != GCR_PREVIEWTEXT)
            return 0;
        request.strText = QStringLiteral("Notes of %1").arg(request.dwItemData);
        return 1;
    };
    // The callback is already in place here; the description stays empty because no preview height
    // has been set.
    EXPECT_EQ(TableInterface()->cellAt(1, 0)->text(QAccessible::Description), QString()) << "no band, no description";
    m_grid->SetPreviewHeight(30);
    EXPECT_EQ(TableInterface()->cellAt(1, 0)->text(QAccessible::Description), QStringLiteral("Notes of 2"));
    EXPECT_EQ(TableInterface()->cellAt(1, 1)->text(QAccessible::Description), QString());
}

TEST_F(GridAccessibleTest, ACategoryRowReadsAsItsCaption)
{
    // Files each item under one category, which the first item creates and the later ones find at
    // index 0.
    m_grid->m_pfnCategorize = [](CGridCategorySet& set, std::uint32_t& item) {
        set.GetCategory(set.GetCategoryCount() ? 0 : set.AddCategory(QStringLiteral("All"))).Add(item);
    };
    m_grid->EnableCategories(true);
    // Categories start closed. Opening this one puts the items below it, so row 0 is the caption
    // and row 1 is item 1.
    m_grid->ToggleCategory(0);
    QApplication::processEvents();
    EXPECT_EQ(CellName(0, 0), QStringLiteral("Categoria: All (5 elementi)"));
    // The caption is the name of the first cell only; the other cells of a category row exist with
    // an empty name.
    EXPECT_EQ(CellName(0, 1), QString());
    EXPECT_EQ(CellName(1, 1), QStringLiteral("p1c1"));
}

TEST_F(GridAccessibleTest, CellsAreBuiltOnlyWhenAskedFor)
{
    // Starts at 5 because SetUp has already inserted rows 0 to 4; item data stays the row plus
    // one.
    for (int i = 5; i < 100'000; ++i)
        m_grid->InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
    m_grid->SetItemState(70'000, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(ShowFocused());
    ASSERT_EQ(TableInterface()->rowCount(), 100'000);
    // The count covers the header row and is reported without building the children: 100,001 * 4 =
    // 400,004.
    EXPECT_EQ(Table()->childCount(), 100'001 * 4);
    // Only the focused cell and its column header, which the client read on the focus event.
    EXPECT_EQ(listaccessible::BuiltCellCount(*m_grid), 2);

    EXPECT_EQ(CellName(99'999, 2), QStringLiteral("p100000c2"));
    EXPECT_TRUE(TableInterface()->cellAt(99'999, 2)->state().offscreen);
    // One more than before: the same cell was asked for twice but built once, and reading its name
    // did not build its column header.
    EXPECT_EQ(listaccessible::BuiltCellCount(*m_grid), 3);

    // Rows going away reset the cells; clients ask again after the change event.
    m_grid->DeleteItem(99'999);
    QApplication::processEvents();
    EXPECT_EQ(listaccessible::BuiltCellCount(*m_grid), 0);
    // The highest row is now 99,998, so the old last index gives null.
    EXPECT_EQ(TableInterface()->cellAt(99'999, 2), nullptr);
}

} // namespace
