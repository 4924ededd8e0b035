// CGridListCtrl's in-place editing: opening the editors over a cell, storing what
// they return through the owner, going on to the next cell, and Enter.

#include "gridlist/gridlistctrl.h"

#include "gridlist/gridcellcombo.h"
#include "gridlist/gridcelledit.h"
#include "gridlist/grideditorlink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

// Opens an editor over a cell, hands its text to the owner and moves the cell cursor on
// afterwards. StartCellEditor picks a text or combo editor from the column masks, and both kinds
// scroll the cell into view before they are placed. Finished text comes back through
// OnEndLabelEdit, which passes it row by row to StoreCellText, where the owner's answer decides
// what the list keeps. OnGridCellMove and OnReturnKey share m_nCursorColumn, the column in which
// Enter starts the next edit. Editors do not follow scrolling, so CloseCellEditor has to run
// before the rows move.
bool CGridListCtrl::IsCellEditable(int nColumn) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return false;
    // The masks hold one bit per column id, not per position, and ids are taken modulo 32: ids 3
    // and 35 share bit 3.
    const std::uint32_t bit = 1u << (GetColumnId(nColumn) & 31);
    return ((m_dwEditMask | m_dwDropListMask | m_dwDropDownMask) & bit) != 0;
}

// Returns null when the column is not editable or the chosen editor could not be opened, so
// callers must not count on an editor.
QWidget* CGridListCtrl::StartCellEditor(int nRow, int nColumn, bool bByMouse, std::optional<QPoint> clickGlobal)
{
    if (!IsCellEditable(nColumn))
        return nullptr;
    const std::uint32_t bit = 1u << (GetColumnId(nColumn) & 31);
    // A column set in several masks gets the plain text editor first, then the fixed drop list;
    // only a column with neither bit gets a combo with editable text.
    if (m_dwEditMask & bit)
        return EditCellText(nRow, nColumn, bByMouse, clickGlobal);
    return EditCellCombo(nRow, nColumn, !(m_dwDropListMask & bit), bByMouse, clickGlobal);
}

void CGridListCtrl::CloseCellEditor()
{
    // The focus loss commits and closes the editor.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && viewport()->isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
    // An editor whose window is not active keeps its text over the focus loss;
    // it ends here all the same.
    for (CGridCellEdit* edit : viewport()->findChildren<CGridCellEdit*>(Qt::FindDirectChildrenOnly))
        edit->EndEdit();
    for (CGridCellCombo* combo : viewport()->findChildren<CGridCellCombo*>(Qt::FindDirectChildrenOnly))
        combo->EndEdit();
}

// Fills rc with the editor's place and returns false when the row cannot be shown or the column is
// out of range or narrower than 5 pixels. Both scrolls come before GetItemRect, since a rectangle
// read earlier would be out of date once the list moved.
bool CGridListCtrl::EditorCellRect(int nRow, int nCol, int nRightInset, Rect& rc)
{
    if (!EnsureVisible(nRow, true))
        return false;
    EnsureColumnVisible(nCol);
    if (nCol < 0 || nCol >= GetColumnCount() || GetColumnWidth(nCol) < 5)
        return false;
    Rect bounds;
    GetItemRect(nRow, bounds, LVIR_BOUNDS);
    int x = bounds.left;
    for (int i = 0; i < nCol; ++i)
        x += GetColumnWidth(i);
    // With bounds.left 0, widths 40 and 100, column 1 and an inset of 6, x is 40 and the editor
    // spans 46 to 134, or less if the client area ends sooner. The preview band below the row's
    // text stays uncovered.
    rc = Rect(x + 6, bounds.top + 1, std::min(x + GetColumnWidth(nCol) - nRightInset, ClientWidth()),
              bounds.bottom - m_cyPreview - 2);
    // The editor does not scroll with the rows: scrolling by hand ends the edit first.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, &CGridListCtrl::CloseCellEditor, Qt::UniqueConnection);
    return true;
}

CGridCellEdit* CGridListCtrl::EditCellText(int nRow, int nCol, bool bByMouse, std::optional<QPoint> clickGlobal)
{
    Rect rc;
    if (!EditorCellRect(nRow, nCol, 6, rc))
        return nullptr;
    ListColumn column;
    GetColumn(nCol, column);
    const std::uint32_t data = GetItemData(nRow);
    QString text;
    GetCellText(nRow, nCol, text, &data);
    auto* edit = new CGridCellEdit(this, nRow, nCol, text, bByMouse);
    edit->Create(column.fmt & LVCFMT_JUSTIFYMASK, rc);
    // The owner may give the cell its own font and colour. They are applied before Start, and an
    // unanswered request leaves the editor as Create made it.
    if (m_dwGridStyle & GLS_CELLINFO) {
        GRIDCELLREQUEST request;
        request.nKind = GCR_CELLFORMAT;
        request.nCtrlId = RequestCtrlId();
        request.nRow = nRow;
        request.nColumnId = column.iSubItem;
        request.dwItemData = data;
        if (SendRequest(request)) {
            edit->setFont(FontForFlags(request));
            if (request.nFlags & GCF_USE_COLOR)
                edit->SetTextColor(request.crText);
        }
    }
    edit->Start(clickGlobal);
    return edit;
}

CGridCellCombo* CGridListCtrl::EditCellCombo(int nRow, int nCol, bool bEditable, bool bByMouse,
                                             std::optional<QPoint> clickGlobal)
{
    Rect rc;
    if (!EditorCellRect(nRow, nCol, 0, rc))
        return nullptr;
    GRIDCELLREQUEST request;
    request.nKind = GCR_COMBOITEMS;
    request.nCtrlId = RequestCtrlId();
    request.nRow = nRow;
    request.nColumnId = GetColumnId(nCol);
    request.dwItemData = GetItemData(nRow);
    request.nHint = 128;
    GetCellText(nRow, nCol, request.strText, &request.dwItemData);
    QStringList choices;
    // The owner fills this local list during the request, so the pointer is only good for that
    // call and is cleared before the request is reused.
    request.pItems = &choices;
    // A combo column whose owner supplies no choices is not edited.
    if (!SendRequest(request))
        return nullptr;
    auto* combo = new CGridCellCombo(this, nRow, nCol, request.strText, choices, bEditable, bByMouse);
    combo->m_bFlatButton = m_pCategorySet == nullptr;
    if (m_dwGridStyle & GLS_CELLINFO) {
        // The same request now asks for the format. Flags left from the first answer would
        // otherwise be read as format flags.
        request.nKind = GCR_CELLFORMAT;
        request.nHint = 0;
        request.nFlags = 0;
        request.pItems = nullptr;
        if (SendRequest(request)) {
            combo->m_hFont = FontForFlags(request);
            if (request.nFlags & GCF_USE_COLOR)
                combo->m_crText = request.crText;
        }
    }
    combo->Create(rc, clickGlobal);
    return combo;
}

// ---- storing --------------------------------------------------------------

void CGridListCtrl::OnEndLabelEdit(const LabelEdit& edit)
{
    if (!edit.text)
        return;  // cancelled
    // Every selected row takes the text, when the edited row is one of them: an
    // edit of a row outside the selection belongs to that row alone.
    const bool multi = (m_dwGridStyle & GLS_MULTIEDIT) && GetSelectedCount() > 1 &&
                       (GetItemState(edit.iItem, LVIS_SELECTED) & LVIS_SELECTED);
    // The rows are collected before anything is stored, because storing calls the owner and
    // rewrites items, which could disturb a walk over the live selection.
    std::vector<int> rows;
    if (multi)
        for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
    else
        rows.push_back(edit.iItem);
    for (const int row : rows)
        StoreCellText(row, edit.iSubItem, *edit.text);
    if (multi)
        SetFocusIfNeeded();
}

void CGridListCtrl::StoreCellText(int nRow, int nColumn, const QString& text)
{
    // Checked per row, as an earlier store in the same batch may have let the owner shorten the
    // list.
    if (nRow < 0 || nRow >= GetItemCount())
        return;
    GRIDCELLREQUEST request;
    request.nKind = GCR_STORETEXT;
    request.nCtrlId = RequestCtrlId();
    request.nRow = nRow;
    request.nColumnId = GetColumnId(nColumn);
    request.dwItemData = GetItemData(nRow);
    request.strText = text;
    const bool keepInList = SendRequest(request) != 0;
    const auto write = [&](int row) {
        // Unanswered, the cell shows the owner's own text again.
        if (keepInList)
            SetItemText(row, nColumn, request.strText);
        else
            SetItemTextCallback(row, nColumn);
        RedrawItems(row, row);
    };
    if (!m_pCategorySet)
        return write(nRow);
    // While grouping, a row may be shown more than once.
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemData(row) == request.dwItemData)
            write(row);
}

// ---- moving on from an editor ---------------------------------------------

int CGridListCtrl::OnGridCellMove(int nDirection, int nRow, int nColumn)
{
    const int columns = GetColumnCount();
    const int rows = GetItemCount();
    switch (nDirection) {
    case gridmove::kNextCell:
    case gridmove::kPreviousCell: {
        int row = nRow, column = nColumn;
        const bool forward = nDirection == gridmove::kNextCell;
        // Steps at least once, wrapping at row ends: with 4 columns, going forward from row 2,
        // column 3 leads to row 3, column 0. If no column is editable, the loop ends when the row
        // leaves the list, with cursor and selection untouched.
        do {
            column += forward ? 1 : -1;
            if (column >= columns) {
                column = 0;
                ++row;
            } else if (column < 0) {
                column = columns - 1;
                --row;
            }
            if (row < 0 || row >= rows || columns == 0)
                return 0;
        } while (!IsCellEditable(column));
        m_nCursorColumn = column;
        // A single selection moves along with the cursor; a multiple selection is kept and the new
        // row added to it.
        if (GetSelectedCount() == 1 && GetNextItem(-1, LVNI_SELECTED) != row)
            for (int selected = GetNextItem(-1, LVNI_SELECTED); selected >= 0;
                 selected = GetNextItem(selected, LVNI_SELECTED))
                SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // A category row is selected but gets no editor.
        if (CategoryOfRow(row) < 0)
            StartCellEditor(row, column, false);
        return 0;
    }
    case gridmove::kCursorLeft:
    case gridmove::kCursorRight: {
        if (nDirection == gridmove::kCursorLeft && m_nCursorColumn > 0)
            --m_nCursorColumn;
        else if (nDirection == gridmove::kCursorRight && m_nCursorColumn < columns - 1)
            ++m_nCursorColumn;
        const int selected = GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0) {
            // The cursor cell is drawn within its row, so the selected and focused rows are both
            // repainted. Either may be missing, which GetItemRect's result filters out.
            for (const int row : {selected, GetNextItem(-1, LVNI_FOCUSED)}) {
                Rect bounds;
                if (GetItemRect(row, bounds, LVIR_BOUNDS)) {
                    bounds.bottom -= 1;
                    InvalidateRect(bounds);
                }
            }
            EnsureColumnVisible(m_nCursorColumn);
        }
        return 0;
    }
    case gridmove::kRowUp:
    case gridmove::kRowDown: {
        const int focused = GetNextItem(-1, LVNI_FOCUSED);
        const int target = focused + (nDirection == gridmove::kRowUp ? -1 : 1);
        // The focus needs its own test: without a focused row, moving down gives -1 + 1 = 0, which
        // would pass as a valid target.
        if (focused < 0 || target < 0 || target >= rows)
            return 0;
        if (GetSelectedCount() == 1)
            SetItemState(focused, 0, LVIS_SELECTED | LVIS_FOCUSED);
        SetItemState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(target, false);
        return 0;
    }
    default: return 0;
    }
}

// ---- Enter and scrolling ----------------------------------------------------

bool CGridListCtrl::OnReturnKey()
{
    if (!(m_dwGridStyle & (GLS_RETURNNOTIFY | GLS_RETURNEDIT)))
        return false;
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && m_nCursorColumn >= 0 && (m_dwGridStyle & GLS_RETURNEDIT) && IsCellEditable(m_nCursorColumn)) {
        StartCellEditor(row, m_nCursorColumn, false);
        return true;
    }
    if (!(m_dwGridStyle & GLS_RETURNNOTIFY))
        return false;
    ListNotify n;
    n.iItem = row;
    // Enter is reported like a double click at the centre of the cell; a cursor column of -1
    // counts as column 0.
    n.iSubItem = std::max(m_nCursorColumn, 0);
    Rect cell;
    GetCellRect(row, n.iSubItem, cell);
    n.ptAction = QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    NotifyOwnerDblClk(n);
    return true;
}

void CGridListCtrl::wheelEvent(QWheelEvent* event)
{
    // Ending the edit first stores its text before the wheel moves the rows from under the editor.
    CloseCellEditor();
    ListCtrl::wheelEvent(event);
}
