/*
 * Cuts a pixmap strip into equal tiles and paints them through a DrawContext's painter. Add
 * appends tiles, and the index it returns is what the drawing and overlay calls take. Draw
 * forwards to DrawEx, which paints background, image and overlay in that order; DrawDisabled takes
 * its own path through the widget style.
 */
#include "platform/imagelist.h"

#include "platform/drawcontext.h"

#include <QBitmap>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QApplication>

ImageList::ImageList(QSize imageSize) : m_size(imageSize) {}

int ImageList::Add(const QPixmap& strip, const QColor& maskColor)
{
    if (strip.isNull() || m_size.width() <= 0 || m_size.height() <= 0)
        return -1;
    QPixmap source = strip;
    if (maskColor.isValid())
        source.setMask(strip.createMaskFromColor(maskColor, Qt::MaskInColor));
    const int first = GetImageCount();
    // Only whole tiles are taken: a 50-pixel strip cut at 16 gives tiles at 0, 16 and 32, and the
    // last 2 pixels are dropped.
    for (int x = 0; x + m_size.width() <= source.width(); x += m_size.width())
        m_images.push_back(source.copy(x, 0, m_size.width(), m_size.height()));
    return GetImageCount() > first ? first : -1;
}

bool ImageList::SetOverlayImage(int image, int overlay)
{
    if (image < 0 || image >= GetImageCount() || overlay < 1 || overlay > 15)
        return false;
    m_overlays[overlay] = image;
    return true;
}

bool ImageList::Draw(DrawContext& dc, int image, QPoint pt, unsigned style) const
{
    return DrawEx(dc, image, pt, QSize(), QColor(), QColor(), style);
}

QPixmap ImageList::Blended(const QPixmap& image, const QColor& fg, int percent) const
{
    QPixmap result = image;
    QPainter painter(&result);
    // SourceAtop keeps the image's own alpha, so transparent pixels stay transparent under the
    // tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor tint = fg.isValid() ? fg : QApplication::palette().color(QPalette::Highlight);
    // 50 percent gives alpha 127 and 25 percent gives 63, by integer division.
    tint.setAlpha(255 * percent / 100);
    painter.fillRect(result.rect(), tint);
    return result;
}

bool ImageList::DrawEx(DrawContext& dc, int image, QPoint pt, QSize size, const QColor& bk, const QColor& fg,
                       unsigned style) const
{
    if (image < 0 || image >= GetImageCount())
        return false;
    const QSize extent(size.width() > 0 ? size.width() : m_size.width(),
                       size.height() > 0 ? size.height() : m_size.height());
    const QRect target(pt, extent);
    QPainter& painter = dc.Painter();
    if (!(style & ILD_TRANSPARENT) && bk.isValid())
        painter.fillRect(target, bk);
    QPixmap pixmap = m_images[static_cast<std::size_t>(image)];
    if (style & ILD_BLEND50)
        pixmap = Blended(pixmap, fg, 50);
    else if (style & ILD_BLEND25)
        pixmap = Blended(pixmap, fg, 25);
    // Only the part of the image within the extent is drawn, as the original clips.
    const QRect source(0, 0, std::min(extent.width(), pixmap.width()), std::min(extent.height(), pixmap.height()));
    painter.drawPixmap(pt, pixmap, source);
    // The mask leaves four bits, so the index stays within the 16 entries: style 0x0300 gives
    // overlay 3. Zero means no overlay, and -1 marks a slot that was not set.
    const int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
    if (overlay > 0 && m_overlays[overlay] >= 0)
        painter.drawPixmap(pt, m_images[static_cast<std::size_t>(m_overlays[overlay])], source);
    return true;
}

bool ImageList::DrawDisabled(DrawContext& dc, int image, QPoint pt) const
{
    if (image < 0 || image >= GetImageCount())
        return false;
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap grey = QApplication::style()->generatedIconPixmap(
        QIcon::Disabled, m_images[static_cast<std::size_t>(image)], &option);
    dc.Painter().drawPixmap(pt, grey);
    return true;
}
