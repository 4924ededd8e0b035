// What CGridListCtrl tells assistive technology: the same texts its owner
// supplies for drawing, and the cell cursor as the focused cell.

#include "gridlist/gridlistctrl.h"

QString CGridListCtrl::AccessibleCellText(int row, int column) const
{
    return GetCellText(row, column);
}

QString CGridListCtrl::AccessibleRowDescription(int row) const
{
    if (m_cyPreview <= 0 || row < 0 || row >= GetItemCount())
        return {};
    GRIDCELLREQUEST request;
    request.nKind = GCR_PREVIEWTEXT;
    request.nCtrlId = RequestCtrlId();
    request.nRow = row;
    request.nColumnId = GetColumnId(0);
    request.dwItemData = GetItemData(row);
    return SendRequest(request) ? request.strText : QString();
}

int CGridListCtrl::AccessibleFocusColumn() const
{
    return m_nCursorColumn >= 0 && m_nCursorColumn < GetColumnCount() ? m_nCursorColumn : 0;
}

Rect CGridListCtrl::AccessibleCellRect(int row, int column) const
{
    Rect rc;
    GetCellRect(row, column, rc);
    return rc;
}
