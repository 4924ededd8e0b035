#pragma once
// DrawContext: a QPainter with the device-context semantics the owner-drawn
// controls are written for (Win32 rectangles, current position, selected
// font/pen/brush, text and background colour, DrawText flags).

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// A rectangle as (left, top, right, bottom); right and bottom are outside it.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    static Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(QPoint pt) const
    {
        return pt.x() >= left && pt.x() < right && pt.y() >= top && pt.y() < bottom;
    }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void DeflateRect(int dx, int dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
    void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
    // Intersection; an empty result is (0, 0, 0, 0). Returns whether it is non-empty.
    bool IntersectRect(const Rect& a, const Rect& b);
    constexpr bool operator==(const Rect&) const = default;
};

// DrawText flags (the values of the original platform).
constexpr unsigned DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002, DT_VCENTER = 0x0004,
                   DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020,
                   DT_NOCLIP = 0x0100, DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800,
                   DT_END_ELLIPSIS = 0x8000;

constexpr int TRANSPARENT = 1, OPAQUE = 2;

class DrawContext final {
public:
    // Draws with painter, which must outlive the context. Antialiasing is switched
    // off so that integer coordinates hit whole pixels.
    explicit DrawContext(QPainter& painter);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    QPainter& Painter() { return m_painter; }

    QColor SetTextColor(const QColor& color);   // returns the previous colour
    QColor GetTextColor() const { return m_textColor; }
    QColor SetBkColor(const QColor& color);     // returns the previous colour
    QColor GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);                    // TRANSPARENT or OPAQUE; returns the previous mode
    QFont SelectFont(const QFont& font);        // returns the previous font
    const QFont& GetFont() const { return m_font; }
    QPen SelectPen(const QPen& pen);            // returns the previous pen (only its colour and style count)
    QBrush SelectBrush(const QBrush& brush);    // returns the previous brush

    // Lines with the selected pen; LineTo draws from the current position up to,
    // but not including, the end point, which becomes the current position.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_pos; }

    // Fills rc with color; like the original it also makes color the background colour.
    void FillSolidRect(const Rect& rc, const QColor& color);
    // One-pixel frame: top and left edges in topLeft, bottom and right in bottomRight.
    void Draw3dRect(const Rect& rc, const QColor& topLeft, const QColor& bottomRight);
    // A one-pixel frame in a 50% pattern alternating the text colour and the background colour.
    void FrameHalftone(const Rect& rc);
    // A frame of the given thickness in a 50% black and white pattern (a drag rectangle).
    void DrawDragFrame(const Rect& rc, int thickness);
    void InvertRect(const Rect& rc);
    // Filled with the selected brush and outlined with the selected pen.
    void Polygon(const QPoint* points, int count);

    // Draws text in rc with the DT_ flags above; with DT_CALCRECT only measures,
    // setting rc's right and bottom. Returns the height of the text drawn.
    int DrawText(const QString& text, Rect& rc, unsigned format);
    QSize GetTextExtent(const QString& text) const;

    // The bounding box of the current clip area, in logical coordinates.
    Rect GetClipBox() const;
    void IntersectClipRect(const Rect& rc);
    void SaveDC();
    void RestoreDC();

private:
    struct SavedState {
        QColor textColor, bkColor;
        int bkMode;
        QFont font;
        QPen pen;
        QBrush brush;
        QPoint pos;
    };
    void FillPixel(int x, int y);
    // The width of text in the selected font from cached per-character advances,
    // without shaping; nothing when text needs shaping (combining marks, scripts
    // beyond Latin, Greek and Cyrillic, surrogates).
    std::optional<int> SimpleAdvance(const QString& text, int* cutFor = nullptr, int room = 0) const;
    // The width of text, from the advances where it can, else shaped.
    int Advance(const QString& text) const;
    // Metrics of the selected font, made once per selected font (text drawing is hot).
    const QFontMetrics& Metrics() const;

    QPainter& m_painter;
    QColor m_textColor{Qt::black};
    QColor m_bkColor{Qt::white};
    int m_bkMode = OPAQUE;
    QFont m_font;
    mutable std::optional<QFontMetrics> m_metrics;
    // Advances of m_font's simple characters, shared by every context on the same
    // font and resolution; held, so that the shared table dropping it cannot leave it dangling.
    mutable std::shared_ptr<std::vector<int>> m_advances;
    QPen m_pen{Qt::black};
    QBrush m_brush{Qt::white};
    QPoint m_pos;
    std::vector<SavedState> m_saved;
};
