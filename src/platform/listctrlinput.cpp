// ListCtrl's input: selection by mouse and keyboard, the wheel, and the
// notifications it and its header send to the owner.

#include "platform/listctrl.h"
#include "platform/listctrlaccessible.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

// ---- input ----------------------------------------------------------------

void ListCtrl::SetFocusIfNeeded()
{
    // Asking first avoids a needless focus request on each click.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void ListCtrl::SelectOnly(int row)
{
    // Stops as soon as no other row is selected.
    const auto othersSelected = [this, row] {
        // Compares the selected count with 1 if the row itself is selected, else 0. It relies on
        // ChangeState keeping m_nSelected current. With rows 3 and 7 selected and row 3 wanted,
        // the loop ends once row 7 is cleared, however long the list.
        return m_nSelected > (IsValidRow(row) && (m_items[static_cast<std::size_t>(row)].state & LVIS_SELECTED) ? 1 : 0);
    };
    for (int i = 0; i < GetItemCount() && othersSelected(); ++i)
        if (i != row && (m_items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
            ChangeState(i, 0, LVIS_SELECTED);
    // An invalid row, such as -1, just clears the selection.
    if (IsValidRow(row))
        ChangeState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ListCtrl::SelectRange(int from, int to)
{
    // The anchor may lie below the target, so the ends are put in order first.
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < GetItemCount(); ++i) {
        const bool inside = i >= from && i <= to;
        // Rows outside the range are deselected, so the range replaces the selection. The mask
        // leaves the focus to the caller.
        ChangeState(i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

void ListCtrl::MoveFocusTo(int row, Qt::KeyboardModifiers modifiers)
{
    if (!IsValidRow(row))
        return;
    const bool multi = !(m_dwStyle & LVS_SINGLESEL);
    // Shift is tested before Ctrl and wins when both are held. The anchor stays put: from anchor
    // 5, Shift to row 8 selects 5 to 8, and Shift to row 3 then selects 3 to 5. Without a valid
    // anchor the branches below decide.
    if (multi && (modifiers & Qt::ShiftModifier) && IsValidRow(m_nAnchor)) {
        SelectRange(m_nAnchor, row);
        ChangeState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (multi && (modifiers & Qt::ControlModifier)) {
        // Ctrl moves the focus alone; selection and anchor stay as they are.
        ChangeState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(row);
        // A plain move sets the starting point for later Shift ranges.
        m_nAnchor = row;
    }
    EnsureVisible(row, false);
}

void ListCtrl::mousePressEvent(QMouseEvent* event)
{
    SetFocusIfNeeded();
    const QPoint pt = event->position().toPoint();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    const int row = HitTest(pt);
    // Only a left press prepares a click; mouseReleaseEvent checks this flag.
    m_bPressed = event->button() == Qt::LeftButton;
    m_nPressedRow = row;
    if (row < 0) {
        // A press outside the rows clears the selection, with row -1 standing for all rows. With
        // Shift or Ctrl held the selection is kept, so a missed click doesn't lose it.
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            SetItemState(-1, 0, LVIS_SELECTED);
        return;
    }
    const bool multi = !(m_dwStyle & LVS_SINGLESEL);
    if (multi && (event->modifiers() & Qt::ControlModifier)) {
        // The exclusive or flips the selected bit while the focus bit is set in both cases, so a
        // deselected row still gets the focus.
        ChangeState(row, (GetItemState(row, LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
        m_nAnchor = row;
    } else if (event->button() == Qt::RightButton && GetItemState(row, LVIS_SELECTED)) {
        // A right press on a selected row keeps the whole selection, so that a menu can act on all
        // of it. On an unselected row it selects like a left press.
        ChangeState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        MoveFocusTo(row, event->modifiers());
    }
}

void ListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Ignores a release without a left press before it. The release that ends a double click falls
    // under this too, since mouseDoubleClickEvent doesn't set the flag.
    if (event->button() != Qt::LeftButton || !m_bPressed)
        return;
    m_bPressed = false;
    const QPoint pt = event->position().toPoint();
    ListNotify n;
    // The row under the release point, which may differ from the row pressed; it is negative when
    // there is none.
    n.iItem = HitTest(pt);
    n.ptAction = pt;
    OnNotifyClick(n);
}

void ListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    OnLButtonDblClk(event->position().toPoint());
}

void ListCtrl::OnLButtonDblClk(QPoint pt)
{
    SetFocusIfNeeded();
    ListNotify n;
    n.iItem = HitTest(pt);
    n.ptAction = pt;
    OnNotifyDblClk(n);
}

void ListCtrl::keyPressEvent(QKeyEvent* event)
{
    FlushScrollBarUpdate();
    // Shift+F10 must come with no other modifier. These keys open the menu and don't reach
    // OnNotifyKeyDown.
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        if (m_pOwner)
            m_pOwner->OnListContextMenu(*this, ContextMenuPoint());
        return;
    }
    // A true result means the key has been dealt with and the list does nothing more with it.
    if (OnNotifyKeyDown(event->key()))
        return;
    // Read after the key notification, because the owner's handler may have changed the rows.
    const int count = GetItemCount();
    const int perPage = GetCountPerPage();
    const int focus = m_nFocused;
    int target = -1;
    switch (event->key()) {
    // Without a focused row, Up and Down both start at row 0.
    case Qt::Key_Up: target = focus < 0 ? 0 : std::max(0, focus - 1); break;
    case Qt::Key_Down: target = focus < 0 ? 0 : std::min(count - 1, focus + 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    case Qt::Key_PageDown: {
        const int lastVisible = GetTopIndex() + perPage - 1;
        // The first press goes to the last fully visible row, further ones a page less one row.
        // With top 10 and a page of 5, focus 12 goes to 14, and focus 14 goes to 18.
        target = std::min(count - 1, focus < lastVisible ? lastVisible : focus + perPage - 1);
        break;
    }
    case Qt::Key_PageUp: {
        const int top = GetTopIndex();
        // The mirror image: with top 10 and a page of 5, focus 13 goes to 10, and focus 10 goes to
        // 6.
        target = std::max(0, focus > top ? top : focus - perPage + 1);
        break;
    }
    // Left and Right scroll sideways and return, leaving the focused row alone.
    case Qt::Key_Left: horizontalScrollBar()->setValue(GetScrollX() - horizontalScrollBar()->singleStep()); return;
    case Qt::Key_Right: horizontalScrollBar()->setValue(GetScrollX() + horizontalScrollBar()->singleStep()); return;
    case Qt::Key_Space:
        // Space selects the focused row and leaves the others alone; with Ctrl it toggles that
        // row. The anchor doesn't move.
        if (IsValidRow(focus))
            ChangeState(focus, (event->modifiers() & Qt::ControlModifier) ? GetItemState(focus, LVIS_SELECTED) ^ LVIS_SELECTED
                                                                          : LVIS_SELECTED,
                        LVIS_SELECTED);
        return;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    if (count > 0)
        MoveFocusTo(target, event->modifiers());
}

void ListCtrl::wheelEvent(QWheelEvent* event)
{
    FlushScrollBarUpdate();
    const int steps = event->angleDelta().y() / 40;  // three rows per notch
    // Subtracted because a positive delta means the wheel was turned away from the user, which
    // scrolls towards the first row.
    if (steps != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    const int dx = event->angleDelta().x();
    // A sideways delta of 120 moves the view by 30 pixels.
    if (dx != 0)
        horizontalScrollBar()->setValue(GetScrollX() - dx / 4);
    event->accept();
}

// ---- notifications --------------------------------------------------------

void ListCtrl::OnGetDispInfo(DispInfo& info) const
{
    // The owner's callback takes a non-const list, while this method is const, hence the cast.
    if (m_pOwner)
        m_pOwner->OnListGetDispInfo(const_cast<ListCtrl&>(*this), info);
}

void ListCtrl::OnNotifyClick(const ListNotify& n)
{
    if (m_pOwner)
        m_pOwner->OnListClick(*this, n);
}

void ListCtrl::OnNotifyDblClk(const ListNotify& n)
{
    if (m_pOwner)
        m_pOwner->OnListDblClk(*this, n);
}

bool ListCtrl::OnNotifyKeyDown(int key)
{
    if (m_pOwner)
        m_pOwner->OnListKeyDown(*this, key);
    // The owner is told but has no say: false lets keyPressEvent go on with the key.
    return false;
}

void ListCtrl::OnColumnClick(int column)
{
    if (m_pOwner)
        m_pOwner->OnListColumnClick(*this, column);
}

void ListCtrl::OnItemChanged(const ItemChange& change)
{
    if (m_pOwner)
        m_pOwner->OnListItemChanged(*this, change);
}

void ListCtrl::OnEndLabelEdit(const LabelEdit& edit)
{
    if (m_pOwner)
        m_pOwner->OnListEndLabelEdit(*this, edit);
}

void ListCtrl::NotifyEndLabelEdit(const LabelEdit& edit)
{
    OnEndLabelEdit(edit);
}

bool ListCtrl::OnHeaderBeginTrack(int pos)
{
    // Without an owner the answer is false; the same holds for OnHeaderItemChanging.
    return m_pOwner && m_pOwner->OnListHeaderBeginTrack(*this, pos);
}

bool ListCtrl::OnHeaderItemChanging(int pos, int newWidth)
{
    return m_pOwner && m_pOwner->OnListHeaderItemChanging(*this, pos, newWidth);
}

bool ListCtrl::OnHeaderDividerDblClick(int)
{
    // False lets HeaderDividerDblClick go on to fit the column to its contents.
    return false;
}

void ListCtrl::OnHeaderRClick(QPoint globalPos)
{
    if (m_pOwner)
        m_pOwner->OnListHeaderRClick(*this, globalPos);
}

bool ListCtrl::HeaderBeginTrack(int pos)
{
    return OnHeaderBeginTrack(pos);
}

bool ListCtrl::HeaderItemChanging(int pos, int newWidth)
{
    return OnHeaderItemChanging(pos, newWidth);
}

void ListCtrl::HeaderItemChanged(int)
{
    // A changed column width alters the total width, so the scroll range is brought up to date
    // before the repaint.
    UpdateScrollBars();
    Invalidate();
}

void ListCtrl::HeaderItemClick(int pos)
{
    OnColumnClick(pos);
}

bool ListCtrl::HeaderDividerDblClick(int pos)
{
    // A handler that returns true replaces the automatic sizing below.
    if (OnHeaderDividerDblClick(pos))
        return true;
    // Size the column to the widest text of its visible rows and its caption.
    const QFontMetrics fm(font());
    const HeaderItem* item = m_pHeader->Item(pos);
    if (!item)
        return false;
    // The caption is measured in the header's font, the cells in the list's, since the two may
    // differ.
    int widest = QFontMetrics(m_pHeader->font()).horizontalAdvance(item->text);
    const int top = GetTopIndex();
    // Goes one row past a full page to include a partly visible one. In an empty list this is -1,
    // the loop doesn't run, and the caption alone sets the width.
    const int last = std::min(GetItemCount() - 1, top + GetCountPerPage());
    for (int row = top; row <= last; ++row)
        widest = std::max(widest, fm.horizontalAdvance(GetItemText(row, pos)));
    // DrawItem takes 4 pixels off each side, so 8 of the 12 are needed and 4 are spare: a text of
    // 80 gives a column of 92 with 84 for the text.
    SetColumnWidth(pos, widest + 12);
    return true;
}

QPoint ListCtrl::ContextMenuPoint() const
{
    Rect rc;
    // Used when no focused row is in view: the left edge just below the header.
    QPoint pt(0, GetHeaderHeight());
    // The row must show at least partly between header and lower edge. The menu then opens at its
    // lower left corner, kept inside the client area: a row ending at 410 in a height of 400 gives
    // y 400.
    if (GetItemRect(m_nFocused, rc, LVIR_BOUNDS) && rc.bottom > GetHeaderHeight() && rc.top < ClientHeight())
        pt = QPoint(std::max(rc.left, 0), std::min(rc.bottom, ClientHeight()));
    return viewport()->mapToGlobal(pt);
}

void ListCtrl::HeaderFocusItemChanged(int pos)
{
    // Scroll the focused header item into view, as the focused row is.
    const Rect item = m_pHeader->GetItemRect(pos);
    // With scroll position 100 and a width of 300, an item from 380 to 450 scrolls to min(380,
    // 150) = 150, which just shows its right end. An item from 350 to 750 is wider than the view
    // and scrolls to 350, so its start is shown.
    const int x = GetScrollX();
    if (item.left < x)
        horizontalScrollBar()->setValue(item.left);
    else if (item.right > x + ClientWidth())
        horizontalScrollBar()->setValue(std::min(item.left, item.right - ClientWidth()));
    // Told after scrolling, so that a client asking for the header cell's rectangle gets its new
    // place.
    listaccessible::NotifyHeaderFocus(*this, pos);
}

void ListCtrl::HeaderRClick(QPoint globalPos)
{
    OnHeaderRClick(globalPos);
}
