/*
 * Keeps a row of items laid side by side from x = 0, paints them and turns mouse and keyboard
 * input into calls on a listener. No positions are stored: rectangles, dividers and hit tests are
 * summed from the item widths each time. A left press moves the state from Idle to Pressed or
 * Tracking, moves act on that state, and the release returns it to Idle. The listener may be
 * absent, so it is tested before each call.
 */
#include "platform/headerctrl.h"

#include "platform/syscolors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <algorithm>
#include <utility>

HeaderCtrl::HeaderCtrl(QWidget* parent) : QWidget(parent)
{
    // Without tracking Qt reports moves only while a button is down, and the sizing cursor would
    // not appear on hovering.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to cover the full width itself,
    // including the part right of the last item.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the header but a click does not, so sorting or sizing with the mouse leaves the
    // focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Column headers"));
}

HeaderCtrl::~HeaderCtrl() = default;

int HeaderCtrl::InsertItem(int pos, const HeaderItem& item)
{
    if (pos < 0)
        return -1;
    pos = std::min(pos, GetItemCount());
    HeaderItem copy = item;
    // Widths are kept at zero or above here and in the setters; the running sums depend on it, and
    // so does the early break in DividerAt.
    copy.cxy = std::max(0, copy.cxy);
    m_items.insert(m_items.begin() + pos, copy);
    update();
    return pos;
}

bool HeaderCtrl::DeleteItem(int pos)
{
    if (pos < 0 || pos >= GetItemCount())
        return false;
    m_items.erase(m_items.begin() + pos);
    // Positions after pos have shifted, so m_nActive could now name another item or none; a press
    // or drag in progress is dropped.
    if (m_state != State::Idle) {
        m_state = State::Idle;
        m_nActive = -1;
    }
    update();
    return true;
}

// The pointer goes straight into the vector, so inserting or deleting an item can invalidate it.
// The other methods also use this as their range check.
const HeaderItem* HeaderCtrl::Item(int pos) const
{
    return pos >= 0 && pos < GetItemCount() ? &m_items[static_cast<std::size_t>(pos)] : nullptr;
}

bool HeaderCtrl::GetItem(int pos, HeaderItem& item) const
{
    const HeaderItem* found = Item(pos);
    if (!found)
        return false;
    item = *found;
    return true;
}

bool HeaderCtrl::SetItem(int pos, const HeaderItem& item)
{
    if (!Item(pos))
        return false;
    m_items[static_cast<std::size_t>(pos)] = item;
    m_items[static_cast<std::size_t>(pos)].cxy = std::max(0, item.cxy);
    update();
    return true;
}

bool HeaderCtrl::SetItemWidth(int pos, int width)
{
    if (!Item(pos))
        return false;
    m_items[static_cast<std::size_t>(pos)].cxy = std::max(0, width);
    update();
    return true;
}

int HeaderCtrl::GetItemWidth(int pos) const
{
    const HeaderItem* item = Item(pos);
    return item ? item->cxy : 0;
}

bool HeaderCtrl::SetItemFormat(int pos, int fmt)
{
    if (!Item(pos))
        return false;
    m_items[static_cast<std::size_t>(pos)].fmt = fmt;
    update();
    return true;
}

bool HeaderCtrl::SetItemText(int pos, const QString& text)
{
    if (!Item(pos))
        return false;
    m_items[static_cast<std::size_t>(pos)].text = text;
    update();
    return true;
}

int HeaderCtrl::TotalWidth() const
{
    int total = 0;
    for (const HeaderItem& item : m_items)
        total += item.cxy;
    return total;
}

Rect HeaderCtrl::GetItemRect(int pos) const
{
    if (!Item(pos))
        return Rect();
    int left = 0;
    for (int i = 0; i < pos; ++i)
        left += m_items[static_cast<std::size_t>(i)].cxy;
    return Rect(left, 0, left + m_items[static_cast<std::size_t>(pos)].cxy, height());
}

// Walks the right edges from left to right. With widths 100, 0 and 50 the edges are 100, 100 and
// 150; x = 102 matches items 0 and 1 and yields 1, so a column of zero width can be dragged open
// again. The edges never decrease, so the loop can stop once a zone starts beyond x.
int HeaderCtrl::DividerAt(int x) const
{
    int right = 0;
    int found = -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        right += m_items[static_cast<std::size_t>(i)].cxy;
        if (x >= right - kDividerZone && x <= right + kDividerZone)
            found = i;  // of several dividers at one place, the rightmost item is tracked
        else if (right - kDividerZone > x)
            break;
    }
    return found;
}

// Dividers are tried before items, so each one takes kDividerZone pixels from both neighbours.
// With widths 100 and 50, x = 97 and x = 103 both give divider 0, x = 105 gives item 1, x = 154
// still gives divider 1, and x = 155 gives -1 with HHT_TORIGHT.
int HeaderCtrl::HitTest(QPoint pt, unsigned* flags) const
{
    unsigned result = HHT_NOWHERE;
    int found = -1;
    if (pt.y() >= 0 && pt.y() < height()) {
        const int divider = DividerAt(pt.x());
        if (divider >= 0) {
            result = HHT_ONDIVIDER;
            found = divider;
        } else {
            int left = 0;
            for (int i = 0; i < GetItemCount(); ++i) {
                const int right = left + m_items[static_cast<std::size_t>(i)].cxy;
                if (pt.x() >= left && pt.x() < right) {
                    result = HHT_ONHEADER;
                    found = i;
                    break;
                }
                left = right;
            }
            if (found < 0 && pt.x() >= left)
                result = HHT_TORIGHT;
        }
    }
    if (flags)
        *flags = result;
    return found;
}

int HeaderCtrl::DefaultHeight() const
{
    return fontMetrics().height() + 6;
}

QSize HeaderCtrl::sizeHint() const
{
    return QSize(TotalWidth(), DefaultHeight());
}

void HeaderCtrl::DrawPlainItem(DrawContext& dc, int pos, bool pressed, const Rect& rc)
{
    const HeaderItem& item = m_items[static_cast<std::size_t>(pos)];
    dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    // A pressed item gets a flat shadow edge and its caption moves one pixel right and down, which
    // makes it look pushed in.
    if (pressed)
        dc.Draw3dRect(rc, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW));
    else
        dc.Draw3dRect(rc, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    Rect text = rc;
    text.DeflateRect(6, 0);
    if (pressed)
        text.OffsetRect(1, 1);
    unsigned align = DT_LEFT;
    // The justification is a two-bit value and not separate flags, so it is masked out and
    // compared as a whole.
    if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
        align = DT_CENTER;
    else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
        align = DT_RIGHT;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    if (!text.IsRectEmpty())
        dc.DrawText(item.text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
}

// Reached only for items marked HDF_OWNERDRAW; a header that doesn't override it still shows their
// caption.
void HeaderCtrl::DrawItem(const HeaderDrawItem& item)
{
    DrawPlainItem(item.dc, item.itemID, item.pressed, item.rcItem);
}

void HeaderCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawContext dc(painter);
    dc.SelectFont(font());
    int left = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const Rect rc(left, 0, left + m_items[static_cast<std::size_t>(i)].cxy, height());
        left = rc.right;
        // Items without width are skipped, after left has already been moved on.
        if (rc.IsRectEmpty())
            continue;
        // Saved for each item, so that colours or fonts an owner-drawn item selects don't carry
        // over to the next one.
        dc.SaveDC();
        const bool pressed = PressedItem() == i;
        if (m_items[static_cast<std::size_t>(i)].fmt & HDF_OWNERDRAW) {
            DrawItem(HeaderDrawItem{dc, i, pressed, rc});
            dc.RestoreDC();
            // The button edge stays the header's, so owner-drawn items keep their dividers.
            dc.Draw3dRect(rc, GetSysColor(pressed ? COLOR_3DSHADOW : COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
            continue;
        }
        DrawPlainItem(dc, i, pressed, rc);
        dc.RestoreDC();
    }
    if (left < width()) {
        const Rect rest(left, 0, width(), height());
        dc.FillSolidRect(rest, GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(rest, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    }
    // The focus position can lie past the end after deletions, or name nothing in an empty header,
    // hence the check.
    if (hasFocus() && Item(m_nFocusItem)) {
        Rect focus = GetItemRect(m_nFocusItem);
        focus.DeflateRect(3, 3);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = focus.ToQRect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void HeaderCtrl::SetFocusItem(int pos)
{
    // The inner max keeps the upper bound from falling to -1 in an empty header, since std::clamp
    // needs low <= high. Left on the first item and Right on the last therefore stay put and tell
    // the listener nothing.
    pos = std::clamp(pos, 0, std::max(0, GetItemCount() - 1));
    if (pos == m_nFocusItem)
        return;
    m_nFocusItem = pos;
    update();
    if (m_pListener)
        m_pListener->HeaderFocusItemChanged(pos);
}

void HeaderCtrl::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Left: SetFocusItem(m_nFocusItem - 1); return;
    case Qt::Key_Right: SetFocusItem(m_nFocusItem + 1); return;
    case Qt::Key_Home: SetFocusItem(0); return;
    case Qt::Key_End: SetFocusItem(GetItemCount() - 1); return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_pListener && Item(m_nFocusItem))
            m_pListener->HeaderItemClick(m_nFocusItem);
        return;
    default: break;
    }
    if (menuKey && m_pListener && Item(m_nFocusItem)) {
        // There is no pointer position for a key press, so the menu is placed at the middle of the
        // focused item.
        m_pListener->HeaderRClick(mapToGlobal(GetItemRect(m_nFocusItem).ToQRect().center()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void HeaderCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Items may have been deleted while the focus was elsewhere, so the remembered position is
    // brought back into range.
    m_nFocusItem = std::clamp(m_nFocusItem, 0, std::max(0, GetItemCount() - 1));
    update();
    // Told after the focus change itself has been announced, so that the item,
    // not the header as a whole, is what a screen reader says last.
    QTimer::singleShot(0, this, [this] {
        // The focus can have moved on again before the timer fires. Passing this as the timer's
        // context cancels the call if the header is destroyed first.
        if (hasFocus() && m_pListener)
            m_pListener->HeaderFocusItemChanged(m_nFocusItem);
    });
}

void HeaderCtrl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void HeaderCtrl::UpdateCursor(QPoint pt)
{
    unsigned flags = 0;
    HitTest(pt, &flags);
    if (flags & HHT_ONDIVIDER)
        setCursor(Qt::SplitHCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void HeaderCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() != Qt::LeftButton || m_state != State::Idle)
        return;
    unsigned flags = 0;
    const int pos = HitTest(pt, &flags);
    if (pos < 0)
        return;
    if (flags & HHT_ONDIVIDER) {
        if (m_pListener && m_pListener->HeaderBeginTrack(pos))
            return;  // refused: no tracking
        m_state = State::Tracking;
        m_nActive = pos;
        // Remembers how far from the divider the press landed, so the edge doesn't jump to the
        // pointer. For an item from 0 to 100 pressed at x = 97 the offset is 3, and a move to x =
        // 120 makes the width 123.
        m_nTrackOffset = GetItemRect(pos).right - pt.x();
        return;
    }
    m_state = State::Pressed;
    m_nActive = pos;
    m_bPressedInside = true;
    update(GetItemRect(pos).ToQRect());
}

void HeaderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    switch (m_state) {
    case State::Idle:
        if (event->buttons() == Qt::NoButton)
            UpdateCursor(pt);
        break;
    case State::Pressed: {
        // y is clamped into the row, so only sideways movement off the item lifts the pressed
        // look.
        const bool inside = GetItemRect(m_nActive).PtInRect(QPoint(pt.x(), std::clamp(pt.y(), 0, height() - 1)));
        if (inside != m_bPressedInside) {
            m_bPressedInside = inside;
            update(GetItemRect(m_nActive).ToQRect());
        }
        break;
    }
    case State::Tracking: {
        // Dragging left of the item's own left edge stops at width zero.
        const int width = std::max(0, pt.x() + m_nTrackOffset - GetItemRect(m_nActive).left);
        if (width == GetItemWidth(m_nActive))
            break;
        // The listener is asked before the width is set and told after it, so in HeaderItemChanged
        // it already reads the new width. A refusal leaves the drag running, and the next move
        // asks again.
        if (m_pListener && m_pListener->HeaderItemChanging(m_nActive, width))
            break;
        SetItemWidth(m_nActive, width);
        if (m_pListener)
            m_pListener->HeaderItemChanged(m_nActive);
        break;
    }
    }
}

void HeaderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (m_pListener)
            m_pListener->HeaderRClick(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // State and item are reset before the listener is called, so a click handler that changes the
    // items or opens a dialog finds the header idle.
    const State state = std::exchange(m_state, State::Idle);
    const int pos = std::exchange(m_nActive, -1);
    if (state == State::Pressed) {
        update();
        // A click counts only if the release hits the pressed item, and the divider zones apply
        // here too. For an item from 100 to 150, a release at x = 102 belongs to divider 0 and is
        // no click, while one at x = 148 still is. After tracking nothing is left to do, as the
        // moves have already set the width.
        const int under = HitTest(event->position().toPoint());
        if (under == pos && m_pListener)
            m_pListener->HeaderItemClick(pos);
    }
}

void HeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    unsigned flags = 0;
    const int pos = HitTest(event->position().toPoint(), &flags);
    if (pos >= 0 && (flags & HHT_ONDIVIDER)) {
        if (m_pListener)
            m_pListener->HeaderDividerDblClick(pos);
        return;
    }
    // Qt delivers the second press of a quick pair as a double click instead of a press, so
    // without this every other fast click would be lost.
    mousePressEvent(event);  // a second press on an item
}
