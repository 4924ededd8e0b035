#include "gridlist/grideditorlink.h"

#include "gridlist/gridlistctrl.h"

GridEditorLink::GridEditorLink(CGridListCtrl* grid, int nItem, int nSubItem)
    : m_pGrid(grid), m_nItem(nItem), m_nSubItem(nSubItem)
{
    if (grid)
        m_dwItemData = grid->GetItemData(nItem);
}

int GridEditorLink::CurrentRow() const
{
    if (!m_pGrid)
        return -1;
    if (m_nItem < m_pGrid->GetItemCount() && m_pGrid->GetItemData(m_nItem) == m_dwItemData)
        return m_nItem;
    for (int row = 0; row < m_pGrid->GetItemCount(); ++row)
        if (m_pGrid->GetItemData(row) == m_dwItemData)
            return row;
    return -1;
}

void GridEditorLink::ReportEnd(const std::optional<QString>& text) const
{
    const int row = CurrentRow();
    if (row < 0)
        return;  // the row went while it was edited: no other row may take its text
    LabelEdit edit;
    edit.iItem = row;
    edit.iSubItem = m_nSubItem;
    edit.text = text;
    m_pGrid->NotifyEndLabelEdit(edit);
}

void GridEditorLink::SendMove(int nDirection) const
{
    const int row = CurrentRow();
    if (row >= 0)
        m_pGrid->OnGridCellMove(nDirection, row, m_nSubItem);
}

void GridEditorLink::ForwardDoubleClick(QPoint gridPoint) const
{
    if (!m_pGrid)
        return;
    ListNotify n;
    n.iItem = CurrentRow();
    n.iSubItem = m_nSubItem;
    n.ptAction = gridPoint;
    m_pGrid->NotifyOwnerDblClk(n);
}
