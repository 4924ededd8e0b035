/*
 * Carries the grid's report-list behaviour: columns and their order, finding cells, reaching the
 * owner, resizing and sorting. Header clicks and the header menu both end in SortColumn, which
 * takes groups apart, sorts and groups again, while a column drag comes back through the callback
 * set in InitHeaderAndTip. Cell texts and formats are asked of callbacks first, with stored item
 * text or an event to the notify window as fallback. Per-column settings are bit masks indexed by
 * column id, not position, so they follow a column that is moved.
 */
#include "gridlist/gridlistctrl.h"

#include "gridlist/gridcategoryset.h"
#include "gridlist/gridcolumnformatdlg.h"
#include "gridlist/gridcolumnsdlg.h"
#include "gridlist/gridcolumnset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridsorter.h"
#include "gridlist/gridtipwnd.h"
#include "platform/imagelist.h"
#include "platform/listctrlaccessible.h"
#include "platform/syscolors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScrollBar>
#include <algorithm>

CGridListCtrl::CGridListCtrl(QWidget* parent) : ListCtrl(parent)
{
    m_crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    m_crTextBk = GetSysColor(COLOR_WINDOW);
    m_crBk = GetSysColor(COLOR_WINDOW);
    m_crBtnFace = GetSysColor(COLOR_BTNFACE);
    m_fontNormal = QApplication::font();
    m_fontBold = m_fontNormal;
    m_fontBold.setWeight(QFont::Bold);
    m_fontUnderline = m_fontNormal;
    m_fontUnderline.setUnderline(true);
    m_fontItalic = m_fontNormal;
    m_fontItalic.setItalic(true);
    ModifyListStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED);
    RemeasureItems();
}

// Defined here because deleting the objects held by unique_ptr needs their complete types, which
// the includes above provide.
CGridListCtrl::~CGridListCtrl() = default;

// ---- set-up ---------------------------------------------------------------

void CGridListCtrl::InitHeaderAndTip()
{
    // Makes a second call harmless, and does nothing until the list is in report style.
    if (m_pGridHeader || !(GetListStyle() & LVS_REPORT))
        return;
    auto* header = new CGridHeaderCtrl(*this);
    // Both positions go by reference, so MoveColumn's corrections to them are visible to the
    // header.
    header->SetMoveCallback([this](int& nFrom, int& nTo) { MoveColumn(nFrom, nTo); });
    SetHeaderCtrl(header);
    m_pGridHeader = header;
    m_pTipWnd = std::make_unique<CGridTipWnd>();
    m_pTipWnd->Create(this);
    // Tips follow the mouse without a button held; scrolling takes them away.
    viewport()->setMouseTracking(true);
    // With the tip window as context object, Qt drops these connections when the tip is destroyed.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, m_pTipWnd.get(), &CGridTipWnd::HideTip);
}

void CGridListCtrl::ModifyGridStyle(std::uint32_t dwRemove, std::uint32_t dwAdd, int nSwpFlags)
{
    // Removal comes first, so a bit given in both arguments ends up set.
    m_dwGridStyle = (m_dwGridStyle & ~dwRemove) | dwAdd;
    const Qt::ScrollBarPolicy policy = (m_dwGridStyle & GLS_SCROLLBARS) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    // OnSize and ToggleCategory may have disabled the bars while the style was on; without it
    // nothing there would enable them again.
    if (!(m_dwGridStyle & GLS_SCROLLBARS)) {
        verticalScrollBar()->setEnabled(true);
        horizontalScrollBar()->setEnabled(true);
    }
    // Only zero or nonzero matters here: any flag asks for a new layout, none just repaints.
    if (nSwpFlags != 0)
        updateGeometry();
    else
        Invalidate();
}

void CGridListCtrl::SetRowHeight(int cy, bool bCategoryRows)
{
    (bCategoryRows ? m_cyCategoryRow : m_cyRow) = cy;
    RecalcRowHeights();
}

void CGridListCtrl::RecalcRowHeights()
{
    RemeasureItems();
}

// One height serves every row. With a category set present the preview space is left out, so
// EnableCategories must call RecalcRowHeights after creating or dropping the set.
int CGridListCtrl::MeasureItem() const
{
    return m_pCategorySet ? m_cyCategoryRow : m_cyRow + m_cyPreview;
}

// ---- columns --------------------------------------------------------------

CGridColumnSet* CGridListCtrl::CreateColumnSet()
{
    // The grid owns the set; a second call destroys the earlier one and leaves pointers to it
    // dangling.
    m_pColumnSet = std::make_unique<CGridColumnSet>();
    return m_pColumnSet.get();
}

void CGridListCtrl::ApplyColumnSet()
{
    if (m_pColumnSet)
        m_pColumnSet->Apply(*this);
}

template <typename Dialog> static void RunColumnDialog(CGridListCtrl& grid, CGridColumnSet* pSet)
{
    if (!pSet)
        return;
    // The set is brought up to date with the list before the dialog shows it. Applying only on
    // acceptance leaves the list's columns alone after a cancel.
    pSet->UpdateFromList(grid);
    // Parented to the grid's window only so that it opens centred over it.
    Dialog dlg(grid.window());
    dlg.SetColumnSet(pSet);
    if (dlg.exec() == QDialog::Accepted)
        pSet->Apply(grid);
}

void CGridListCtrl::OnCustomizeColumns()
{
    RunColumnDialog<CGridColumnsDlg>(*this, m_pColumnSet.get());
}

void CGridListCtrl::OnColumnFormat()
{
    RunColumnDialog<CGridColumnFormatDlg>(*this, m_pColumnSet.get());
}

bool CGridListCtrl::CanEditColumns() const
{
    return m_pColumnSet && !m_bDataSourceMode;
}

int CGridListCtrl::GetColumnCount() const
{
    return GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
}

// The id is kept in iSubItem and stays with the column when its position changes; -1 means there
// is no such column.
int CGridListCtrl::GetColumnId(int nColumn) const
{
    ListColumn column;
    return GetColumn(nColumn, column) ? column.iSubItem : -1;
}

int CGridListCtrl::InsertGridColumn(int nPos, const QString& label, int nAlign, int nWidth, int nId)
{
    ListColumn column;
    column.fmt = nAlign == 1 ? LVCFMT_RIGHT : nAlign == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
    column.cx = nWidth;
    column.text = label;
    column.iSubItem = nId;
    const int pos = InsertColumn(nPos, column);
    // The owner-draw flag is added to the format the header holds after insertion, which keeps the
    // alignment bits already there.
    if (pos >= 0) {
        HeaderCtrl* header = GetHeaderCtrl();
        header->SetItemFormat(pos, header->Item(pos)->fmt | HDF_OWNERDRAW);
    }
    return pos;
}

void CGridListCtrl::SetHeaderImage(int nColumn, int nImage)
{
    HeaderCtrl* header = GetHeaderCtrl();
    const HeaderItem* item = header ? header->Item(nColumn) : nullptr;
    if (!item)
        return;
    HeaderItem changed = *item;
    // The image number travels in the item's text, replacing the label: image 3 is stored as "3_".
    changed.text = QString::number(nImage) + QLatin1Char('_');
    changed.fmt |= HDF_OWNERDRAW;
    header->SetItem(nColumn, changed);
}

// Moves a column by inserting a copy and deleting the original. nTo is an insertion position
// counted before the removal: moving 1 to 3 inserts at 3, deletes 1, and the column ends at 2.
// Moving 3 to 1 inserts at 1, which pushes the original to 4, where it is deleted.
void CGridListCtrl::MoveColumn(int& nFrom, int& nTo)
{
    SetFocusIfNeeded();
    if (nFrom == 0)
        return;  // the first column stays first
    if (nTo == 0)
        nTo = 1;  // and nothing goes before it
    // Tested after the correction above, so dragging column 1 to the front changes nothing.
    if (nFrom == nTo)
        return;
    HeaderCtrl* header = GetHeaderCtrl();
    const HeaderItem* source = header->Item(nFrom);
    // nTo may equal the item count, which puts the column last.
    if (!source || nTo < 0 || nTo > header->GetItemCount())
        return;
    SetRedraw(false);
    // Copied by value because inserting a column changes the header's items while the format is
    // still needed.
    const HeaderItem copy = *source;
    ListColumn column;
    GetColumn(nFrom, column);
    InsertColumn(nTo, column);
    header->SetItemFormat(nTo, copy.fmt | HDF_OWNERDRAW);
    // The copy went in before the original and shifted it one place right; without this the wrong
    // column would be deleted.
    if (nFrom > nTo)
        ++nFrom;
    // The new column's cells are switched to callback text; the old column's strings are not
    // copied over.
    for (int row = GetItemCount() - 1; row >= 0; --row)
        SetItemTextCallback(row, nTo);
    DeleteColumn(nFrom);
    SetRedraw(true);
    Invalidate();
}

// ---- rows and cells -------------------------------------------------------

int CGridListCtrl::InsertItemWithData(int nIndex, std::uint32_t dwData)
{
    // While grouping is on the category set places the row (or none).
    if (m_pCategorySet)
        return m_pCategorySet->AddItem(*this, dwData);
    // nIndex has an effect only on this ungrouped path.
    return InsertItem(nIndex, dwData);
}

// pdwItemData lets a caller pass row data it already has, saving the lookup. It is used only with
// a callback; stored text is read by row and column alone.
void CGridListCtrl::GetCellText(int nRow, int nColumn, QString& strText, const std::uint32_t* pdwItemData) const
{
    if (m_pfnCellText) {
        m_pfnCellText(nRow, nColumn, pdwItemData ? *pdwItemData : GetItemData(nRow), strText);
        return;
    }
    strText = GetItemText(nRow, nColumn);
}

QString CGridListCtrl::GetCellText(int nRow, int nColumn) const
{
    QString text;
    GetCellText(nRow, nColumn, text);
    return text;
}

// Returns the row and stores the column, or returns -1 with column 0 on a miss, including a point
// beyond the last column.
int CGridListCtrl::HitTestCell(QPoint pt, int* pnColumn) const
{
    int column = 0;
    if (pnColumn)
        *pnColumn = 0;
    const int top = GetTopIndex();
    // Takes in one row more than a full page, for a row partly shown at the bottom: top 10 with 20
    // per page checks rows 10 to 30.
    const int last = std::min(top + GetCountPerPage(), GetItemCount() - 1);
    for (int row = top; row <= last; ++row) {
        Rect bounds;
        if (!GetItemRect(row, bounds, LVIR_BOUNDS) || !bounds.PtInRect(pt))
            continue;
        int left = bounds.left;
        for (column = 0; column < GetColumnCount(); ++column) {
            const int width = GetColumnWidth(column);
            // Both edges count, so a shared edge belongs to the left column: with widths 50 and 60
            // from 0, x = 50 is column 0.
            if (pt.x() >= left && pt.x() <= left + width) {
                if (pnColumn)
                    *pnColumn = column;
                return row;
            }
            left += width;
        }
    }
    return -1;
}

// Leaves rc untouched when the column is out of range or at most 4 pixels wide, or the row has no
// rectangle, so callers should pass in an empty one.
void CGridListCtrl::GetCellRect(int nRow, int nColumn, Rect& rc) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || GetColumnWidth(nColumn) <= 4)
        return;
    Rect bounds;
    if (!GetItemRect(nRow, bounds, LVIR_BOUNDS))
        return;
    int offset = 0;
    for (int i = 0; i < nColumn; ++i)
        offset += GetColumnWidth(i);
    // Bounds already include horizontal scrolling: with left at -30 and widths 50 and 80, column 1
    // runs from 20 to 100. The row's last pixel line is left out.
    rc = Rect(bounds.left + offset, bounds.top, bounds.left + offset + GetColumnWidth(nColumn), bounds.bottom - 1);
}

bool CGridListCtrl::EnsureColumnVisible(int nColumn)
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || GetColumnWidth(nColumn) < 5)
        return false;
    // Client coordinates, so a negative x is hidden on the left. Scrolled by 100 with widths 60
    // and 80, column 1 starts at -40 and the view scrolls by -40.
    int x = -GetScrollX();
    for (int i = 0; i < nColumn; ++i)
        x += GetColumnWidth(i);
    const int right = x + GetColumnWidth(nColumn);
    if (x < 0)
        Scroll(QSize(x, 0));
    else if (right > ClientWidth())
        Scroll(QSize(right - ClientWidth(), 0));
    // True means the column can be shown, whether or not scrolling was needed.
    return true;
}

void CGridListCtrl::SetCursorColumn(int nColumn)
{
    // Stored without a range check; AccessibleFocusColumn reports 0 for a value outside the
    // columns. It must be set before the focus notification, which may read it.
    m_nCursorColumn = nColumn;
    Invalidate();
    listaccessible::NotifyFocus(*this);
}

// ---- owner requests -------------------------------------------------------

QWidget* CGridListCtrl::NotifyWindow() const
{
    return m_pNotifyWnd ? m_pNotifyWnd : parentWidget();
}

int CGridListCtrl::SendRequest(GRIDCELLREQUEST& request) const
{
    // A callback replaces the event entirely. The answer is written into the caller's request, and
    // the result is 0 when there is nobody to ask.
    if (m_pfnCellInfo)
        return m_pfnCellInfo(request);
    QWidget* target = NotifyWindow();
    if (!target)
        return 0;
    GridCellRequestEvent event(request);
    // sendEvent returns only after delivery, so the event can live on the stack and its result be
    // read at once.
    QCoreApplication::sendEvent(target, &event);
    return event.nResult;
}

// ---- recorded list messages -----------------------------------------------

void CGridListCtrl::SetTextBkColor(const QColor& color)
{
    m_crTextBk = color;
    ListCtrl::SetTextBkColor(color);
}

void CGridListCtrl::SetBkColor(const QColor& color)
{
    m_crBk = color;
    ListCtrl::SetBkColor(color);
}

void CGridListCtrl::SetImageList(ImageList* list, int which)
{
    // The width is kept for OnHeaderDividerDblClick, which adds it to the first column; removing
    // the list resets it to 0.
    if (which == LVSIL_STATE)
        m_cxStateImage = list ? list->GetIconSize().width() : 0;
    ListCtrl::SetImageList(list, which);
}

void CGridListCtrl::SetBackgroundImage(const QPixmap& image)
{
    m_bmBackground = image;
    // Dropped first, so a null picture leaves no blend image of the previous one behind.
    m_pBlendImage.reset();
    if (!image.isNull()) {
        m_pBlendImage = std::make_unique<ImageList>(image.size());
        m_pBlendImage->Add(image);
    }
    Invalidate();
}

// ---- size and header notifications ----------------------------------------

void CGridListCtrl::OnSize(int cx, int)
{
    m_cxClient = cx;
    if (m_dwGridStyle & GLS_SCROLLBARS) {
        verticalScrollBar()->setEnabled(GetItemCount() >= GetCountPerPage());
        Rect bounds;
        horizontalScrollBar()->setEnabled(GetItemCount() > 0 && GetItemRect(0, bounds, LVIR_BOUNDS) &&
                                          bounds.Width() >= cx);
    }
    // The cell under the pointer and its neighbours above and below may have been
    // drawn clipped by the old size.
    int column = 0;
    const int row = HitTestCell(viewport()->mapFromGlobal(QCursor::pos()), &column);
    // Row 0 and a miss are both skipped, which also keeps row - 1 from going negative.
    if (row >= 1) {
        Rect rc;
        for (int r : {row, row - 1, row + 1}) {
            if (r >= GetItemCount())
                continue;
            // GetCellRect may leave its argument alone; without the reset the previous row's
            // rectangle would be used again.
            rc = Rect();
            GetCellRect(r, column, rc);
            InvalidateRect(rc);
        }
    }
}

bool CGridListCtrl::OnHeaderBeginTrack(int pos)
{
    // Returning true refuses the drag, here before the focus is touched. Masking the id with 31
    // keeps the shift valid, but ids 32 apart share a bit.
    const int id = GetColumnId(pos);
    if (m_pGridHeader && id >= 0 && (m_pGridHeader->m_dwFixedWidthMask & (1u << (id & 31))))
        return true;
    SetFocusIfNeeded();
    return ListCtrl::OnHeaderBeginTrack(pos);
}

bool CGridListCtrl::OnHeaderItemChanging(int pos, int newWidth)
{
    // Columns right of the divider shift over the picture, so everything from the pointer to the
    // right edge is repainted.
    if (!m_bmBackground.isNull()) {
        const int x = viewport()->mapFromGlobal(QCursor::pos()).x();
        InvalidateRect(Rect(x, 0, ClientWidth(), ClientHeight()));
    }
    // Refuses 15 pixels and accepts 16, in step with kMinColumnWidth. The first column is exempt,
    // as it may be narrowed to nothing.
    if (newWidth <= 15 && pos != 0)
        return true;
    return ListCtrl::OnHeaderItemChanging(pos, newWidth);
}

// ---- sorting ------------------------------------------------------------------

bool CGridListCtrl::CanSortColumn(int nColumn) const
{
    // A column without a definition (or a grid without a column set) is sortable.
    if (!m_pColumnSet)
        return true;
    const int def = m_pColumnSet->FindColumn(GetColumnId(nColumn));
    return def < 0 || (m_pColumnSet->GetDef(def).dwData & GCF_SORTABLE);
}

void CGridListCtrl::OnColumnClick(int column)
{
    // The header's bit says how the column was sorted last: a click reverses it.
    if (m_pGridHeader && IsSortablePosition(column))
        SortColumn(column, !m_pGridHeader->IsSortAscending(column));
    // The base class gets the click even when no sort took place.
    ListCtrl::OnColumnClick(column);
}

bool CGridListCtrl::IsSortablePosition(int nColumn) const
{
    // The range is checked before CanSortColumn looks up the column's id.
    return (m_dwGridStyle & GLS_SORTABLE) && nColumn >= 0 && nColumn < GetColumnCount() && CanSortColumn(nColumn);
}

void CGridListCtrl::SortHeaderMenuColumn(bool bAscending)
{
    if (!hasFocus())
        setFocus();
    // Checked again here, so a menu column that is out of range or not sortable is ignored.
    if (IsSortablePosition(m_nHeaderMenuColumn))
        SortColumn(m_nHeaderMenuColumn, bAscending);
}

void CGridListCtrl::OnSortAscending() { SortHeaderMenuColumn(true); }
void CGridListCtrl::OnSortDescending() { SortHeaderMenuColumn(false); }

void CGridListCtrl::SortColumn(int nColumn, bool bAscending)
{
    CloseCellEditor();  // an open edit is stored in its row before the rows move
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Grouped rows are sorted as plain rows and grouped again afterwards; the
    // selection and the focus stay on the rows they were on.
    RowMarks marks;
    if (m_pCategorySet) {
        // Marks are taken before flattening and hold item data rather than row numbers, which the
        // sort makes meaningless.
        marks = MarkRows();
        m_pCategorySet->Flatten(*this);
    }
    if (m_pGridHeader)
        m_pGridHeader->SetSortColumn(nColumn, bAscending ? 1 : 0);
    // Picks the column's bit by id: id 3 gives 8, and so does id 35.
    const std::uint32_t bit = 1u << (GetColumnId(nColumn) & 31);
    {
        // The inner block ends the sorter's life before the rows are regrouped.
        CGridSorter sorter(this, nColumn, m_dwNumericMask & bit, m_dwValueMask & bit);
        sorter.Sort(bAscending);
    }
    if (m_pCategorySet) {
        // Groups are built from the sorted rows, and marks can be restored only once the final
        // rows exist. RestoreRowMarks also scrolls to the first selected row, which the other
        // branch does itself.
        m_pCategorySet->Build(*this);
        RestoreRowMarks(marks);
    } else if (const int selected = GetNextItem(-1, LVNI_SELECTED); selected >= 0) {
        EnsureVisible(selected, false);
    }
    viewport()->update();
    // Override cursors form a stack, so an early return added above would leave the wait cursor
    // showing.
    QGuiApplication::restoreOverrideCursor();
}
