// Row drawing of the grid list control: data rows cell by cell with the
// owner's fonts and colours, images, grid lines, cell cursor, preview band,
// focus frame; the empty list; the background image.

#include "gridlist/gridlistctrl.h"

#include "gridlist/gridcategoryset.h"
#include "platform/imagelist.h"
#include "platform/syscolors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Everything one row's drawing works on.
struct CGridListCtrl::RowPaint {
    // Holds the drawing context by reference and fills in nothing else, so DrawItem and
    // DrawCategoryItem must set the row, state and rectangles before they call a helper. The
    // helpers read these fields and don't query the list again for them.
    explicit RowPaint(DrawContext& context) : dc(context) {}
    DrawContext& dc;
    int nRow = -1;
    unsigned state = 0;
    std::uint32_t dwData = 0;
    Rect rcBounds;
    Rect rcRow;
    // After the state image width is taken off, its right edge is also where the second column
    // starts, because DrawOtherColumns counts on from there.
    Rect rcLabel;
    Rect rcClip;
    bool bSelected = false;
    bool bFocused = false;
    QColor crBase;
    // Set for data rows by DrawBackground and for category rows by DrawCategoryItem. The focus
    // frame needs it later, so the background has to come first.
    QColor crRowBk;
    unsigned imageStyle = ILD_TRANSPARENT;
    QColor crImageFg;
    // The id of the column last asked about, answered or not. The preview and row-end questions
    // carry it as their column id.
    int nLastFormatId = 0;
    bool bAnswerColor = false;  // the last answered question carried a colour
    int nIndent = 0;            // while grouping: where the item row's own part begins
};

namespace {

// Masks out the justification bits first, so other format bits of a header item don't disturb the
// choice. A format that is neither right nor centred counts as left.
unsigned AlignmentOf(int fmt)
{
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// The leading number of text the way atoi reads it: optional sign and digits, else 0.
int LeadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    // The sign is consumed here whichever it is, so "+7" gives 7 and "-7" gives -7. A sign without
    // digits gives 0.
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    // Stops at the first character that isn't an ASCII digit; the test below 128 is needed because
    // isDigit also accepts digits of other scripts. Clamping to 2^31 on every step keeps the
    // product within long long for text of any length. "99999999999" ends as 2147483647, the same
    // with a minus sign as -2147483648, and "12abc" as 12.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), 1LL << 31);
    return static_cast<int>(negative ? -value : std::min<long long>(value, INT32_MAX));
}

// Shared by first cells, other cells and category captions. DT_NOPREFIX draws an ampersand as it
// stands. The ellipsis flag is left out and added only by DrawOtherColumns.
constexpr unsigned kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;

} // namespace

// Decides whether a row is drawn as selected, which is less than being selected: without the
// keyboard focus a selected row looks plain unless LVS_SHOWSELALWAYS is set. A drop target is
// highlighted in either case.
bool CGridListCtrl::IsRowSelected(unsigned state) const
{
    if (state & LVIS_DROPHILITED)
        return true;
    return (state & LVIS_SELECTED) && (hasFocus() || (GetListStyle() & LVS_SHOWSELALWAYS));
}

// The mask has 32 bits, so ids that differ by 32 share one: ids 3 and 35 both test bit 3.
bool CGridListCtrl::IsImageColumn(int nColumnId) const
{
    return (m_dwGridStyle & GLS_IMAGECOLUMNS) && (m_dwImageMask & (1u << (nColumnId & 31)));
}

// Picks one font and doesn't combine styles: the owner's own font wins, then bold, italic,
// underline. Bold with italic therefore gives the bold font. GCF_USE_FONT with a null hFont falls
// through to the style flags. The result is a reference, either to the owner's font or to a
// member.
const QFont& CGridListCtrl::FontForFlags(const GRIDCELLREQUEST& request) const
{
    if ((request.nFlags & GCF_USE_FONT) && request.hFont)
        return *request.hFont;
    if (request.nFlags & GCF_FONT_BOLD)
        return m_fontBold;
    if (request.nFlags & GCF_FONT_ITALIC)
        return m_fontItalic;
    if (request.nFlags & GCF_FONT_UNDERLINE)
        return m_fontUnderline;
    return m_fontNormal;
}

// Fills in what identifies the row and column. Callers that let the owner draw must still add pDC
// and rcArea.
GRIDCELLREQUEST CGridListCtrl::RowRequest(const RowPaint& row, int nKind, int nColumnId) const
{
    GRIDCELLREQUEST request;
    request.nKind = nKind;
    request.nCtrlId = RequestCtrlId();
    request.nRow = row.nRow;
    request.nColumnId = nColumnId;
    request.dwItemData = row.dwData;
    return request;
}

// Asks the owner and puts the answer straight into the drawing context. When it returns false, the
// font, the text colour and bAnswerColor stay as they were, so a caller sets its fallback colour
// before asking.
bool CGridListCtrl::AskCellFormat(RowPaint& row, int nColumnId)
{
    if (!(m_dwGridStyle & GLS_CELLINFO))
        return false;
    // A zero mask asks for every column. Otherwise the column's bit must be set: mask 0x5 asks for
    // ids 0 and 2, and also for 32 and 34, which share those bits.
    if (m_dwCellInfoMask != 0 && !(m_dwCellInfoMask & (1u << (nColumnId & 31))))
        return false;
    GRIDCELLREQUEST request = RowRequest(row, GCR_CELLFORMAT, nColumnId);
    // Recorded before the question goes out, so it counts even if the owner gives no answer.
    row.nLastFormatId = nColumnId;
    if (SendRequest(request) == 0)
        return false;
    // An answer without font flags selects the normal font, which also ends a font left over from
    // an earlier cell.
    row.dc.SelectFont(FontForFlags(request));
    row.bAnswerColor = (request.nFlags & GCF_USE_COLOR) != 0;
    if (row.bAnswerColor)
        row.dc.SetTextColor(request.crText);
    return true;
}

// The cell's text is the image number, read by LeadingNumber, so text without a number shows image
// 0. Without a cell image list the cell stays blank; its text isn't drawn instead.
void CGridListCtrl::DrawImageCell(RowPaint& row, const QString& text, const Rect& rc, bool centred)
{
    if (!m_pCellImages)
        return;
    const int image = LeadingNumber(text);
    // The overlay bits of the item state are passed on unshifted as part of the image style.
    const unsigned style = row.imageStyle | (row.state & LVIS_OVERLAYMASK);
    if (!centred) {
        m_pCellImages->DrawEx(row.dc, image, QPoint(rc.left, rc.top), QSize(16, rc.Height() - 1), m_crBk,
                              row.crImageFg, style);
        return;
    }
    if (rc.Width() < 2)
        return;
    const QSize size = m_pCellImages->GetIconSize();
    // In a rectangle 28 wide a 16 pixel icon starts 6 pixels in. An icon larger than the rectangle
    // gets a negative offset and sticks out on both sides.
    const QPoint at(rc.left + (rc.Width() - size.width()) / 2, rc.top + (rc.Height() - size.height()) / 2);
    m_pCellImages->DrawEx(row.dc, image, at, QSize(size.width(), size.height() - 1), m_crBk, row.crImageFg, style);
}

void CGridListCtrl::DrawBackground(RowPaint& row)
{
    // Without an image only the row itself is filled; DrawItem fills the preview band later.
    if (m_bmBackground.isNull()) {
        row.crRowBk = row.bSelected ? m_crHighlight : m_crTextBk;
        row.dc.FillSolidRect(row.rcRow, row.crRowBk);
        return;
    }
    // Tiles aligned to item 0's top-left corner, over the row and its band (the
    // last row down to the bottom of the client area).
    Rect area = row.rcRow;
    area.right = std::max(area.right, m_cxClient);
    area.bottom = row.nRow == GetItemCount() - 1 ? ClientHeight() : row.rcRow.bottom + m_cyPreview;
    const int w = m_bmBackground.width(), h = m_bmBackground.height();
    const int originX = row.rcBounds.left;
    // Works back from this row to the top of item 0, also when that is scrolled out of view: row 5
    // at y 40 with item height 20 gives -60. This needs equal item heights, and it makes the tiles
    // of neighbouring rows meet.
    const int originY = row.rcBounds.top - row.nRow * GetItemHeight();
    // Finds the last tile edge at or before value. Integer division rounds toward zero, so
    // negative distances are rounded down by hand: with origin 0 and step 32, 70 gives 64 and -5
    // gives -32. With origin -60, a row top of 40 gives 36.
    auto floorStep = [](int value, int origin, int step) {
        const int d = value - origin;
        return origin + (d >= 0 ? d / step : -((-d + step - 1) / step)) * step;
    };
    row.crRowBk = row.bSelected ? m_crHighlight : m_crTextBk;
    QPainter& painter = row.dc.Painter();
    painter.save();
    // The first and last tiles reach beyond the area; the clip cuts them off there. Intersecting
    // keeps the clip that was already set, and restore() brings it back.
    painter.setClipRect(area.ToQRect(), Qt::IntersectClip);
    for (int y = floorStep(area.top, originY, h); y < area.bottom; y += h)
        for (int x = floorStep(area.left, originX, w); x < area.right; x += w) {
            painter.drawPixmap(x, y, m_bmBackground);
            // Lays the highlight colour over each tile just drawn, so the image still shows
            // through a selected row.
            if (row.bSelected && m_bBlendSelection && m_pBlendImage)
                m_pBlendImage->DrawEx(row.dc, 0, QPoint(x, y), QSize(), QColor(), m_crHighlight, ILD_BLEND25);
        }
    painter.restore();
    // Covers the row but not the preview band, where the image stays visible even on a selected
    // row.
    if (row.bSelected && !m_bBlendSelection)
        row.dc.FillSolidRect(row.rcRow, m_crHighlight);
    row.dc.SetBkColor(row.crRowBk);
}

void CGridListCtrl::ChooseImageStyle(RowPaint& row) const
{
    row.crImageFg = m_crBk;
    // Tested before the selection, so a row that is both cut and selected is blended with m_crBk
    // and not with the highlight colour.
    if (row.state & LVIS_CUT)
        row.imageStyle = ILD_TRANSPARENT | ILD_BLEND50;
    else if (row.bSelected) {
        row.crImageFg = m_crHighlight;
        row.imageStyle = ILD_TRANSPARENT | ILD_BLEND50;
    }
}

// Draws back to front: background, images, cells, preview band, row end, focus frame. The steps
// share one drawing context, so a font, colour or pen stays in force until a later step changes
// it. The entry values are saved in step 3 and must be put back in step 16, so don't return in
// between.
void CGridListCtrl::DrawItem(const DrawItemStruct& item)
{
    if (m_pCategorySet) {
        DrawCategoryItem(item);
        return;
    }
    DrawContext& dc = item.dc;
    RowPaint row(dc);
    // 1. Image, state, first text, item data, clip box.
    row.nRow = item.itemID;
    row.state = GetItemState(row.nRow, ~0u);
    row.dwData = GetItemData(row.nRow);
    QString firstText;
    GetCellText(row.nRow, 0, firstText, &row.dwData);
    row.rcClip = dc.GetClipBox();
    row.bSelected = IsRowSelected(row.state);
    row.bFocused = row.state & LVIS_FOCUSED;
    const bool cellCursor = m_dwGridStyle & GLS_CELLCURSOR;
    // 2. Row and label rectangles.
    GetItemRect(row.nRow, row.rcBounds, LVIR_BOUNDS);
    row.rcRow = row.rcBounds;
    // The item's bounds include the preview band. With bounds from 0 to 49 and a band of 32, the
    // row proper is 0 to 17, and its bottom is where the band begins.
    row.rcRow.bottom -= m_cyPreview;
    if ((m_dwGridStyle & GLS_EXTENDROWS) && row.rcRow.right < m_cxClient)
        row.rcRow.right = m_cxClient;
    GetItemRect(row.nRow, row.rcLabel, LVIR_LABEL);
    row.rcLabel.bottom -= m_cyPreview;
    row.rcLabel.right -= m_cxStateImage;
    // 3. Pen and base colour; image style.
    const QPen oldPen = dc.SelectPen(QPen(m_crLightGrid));
    const QFont oldFont = dc.GetFont();
    row.crBase = GetSysColor(row.bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const QColor oldText = dc.SetTextColor(row.crBase);
    const QColor oldBk = dc.GetBkColor();
    dc.SetBkMode(TRANSPARENT);
    ChooseImageStyle(row);
    // 4. Background.
    DrawBackground(row);
    // 5, 6. State image; small image, raised by half the band.
    DrawRowImages(row, item, m_cyPreview / 2);
    // 7. First column.
    const HeaderItem* first = GetHeaderCtrl()->Item(0);
    const unsigned firstAlign = AlignmentOf(first ? first->fmt : 0);
    const int firstId = GetColumnId(0);
    Rect text = row.rcLabel;
    text.DeflateRect(2, 0);
    dc.SelectFont(m_fontNormal);
    dc.SetTextColor(row.crBase);
    // Gives the later preview and row-end questions a column id even when AskCellFormat returns
    // without asking.
    row.nLastFormatId = firstId;
    AskCellFormat(row, firstId);
    // 8. Cell cursor in the first column.
    if (cellCursor && m_nCursorColumn == 0 && row.bFocused) {
        // The base colour of a selected row is meant for the highlight background, but the cursor
        // cell is filled with m_crTextBk. The normal text colour replaces it unless the owner gave
        // a colour of its own.
        if (!row.bAnswerColor)
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        if (text.Width() > 4)
            dc.FillSolidRect(text, m_crTextBk);
    }
    // 9. The first cell, never shortened with an ellipsis.
    if (!row.rcLabel.IsRectEmpty() && row.rcLabel.right > row.rcClip.left && row.rcLabel.left < row.rcClip.right) {
        if (IsImageColumn(firstId))
            DrawImageCell(row, firstText, text, false);
        else
            dc.DrawText(firstText, text, kTextFlags | firstAlign);
    }
    // 10. With one question per cell the first cell's colour applies to it alone.
    if ((m_dwGridStyle & GLS_CELLINFO) && row.bAnswerColor && !(m_dwGridStyle & GLS_ROWINFO))
        dc.SetTextColor(row.crBase);
    // 11. Its grid line.
    if (m_dwGridStyle & GLS_VGRIDLINES) {
        // Stands at the right edge of the inset text rectangle, slightly left of where the second
        // column starts. The other columns have their line in their last pixel column.
        dc.MoveTo(text.right - 1, text.bottom - 1);
        dc.LineTo(text.right - 1, text.top - 1);
    }
    // 12. The other columns.
    DrawOtherColumns(row);
    // 13. Preview band.
    if (m_cyPreview > 0) {
        const Rect band(row.rcRow.left, row.rcRow.bottom, row.rcRow.right, row.rcRow.bottom + m_cyPreview);
        // With a background image the band is already tiled by DrawBackground, and a fill would
        // wipe that out.
        if (m_bmBackground.isNull())
            dc.FillSolidRect(band, m_crTextBk);
        // The last cell may have left another font selected.
        dc.SelectFont(m_fontNormal);
        GRIDCELLREQUEST request = RowRequest(row, GCR_PREVIEW, row.nLastFormatId);
        request.pDC = &dc;
        request.rcArea = band;
        SendRequest(request);
        // The line under the band doesn't depend on GLS_HGRIDLINES or on the owner's answer.
        dc.MoveTo(row.rcRow.left, band.bottom - 1);
        dc.LineTo(row.rcRow.right - 1, band.bottom - 1);
    }
    // 14. Row end.
    DrawRowEnd(row);
    // 15. Focus frame.
    if (row.bFocused) {
        dc.SetTextColor(Qt::black);
        dc.SetBkColor(row.crRowBk);
        Rect frame = row.rcRow;
        // One pixel shorter, so the frame stays above the horizontal grid line.
        frame.bottom -= 1;
        dc.FrameHalftone(frame);
    }
    // 16. Restore what was selected on entry.
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

// Draws the state image and the small image for both row kinds. DrawItem passes half the band as
// iconRaise; the grouped drawing takes no band off its rows and passes 0.
void CGridListCtrl::DrawRowImages(RowPaint& row, const DrawItemStruct& item, int iconRaise)
{
    DrawContext& dc = row.dc;
    // The state image number is one-based and begins at bit 12, with 0 meaning none: state 0x2000
    // gives 2 - 1, image 1 of the list.
    if ((row.state & LVIS_STATEIMAGEMASK) && GetImageList(LVSIL_STATE))
        GetImageList(LVSIL_STATE)->Draw(dc, static_cast<int>(row.state >> 12) - 1,
                                        QPoint(item.rcItem.left, item.rcItem.top), ILD_TRANSPARENT);
    Rect icon;
    GetItemRect(row.nRow, icon, LVIR_ICON);
    icon.OffsetRect(0, -iconRaise);
    if (ImageList* small = GetImageList(LVSIL_SMALL); small && item.rcItem.Width() >= 2)
        small->DrawEx(dc, GetItemImage(row.nRow), QPoint(icon.left, icon.top), QSize(16, icon.Height() - 1), m_crBk,
                      row.crImageFg, row.imageStyle | (row.state & LVIS_OVERLAYMASK));
}

// Draws the cells from position 1 on, for DrawItem and for item rows under grouping. The text and
// the cell cursor go by column position, while the owner's questions and the masks go by column
// id. With GLS_ROWINFO no cell is asked about here, so the font chosen for the first column
// carries on across the row.
void CGridListCtrl::DrawOtherColumns(RowPaint& row)
{
    DrawContext& dc = row.dc;
    const bool cellCursor = m_dwGridStyle & GLS_CELLCURSOR;
    const bool rowInfo = m_dwGridStyle & GLS_ROWINFO;
    const HeaderCtrl* header = GetHeaderCtrl();
    int left = row.rcLabel.right;
    for (int pos = 1; pos < header->GetItemCount(); ++pos) {
        const HeaderItem* column = header->Item(pos);
        const Rect cell(left, row.rcLabel.top, left + column->cxy, row.rcLabel.bottom);
        // Must move on before the tests below, because skipped columns still take up their width.
        // With the label ending at 100 and widths 50 and 80, the cells are 100 to 150 and 150 to
        // 230; a clip box starting at 160 skips only the first.
        left = cell.right;
        // Later columns lie still further right, so the loop can end. A column of zero width, or
        // one left of the clip box, is only passed over.
        if (cell.left >= row.rcClip.right)
            break;
        if (cell.right <= cell.left || cell.right <= row.rcClip.left)
            continue;
        const bool isCursor = cellCursor && m_nCursorColumn == pos && row.bFocused;
        QString text;
        GetCellText(row.nRow, pos, text, &row.dwData);
        if (!text.isEmpty()) {
            const int id = static_cast<int>(column->lParam);
            Rect textRect = cell;
            textRect.DeflateRect(6, 0);
            // The fallback colour is set before the question, so a colour from the owner also wins
            // in the cursor cell.
            dc.SetTextColor(isCursor ? GetSysColor(COLOR_BTNTEXT) : row.crBase);
            // An unanswered question doesn't touch the flag, so the previous cell's answer would
            // otherwise count for this one.
            row.bAnswerColor = false;
            if (!rowInfo)
                AskCellFormat(row, id);
            // Comes after the question and before the text, which it would cover. It starts one
            // pixel to the left and so hides the previous column's grid line.
            if (isCursor)
                dc.FillSolidRect(Rect(cell.left - 1, cell.top, cell.right, cell.bottom), m_crTextBk);
            if (IsImageColumn(id))
                DrawImageCell(row, text, textRect, true);
            else
                dc.DrawText(text, textRect, kTextFlags | DT_END_ELLIPSIS | AlignmentOf(column->fmt));
            if (row.bAnswerColor || (m_nCursorColumn >= 0 && row.bFocused))
                dc.SetTextColor(row.crBase);
        } else if (isCursor) {
            // An empty cell isn't put to the owner; only the cursor's fill is drawn, and here the
            // previous grid line stays.
            dc.FillSolidRect(cell, m_crTextBk);
        }
        if (m_dwGridStyle & GLS_VGRIDLINES) {
            dc.MoveTo(cell.right - 1, cell.bottom - 1);
            dc.LineTo(cell.right - 1, cell.top - 1);
        }
    }
}

void CGridListCtrl::DrawRowEnd(RowPaint& row)
{
    DrawContext& dc = row.dc;
    bool drawLine = m_dwGridStyle & GLS_HGRIDLINES;
    if (m_dwGridStyle & GLS_ROWHOOK) {
        GRIDCELLREQUEST request = RowRequest(row, GCR_ROWEND, row.nLastFormatId);
        request.pDC = &dc;
        request.rcArea = row.rcRow;
        // The question comes first in the condition, so the owner hears of the row end even when
        // horizontal lines are off. A nonzero answer suppresses the line.
        drawLine = SendRequest(request) == 0 && drawLine;
    }
    if (drawLine) {
        dc.MoveTo(row.rcRow.left + row.nIndent, row.rcLabel.bottom - 1);
        dc.LineTo(row.rcRow.right - 1, row.rcLabel.bottom - 1);
    }
}

// Draws a 12 pixel button, 3 pixels in from the left and centred in the row's height: a row at 100
// with height 16 puts its top at 102. The horizontal stroke is common to both states, and a closed
// category gets the vertical one too, turning minus into plus.
void CGridListCtrl::DrawCategoryButton(DrawContext& dc, const Rect& rcRow, bool bExpanded) const
{
    constexpr int kSize = 12;
    const int left = rcRow.left;
    const int top = rcRow.top + (rcRow.Height() - kSize) / 2;
    Rect button(left + 3, top, left + 3 + kSize, top + kSize);
    dc.Draw3dRect(button, Qt::white, Qt::black);
    button.DeflateRect(1, 1);
    dc.Draw3dRect(button, m_crLightGrid, m_crDarkGrid);
    button.DeflateRect(1, 1);
    dc.FillSolidRect(button, m_crLightGrid);
    const QPen old = dc.SelectPen(QPen(Qt::black));
    dc.MoveTo(left + 5, top + 5);
    dc.LineTo(left + 12, top + 5);
    if (!bExpanded) {
        dc.MoveTo(left + 8, top + 2);
        dc.LineTo(left + 8, top + 9);
    }
    // The caller goes on to draw the line under the category row with its own pen.
    dc.SelectPen(old);
}

// Draws the rows while grouping is on. The item data decides the kind: if FindCategory knows it,
// the row is a category, otherwise it is an item. As in DrawItem, the context's settings are saved
// before the branch and restored after it, so neither branch may return early.
void CGridListCtrl::DrawCategoryItem(const DrawItemStruct& item)
{
    DrawContext& dc = item.dc;
    RowPaint row(dc);
    row.nRow = item.itemID;
    row.state = GetItemState(row.nRow, ~0u);
    row.dwData = GetItemData(row.nRow);
    row.rcClip = dc.GetClipBox();
    row.bSelected = IsRowSelected(row.state);
    row.bFocused = row.state & LVIS_FOCUSED;
    const int category = m_pCategorySet ? m_pCategorySet->FindCategory(row.dwData) : -1;
    GetItemRect(row.nRow, row.rcBounds, LVIR_BOUNDS);
    row.rcRow = row.rcBounds;
    if ((m_dwGridStyle & GLS_EXTENDROWS) && row.rcRow.right < m_cxClient)
        row.rcRow.right = m_cxClient;
    GetItemRect(row.nRow, row.rcLabel, LVIR_LABEL);
    row.rcLabel.right -= m_cxStateImage;

    const QPen oldPen = dc.SelectPen(QPen(m_crDarkGrid));
    const QFont oldFont = dc.GetFont();
    row.crBase = GetSysColor(row.bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const QColor oldText = dc.SetTextColor(row.crBase);
    const QColor oldBk = dc.GetBkColor();
    dc.SetBkMode(TRANSPARENT);
    ChooseImageStyle(row);

    if (category >= 0) {
        // A category row: its expand button, its caption and one line under it.
        row.crRowBk = row.bSelected ? m_crHighlight : m_crBtnFace;
        dc.FillSolidRect(row.rcRow, row.crRowBk);
        const bool expanded = m_pCategorySet->GetCategory(category).bExpanded == 1;
        DrawCategoryButton(dc, row.rcRow, expanded);
        // Under an open category the line starts 16 pixels in; under a closed one it spans the row
        // from its left edge.
        dc.MoveTo(row.rcRow.left + (expanded ? 16 : 0), item.rcItem.bottom - 1);
        dc.LineTo(row.rcRow.right - 1, item.rcItem.bottom - 1);
        Rect caption = row.rcRow;
        // Clears the expand button, which ends 15 pixels from the left edge.
        caption.left += 20;
        dc.SelectFont(font());
        dc.SetTextColor(row.crBase);
        dc.DrawText(GetItemText(row.nRow, 0), caption, kTextFlags);
    } else {
        // An item row: the first column is an indent band in the button colour.
        DrawBackground(row);
        DrawRowImages(row, item, 0);
        Rect text = row.rcLabel;
        text.DeflateRect(2, 0);
        // Takes the place of the first cell, whose text isn't drawn while grouping is on.
        dc.FillSolidRect(Rect(0, row.rcRow.top, text.right, row.rcRow.bottom), m_crBtnFace);
        dc.MoveTo(text.right, row.rcLabel.top);
        dc.LineTo(text.right, row.rcLabel.bottom);
        // DrawRowEnd starts its line after this indent, and the focus frame below leaves it out
        // too.
        row.nIndent = text.right;
        dc.SelectFont(m_fontNormal);
        dc.SetTextColor(row.crBase);
        const int firstId = GetColumnId(0);
        row.nLastFormatId = firstId;
        // The first column is asked about although its text isn't shown, because the font in the
        // answer stays selected for the cells that follow.
        AskCellFormat(row, firstId);
        if ((m_dwGridStyle & GLS_CELLCURSOR) && m_nCursorColumn == 0 && row.bFocused && !row.bAnswerColor)
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        if ((m_dwGridStyle & GLS_CELLINFO) && row.bAnswerColor && !(m_dwGridStyle & GLS_ROWINFO))
            dc.SetTextColor(row.crBase);
        DrawOtherColumns(row);
        DrawRowEnd(row);
        if (row.bFocused) {
            dc.SetTextColor(Qt::black);
            dc.SetBkColor(row.crRowBk);
            Rect frame = row.rcRow;
            frame.left += row.nIndent;
            frame.bottom -= 1;
            dc.FrameHalftone(frame);
        }
    }
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

bool CGridListCtrl::OnEraseBkgnd(DrawContext& dc, const Rect& area)
{
    // The space below the last row needs no fill either, since that row's tiles run down to the
    // bottom of the client area.
    if (!m_bmBackground.isNull())
        return true;  // the rows tile the image themselves
    return ListCtrl::OnEraseBkgnd(dc, area);
}

void CGridListCtrl::InvalidateRect(const Rect& rc, bool erase)
{
    // Rows extended to the client width are repainted across it, not only over
    // the bounds that the list invalidates.
    Rect widened = rc;
    Rect first;
    // Applies only while the columns end short of the client's right edge. With a client width of
    // 500 and rows ending at 300, an area from 310 to 320 becomes 299 to 500; its top and bottom
    // don't change. Otherwise the area goes on as it came.
    if ((m_dwGridStyle & GLS_EXTENDROWS) && !rc.IsRectEmpty() && GetItemRect(0, first, LVIR_BOUNDS) &&
        first.right < m_cxClient) {
        widened.left = std::min(rc.left, first.right - 1);
        widened.right = std::max(rc.right, m_cxClient);
    }
    ListCtrl::InvalidateRect(widened, erase);
}

void CGridListCtrl::paintEvent(QPaintEvent* event)
{
    // The rows are painted first; the fill for an empty list and the scroll bar's state follow,
    // and both are skipped while redrawing is off.
    ListCtrl::paintEvent(event);
    if (!IsRedrawOn())
        return;
    if (GetItemCount() == 0)
        PaintEmptyList();
    else if (m_dwGridStyle & GLS_SCROLLBARS)
        UpdateHorizontalBarAfterPaint();
}

void CGridListCtrl::PaintEmptyList()
{
    // Qt allows a painter on the viewport only while its paint event is being handled, so this may
    // be called only from paintEvent.
    QPainter painter(viewport());
    DrawContext dc(painter);
    dc.FillSolidRect(Rect(0, GetHeaderHeight() + 2, ClientWidth(), ClientHeight() + 20), m_crTextBk);
    if ((m_dwGridStyle & GLS_SCROLLBARS) && horizontalScrollBar()->isEnabled())
        horizontalScrollBar()->setEnabled(false);
}

// Row 0 stands for the width of all rows, so the caller must have checked that the list isn't
// empty. With a client width of 500, bounds 500 wide enable the bar and 499 disable it.
void CGridListCtrl::UpdateHorizontalBarAfterPaint()
{
    Rect bounds;
    GetItemRect(0, bounds, LVIR_BOUNDS);
    const bool enable = bounds.Width() >= m_cxClient;
    // Sets the state only when it differs, so an ordinary repaint leaves the scroll bar untouched.
    if (horizontalScrollBar()->isEnabled() != enable)
        horizontalScrollBar()->setEnabled(enable);
}
