// CGridListCtrl's grouping: switching the category set on and off, and opening
// and closing one category.

#include "gridlist/gridcategoryset.h"
#include "gridlist/gridlistctrl.h"

#include <QScrollBar>
#include <algorithm>

namespace {

// The first column widened to hold the expand buttons while grouping is on.
constexpr int kButtonColumnWidth = 18;

} // namespace

void CGridListCtrl::EnableCategories(bool bEnable)
{
    SetFocusIfNeeded();
    // The rows are rebuilt; selected rows that are still shown stay selected.
    const bool rebuild = bEnable || m_pCategorySet;
    const RowMarks marks = rebuild ? MarkRows() : RowMarks();
    if (bEnable) {
        // Switching on again regroups the rows as they are now.
        if (m_pCategorySet)
            m_pCategorySet->Flatten(*this);
        else
            m_pCategorySet = std::make_unique<CGridCategorySet>();
        m_pCategorySet->m_pOwner = parentWidget();
        if (m_bDataSourceMode)
            m_pCategorySet->m_pfnCategorizeSource = m_pfnCategorizeSource;
        else
            m_pCategorySet->m_pfnCategorize = m_pfnCategorize;
        if (GetColumnCount() > 0 && GetColumnId(0) == 0 && GetColumnWidth(0) == 0)
            SetColumnWidth(0, kButtonColumnWidth);
        m_pCategorySet->Build(*this);
    } else if (m_pCategorySet) {
        if (GetColumnCount() > 0 && GetColumnId(0) == 0 && GetColumnWidth(0) == kButtonColumnWidth)
            SetColumnWidth(0, 0);
        m_pCategorySet->Flatten(*this);
        m_pCategorySet.reset();
    }
    RecalcRowHeights();
    if (rebuild)
        RestoreRowMarks(marks);
    SetFocusIfNeeded();
}

int CGridListCtrl::CategoryOfRow(int nRow) const
{
    if (!m_pCategorySet || nRow < 0 || nRow >= GetItemCount())
        return -1;
    return m_pCategorySet->FindCategory(GetItemData(nRow));
}

bool CGridListCtrl::ToggleCategory(int nRow)
{
    const int k = CategoryOfRow(nRow);
    if (k < 0)
        return false;
    GRIDCATEGORY& category = m_pCategorySet->GetCategory(k);
    if (category.bExpanded) {
        m_pCategorySet->Collapse(k, nRow, *this);
        // Rows that went away below a short row leave space the list does not repaint.
        Rect bounds;
        if (GetItemRect(nRow, bounds, LVIR_BOUNDS) && bounds.right < ClientWidth())
            InvalidateRect(Rect(bounds.right, bounds.bottom, ClientWidth(), ClientHeight()));
    } else {
        m_pCategorySet->Expand(k, nRow, *this);
    }
    category.bExpanded = category.bExpanded ? 0 : 1;
    Rect button;
    GetCellRect(nRow, 0, button);
    button.right += 1;
    button.bottom += 1;
    InvalidateRect(button, false);
    if (m_dwGridStyle & GLS_SCROLLBARS) {
        verticalScrollBar()->setEnabled(GetItemCount() >= GetCountPerPage());
        Rect first;
        horizontalScrollBar()->setEnabled(GetItemRect(0, first, LVIR_BOUNDS) && first.Width() >= m_cxClient);
    }
    return true;
}

CGridListCtrl::RowMarks CGridListCtrl::MarkRows() const
{
    RowMarks marks;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        marks.selected.push_back(GetItemData(row));
    std::sort(marks.selected.begin(), marks.selected.end());
    if (const int focused = GetNextItem(-1, LVNI_FOCUSED); focused >= 0) {
        marks.focused = GetItemData(focused);
        marks.hasFocused = true;
    }
    return marks;
}

void CGridListCtrl::RestoreRowMarks(const RowMarks& marks)
{
    int first = -1;
    bool focusSet = false;
    for (int row = 0; row < GetItemCount(); ++row) {
        const std::uint32_t data = GetItemData(row);
        unsigned state = 0;
        if (std::binary_search(marks.selected.begin(), marks.selected.end(), data)) {
            state |= LVIS_SELECTED;
            if (first < 0)
                first = row;
        }
        // An item filed under two categories takes the focus in the first one only.
        if (marks.hasFocused && !focusSet && data == marks.focused) {
            state |= LVIS_FOCUSED;
            focusSet = true;
        }
        if (state)
            SetItemState(row, state, state);
    }
    if (first >= 0)
        EnsureVisible(first, false);
}
