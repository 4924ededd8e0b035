// ListCtrl's painting: the background, each visible row through DrawItem, the
// drag frame; and the size, font and focus changes that call for a repaint.

#include "platform/listctrl.h"
#include "platform/listctrlaccessible.h"

#include "platform/syscolors.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

// ---- painting -------------------------------------------------------------

int ListCtrl::MeasureItem() const
{
    // The row height is the font's height plus one pixel, so a font 15 pixels high gives rows of
    // 16.
    return QFontMetrics(font()).height() + 1;
}

void ListCtrl::DrawItem(const DrawItemStruct& item)
{
    DrawContext& dc = item.dc;
    const bool selected = item.itemState & ODS_SELECTED;
    // The fill covers the full row, including the gaps between texts, and must come before them.
    dc.FillSolidRect(item.rcItem, selected ? GetSysColor(COLOR_HIGHLIGHT) : m_crListTextBk);
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_crListText);
    // Keeps the text from painting its own background over the fill.
    dc.SetBkMode(TRANSPARENT);
    int left = item.rcItem.left;
    for (int pos = 0; pos < m_pHeader->GetItemCount(); ++pos) {
        Rect cell(left, item.rcItem.top, left + GetColumnWidth(pos), item.rcItem.bottom);
        // Taken before the cell is narrowed, so the padding doesn't add up: widths 100 and 60 give
        // cells 0 to 100 and 100 to 160.
        left = cell.right;
        // Leaves 4 pixels free on each side. A column of 8 pixels or less has no room left and
        // draws no text.
        cell.DeflateRect(4, 0);
        if (!cell.IsRectEmpty())
            dc.DrawText(GetItemText(item.itemID, pos), cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // Comes last so that the frame lies over the fill and the texts.
    if (item.itemState & ODS_FOCUS) {
        dc.SetTextColor(Qt::black);
        dc.FrameHalftone(item.rcItem);
    }
}

bool ListCtrl::OnEraseBkgnd(DrawContext& dc, const Rect& area)
{
    dc.FillSolidRect(area, m_crListBk);
    return true;
}

void ListCtrl::paintEvent(QPaintEvent* event)
{
    if (!m_bRedraw)
        return;
    // Pending scroll bar work is settled first, because the top row and the horizontal offset read
    // below depend on it.
    FlushScrollBarUpdate();
    QPainter painter(viewport());
    DrawContext dc(painter);
    dc.SelectFont(font());
    const QRect update = event->rect();
    const int top = GetTopIndex();
    const int headerHeight = GetHeaderHeight();
    // Turns pixels into rows. With a header of 20, rows of 16, top row 10 and an update from y 60
    // to 99, the first row is 10 + 40 / 16 = 12 and the last is 10 + 79 / 16 = 14.
    const int firstRow = top + std::max(0, update.top() - headerHeight) / m_cyItem;
    // An empty list gives -1 here, which is below firstRow and leads to the background-only
    // branch.
    const int lastRow = std::min(GetItemCount() - 1, top + std::max(0, update.bottom() - headerHeight) / m_cyItem);
    // In the same example this is 20 + 5 * 16 = 100, the lower edge of row 14.
    const int rowsBottom = headerHeight + (std::max(lastRow, firstRow - 1) - top + 1) * m_cyItem;
    // Everything below the last row and right of the rows' bounds is background.
    const Rect all(update.left(), update.top(), update.left() + update.width(), update.top() + update.height());
    // Columns 300 wide in total, scrolled by 50, end at x 250.
    const int boundsRight = -GetScrollX() + m_pHeader->TotalWidth();
    // The row arithmetic uses the bounding rectangle; the clip keeps painting to the region that
    // really needs it.
    painter.setClipRegion(event->region());
    if (lastRow < firstRow)
        OnEraseBkgnd(dc, all);
    else {
        if (rowsBottom < all.bottom)
            OnEraseBkgnd(dc, Rect(all.left, rowsBottom, all.right, all.bottom));
        // Stops at rowsBottom, where the strip filled above begins, so the two don't overlap.
        if (boundsRight < all.right)
            OnEraseBkgnd(dc, Rect(std::max(all.left, boundsRight), all.top, all.right, std::min(all.bottom, rowsBottom)));
    }
    const bool hasFocus = this->hasFocus();
    for (int row = firstRow; row <= lastRow; ++row) {
        Rect bounds;
        GetItemRect(row, bounds, LVIR_BOUNDS);
        const Item& item = m_items[static_cast<std::size_t>(row)];
        unsigned state = 0;
        if (item.state & LVIS_SELECTED)
            state |= ODS_SELECTED;
        // A focused row is drawn with its frame only while the list has the keyboard focus;
        // selection shows either way.
        if ((item.state & LVIS_FOCUSED) && hasFocus)
            state |= ODS_FOCUS;
        // Each row starts from the same context state, so colours set for a selected or focused
        // row don't carry over to the next.
        dc.SaveDC();
        DrawItem(DrawItemStruct{dc, row, state, bounds, item.lParam});
        dc.RestoreDC();
    }
    // Drawn after the rows, which would otherwise cover it.
    if (!m_rcDragFrame.IsRectEmpty())
        dc.DrawDragFrame(m_rcDragFrame, 2);
}

void ListCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Scroll bars are updated before OnSize, so the client size passed on already takes them into
    // account.
    UpdateScrollBars();
    OnSize(ClientWidth(), ClientHeight());
}

void ListCtrl::OnSize(int, int) {}

void ListCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // The header pointer is tested because a font change may arrive while there is no header.
    if (event->type() == QEvent::FontChange && m_pHeader) {
        // The font has to be set before LayoutHeader, so that the layout works with the new one.
        m_pHeader->setFont(font());
        LayoutHeader();
    }
}

void ListCtrl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    Invalidate();  // selection and focus frame depend on the focus
    // Changes of row are told as they happen, but when the focus arrives from another widget the
    // row may be the same as before, so it is told here.
    listaccessible::NotifyFocus(*this);
}

void ListCtrl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints without the focus frame, which paintEvent leaves out once the focus is gone.
    Invalidate();
}
