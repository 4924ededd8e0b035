#pragma once
// ImageList: a strip of equally sized images with a mask colour, drawn
// normally, blended with a colour, or greyed out.

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <vector>

class DrawContext;

// Drawing styles (values of the original platform); an overlay image index
// 1..15 goes in bits 8..11 (INDEXTOOVERLAYMASK).
constexpr unsigned ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001, ILD_BLEND25 = 0x0002,
                   ILD_BLEND50 = 0x0004, ILD_OVERLAYMASK = 0x0F00;
constexpr unsigned INDEXTOOVERLAYMASK(unsigned i) { return i << 8; }

class ImageList final {
public:
    explicit ImageList(QSize imageSize);

    // Cuts strip into images of the list's size, making maskColor transparent
    // (no mask when maskColor is invalid). Returns the index of the first image, -1 on failure.
    int Add(const QPixmap& strip, const QColor& maskColor = QColor());
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetIconSize() const { return m_size; }
    // Makes image the overlay image number overlay (1..15).
    bool SetOverlayImage(int image, int overlay);

    // Draws image at pt with its own size; see DrawEx.
    bool Draw(DrawContext& dc, int image, QPoint pt, unsigned style) const;
    // Draws image at pt within size (0 = the image's own extent). Without
    // ILD_TRANSPARENT the background is filled with bk when it is valid; with ILD_BLEND25
    // or ILD_BLEND50 the image is blended with fg. Returns false for an unknown index.
    bool DrawEx(DrawContext& dc, int image, QPoint pt, QSize size, const QColor& bk, const QColor& fg,
                unsigned style) const;
    // Draws image greyed out, as for a disabled command.
    bool DrawDisabled(DrawContext& dc, int image, QPoint pt) const;

private:
    QPixmap Blended(const QPixmap& image, const QColor& fg, int percent) const;

    QSize m_size;
    std::vector<QPixmap> m_images;
    int m_overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
