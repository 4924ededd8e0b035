// CGridListCtrl's input: clicks move the cell cursor, Left and Right move it along
// the focused row, the header's right-button menu, and tips over clipped cells.

#include "gridlist/gridlistctrl.h"

#include "gridlist/gridcolumnset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridtipwnd.h"
#include "gridlist/iconmenu.h"
#include "platform/listctrlaccessible.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

void CGridListCtrl::InvalidateCell(int nRow, int nColumn)
{
    Rect rc;
    GetCellRect(nRow, nColumn, rc);
    if (!rc.IsRectEmpty())
        InvalidateRect(rc, true);
}

void CGridListCtrl::OnNotifyClick(const ListNotify& n)
{
    if (!hasFocus())
        setFocus();
    int column = 0;
    const int row = HitTestCell(n.ptAction, &column);
    // The first column of a category row is its expand button.
    if (row >= 0 && column == 0 && ToggleCategory(row))
        return;
    if (row >= 0) {
        if (column != m_nCursorColumn) {
            if (m_nCursorColumn >= 0)
                InvalidateCell(row, m_nCursorColumn);
            InvalidateCell(row, column);
            m_nCursorColumn = column;
            listaccessible::NotifyFocus(*this);
        }
        // A click that finds the row unfocused only gives it the focus. The list's
        // own button-down handling focuses the row before the click arrives, so a
        // click edits only when its row had the focus already as it was pressed:
        // the first click on a row selects it, the next one edits its cell.
        if (!(GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED))
            SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        else if (row == m_nPressFocusedRow && CategoryOfRow(row) < 0)
            StartCellEditor(row, column, true, viewport()->mapToGlobal(n.ptAction));
    }
    m_nPressFocusedRow = -1;
    ListCtrl::OnNotifyClick(n);
}

void CGridListCtrl::OnLButtonDblClk(QPoint pt)
{
    SetFocusIfNeeded();
    // Any other cell of a category row opens or closes it too; the first
    // column's click has done so already.
    int column = 0;
    const int row = HitTestCell(pt, &column);
    if (row >= 0 && column != 0 && ToggleCategory(row))
        return;
    ListCtrl::OnLButtonDblClk(pt);
}

void CGridListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        OnEditCopy();
        return;
    }
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && !(event->modifiers() & Qt::AltModifier);
    if (enter && (m_dwGridStyle & (GLS_RETURNNOTIFY | GLS_RETURNEDIT))
        && ToggleCategory(GetNextItem(-1, LVNI_SELECTED)))
        return;
    // Enter opens the cursor cell's editor or tells the owner (gridlistedit.cpp).
    if (enter && OnReturnKey()) {
        event->accept();
        return;
    }
    ListCtrl::keyPressEvent(event);
}

bool CGridListCtrl::MoveCursorColumn(int nTo)
{
    const int old = m_nCursorColumn;
    m_nCursorColumn = nTo;
    listaccessible::NotifyFocus(*this);
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused < 0)
        return false;
    if (EnsureColumnVisible(nTo)) {
        InvalidateCell(focused, nTo);
        if (old >= 0)
            InvalidateCell(focused, old);
    }
    return true;
}

bool CGridListCtrl::OnNotifyKeyDown(int key)
{
    if ((m_dwGridStyle & GLS_CELLTIPS) && m_pTipWnd && m_pTipWnd->isVisible())
        m_pTipWnd->HideTip();
    bool consumed = false;
    if (key == Qt::Key_Left)
        consumed = m_nCursorColumn <= 0 || MoveCursorColumn(m_nCursorColumn - 1);
    else if (key == Qt::Key_Right)
        consumed = m_nCursorColumn >= GetColumnCount() - 1 || MoveCursorColumn(m_nCursorColumn + 1);
    ListCtrl::OnNotifyKeyDown(key);
    return consumed;
}

bool CGridListCtrl::IsHeaderMenuCommandEnabled(int nCmdId) const
{
    switch (nCmdId) {
    case ID_GRID_SORT_ASCENDING:
    case ID_GRID_SORT_DESCENDING:
        return m_dwGridStyle & GLS_SORTABLE;
    case ID_GRID_CUSTOMIZE_COLUMNS:
    case ID_GRID_COLUMN_FORMAT:
        return CanEditColumns();
    default:
        return false;
    }
}

void CGridListCtrl::OnHeaderMenuCommand(int nCmdId)
{
    switch (nCmdId) {
    case ID_GRID_SORT_ASCENDING: OnSortAscending(); break;
    case ID_GRID_SORT_DESCENDING: OnSortDescending(); break;
    case ID_GRID_CUSTOMIZE_COLUMNS: OnCustomizeColumns(); break;
    case ID_GRID_COLUMN_FORMAT: OnColumnFormat(); break;
    default: break;
    }
}

void CGridListCtrl::OnHeaderRClick(QPoint globalPos)
{
    m_nHeaderMenuColumn = -1;
    if (m_pGridHeader) {
        const QPoint pt = m_pGridHeader->mapFromGlobal(globalPos);
        for (int position = 0; position < m_pGridHeader->GetItemCount(); ++position)
            if (m_pGridHeader->GetItemRect(position).PtInRect(pt)) {
                m_nHeaderMenuColumn = position;
                break;
            }
    }
    CIconMenu menu;
    menu.AppendMenu(ID_GRID_SORT_ASCENDING, tr("Sort ascending"));
    menu.AppendMenu(ID_GRID_SORT_DESCENDING, tr("Sort descending"));
    menu.AppendSeparator();
    menu.AppendMenu(ID_GRID_CUSTOMIZE_COLUMNS, tr("Customize header"));
    menu.AppendMenu(ID_GRID_COLUMN_FORMAT, tr("Header format"));
    menu.LoadToolbar(IDR_GRID_TOOLBAR);
    menu.MakeOwnerDraw();
    menu.UpdateMenuUI([this](int id) { return IsHeaderMenuCommandEnabled(id); });
    if (const int chosen = menu.TrackPopupMenu(globalPos))
        OnHeaderMenuCommand(chosen);
    ListCtrl::OnHeaderRClick(globalPos);
}

void CGridListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if ((m_dwGridStyle & GLS_CELLTIPS) && m_pTipWnd && event->buttons() == Qt::NoButton
        && event->modifiers() == Qt::NoModifier && hasFocus()) {
        m_pTipWnd->HideOutside(event->globalPosition().toPoint());
        ShowCellTip(event->position().toPoint());
    }
    ListCtrl::mouseMoveEvent(event);
}

void CGridListCtrl::mousePressEvent(QMouseEvent* event)
{
    // A quick second click after a first one on the tip is the double click the
    // person made, though the window system saw the clicks on two windows.
    if (m_pTipWnd && m_pTipWnd->CompletesDoubleClick(*event)) {
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, event->position(), event->globalPosition(),
                                event->button(), event->buttons(), event->modifiers());
        mouseDoubleClickEvent(&doubleClick);
        return;
    }
    // A plain left press on the row that has the focus: its click may edit.
    const int pressed = HitTest(event->position().toPoint());
    const bool plain = event->button() == Qt::LeftButton &&
                       !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    m_nPressFocusedRow = plain && pressed >= 0 && (GetItemState(pressed, LVIS_FOCUSED) & LVIS_FOCUSED) ? pressed : -1;
    ListCtrl::mousePressEvent(event);
}

bool CGridListCtrl::viewportEvent(QEvent* event)
{
    // The tip appearing under the mouse can itself make the viewport see the mouse
    // leave; only a mouse that really left the cell takes the tip away.
    if (event->type() == QEvent::Leave && m_pTipWnd)
        m_pTipWnd->HideOutside(QCursor::pos());
    return ListCtrl::viewportEvent(event);
}

void CGridListCtrl::ShowCellTip(QPoint pt)
{
    if (!(GetListStyle() & LVS_REPORT) || pt.x() >= viewport()->width())
        return;
    // The cell under the mouse, its row without the preview band.
    const int top = GetTopIndex();
    const int last = std::min(top + GetCountPerPage(), GetItemCount() - 1);
    for (int row = top; row <= last; ++row) {
        Rect bounds;
        if (!GetItemRect(row, bounds, LVIR_BOUNDS))
            continue;
        bounds.bottom -= m_cyPreview;
        if (!bounds.PtInRect(pt))
            continue;
        int left = bounds.left;
        for (int column = 0; column < GetColumnCount(); ++column) {
            const int width = GetColumnWidth(column);
            if (pt.x() < left || pt.x() > left + width) {
                left += width;
                continue;
            }
            // The button column and the category rows have no tips.
            if (m_pCategorySet && (column == 0 || CategoryOfRow(row) >= 0))
                return;
            Rect cell(left, bounds.top - 1, std::min(left + width, viewport()->width()), bounds.bottom);
            int offset = 5;
            if (column == 0) {
                Rect label;
                GetItemRect(row, label, LVIR_LABEL);
                offset = label.left - left + 2;
            }
            if ((m_dwGridStyle & GLS_IMAGECOLUMNS) && IsImageColumn(GetColumnId(column)))
                return;
            m_pTipWnd->ShowTip(cell, GetCellText(row, column), offset);
            return;
        }
        return;
    }
}
