/*
 * Draws lines, frames, fills and text on a QPainter with a device context's habits: selected pen,
 * brush, font, colours and a current position that last from call to call. Most of this state
 * lives in the members and reaches the painter only when something is drawn. Font metrics and a
 * table of character widths are kept for the selected font and must be dropped whenever it
 * changes. SaveDC and RestoreDC keep the members and the painter's own state in step, so their
 * calls must be paired.
 */
#include "platform/drawcontext.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <utility>
#include <cstdlib>

// The new rectangle is built before it is assigned, so a or b may be this very object. An empty
// result is reset to Rect() rather than left with crossed edges.
bool Rect::IntersectRect(const Rect& a, const Rect& b)
{
    *this = Rect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
    if (IsRectEmpty()) {
        *this = Rect();
        return false;
    }
    return true;
}

DrawContext::DrawContext(QPainter& painter) : m_painter(painter)
{
    // Shapes fall on whole pixels, which the pixel arithmetic of the line and frame functions
    // counts on; only text is smoothed.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_font = m_painter.font();
}

DrawContext::~DrawContext() = default;

QColor DrawContext::SetTextColor(const QColor& color)
{
    // Like the other setters, hands back the previous value so that a caller can restore it later.
    return std::exchange(m_textColor, color);
}

QColor DrawContext::SetBkColor(const QColor& color)
{
    return std::exchange(m_bkColor, color);
}

int DrawContext::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}

QFont DrawContext::SelectFont(const QFont& font)
{
    // An equal font keeps the metrics and the width table, which are costly to rebuild.
    if (font == m_font)
        return font;
    QFont old = std::exchange(m_font, font);
    m_metrics.reset();
    m_advances = nullptr;
    m_painter.setFont(m_font);
    return old;
}

// Made on first use for the painter's device. The reference is good only until SelectFont or
// RestoreDC changes the font.
const QFontMetrics& DrawContext::Metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(m_font, m_painter.device());
    return *m_metrics;
}

QPen DrawContext::SelectPen(const QPen& pen)
{
    // Only the members change; the painter's own pen is left alone until a drawing function needs
    // it.
    return std::exchange(m_pen, pen);
}

QBrush DrawContext::SelectBrush(const QBrush& brush)
{
    return std::exchange(m_brush, brush);
}

void DrawContext::MoveTo(int x, int y)
{
    m_pos = QPoint(x, y);
}

void DrawContext::FillPixel(int x, int y)
{
    m_painter.fillRect(QRect(x, y, 1, 1), m_pen.color());
}

void DrawContext::LineTo(int x, int y)
{
    const QPoint from = m_pos;
    // The position moves even when nothing is drawn, so a chain of LineTo calls goes on from the
    // right point.
    m_pos = QPoint(x, y);
    if (m_pen.style() == Qt::NoPen || from == m_pos)
        return;
    const QColor color = m_pen.color();
    if (from.y() == y) {  // horizontal: whole pixels from the start up to the end point
        // The start pixel is drawn and the end pixel is not, in either direction: from x = 2 to 6
        // fills 2 to 5, from 6 to 2 fills 3 to 6. Joined segments therefore do not draw their
        // shared point twice.
        const int left = std::min(from.x(), x + 1), right = std::max(from.x() + 1, x);
        m_painter.fillRect(QRect(left, y, right - left, 1), color);
        return;
    }
    if (from.x() == x) {
        const int top = std::min(from.y(), y + 1), bottom = std::max(from.y() + 1, y);
        m_painter.fillRect(QRect(x, top, 1, bottom - top), color);
        return;
    }
    // Bresenham, stopping one pixel short of the end point.
    int x0 = from.x(), y0 = from.y();
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // dy is kept negative, so err weighs both axes in one number. From (0,0) to (3,1), dx = 3, dy
    // = -1 and err starts at 2; the pixels are (0,0), (1,0) and (2,1), and the loop stops on
    // reaching (3,1).
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        FillPixel(x0, y0);
        // Taken once before both tests, so the y step is judged by the same error as the x step
        // and a diagonal move can do both.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void DrawContext::FillSolidRect(const Rect& rc, const QColor& color)
{
    // The colour stays selected as the background colour, even when the rectangle is empty and
    // nothing is filled.
    m_bkColor = color;
    if (!rc.IsRectEmpty())
        m_painter.fillRect(rc.ToQRect(), color);
}

void DrawContext::Draw3dRect(const Rect& rc, const QColor& topLeft, const QColor& bottomRight)
{
    const int x = rc.left, y = rc.top, cx = rc.Width(), cy = rc.Height();
    // The top and left edges stop one pixel short, leaving the top right and bottom left corners
    // to the other colour. For a 10 x 6 rectangle at the origin the top covers x = 0 to 8, and the
    // right edge covers x = 9 at full height.
    m_painter.fillRect(QRect(x, y, cx - 1, 1), topLeft);
    m_painter.fillRect(QRect(x, y, 1, cy - 1), topLeft);
    m_painter.fillRect(QRect(x + cx - 1, y, 1, cy), bottomRight);
    m_painter.fillRect(QRect(x, y + cy - 1, cx, 1), bottomRight);
}

namespace {

// A 2 x 2 checkerboard of a and b, aligned to even device coordinates.
QBrush CheckerBrush(const QColor& a, const QColor& b)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, a);
    image.setPixelColor(1, 1, a);
    image.setPixelColor(1, 0, b);
    image.setPixelColor(0, 1, b);
    return QBrush(image);
}

void FillFrame(QPainter& painter, const Rect& rc, int t, const QBrush& brush)
{
    const QRect r = rc.ToQRect();
    // When the opposite edges would meet or overlap, the whole rectangle is filled: a height of 6
    // with t = 3 leaves no interior.
    if (r.width() <= 2 * t || r.height() <= 2 * t) {
        painter.fillRect(r, brush);
        return;
    }
    painter.fillRect(QRect(r.left(), r.top(), r.width(), t), brush);
    painter.fillRect(QRect(r.left(), r.top() + r.height() - t, r.width(), t), brush);
    // The side strips lie between the top and bottom ones, so no pixel is painted twice. With t =
    // 2, a 10 x 6 frame has sides 2 pixels high.
    painter.fillRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t), brush);
    painter.fillRect(QRect(r.left() + r.width() - t, r.top() + t, t, r.height() - 2 * t), brush);
}

} // namespace

void DrawContext::FrameHalftone(const Rect& rc)
{
    if (rc.IsRectEmpty())
        return;
    m_painter.save();
    // A fixed origin ties the pattern to the surface instead of the rectangle, so neighbouring
    // frames continue the same checkerboard.
    m_painter.setBrushOrigin(0, 0);
    FillFrame(m_painter, rc, 1, CheckerBrush(m_textColor, m_bkColor));
    m_painter.restore();
}

void DrawContext::DrawDragFrame(const Rect& rc, int thickness)
{
    if (rc.IsRectEmpty())
        return;
    m_painter.save();
    m_painter.setBrushOrigin(0, 0);
    FillFrame(m_painter, rc, thickness, CheckerBrush(Qt::black, Qt::white));
    m_painter.restore();
}

void DrawContext::InvertRect(const Rect& rc)
{
    if (rc.IsRectEmpty())
        return;
    m_painter.save();
    // This mode flips the destination and ignores the source, so the black below has no effect on
    // the result. Inverting the same rectangle again brings the old pixels back.
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.fillRect(rc.ToQRect(), Qt::black);
    m_painter.restore();
}

void DrawContext::Polygon(const QPoint* points, int count)
{
    if (count < 2)
        return;
    m_painter.save();
    // Width 0 is a cosmetic pen, one pixel wide under any transform; of the selected pen only the
    // colour and the absence of a line count.
    m_painter.setPen(m_pen.style() == Qt::NoPen ? QPen(Qt::NoPen) : QPen(m_pen.color(), 0));
    m_painter.setBrush(m_brush);
    m_painter.drawPolygon(points, count);
    m_painter.restore();
}

namespace {

int HorizontalFlags(unsigned format)
{
    if (format & DT_CENTER)
        return Qt::AlignHCenter;
    if (format & DT_RIGHT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

int VerticalFlags(unsigned format)
{
    // Vertical alignment applies to single-line text only; other text starts at the top whatever
    // the flags say.
    if (!(format & DT_SINGLELINE))
        return Qt::AlignTop;
    if (format & DT_VCENTER)
        return Qt::AlignVCenter;
    if (format & DT_BOTTOM)
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

// Word-wrapped lines of text for width; with ellipsis the last line that fits
// in height takes the rest of the text and ends in "...".
QStringList WrapLines(const QString& text, const QFont& font, const QFontMetrics& fm, int width, int height, bool ellipsis)
{
    QStringList lines;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    const int lineHeight = fm.height();
    // The inner max avoids a division by zero and the outer one leaves at least one line however
    // low the rectangle. A height of 50 with lines of 16 gives 3.
    const int maxLines = ellipsis ? std::max(1, height / std::max(1, lineHeight)) : INT_MAX;
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs[p]);
        layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            any = true;
            if (static_cast<int>(lines.size()) == maxLines - 1 && ellipsis) {
                // The last permitted line takes everything left, with later paragraphs joined by
                // spaces, so the ellipsis stands for all the hidden text. If the rest fits the
                // width, elidedText returns it unchanged.
                QString rest = paragraphs[p].mid(line.textStart());
                for (int q = p + 1; q < paragraphs.size(); ++q)
                    rest += QLatin1Char(' ') + paragraphs[q];
                lines << fm.elidedText(rest, Qt::ElideRight, width);
                layout.endLayout();
                return lines;
            }
            // Trimming drops the space at a wrap point, which would otherwise shift centred and
            // right-aligned lines.
            lines << paragraphs[p].mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // A paragraph that produced no line still takes up a blank row.
        if (!any)
            lines << QString();
    }
    return lines;
}

} // namespace

namespace {

// Characters below this code point that are not combining marks are measured from
// their own advances: Latin, Greek and Cyrillic, which a cell almost always holds.
constexpr char16_t kSimpleLimit = 0x0530;

constexpr char16_t kEllipsisChar = 0x2026;

// The slot of c in the advance table, or -1 when c needs shaping. The ellipsis
// that ends a shortened text has the last slot.
int AdvanceSlot(QChar c)
{
    if (c.unicode() == kEllipsisChar)
        return kSimpleLimit;
    // Combining marks are drawn onto the character before them, so adding up separate widths would
    // be wrong. kSimpleLimit itself is refused here too, which keeps the last slot for the
    // ellipsis alone.
    if (c.unicode() >= kSimpleLimit || (c.unicode() >= 0x0300 && c.unicode() < 0x0370))
        return -1;
    return c.unicode();
}

const QString& Ellipsis()
{
    static const QString ellipsis{QChar(kEllipsisChar)};
    return ellipsis;
}

} // namespace

// Adds up cached character widths, or returns nothing at the first character that needs shaping.
// If cutFor is given it must come in negative; it receives the index of the first character that
// would pass room. With characters 7 wide and room 30, four take 28 and the fifth would reach 35,
// so the cut is 4. It may be set even when the result is empty, so the result has to be tested
// first.
std::optional<int> DrawContext::SimpleAdvance(const QString& text, int* cutFor, int room) const
{
    // Kerning and ligatures only narrow a text, so the sum never reads as fitting
    // when the drawn text would not.
    if (!m_advances) {
        // Advances depend on the font and on the resolution of the device drawn on.
        using Key = std::pair<QFont, int>;
        static QHash<Key, std::shared_ptr<std::vector<int>>> tables;
        const QPaintDevice* device = m_painter.device();
        const Key key(m_font, device ? device->logicalDpiX() : 0);
        auto it = tables.find(key);
        if (it == tables.end()) {
            if (tables.size() >= 64)
                tables.clear();  // the contexts drawing now keep their own tables alive
            // -1 marks a width not measured yet; each is filled in on first use, for all contexts
            // that share the table.
            it = tables.insert(key, std::make_shared<std::vector<int>>(kSimpleLimit + 1, -1));
        }
        m_advances = *it;
    }
    std::vector<int>& advances = *m_advances;
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int slot = AdvanceSlot(c);
        if (slot < 0)
            return std::nullopt;
        int& advance = advances[static_cast<std::size_t>(slot)];
        if (advance < 0)
            advance = Metrics().horizontalAdvance(c);
        if (cutFor && *cutFor < 0 && sum + advance > room)
            *cutFor = static_cast<int>(i);
        sum += advance;
    }
    return sum;
}

int DrawContext::Advance(const QString& text) const
{
    // Text that needs shaping is measured as a whole by the font metrics instead.
    const std::optional<int> simple = SimpleAdvance(text);
    return simple ? *simple : Metrics().horizontalAdvance(text);
}

int DrawContext::DrawText(const QString& text, Rect& rc, unsigned format)
{
    const QFontMetrics& fm = Metrics();
    QString shown = text;
    if (!(format & DT_NOPREFIX)) {
        // "&&" shows one ampersand, a single '&' marks a mnemonic and is not shown.
        shown.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
        shown.remove(QLatin1Char('&'));
        shown.replace(QChar(0xFFFF), QLatin1Char('&'));
    }
    // A rectangle with crossed edges counts as having no width.
    const int width = std::max(0, rc.Width());
    QStringList lines;
    if (format & DT_SINGLELINE) {
        shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        const bool ellipsis = format & DT_END_ELLIPSIS;
        int cut = -1;
        const int room = width - (ellipsis ? Advance(Ellipsis()) : 0);
        // The cut matters only if the whole text is too wide. With width 40, an ellipsis of 10 and
        // characters of 7, room is 30: five characters take 35 and are shown whole although a cut
        // was noted at 4, while six take 42 and become four and the ellipsis, 38 wide.
        const std::optional<int> simple = SimpleAdvance(shown, ellipsis ? &cut : nullptr, room);
        if (simple && ellipsis && *simple > width)
            lines << shown.left(std::max(cut, 0)) + Ellipsis();
        else if (simple)
            lines << shown;
        else
            lines << (ellipsis && fm.horizontalAdvance(shown) > width ? fm.elidedText(shown, Qt::ElideRight, width) : shown);
    } else if (format & DT_WORDBREAK) {
        lines = WrapLines(shown, m_font, fm, width, rc.Height(), format & DT_END_ELLIPSIS);
    } else {
        lines = shown.split(QLatin1Char('\n'));
    }
    const int lineHeight = fm.height();
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    // Measures without drawing: left and top stay, right and bottom move to enclose the text. For
    // word-wrapped text the width passed in still decides where the lines break.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        rc.right = rc.left + widest;
        rc.bottom = rc.top + textHeight;
        return textHeight;
    }
    const bool clip = !(format & DT_NOCLIP);
    if (clip) {
        // The matching restore also undoes the font and pen set below; with DT_NOCLIP those remain
        // on the painter.
        m_painter.save();
        m_painter.setClipRect(rc.ToQRect(), Qt::IntersectClip);
    }
    // The painter may hold another font or pen, for instance after a restore, so both are compared
    // and set only when they differ.
    if (m_painter.font() != m_font)
        m_painter.setFont(m_font);
    if (m_painter.pen().color() != m_textColor || m_painter.pen().style() != Qt::SolidLine)
        m_painter.setPen(m_textColor);
    int y = rc.top;
    const int v = VerticalFlags(format);
    // Text taller than the rectangle gets a negative offset and overhangs above and below: height
    // 20 with text of 26 starts 3 pixels above the top.
    if (v == Qt::AlignVCenter)
        y = rc.top + (rc.Height() - textHeight) / 2;
    else if (v == Qt::AlignBottom)
        y = rc.bottom - textHeight;
    const int h = HorizontalFlags(format);
    for (const QString& line : lines) {
        // Left-aligned text on a transparent background needs no measuring, so that work is
        // skipped.
        const bool needAdvance = h != Qt::AlignLeft || m_bkMode == OPAQUE;
        const int advance = needAdvance ? Advance(line) : 0;
        int x = rc.left;
        if (h == Qt::AlignHCenter)
            x = rc.left + (rc.Width() - advance) / 2;
        else if (h == Qt::AlignRight)
            x = rc.right - advance;
        if (m_bkMode == OPAQUE)
            m_painter.fillRect(QRect(x, y, advance, lineHeight), m_bkColor);
        // drawText expects the baseline, while y is the top of the line, hence the ascent.
        m_painter.drawText(QPoint(x, y + fm.ascent()), line);
        y += lineHeight;
    }
    if (clip)
        m_painter.restore();
    return textHeight;
}

QSize DrawContext::GetTextExtent(const QString& text) const
{
    const QFontMetrics& fm = Metrics();
    return QSize(fm.horizontalAdvance(text), fm.height());
}

Rect DrawContext::GetClipBox() const
{
    if (m_painter.hasClipping())
        return Rect::FromQRect(m_painter.clipBoundingRect().toAlignedRect());
    const QPaintDevice* device = m_painter.device();
    if (!device)
        return Rect();
    QRect r(0, 0, device->width(), device->height());
    // Without clipping the whole device is visible; its rectangle is mapped back through the
    // inverse transform, since callers work in logical coordinates.
    return Rect::FromQRect(m_painter.worldTransform().inverted().mapRect(r));
}

void DrawContext::IntersectClipRect(const Rect& rc)
{
    // Can only narrow the visible area; RestoreDC brings back the one in force at SaveDC.
    m_painter.setClipRect(rc.ToQRect(), Qt::IntersectClip);
}

void DrawContext::SaveDC()
{
    // The clip and the transform are not in this record: the painter's own save below keeps them.
    m_saved.push_back({m_textColor, m_bkColor, m_bkMode, m_font, m_pen, m_brush, m_pos});
    m_painter.save();
}

void DrawContext::RestoreDC()
{
    // An unmatched call does nothing, so the painter is not restored past a state saved elsewhere.
    if (m_saved.empty())
        return;
    const SavedState s = m_saved.back();
    m_saved.pop_back();
    m_painter.restore();
    m_textColor = s.textColor;
    m_bkColor = s.bkColor;
    m_bkMode = s.bkMode;
    // Compared before m_font is overwritten: metrics and widths of the font being left must not
    // serve the restored one.
    if (m_font != s.font) {
        m_metrics.reset();
        m_advances.reset();
    }
    m_font = s.font;
    m_pen = s.pen;
    m_brush = s.brush;
    m_pos = s.pos;
}
