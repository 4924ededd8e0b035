// What CGridListCtrl tells assistive technology: the same texts its owner
// supplies for drawing, and the cell cursor as the focused cell.

#include "gridlist/gridlistctrl.h"

#include "gridlist/gridcategoryset.h"

QString CGridListCtrl::AccessibleCellText(int row, int column) const
{
    // A category row reads as its caption, which runs across the row from its first cell.
    if (CategoryOfRow(row) >= 0)
        return column == 0 ? GetItemText(row, 0) : QString();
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

RowExpansion CGridListCtrl::AccessibleRowExpansion(int row) const
{
    const int category = CategoryOfRow(row);
    if (category < 0 || !m_pCategorySet)
        return RowExpansion::None;
    return m_pCategorySet->GetCategory(category).bExpanded ? RowExpansion::Expanded : RowExpansion::Collapsed;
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
