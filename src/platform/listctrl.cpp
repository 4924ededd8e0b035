// ListCtrl's item state and geometry: columns through the header, rows with their
// texts, states and images, scrolling, sorting, colours and redraw.

#include "platform/listctrl.h"

#include "platform/imagelist.h"
#include "platform/listctrlaccessible.h"
#include "platform/syscolors.h"

#include <QScrollBar>
#include <algorithm>
#include <iterator>

// Keeps the rows of a report list in one vector and its columns in the header control, and derives
// item rectangles, scroll ranges and repaints from the two. Methods that insert or remove rows
// edit the vector, carry the focus and anchor indexes along, then update or schedule the scroll
// bars and repaint. SetItemState goes through ChangeState, which applies the single-selection and
// single-focus rules and sends the notifications. Texts and images that are not stored are asked
// for through OnGetDispInfo each time they are read. The vertical scroll bar counts rows and the
// horizontal one pixels, so a pending range update must be flushed before scrolling.
ListCtrl::ListCtrl(QWidget* parent) : QAbstractScrollArea(parent)
{
    m_crListBk = GetSysColor(COLOR_WINDOW);
    m_crListTextBk = GetSysColor(COLOR_WINDOW);
    m_crListText = GetSysColor(COLOR_WINDOWTEXT);
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the viewport before a paint event with this attribute, so the painting
    // code has to cover every pixel of the update area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    SetHeaderCtrl(new HeaderCtrl);
    // A virtual call in a constructor reaches ListCtrl's own MeasureItem, not a subclass's
    // override; a subclass with another row height gets it in through RemeasureItems.
    m_cyItem = MeasureItem();
}

ListCtrl::~ListCtrl()
{
    // The header is a child of the viewport and is destroyed later, by the base class. Without
    // this it would still hold a listener pointer to a ListCtrl that is already gone.
    if (m_pHeader)
        m_pHeader->SetListener(nullptr);
}

void ListCtrl::ModifyListStyle(unsigned remove, unsigned add)
{
    // Bits are removed before they are added, so a bit named in both arguments ends up set.
    m_dwStyle = (m_dwStyle & ~remove) | add;
    Invalidate();
}

// ---- header ---------------------------------------------------------------

void ListCtrl::SetHeaderCtrl(HeaderCtrl* header)
{
    // The old header stays alive until its items are copied, so a subclass can swap in its own
    // header after columns exist. On the first call, from the constructor, there is no old header
    // and nothing to copy.
    HeaderCtrl* old = m_pHeader;
    m_pHeader = header;
    m_pHeader->setParent(viewport());
    m_pHeader->SetListener(this);
    m_pHeader->setFont(font());
    if (old) {
        HeaderItem item;
        for (int i = 0; old->GetItem(i, item); ++i)
            m_pHeader->InsertItem(i, item);
        // Detached before deletion, so that nothing the old header does while it is destroyed
        // comes back to this list.
        old->SetListener(nullptr);
        delete old;
    }
    m_pHeader->show();
    LayoutHeader();
}

int ListCtrl::GetHeaderHeight() const
{
    return m_pHeader ? m_pHeader->height() : 0;
}

// Places the header at the top of the viewport, shifted left by the horizontal scroll position so
// that its columns stay above the cells. It runs after each scroll and each scroll bar update.
void ListCtrl::LayoutHeader()
{
    if (!m_pHeader)
        return;
    const int x = -GetScrollX();
    // The header reaches at least to the viewport's right edge, even when the columns are
    // narrower. Scrolled by 40 in a viewport 300 wide, x is -40 and the width at least 340.
    const int w = std::max(m_pHeader->TotalWidth(), ClientWidth() - x) + 0;
    m_pHeader->setGeometry(x, 0, w, m_pHeader->DefaultHeight());
}

int ListCtrl::InsertColumn(int pos, const ListColumn& column)
{
    if (pos < 0)
        return -1;
    HeaderItem item;
    item.text = column.text;
    item.fmt = (column.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    item.cxy = column.cx;
    item.lParam = column.iSubItem;
    // The position the header returns replaces the requested one, so the stored texts are shifted
    // from where the column really landed.
    pos = m_pHeader->InsertItem(pos, item);
    ShiftColumnTexts(pos, +1);
    UpdateScrollBars();
    Invalidate();
    listaccessible::NotifyStructure(*this);
    return pos;
}

bool ListCtrl::DeleteColumn(int pos)
{
    if (!m_pHeader->DeleteItem(pos))
        return false;
    // Runs only after the header accepted the deletion; otherwise the texts would be renumbered
    // for a column that is still there.
    ShiftColumnTexts(pos, -1);
    UpdateScrollBars();
    Invalidate();
    listaccessible::NotifyStructure(*this);
    return true;
}

// Keeps the stored texts under their columns when one is inserted (delta +1) or deleted (delta -1)
// at pos, as texts are keyed by column position. Rows without stored texts need no work.
void ListCtrl::ShiftColumnTexts(int pos, int delta)
{
    for (Item& item : m_items) {
        if (!item.texts)
            continue;
        ItemTexts& texts = *item.texts;
        // The deleted column's own text has to go first; the text of the next column is about to
        // take over its number.
        if (delta < 0)
            std::erase_if(texts, [pos](const auto& entry) { return entry.first == pos; });
        for (auto& entry : texts)
            if (entry.first >= pos + (delta < 0 ? 1 : 0))
                entry.first += delta;
        // A row whose last stored text went returns to having no text vector at all, the state
        // that StoredText answers without a search.
        if (texts.empty())
            item.texts.reset();
    }
}

bool ListCtrl::GetColumn(int pos, ListColumn& column) const
{
    const HeaderItem* item = m_pHeader->Item(pos);
    if (!item)
        return false;
    column.fmt = item->fmt & LVCFMT_JUSTIFYMASK;
    column.cx = item->cxy;
    column.text = item->text;
    column.iSubItem = static_cast<int>(item->lParam);
    return true;
}

bool ListCtrl::SetColumn(int pos, const ListColumn& column)
{
    HeaderItem item;
    if (!m_pHeader->GetItem(pos, item))
        return false;
    // Only the justification bits are replaced; other format bits, such as the HDF_STRING set by
    // InsertColumn, survive.
    item.fmt = (item.fmt & ~LVCFMT_JUSTIFYMASK) | (column.fmt & LVCFMT_JUSTIFYMASK);
    item.cxy = column.cx;
    item.text = column.text;
    item.lParam = column.iSubItem;
    m_pHeader->SetItem(pos, item);
    UpdateScrollBars();
    Invalidate();
    listaccessible::NotifyStructure(*this);
    return true;
}

int ListCtrl::GetColumnWidth(int pos) const
{
    return m_pHeader->GetItemWidth(pos);
}

bool ListCtrl::SetColumnWidth(int pos, int width)
{
    if (!m_pHeader->SetItemWidth(pos, width))
        return false;
    UpdateScrollBars();
    Invalidate();
    return true;
}

// ---- rows -----------------------------------------------------------------

int ListCtrl::InsertItem(int index, std::uint32_t lParam, int image)
{
    index = std::clamp(index, 0, GetItemCount());
    Item item;
    item.lParam = lParam;
    item.iImage = image;
    m_items.insert(m_items.begin() + index, std::move(item));
    // The focus and anchor indexes follow their rows when these move down. The value -1 for none
    // is below any clamped index and so stays as it is.
    if (m_nFocused >= index)
        ++m_nFocused;
    if (m_nAnchor >= index)
        ++m_nAnchor;
    ScheduleScrollBarUpdate();
    // A row inserted below the visible ones changes nothing on screen. The page count holds whole
    // rows only, so <= also takes in the row cut off at the bottom edge.
    if (index <= GetTopIndex() + GetCountPerPage())
        Invalidate();
    listaccessible::NotifyStructure(*this);
    return index;
}

int ListCtrl::InsertItem(int index, const QString& text, std::uint32_t lParam)
{
    const int row = InsertItem(index, lParam);
    // Stored under column position 0; the row's other columns still ask for their text through
    // OnGetDispInfo.
    SetItemText(row, 0, text);
    return row;
}

bool ListCtrl::DeleteItem(int row)
{
    if (!IsValidRow(row))
        return false;
    // The count has to be lowered while the row still exists, since its state bits are lost with
    // the erase.
    if (m_items[static_cast<std::size_t>(row)].state & LVIS_SELECTED)
        --m_nSelected;
    m_items.erase(m_items.begin() + row);
    if (m_nFocused == row)
        m_nFocused = -1;
    else if (m_nFocused > row)
        --m_nFocused;
    if (m_nAnchor >= row)
        m_nAnchor = m_nAnchor == row ? -1 : m_nAnchor - 1;
    ScheduleScrollBarUpdate();
    Invalidate();
    listaccessible::NotifyStructure(*this);
    return true;
}

int ListCtrl::InsertItems(int index, const std::vector<std::uint32_t>& data)
{
    index = std::clamp(index, 0, GetItemCount());
    if (data.empty())
        return index;
    const int count = static_cast<int>(data.size());
    // One move of the rows below instead of one per row: a category of many
    // items opens in one step.
    std::vector<Item> rows(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        rows[i].lParam = data[i];
    m_items.insert(m_items.begin() + index, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (m_nFocused >= index)
        m_nFocused += count;
    if (m_nAnchor >= index)
        m_nAnchor += count;
    ScheduleScrollBarUpdate();
    Invalidate();
    return index;
}

void ListCtrl::DeleteItems(int first, int count)
{
    first = std::max(first, 0);
    // Clips the count to the rows left after first: with 10 rows, first 8 and count 5, only rows 8
    // and 9 go. A first beyond the end gives a count of zero or less and the call does nothing.
    count = std::min(count, GetItemCount() - first);
    if (count <= 0)
        return;
    const int end = first + count;
    m_items.erase(m_items.begin() + first, m_items.begin() + end);
    // Focus and anchor obey the same rule: below the removed range they move up by count, inside
    // it they become -1, above it they stay. With rows 3 to 5 deleted, 8 becomes 5 and 4 becomes
    // -1.
    for (int* row : {&m_nFocused, &m_nAnchor}) {
        if (*row >= end)
            *row -= count;
        else if (*row >= first)
            *row = -1;
    }
    ScheduleScrollBarUpdate();
    Invalidate();
}

void ListCtrl::DeleteAllItems()
{
    m_items.clear();
    m_nSelected = 0;
    m_nFocused = m_nAnchor = -1;
    // Back to the top before the range is worked out again, so the old scroll position does not
    // carry over to rows added later.
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    Invalidate();
    listaccessible::NotifyStructure(*this);
}

void ListCtrl::SetItemsData(const std::vector<std::uint32_t>& itemData)
{
    m_items.clear();
    m_items.resize(itemData.size());
    for (std::size_t i = 0; i < itemData.size(); ++i)
        m_items[i].lParam = itemData[i];
    m_nFocused = m_nAnchor = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    Invalidate();
    listaccessible::NotifyStructure(*this);
}

// Compacts the vector in place: row reads, kept writes, and kept never runs ahead of row, so no
// unread row is overwritten. Focus, anchor and the selection count are rebuilt on the way from the
// old indexes.
void ListCtrl::RemapItemsData(const std::vector<std::uint32_t>& newData)
{
    const int focused = m_nFocused;
    const int anchor = m_nAnchor;
    m_nFocused = m_nAnchor = -1;
    m_nSelected = 0;
    std::size_t kept = 0;
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        Item& item = m_items[row];
        // An item's data serves as the index into newData. With newData {0, 7, 0}, data 1 becomes
        // 7, data 2 becomes 0 and drops the row, and data 5 lies beyond the table and stays 5.
        const std::uint32_t data = item.lParam < newData.size() ? newData[item.lParam] : item.lParam;
        if (data == 0)
            continue;
        item.lParam = data;
        if (item.state & LVIS_SELECTED)
            ++m_nSelected;
        if (static_cast<int>(row) == focused)
            m_nFocused = static_cast<int>(kept);
        if (static_cast<int>(row) == anchor)
            m_nAnchor = static_cast<int>(kept);
        // Skipped while nothing has been dropped yet, which also avoids moving an item onto
        // itself.
        if (kept != row)
            m_items[kept] = std::move(item);
        ++kept;
    }
    // No row was dropped, so positions and scroll range are unchanged and a repaint is enough.
    if (kept == m_items.size()) {
        Invalidate();
        return;
    }
    m_items.resize(kept);
    ScheduleScrollBarUpdate();
    Invalidate();
    listaccessible::NotifyStructure(*this);
}

void ListCtrl::ReserveItems(int count)
{
    if (count > 0)
        m_items.reserve(static_cast<std::size_t>(count));
}

std::uint32_t ListCtrl::GetItemData(int row) const
{
    return IsValidRow(row) ? m_items[static_cast<std::size_t>(row)].lParam : 0;
}

bool ListCtrl::SetItemData(int row, std::uint32_t data)
{
    if (!IsValidRow(row))
        return false;
    m_items[static_cast<std::size_t>(row)].lParam = data;
    return true;
}

int ListCtrl::GetItemImage(int row) const
{
    if (!IsValidRow(row))
        return -1;
    const Item& item = m_items[static_cast<std::size_t>(row)];
    if (item.iImage != I_IMAGECALLBACK)
        return item.iImage;
    // The answer is not stored, so the question is asked again at each call. If no one fills it
    // in, the result is DispInfo's initial image 0.
    DispInfo info;
    info.mask = LVIF_IMAGE;
    info.iItem = row;
    info.lParam = item.lParam;
    OnGetDispInfo(info);
    return info.iImage;
}

bool ListCtrl::SetItemImage(int row, int image)
{
    if (!IsValidRow(row))
        return false;
    m_items[static_cast<std::size_t>(row)].iImage = image;
    InvalidateRow(row);
    return true;
}

unsigned ListCtrl::GetItemState(int row, unsigned mask) const
{
    return IsValidRow(row) ? m_items[static_cast<std::size_t>(row)].state & mask : 0;
}

// Changes the bits of one row selected by mask and keeps what depends on them in step: the
// selected count, the focus index, the repaint and the notifications. The row must be valid; it is
// not checked here. OnItemChanged comes last, when state, count and focus index already agree.
void ListCtrl::ChangeState(int row, unsigned state, unsigned mask)
{
    Item& item = m_items[static_cast<std::size_t>(row)];
    const unsigned old = item.state;
    // Bits outside mask keep their old value. With old 0x0001 (focused), state and mask both
    // 0x0002 (selected), the result is 0x0003.
    unsigned now = (old & ~mask) | (state & mask);
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (m_dwStyle & LVS_SINGLESEL)) {
        // With LVS_SINGLESEL a newly selected row first deselects the others, each with its own
        // notification. The search ends once the count reaches zero, which avoids walking a long
        // list when nothing is selected.
        for (int i = 0; i < GetItemCount() && m_nSelected > 0; ++i)
            if (i != row && (m_items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
                ChangeState(i, 0, LVIS_SELECTED);
    }
    if ((now & LVIS_FOCUSED) && m_nFocused != row) {
        // The previous focus row loses its bit through a nested call, which sets m_nFocused to -1;
        // the new row is therefore stored only afterwards.
        if (IsValidRow(m_nFocused))
            ChangeState(m_nFocused, 0, LVIS_FOCUSED);
        m_nFocused = row;
    } else if (!(now & LVIS_FOCUSED) && m_nFocused == row) {
        m_nFocused = -1;
    }
    // Nothing changed, so there is no repaint and no notification; setting a state twice is
    // reported once.
    if (now == old)
        return;
    // The XOR leaves the bits that differ, so the count moves only when selection itself changed
    // and not on a mere focus change.
    if ((now ^ old) & LVIS_SELECTED)
        m_nSelected += (now & LVIS_SELECTED) ? 1 : -1;
    item.state = now;
    InvalidateRow(row);
    if ((now ^ old) & LVIS_SELECTED)
        listaccessible::NotifySelection(*this, row, now & LVIS_SELECTED);
    if ((now & ~old) & LVIS_FOCUSED)
        listaccessible::NotifyFocus(*this);
    OnItemChanged(ItemChange{row, old, now});
}

bool ListCtrl::SetItemState(int row, unsigned state, unsigned mask)
{
    if (row == -1) {
        for (int i = 0; i < GetItemCount(); ++i)
            ChangeState(i, state, mask);
        return true;
    }
    if (!IsValidRow(row))
        return false;
    ChangeState(row, state, mask);
    return true;
}

int ListCtrl::GetNextItem(int start, unsigned flags) const
{
    // Focus alone needs no walk over the rows, as its index is kept in m_nFocused.
    if ((flags & LVNI_FOCUSED) && !(flags & LVNI_SELECTED))
        return m_nFocused > start ? m_nFocused : -1;
    const unsigned wanted = ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0) | ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0);
    // Ends at once when nothing is selected, however many rows there are.
    if ((wanted & LVIS_SELECTED) && m_nSelected == 0)
        return -1;
    for (int i = std::max(0, start + 1); i < GetItemCount(); ++i)
        if ((m_items[static_cast<std::size_t>(i)].state & wanted) == wanted)
            return i;
    return -1;
}

int ListCtrl::GetSelectedCount() const
{
    return m_nSelected;
}

// ---- texts ----------------------------------------------------------------

const QString* ListCtrl::StoredText(int row, int column) const
{
    const Item& item = m_items[static_cast<std::size_t>(row)];
    if (!item.texts)
        return nullptr;
    for (const auto& entry : *item.texts)
        if (entry.first == column)
            return &entry.second;
    return nullptr;
}

QString ListCtrl::GetItemText(int row, int column) const
{
    if (!IsValidRow(row) || column < 0)
        return {};
    if (const QString* stored = StoredText(row, column))
        return *stored;
    // A text that is not stored is asked for with the row's item data, so the one who answers can
    // find its object without relying on the row number.
    DispInfo info;
    info.mask = LVIF_TEXT;
    info.iItem = row;
    info.iSubItem = column;
    info.lParam = m_items[static_cast<std::size_t>(row)].lParam;
    OnGetDispInfo(info);
    return info.text;
}

bool ListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (!IsValidRow(row) || column < 0)
        return false;
    Item& item = m_items[static_cast<std::size_t>(row)];
    if (!item.texts)
        item.texts = std::make_unique<ItemTexts>();
    // Replaces an existing entry instead of adding a second one; StoredText returns the first
    // match, so a duplicate would never be seen.
    auto found = std::find_if(item.texts->begin(), item.texts->end(),
                              [column](const auto& entry) { return entry.first == column; });
    if (found != item.texts->end())
        found->second = text;
    else
        item.texts->emplace_back(column, text);
    InvalidateRow(row);
    return true;
}

bool ListCtrl::SetItemTextCallback(int row, int column)
{
    if (!IsValidRow(row) || column < 0)
        return false;
    Item& item = m_items[static_cast<std::size_t>(row)];
    if (item.texts) {
        std::erase_if(*item.texts, [column](const auto& entry) { return entry.first == column; });
        if (item.texts->empty())
            item.texts.reset();
    }
    InvalidateRow(row);
    return true;
}

bool ListCtrl::IsItemTextCallback(int row, int column) const
{
    return IsValidRow(row) && !StoredText(row, column);
}

// ---- geometry -------------------------------------------------------------

int ListCtrl::ClientWidth() const
{
    return viewport()->width();
}

int ListCtrl::ClientHeight() const
{
    return viewport()->height();
}

int ListCtrl::GetScrollX() const
{
    return horizontalScrollBar()->value();
}

int ListCtrl::GetTopIndex() const
{
    // Between a deletion and the delayed scroll bar update the bar's value can lie past the last
    // row. With 50 rows left and a value of 80 the result is 49, which keeps the index valid.
    return GetItemCount() > 0 ? std::min(verticalScrollBar()->value(), GetItemCount() - 1) : 0;
}

int ListCtrl::GetCountPerPage() const
{
    // Counts whole rows only and is at least 1. With a viewport of 360, a header of 20 and rows of
    // 17 it gives 340 / 17 = 20.
    return std::max(1, (ClientHeight() - GetHeaderHeight()) / std::max(1, m_cyItem));
}

bool ListCtrl::GetItemRect(int row, Rect& rc, int code) const
{
    if (!IsValidRow(row))
        return false;
    const int left = -GetScrollX();
    // Rows above the top index get a position above the header's lower edge, and rows below the
    // page one beyond the viewport; the rectangle is computed for any valid row, visible or not.
    const int top = GetHeaderHeight() + (row - GetTopIndex()) * m_cyItem;
    const Rect bounds(left, top, left + m_pHeader->TotalWidth(), top + m_cyItem);
    const int stateWidth = m_pImageState ? m_pImageState->GetIconSize().width() : 0;
    const int iconWidth = m_pImageSmall ? m_pImageSmall->GetIconSize().width() : 0;
    const int firstRight = left + GetColumnWidth(0);
    switch (code) {
    case LVIR_BOUNDS: rc = bounds; return true;
    case LVIR_ICON:
        // The first column holds the state image, then the icon, then the label, and the column's
        // right edge cuts them off. With both images 16 wide and a column of 20, the icon spans 16
        // to 20 and the label is empty.
        rc = Rect(left + stateWidth, top, std::min(firstRight, left + stateWidth + iconWidth), bounds.bottom);
        return true;
    case LVIR_LABEL:
        rc = Rect(std::min(firstRight, left + stateWidth + iconWidth), top, firstRight, bounds.bottom);
        return true;
    default: return false;
    }
}

Rect ListCtrl::AccessibleCellRect(int row, int column) const
{
    Rect rc;
    if (!GetItemRect(row, rc, LVIR_BOUNDS))
        return {};
    const Rect header = m_pHeader->GetItemRect(column);
    // The header's x already contains the horizontal scroll offset, so the column's place within
    // the header plus x gives viewport coordinates.
    return Rect(m_pHeader->x() + header.left, rc.top, m_pHeader->x() + header.right, rc.bottom);
}

int ListCtrl::HitTest(QPoint pt, unsigned* flags) const
{
    if (flags)
        *flags = LVHT_NOWHERE;
    const int y = pt.y() - GetHeaderHeight();
    if (y < 0 || GetItemCount() == 0)
        return -1;
    // With a header of 20, rows of 17 and top index 5, y = 60 gives 40 / 17 = 2 and thus row 7.
    // The bounds test below then rejects points under the last row or right of the last column.
    const int row = GetTopIndex() + y / std::max(1, m_cyItem);
    Rect bounds;
    if (!GetItemRect(row, bounds, LVIR_BOUNDS) || !bounds.PtInRect(pt))
        return -1;
    if (flags) {
        Rect icon, label;
        GetItemRect(row, icon, LVIR_ICON);
        GetItemRect(row, label, LVIR_LABEL);
        if (pt.x() < icon.left)
            *flags = LVHT_ONITEMSTATEICON;
        else if (icon.PtInRect(pt))
            *flags = LVHT_ONITEMICON;
        else
            *flags = LVHT_ONITEMLABEL;
    }
    return row;
}

bool ListCtrl::EnsureVisible(int row, bool partialOk)
{
    // Rows inserted just before may not be in the scroll range yet, and setValue would clamp the
    // new position to the old range.
    FlushScrollBarUpdate();
    if (!IsValidRow(row))
        return false;
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    const bool partlyVisible = row == top + perPage;
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + perPage && !(partialOk && partlyVisible))
        verticalScrollBar()->setValue(row - perPage + 1);
    return true;
}

bool ListCtrl::Scroll(QSize delta)
{
    FlushScrollBarUpdate();
    if (delta.width() != 0)
        horizontalScrollBar()->setValue(GetScrollX() + delta.width());
    if (delta.height() != 0) {
        // Whole rows, rounded away from zero as the list scrolls by rows.
        const int rows = (delta.height() + (delta.height() > 0 ? m_cyItem - 1 : 1 - m_cyItem)) / std::max(1, m_cyItem);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
    }
    return true;
}

void ListCtrl::ScheduleScrollBarUpdate()
{
    if (m_bScrollBarsPending)
        return;
    m_bScrollBarsPending = true;
    // Queued with this as context, so Qt drops the call if the list is destroyed first. If the
    // update was made earlier in some other way, the flag is clear and the call does nothing.
    QMetaObject::invokeMethod(this, [this] { FlushScrollBarUpdate(); }, Qt::QueuedConnection);
}

void ListCtrl::FlushScrollBarUpdate()
{
    if (m_bScrollBarsPending)
        UpdateScrollBars();
}

void ListCtrl::UpdateScrollBars()
{
    // Cleared first, so that this update also settles any scheduled one.
    m_bScrollBarsPending = false;
    const int perPage = GetCountPerPage();
    // The highest value is the top index that puts the last row at the bottom of the page: 100
    // rows at 20 per page give a range of 0 to 80. When everything fits, the range is 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, GetItemCount() - perPage));
    verticalScrollBar()->setPageStep(perPage);
    verticalScrollBar()->setSingleStep(1);
    const int width = m_pHeader ? m_pHeader->TotalWidth() : 0;
    horizontalScrollBar()->setRange(0, std::max(0, width - ClientWidth()));
    horizontalScrollBar()->setPageStep(std::max(1, ClientWidth()));
    horizontalScrollBar()->setSingleStep(8);
    LayoutHeader();
}

// Does not shift the pixels already drawn: the header is a child of the viewport and has to stay
// at its top, so it is placed anew and the whole viewport repainted.
void ListCtrl::scrollContentsBy(int, int)
{
    LayoutHeader();
    viewport()->update();
}

// ---- sort -----------------------------------------------------------------

bool ListCtrl::SortItems(const std::function<int(std::uint32_t a, std::uint32_t b)>& compare)
{
    if (!compare)
        return false;
    // The stable sort keeps rows that compare equal in their present order, so sorting by one key
    // and then by another leaves the first as the secondary order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&compare](const Item& a, const Item& b) { return compare(a.lParam, b.lParam) < 0; });
    RowsMoved();
    return true;
}

bool ListCtrl::ArrangeItems(const std::vector<std::uint32_t>& order)
{
    if (order.size() != m_items.size())
        return false;
    // Checked completely before the first move: an index out of range or used twice would take a
    // row that does not exist or has already been moved from. For 3 rows {2, 0, 1} passes and {2,
    // 0, 0} is refused.
    std::vector<bool> taken(order.size(), false);
    for (const std::uint32_t row : order) {
        if (row >= order.size() || taken[row])
            return false;
        taken[row] = true;
    }
    std::vector<Item> arranged;
    arranged.reserve(m_items.size());
    for (const std::uint32_t row : order)
        arranged.push_back(std::move(m_items[row]));
    m_items = std::move(arranged);
    RowsMoved();
    return true;
}

// Item states travel with their rows but m_nFocused is an index, so it is looked up again by the
// LVIS_FOCUSED bit.
void ListCtrl::RowsMoved()
{
    m_nFocused = -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
            m_nFocused = i;
    // No bit marks the anchor's row, so its new place cannot be found; later range selections
    // start from the focused row.
    m_nAnchor = m_nFocused;
    Invalidate();
    listaccessible::NotifyStructure(*this);
}

// ---- colours, images, redraw ----------------------------------------------

void ListCtrl::SetBkColor(const QColor& color)
{
    m_crListBk = color;
    Invalidate();
}

void ListCtrl::SetTextBkColor(const QColor& color)
{
    m_crListTextBk = color;
    Invalidate();
}

void ListCtrl::SetTextColor(const QColor& color)
{
    m_crListText = color;
    Invalidate();
}

void ListCtrl::SetImageList(ImageList* list, int which)
{
    switch (which) {
    case LVSIL_NORMAL: m_pImageNormal = list; break;
    case LVSIL_SMALL: m_pImageSmall = list; break;
    case LVSIL_STATE: m_pImageState = list; break;
    default: return;
    }
    Invalidate();
}

ImageList* ListCtrl::GetImageList(int which) const
{
    switch (which) {
    case LVSIL_NORMAL: return m_pImageNormal;
    case LVSIL_SMALL: return m_pImageSmall;
    case LVSIL_STATE: return m_pImageState;
    default: return nullptr;
    }
}

void ListCtrl::SetRedraw(bool redraw)
{
    if (m_bRedraw == redraw)
        return;
    m_bRedraw = redraw;
    // Invalidations made while redraw was off were dropped, not collected, so switching it on
    // again repaints the whole list.
    if (redraw) {
        UpdateScrollBars();
        Invalidate();
    }
}

void ListCtrl::InvalidateRect(const Rect& rc, bool)
{
    // Repaint requests through Invalidate and InvalidateRow end here, which is where the redraw
    // switch takes effect. The erase argument is ignored.
    if (m_bRedraw && !rc.IsRectEmpty())
        viewport()->update(rc.ToQRect());
}

void ListCtrl::Invalidate(bool erase)
{
    InvalidateRect(Rect(0, 0, ClientWidth(), ClientHeight()), erase);
}

void ListCtrl::InvalidateRow(int row)
{
    const int top = GetTopIndex();
    // Rows outside the page are skipped, while the partly visible one at top + GetCountPerPage()
    // is still repainted.
    if (!m_bRedraw || row < top || row > top + GetCountPerPage())
        return;
    Rect rc;
    GetItemRect(row, rc, LVIR_BOUNDS);
    InvalidateRect(rc);
}

void ListCtrl::RedrawItems(int first, int last)
{
    // Limits the loop to the visible rows, so a range spanning the whole list costs no more than
    // one page.
    for (int row = std::max(first, GetTopIndex()); row <= last && row <= GetTopIndex() + GetCountPerPage(); ++row)
        InvalidateRow(row);
}

void ListCtrl::SetDragFrame(const Rect& rc)
{
    if (rc == m_rcDragFrame)
        return;
    // The frame is an overlay: repainting its old place erases it.
    const Rect old = std::exchange(m_rcDragFrame, rc);
    if (!old.IsRectEmpty())
        viewport()->update(old.ToQRect());
    if (!rc.IsRectEmpty())
        viewport()->update(rc.ToQRect());
}

void ListCtrl::RemeasureItems()
{
    // At least 1 pixel, since the row height is used as a divisor and to compute row positions.
    m_cyItem = std::max(1, MeasureItem());
    UpdateScrollBars();
    Invalidate();
}
