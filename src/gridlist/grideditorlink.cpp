/*
 * Remembers a cell by position and by identity, the row's item data and the column's id, so that
 * an editor's result still reaches the right cell after rows or columns have moved. The reports
 * look the cell up again when they are sent, and the guarded grid pointer turns them into no-ops
 * once the grid is destroyed.
 */
#include "gridlist/grideditorlink.h"

#include "gridlist/gridlistctrl.h"

GridEditorLink::GridEditorLink(CGridListCtrl* grid, int nItem, int nSubItem)
    : m_pGrid(grid), m_nItem(nItem), m_nSubItem(nSubItem)
{
    if (grid) {
        m_dwItemData = grid->GetItemData(nItem);
        m_nColumnId = grid->GetColumnId(nSubItem);
    }
}

int GridEditorLink::CurrentColumn() const
{
    if (!m_pGrid)
        return -1;
    if (m_nSubItem < m_pGrid->GetColumnCount() && m_pGrid->GetColumnId(m_nSubItem) == m_nColumnId)
        return m_nSubItem;
    for (int column = 0; column < m_pGrid->GetColumnCount(); ++column)
        if (m_pGrid->GetColumnId(column) == m_nColumnId)
            return column;
    return -1;
}

int GridEditorLink::CurrentRow() const
{
    if (!m_pGrid)
        return -1;
    // The remembered row is tried first, so it wins if several rows carry the same item data. If a
    // row was inserted above row 2, the test fails there and the scan finds the data at row 3.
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
    const int column = CurrentColumn();
    if (row < 0 || column < 0)
        return;  // the cell went while it was edited: no other cell may take its text
    LabelEdit edit;
    edit.iItem = row;
    edit.iSubItem = column;
    edit.text = text;
    m_pGrid->NotifyEndLabelEdit(edit);
}

void GridEditorLink::SendMove(int nDirection) const
{
    const int row = CurrentRow();
    const int column = CurrentColumn();
    // Both lookups give -1 for a destroyed grid, so this test also guards the pointer.
    if (row >= 0 && column >= 0)
        m_pGrid->OnGridCellMove(nDirection, row, column);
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
