// The list control as an accessible table. The table interface belongs to the
// list widget and lives as long as Qt's accessibility cache keeps it; the cells
// are small position-based interfaces made on demand and kept in the table's
// cache, so that a client asking twice for one cell gets the same object. A cell
// reads its texts and states from the list each time it is asked, which keeps it
// right after sorting or scrolling; rows and columns coming and going reset the
// cache (clients ask again after the model-change event).

#include "platform/listctrlaccessible.h"

#include "platform/listctrl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

// Qt's accessibility layer asks ListFactory for a list's table, the table makes cells through
// Cell, and each cell reads back from the list. Events go the other way: the Notify functions look
// the list up in Tables, and selection and structure changes wait in the table until Flush sends
// them. The type is declared here because the registry below holds pointers to it before its
// definition.
class TableAccessible;

listaccessible::EventObserver& Observer()
{
    static listaccessible::EventObserver observer;
    return observer;
}

void Send(QAccessibleEvent& event)
{
    // An empty std::function would throw when called, so it is tested first.
    if (Observer())
        Observer()(event);
    // The event stays the caller's; the senders here build it on the stack.
    QAccessible::updateAccessibility(&event);
}

// The lists a client has asked about; the others are told nothing.
std::unordered_map<const ListCtrl*, TableAccessible*>& Tables()
{
    // Tables add themselves in their constructor and leave in their destructor. The map doesn't
    // own them; Qt's accessibility cache does.
    static std::unordered_map<const ListCtrl*, TableAccessible*> tables;
    return tables;
}

// One cell; row -1 is the header row (the column headers).
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The cell stores a position, not an item, so after a sort the same object speaks for
    // whichever row now stands there.
    CellAccessible(ListCtrl* list, int row, int column) : m_list(list), m_row(row), m_column(column) {}

    bool isValid() const override;
    // A cell has no QObject of its own, so events about it are built from the interface pointer
    // instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    // Looked up on each call rather than stored, because Qt may drop the table interface while the
    // list lives on. Once the list is gone the QPointer is null and so is the parent.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Header cells don't offer the cell interface, whose rowIndex would be -1. The cast
        // matters: with two base classes the pointer must be adjusted before it passes through
        // void*.
        return type == QAccessible::TableCellInterface && m_row >= 0 ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    // Cells never span, so both extents are 1.
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int rowIndex() const override { return m_row; }
    QAccessibleInterface* table() const override { return parent(); }

    int Row() const { return m_row; }
    int Column() const { return m_column; }

private:
    // Becomes null by itself when the list is destroyed; isValid tests this before anything reads
    // through it.
    QPointer<ListCtrl> m_list;
    int m_row;
    int m_column;
};

class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccessible(ListCtrl* list) : QAccessibleWidget(list, QAccessible::Table), m_list(list)
    {
        // From here on the Notify functions find this table and stop returning early.
        Tables()[list] = this;
    }
    ~TableAccessible() override
    {
        // Uses the stored key and not List(), which reads widget() and may have nothing to return
        // by now.
        Tables().erase(m_list);
        ForgetCells();
    }

    // Callers need a living list, since the result is dereferenced without a test. The destructor
    // therefore keeps away from it.
    ListCtrl& List() const { return *static_cast<ListCtrl*>(widget()); }

    // QAccessibleInterface
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Without this answer clients would see a plain widget and never ask for rows or cells.
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    // Selection goes by whole rows, so two selected rows in a list of three columns make six
    // cells. The column selection methods below answer zero, empty or false for the same reason.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override;
    int columnCount() const override { return List().GetHeaderCtrl()->GetItemCount(); }
    QString columnDescription(int column) const override;
    int rowCount() const override { return List().GetItemCount(); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return List().GetSelectedCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return List().GetItemState(row, LVIS_SELECTED) != 0; }
    // The mask names only LVIS_SELECTED, so the row's focus state is not part of the change.
    bool selectRow(int row) override { return List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override { return List().SetItemState(row, 0, LVIS_SELECTED); }
    bool unselectColumn(int) override { return false; }
    // Qt calls this for a table model-change event. When the event came from Flush the cache is
    // already empty and the call does nothing.
    void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

    // The header cell of column (row -1) or a body cell, made when first asked for.
    QAccessibleInterface* Cell(int row, int column) const;
    int BuiltCells() const { return static_cast<int>(m_cells.size()); }

    // Changes are collected during one turn of the event loop and told at its end.
    void QueueStructure() { m_structureChanged = true; ScheduleFlush(); }
    void QueueSelection(int row, bool selected);

private:
    // Up to this many selection changes in one flush are told row by row; more are told as a
    // single event for the whole table.
    static constexpr int kSelectionEventsEach = 8;

    void ForgetCells();
    void ScheduleFlush();
    void Flush();

    // The registry's key: widget() no longer names the list while Qt deletes
    // this interface after the list itself has gone.
    const ListCtrl* m_list;
    // Maps row and column to the id under which Qt's cache holds the cell. It is mutable because
    // const queries such as cellAt and child create cells.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    // Holds at most kSelectionEventsEach entries, in the order the changes came.
    std::vector<std::pair<int, bool>> m_selectionChanges;
    // Counts the changes beyond the limit too, so it can exceed the size of the vector above.
    int m_selectionChangeCount = 0;
    bool m_structureChanged = false;
    // True from the moment a timer is started until Flush runs, which keeps it to one timer at a
    // time.
    bool m_flushScheduled = false;
};

// ---- cells ------------------------------------------------------------------

bool CellAccessible::isValid() const
{
    if (!m_list)
        return false;
    // Row -1 passes as the header row. The counts are read afresh, so a cell whose row or column
    // has been removed turns invalid.
    const bool rowOk = m_row >= -1 && m_row < m_list->GetItemCount();
    return rowOk && m_column >= 0 && m_column < m_list->GetHeaderCtrl()->GetItemCount();
}

QWindow* CellAccessible::window() const
{
    QAccessibleInterface* table = parent();
    return table ? table->window() : nullptr;
}

QString CellAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (m_row < 0) {
        const HeaderItem* item = m_list->GetHeaderCtrl()->Item(m_column);
        // Header cells have a name and no other text. A null item gives an empty string too.
        if (t != QAccessible::Name || !item)
            return {};
        // A column without a label (the row numbers) is still named.
        return item->text.isEmpty() ? QCoreApplication::translate("ListCtrl", "Column %1").arg(m_column + 1) : item->text;
    }
    switch (t) {
    case QAccessible::Name: return m_list->AccessibleCellText(m_row, m_column);
    // Given on the first column only, so that reading across a row doesn't repeat it for each
    // cell.
    case QAccessible::Description: return m_column == 0 ? m_list->AccessibleRowDescription(m_row) : QString();
    default: return {};
    }
}

QRect CellAccessible::rect() const
{
    if (!isValid())
        return {};
    if (m_row < 0) {
        HeaderCtrl* header = m_list->GetHeaderCtrl();
        // Header rectangles are relative to the header widget, so they are mapped through it; body
        // cells below are mapped through the viewport.
        const Rect column = header->GetItemRect(m_column);
        return QRect(header->mapToGlobal(QPoint(column.left, column.top)), QSize(column.Width(), column.Height()));
    }
    const Rect cell = m_list->AccessibleCellRect(m_row, m_column);
    return QRect(m_list->viewport()->mapToGlobal(QPoint(cell.left, cell.top)), QSize(cell.Width(), cell.Height()));
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State st;
    if (!isValid()) {
        // A client may still hold a cell whose position has gone; it learns so from this flag, and
        // the list isn't read for that row.
        st.invalid = true;
        return st;
    }
    if (m_row < 0) {
        HeaderCtrl* header = m_list->GetHeaderCtrl();
        st.focusable = true;
        st.focused = header->hasFocus() && header->GetFocusItem() == m_column;
        return st;
    }
    st.selectable = true;
    st.focusable = true;
    // Set unless the list is limited to a single selected row.
    st.multiSelectable = !(m_list->GetListStyle() & LVS_SINGLESEL);
    st.selected = m_list->GetItemState(m_row, LVIS_SELECTED) != 0;
    // Three conditions meet here: the list has the keyboard focus, the row is the focused one, and
    // the column is the list's focus column. So no more than one cell of a row reports focus.
    st.focused = m_list->hasFocus() && m_list->GetItemState(m_row, LVIS_FOCUSED) != 0
                 && m_column == m_list->AccessibleFocusColumn();
    const int top = m_list->GetTopIndex();
    // With top row 10 and a page of 5, rows 10 to 15 count as on screen, one more than a page,
    // which leaves room for a row cut off at the bottom.
    st.offscreen = m_row < top || m_row > top + m_list->GetCountPerPage();
    if (m_column == 0) {
        // Expansion belongs to the row and is reported on its first cell only. None leaves all
        // three flags false.
        const RowExpansion expansion = m_list->AccessibleRowExpansion(m_row);
        st.expandable = expansion != RowExpansion::None;
        st.expanded = expansion == RowExpansion::Expanded;
        st.collapsed = expansion == RowExpansion::Collapsed;
    }
    return st;
}

bool CellAccessible::isSelected() const
{
    return isValid() && m_list->GetItemState(m_row, LVIS_SELECTED) != 0;
}

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const
{
    // The cast holds because ListFactory makes a TableAccessible for a ListCtrl. A null parent
    // stays null through it and is caught below.
    auto* table = static_cast<TableAccessible*>(parent());
    if (!table || !isValid())
        return {};
    return {table->Cell(-1, m_column)};
}

// ---- table ------------------------------------------------------------------

QAccessibleInterface* TableAccessible::Cell(int row, int column) const
{
    // Row -1 is accepted for the header. Positions outside the table give null and are never
    // cached.
    if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    const auto key = std::make_pair(row, column);
    // The map holds ids, so the pointer is fetched from Qt's cache on each request.
    if (auto it = m_cells.find(key); it != m_cells.end())
        return QAccessible::accessibleInterface(it->second);
    auto* cell = new CellAccessible(&List(), row, column);
    // Registering hands the cell to Qt's cache, which owns it from now on. It is deleted through
    // its id in ForgetCells, never directly.
    m_cells.emplace(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

void TableAccessible::ForgetCells()
{
    // This destroys the cell objects, so a raw pointer obtained from Cell must not be kept across
    // a call that can reach here.
    for (const auto& [key, id] : m_cells)
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

QAccessibleInterface* TableAccessible::cellAt(int row, int column) const
{
    // Table rows start at 0 for clients. The header row is reached through child, childAt or
    // columnHeaderCells.
    return row >= 0 ? Cell(row, column) : nullptr;
}

QAccessibleInterface* TableAccessible::child(int index) const
{
    const int columns = columnCount();
    // The test for no columns also prevents a division by zero below. An index past the end
    // becomes a row that Cell refuses.
    if (index < 0 || columns == 0)
        return nullptr;
    // Children run row by row with the header first. With three columns, index 7 gives row 7 / 3 -
    // 1 = 1 and column 7 % 3 = 1, and indexOfChild turns that back into (1 + 1) * 3 + 1 = 7.
    return Cell(index / columns - 1, index % columns);
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    // Refuses foreign interfaces, cells of another list and cells whose position has gone, for
    // which the formula below would give a false index.
    if (!cell || !cell->isValid() || cell->parent() != this)
        return -1;
    return (cell->Row() + 1) * columnCount() + cell->Column();
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const
{
    ListCtrl& list = List();
    HeaderCtrl* header = list.GetHeaderCtrl();
    const QPoint inHeader = header->mapFromGlobal(QPoint(x, y));
    // Only x counts for the column. With y set to 0 the hit test also works for points far below
    // the header.
    const int column = header->HitTest(QPoint(inHeader.x(), 0));
    if (column < 0)
        return nullptr;
    // The header is tried before the rows, so a point inside it yields a header cell.
    if (header->rect().contains(inHeader))
        return Cell(-1, column);
    const int row = list.HitTest(list.viewport()->mapFromGlobal(QPoint(x, y)));
    return row >= 0 ? Cell(row, column) : nullptr;
}

QAccessibleInterface* TableAccessible::focusChild() const
{
    const int row = List().GetNextItem(-1, LVNI_FOCUSED);
    // Null when no row has the focus, which NotifyFocus takes as nothing to tell.
    return row >= 0 ? Cell(row, List().AccessibleFocusColumn()) : nullptr;
}

QList<QAccessibleInterface*> TableAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    const int columns = columnCount();
    for (int row : selectedRows())
        for (int column = 0; column < columns; ++column)
            cells.append(Cell(row, column));
    return cells;
}

QString TableAccessible::columnDescription(int column) const
{
    const HeaderItem* item = List().GetHeaderCtrl()->Item(column);
    // An unlabelled column gives an empty description here, whereas its header cell makes up a
    // numbered name.
    return item ? item->text : QString();
}

QList<int> TableAccessible::selectedRows() const
{
    QList<int> rows;
    // Each search starts from the row just found, so the result is in ascending order; a negative
    // row ends it.
    for (int row = List().GetNextItem(-1, LVNI_SELECTED); row >= 0; row = List().GetNextItem(row, LVNI_SELECTED))
        rows.append(row);
    return rows;
}

void TableAccessible::QueueSelection(int row, bool selected)
{
    // Counting goes on after the vector is full, which lets Flush tell exactly eight changes from
    // more. A ninth change makes the count 9 while the vector stays at 8.
    if (++m_selectionChangeCount <= kSelectionEventsEach)
        m_selectionChanges.emplace_back(row, selected);
    ScheduleFlush();
}

void TableAccessible::ScheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // The lambda captures the list and not this, because Qt may delete the table before the timer
    // fires.
    QPointer<ListCtrl> list(&List());
    // A zero timer runs once control is back in the event loop, so a loop over many rows ends in
    // one flush. With the list as context, the timer is dropped if the list is destroyed first.
    QTimer::singleShot(0, list.data(), [list] {
        // The table is looked up again; if it has been removed meanwhile, nothing is sent.
        const auto it = list ? Tables().find(list.data()) : Tables().end();
        if (it != Tables().end())
            it->second->Flush();
    });
}

void TableAccessible::Flush()
{
    // Cleared before anything is sent, so that a change caused by a receiver of these events
    // schedules a flush of its own.
    m_flushScheduled = false;
    ListCtrl* list = &List();
    // The reset goes out before the selection events. The other way round, the cells those events
    // name would be destroyed straight afterwards.
    if (m_structureChanged) {
        m_structureChanged = false;
        ForgetCells();
        QAccessibleTableModelChangeEvent event(list, QAccessibleTableModelChangeEvent::ModelReset);
        Send(event);
    }
    const bool many = m_selectionChangeCount > kSelectionEventsEach;
    // The pending changes are moved out first, so changes queued while sending go into a fresh
    // vector and don't disturb the loop below.
    const auto changes = std::exchange(m_selectionChanges, {});
    m_selectionChangeCount = 0;
    if (many) {
        // Names the table and no single row; clients can read the selection anew through
        // selectedRows or selectedCells.
        QAccessibleEvent event(list, QAccessible::SelectionWithin);
        Send(event);
        return;
    }
    for (const auto& [row, selected] : changes) {
        // The first cell stands for the whole row and is made if need be. A row beyond the present
        // count gives null and is skipped.
        if (QAccessibleInterface* cell = Cell(row, 0)) {
            QAccessibleEvent event(cell, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            Send(event);
        }
    }
}

// The list's table interface when a client has asked for it, else null.
TableAccessible* TableOf(const ListCtrl& list)
{
    // Only looks up and never creates, so a list no client has asked about costs one search per
    // notification.
    const auto it = Tables().find(&list);
    return it != Tables().end() ? it->second : nullptr;
}

QAccessibleInterface* ListFactory(const QString& className, QObject* object)
{
    // Qt tries the class names from the object's own class up through its bases, so classes
    // derived from ListCtrl arrive here under this name as well.
    if (className == QLatin1String("ListCtrl"))
        if (auto* list = qobject_cast<ListCtrl*>(object))
            return new TableAccessible(list);
    return nullptr;
}

void InstallListFactory() { QAccessible::installFactory(ListFactory); }

} // namespace

// Before any list exists, so that no list is ever given a plain widget's interface.
Q_COREAPP_STARTUP_FUNCTION(InstallListFactory)

namespace listaccessible {

void NotifyFocus(ListCtrl& list)
{
    TableAccessible* table = TableOf(list);
    // The focused row can change while the keyboard focus is elsewhere. Telling clients then would
    // draw them away from the widget really in use.
    if (!table || !list.hasFocus())
        return;
    if (QAccessibleInterface* cell = table->focusChild()) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        Send(event);
    }
}

void NotifyHeaderFocus(ListCtrl& list, int column)
{
    TableAccessible* table = TableOf(list);
    // Same rule as in NotifyFocus, but the header is a widget with a focus of its own, so that is
    // the one tested.
    if (!table || !list.GetHeaderCtrl()->hasFocus())
        return;
    if (QAccessibleInterface* header = table->Cell(-1, column)) {
        QAccessibleEvent event(header, QAccessible::Focus);
        Send(event);
    }
}

void NotifySelection(ListCtrl& list, int row, bool selected)
{
    // Without a table the change can be dropped, since cells made later read the selection from
    // the list itself.
    if (TableAccessible* table = TableOf(list))
        table->QueueSelection(row, selected);
}

void NotifyStructure(ListCtrl& list)
{
    if (TableAccessible* table = TableOf(list))
        table->QueueStructure();
}

void SetEventObserver(EventObserver observer)
{
    // Replaces the previous observer; an empty function turns observing off.
    Observer() = std::move(observer);
}

int BuiltCellCount(ListCtrl& list)
{
    TableAccessible* table = TableOf(list);
    return table ? table->BuiltCells() : 0;
}

} // namespace listaccessible
