// CGridListCtrl's sizing of a column to its contents (a double click on the
// column's right divider), measured with the fonts the cells are drawn in.

#include "gridlist/gridlistctrl.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// The narrowest a column other than the first may be made (the header refuses less).
constexpr int kMinColumnWidth = 16;
// Room around a text: the first column's text sits 2 pixels in, the others 6.
constexpr int kFirstColumnPadding = 2 * 2;
constexpr int kColumnPadding = 2 * 6;

} // namespace

QFont CGridListCtrl::CellFont(int nRow, int nColumn) const
{
    if (!(m_dwGridStyle & GLS_CELLINFO))
        return m_fontNormal;
    // With one question per row the first column's answer holds for the whole row.
    const int id = GetColumnId((m_dwGridStyle & GLS_ROWINFO) ? 0 : nColumn);
    if (m_dwCellInfoMask != 0 && !(m_dwCellInfoMask & (1u << (id & 31))))
        return m_fontNormal;
    GRIDCELLREQUEST request;
    request.nKind = GCR_CELLFORMAT;
    request.nCtrlId = RequestCtrlId();
    request.nRow = nRow;
    request.nColumnId = id;
    request.dwItemData = GetItemData(nRow);
    if (SendRequest(request) == 0)
        return m_fontNormal;
    return FontForFlags(request);
}

bool CGridListCtrl::OnHeaderDividerDblClick(int pos)
{
    const HeaderCtrl* header = GetHeaderCtrl();
    const HeaderItem* item = header ? header->Item(pos) : nullptr;
    if (!item)
        return false;
    int widest = QFontMetrics(header->font()).horizontalAdvance(item->text);
    const int top = GetTopIndex();
    const int last = std::min(GetItemCount() - 1, top + GetCountPerPage());
    for (int row = top; row <= last; ++row) {
        if (pos == 0 && CategoryOfRow(row) >= 0)
            continue;  // a caption runs across the row, not in the button column
        const QString text = GetCellText(row, pos);
        if (!text.isEmpty())
            widest = std::max(widest, QFontMetrics(CellFont(row, pos)).horizontalAdvance(text));
    }
    int width = widest + (pos == 0 ? kFirstColumnPadding : kColumnPadding);
    if (pos == 0) {
        Rect label, bounds;
        if (GetItemRect(top, label, LVIR_LABEL) && GetItemRect(top, bounds, LVIR_BOUNDS))
            width += label.left - bounds.left + m_cxStateImage;  // the images before the text
    } else {
        width = std::max(width, kMinColumnWidth);
    }
    SetColumnWidth(pos, width);
    return true;
}
