/*
 * Draws the grid's header sections with their sort arrow, protects fixed-width columns from sizing
 * and lets the user drag a column to another place. A left press on a section arms a drag, the
 * next move starts it, further moves track the insertion point, and the release ends it and calls
 * m_pfnMoveColumn. While dragging, positions are worked out from the widths saved at the start.
 * The ascending mask is indexed by position, while the fixed-width and no-arrow masks are indexed
 * by column identifier, each modulo 32.
 */
#include "gridlist/gridheaderctrl.h"

#include "platform/imagelist.h"
#include "platform/listctrl.h"
#include "platform/syscolors.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CGridHeaderCtrl::CGridHeaderCtrl(ListCtrl& list) : m_list(list) {}

CGridHeaderCtrl::~CGridHeaderCtrl() = default;

int CGridHeaderCtrl::ItemId(int pos) const
{
    const HeaderItem* item = Item(pos);
    return item ? static_cast<int>(item->lParam) : -1;
}

int CGridHeaderCtrl::SetSortColumn(int nColumn, int nDir)
{
    const int previous = m_nSortColumn;
    m_nSortColumn = nColumn;
    m_nSortDir = nDir;
    // The section becomes owner-drawn because the arrow is painted in DrawItem. A position without
    // an item, such as -1 for no sorting, skips this.
    if (const HeaderItem* item = Item(nColumn))
        SetItemFormat(nColumn, item->fmt | HDF_OWNERDRAW);
    SetSortAscending(nColumn, nDir == 1);
    update();
    return previous;
}

bool CGridHeaderCtrl::IsSortAscending(int nColumn) const
{
    return m_dwAscendingMask & (1u << (nColumn & 31));
}

void CGridHeaderCtrl::SetSortAscending(int nColumn, bool bAscending)
{
    const std::uint32_t bit = 1u << (nColumn & 31);
    m_dwAscendingMask = bAscending ? (m_dwAscendingMask | bit) : (m_dwAscendingMask & ~bit);
}

// Adds up the widths to find each column's right edge and refuses x near the edge of a fixed-width
// one. With a cursor 32 wide and a fixed first column of 100 pixels, x from 85 to 115 is refused.
bool CGridHeaderCtrl::IsDividerSizable(int x) const
{
    if (m_dwFixedWidthMask == 0)
        return true;
    const int half = GetSystemMetrics(SM_CXCURSOR) / 2;
    int sum = 0;
    for (int pos = 0; pos < GetItemCount(); ++pos) {
        sum += GetItemWidth(pos);
        if ((m_dwFixedWidthMask & (1u << (ItemId(pos) & 31))) && x > sum - half && x < sum + half)
            return false;
    }
    return true;
}

// ---- drawing --------------------------------------------------------------

void CGridHeaderCtrl::DrawItem(const HeaderDrawItem& item)
{
    DrawContext& dc = item.dc;
    const Rect rc = item.rcItem;
    dc.IntersectClipRect(rc);
    dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    // The width of a space is the unit for the text margins and the arrow, so both scale with the
    // font.
    const int s = dc.GetTextExtent(QStringLiteral(" ")).width();
    const HeaderItem* header = Item(item.itemID);
    const QString text = header->text.left(255);
    unsigned format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if ((header->fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
        format |= DT_CENTER;
    else if ((header->fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
        format |= DT_RIGHT;
    Rect textRect = rc;
    if (item.pressed) {
        // Text is centred vertically, so lowering the top by 2 moves it down by 1, matching the
        // shift of 1 to the right.
        textRect.OffsetRect(1, 0);
        textRect.top += 2;
    }
    // With an image list set, a label such as "3_" stands for image 3 and its text is not drawn.
    // An index outside the list, or a section narrower than the image, leaves the section blank.
    if (m_pImageList && text.endsWith(QLatin1Char('_'))) {
        const int image = text.left(text.size() - 1).toInt();
        const QSize size = m_pImageList->GetIconSize();
        if (image >= 0 && image < m_pImageList->GetImageCount() && rc.Width() >= size.width())
            m_pImageList->Draw(dc, image,
                               QPoint(textRect.left + (textRect.Width() - size.width()) / 2,
                                      textRect.top + (textRect.Height() - size.height()) / 2),
                               ILD_TRANSPARENT);
    } else {
        // Leaves room for the arrow. In a sorted section 100 wide with s = 4, the text runs from 8
        // to 100 - 24 - 8 = 68.
        if (item.itemID == m_nSortColumn)
            textRect.right -= 6 * s;
        textRect.left += 2 * s;
        textRect.right -= 2 * s;
        if (!textRect.IsRectEmpty()) {
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            dc.DrawText(text, textRect, format);
        }
    }
    if (item.itemID == m_nSortColumn && !(m_dwNoArrowMask & (1u << (header->lParam & 31))))
        DrawSortArrow(dc, rc, s);
    if (m_bDragging && item.itemID == m_nDragFrom)
        dc.InvertRect(rc);
}

// Coordinates count back from the right edge in units of s. With s = 4, right 100 and bottom 20,
// the upward arrow has its tip at (84, 7) and its base from 78 to 88 at y = 12, clear of text
// ending at 68.
void CGridHeaderCtrl::DrawSortArrow(DrawContext& dc, const Rect& rc, int s) const
{
    const QPen highlight(GetSysColor(COLOR_3DHILIGHT));
    const QPen shadow(GetSysColor(COLOR_3DSHADOW));
    const int R = rc.right, B = rc.bottom;
    const QPen old = dc.SelectPen(highlight);
    if (m_nSortDir != 0) {  // ascending: pointing up
        dc.MoveTo(R - 4 * s, 2 * s - 1);
        dc.LineTo(R - 3 * s, B - 2 * s);
        dc.LineTo(R - 5 * s - 2, B - 2 * s);
        dc.SelectPen(shadow);
        dc.MoveTo(R - 5 * s - 1, B - 2 * s - 1);
        dc.LineTo(R - 4 * s, 2 * s - 2);
    } else {  // descending: pointing down
        dc.MoveTo(R - 3 * s, 2 * s - 1);
        dc.LineTo(R - 4 * s - 1, B - 2 * s + 1);
        dc.SelectPen(shadow);
        dc.MoveTo(R - 4 * s - 1, B - 2 * s);
        dc.LineTo(R - 5 * s - 1, 2 * s - 1);
        dc.LineTo(R - 3 * s, 2 * s - 1);
    }
    dc.SelectPen(old);
}

void CGridHeaderCtrl::paintEvent(QPaintEvent* event)
{
    HeaderCtrl::paintEvent(event);
    // The marker has to come after the base class has painted the sections, or they would cover
    // it. Its position stays -1 until the insertion point first changes, so nothing shows at the
    // start of a drag.
    if (!m_bDragging || m_nMarkerX < 0)
        return;
    QPainter painter(this);
    DrawContext dc(painter);
    const int h = height();
    const QPoint marker[3] = {QPoint(m_nMarkerX, h - 8), QPoint(m_nMarkerX - 3, h - 1), QPoint(m_nMarkerX + 3, h - 1)};
    dc.SelectPen(QPen(QColor(255, 0, 0)));
    dc.SelectBrush(QBrush(QColor(255, 0, 0)));
    dc.Polygon(marker, 3);
}

// ---- cursor and mouse -----------------------------------------------------

void CGridHeaderCtrl::UpdateCursor(QPoint pt)
{
    m_bSizeCursor = IsDividerSizable(pt.x());
    if (m_bSizeCursor)
        HeaderCtrl::UpdateCursor(pt);
    else
        setCursor(Qt::ArrowCursor);
}

void CGridHeaderCtrl::mousePressEvent(QMouseEvent* event)
{
    if (m_bDragEnabled && event->button() == Qt::LeftButton) {
        unsigned flags = 0;
        const int pos = HitTest(event->position().toPoint(), &flags);
        // A press on a divider does not arm a drag, so sizing stays with the base class.
        if (pos >= 0 && (flags & HHT_ONHEADER)) {
            m_nDragFrom = pos;
            m_bDragArmed = true;
            update();
        }
    }
    HeaderCtrl::mousePressEvent(event);
}

void CGridHeaderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragEnabled) {
        HeaderCtrl::mouseMoveEvent(event);
        return;
    }
    // A move without the left button means the release was not seen here; the drag is dropped and
    // no column moves.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_bDragArmed = m_bDragging = false;
        HeaderCtrl::mouseMoveEvent(event);
        return;
    }
    // The first move after the press starts the drag, with no minimum distance; tracking begins
    // with the next one.
    if (m_bDragArmed && !m_bDragging) {
        StartDrag();
        return;
    }
    if (m_bDragging) {
        TrackDrag(event->position().toPoint());
        return;
    }
    HeaderCtrl::mouseMoveEvent(event);
}

void CGridHeaderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragArmed = false;
        if (m_bDragging)
            EndDrag();
    }
    HeaderCtrl::mouseReleaseEvent(event);
}

void CGridHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    unsigned flags = 0;
    HitTest(event->position().toPoint(), &flags);
    if ((flags & HHT_ONDIVIDER) && !IsDividerSizable(event->position().toPoint().x()))
        return;  // a fixed-width column is not sized to its contents
    HeaderCtrl::mouseDoubleClickEvent(event);
}

// ---- column drag ----------------------------------------------------------

void CGridHeaderCtrl::StartDrag()
{
    m_bDragArmed = false;
    m_bDragging = true;
    // Source and target start equal, so a release before any tracking moves nothing.
    m_nDragTo = m_nDragFrom;
    m_pnWidths.clear();
    for (int pos = 0; pos < GetItemCount(); ++pos) {
        m_pnWidths.push_back(GetItemWidth(pos));
        // Owner drawing is needed for DrawItem to invert the dragged section.
        SetItemFormat(pos, Item(pos)->fmt | HDF_OWNERDRAW);
    }
    m_rcLastDrag = Rect();
    m_rcDragImage = Rect(0, 0, GetItemWidth(m_nDragFrom), height());
    m_nMarkerX = -1;
    update();
}

int CGridHeaderCtrl::InsertionPosition(int x, int* pLeftEdge) const
{
    *pLeftEdge = 0;
    if (x <= 0)
        return 0;
    int left = 0;
    for (std::size_t i = 0; i < m_pnWidths.size(); ++i) {
        // The whole width of a column maps to its left edge. With widths 50, 80 and 60, x = 70
        // gives position 1 and edge 50, while x = 200 gives 3 and edge 190, after the last column.
        // A column of zero width never matches.
        if (x >= left && x < left + m_pnWidths[i]) {
            *pLeftEdge = left;
            return static_cast<int>(i);
        }
        left += m_pnWidths[i];
    }
    *pLeftEdge = left;
    return static_cast<int>(m_pnWidths.size());
}

void CGridHeaderCtrl::TrackDrag(QPoint pt)
{
    int leftEdge = 0;
    const int pos = InsertionPosition(pt.x(), &leftEdge);
    if (pos != m_nDragTo) {
        m_nDragTo = pos;
        // The old marker area is invalidated before m_rcMarker is overwritten, otherwise the
        // previous triangle would stay on screen.
        update(m_rcMarker.ToQRect());
        m_nMarkerX = leftEdge;
        m_rcMarker = Rect(leftEdge - 4, height() - 8, leftEdge + 4, height());
        update(m_rcMarker.ToQRect());
    }
    const QPoint at = mapTo(m_list.viewport(), pt);
    const int w = m_rcDragImage.Width(), h = m_rcDragImage.Height();
    // The frame is centred on the pointer in viewport coordinates. The right and bottom edges are
    // derived from the left and top ones, so an odd size such as 51 is kept despite the halving.
    m_rcLastDrag = Rect(at.x() - w / 2, at.y() - h / 2, at.x() - w / 2 + w, at.y() - h / 2 + h);
    m_list.SetDragFrame(m_rcLastDrag);
}

void CGridHeaderCtrl::EndDrag()
{
    m_list.SetDragFrame(Rect());
    m_rcLastDrag = Rect();
    m_bDragging = false;
    m_pnWidths.clear();
    m_nMarkerX = -1;
    update(m_rcMarker.ToQRect());
    m_rcMarker = Rect();
    // The target counts insertion points with the dragged column still in place, so for column 2
    // both 2 and 3 mean its present position. Moving column 0 between columns 2 and 3 gives a
    // target of 3.
    if (m_nDragTo != m_nDragFrom && m_nDragTo != m_nDragFrom + 1 && m_pfnMoveColumn) {
        // The arrow stays on the sorted column wherever the move puts it.
        const int sortedId = m_nSortColumn >= 0 ? ItemId(m_nSortColumn) : -1;
        int from = m_nDragFrom, to = m_nDragTo;
        m_pfnMoveColumn(from, to);
        if (sortedId >= 0) {
            // The identifier was read before the move because positions change with it; the sorted
            // column is now found again by that identifier.
            for (int pos = 0; pos < GetItemCount(); ++pos)
                if (ItemId(pos) == sortedId) {
                    m_nSortColumn = pos;
                    break;
                }
        }
    }
    update();
}
