// The device-context semantics of DrawContext on the pixels of an image.

#include "platform/drawcontext.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A small white image to draw on. The format has no transparency, so a pixel compares directly
// with an opaque colour.
struct Canvas {
    QImage image{40, 30, QImage::Format_RGB32};
    Canvas() { image.fill(Qt::white); }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }
    int CountColor(const QColor& c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == c;
        return n;
    }
};

const QColor kRed(255, 0, 0);

TEST(DrawContext, LineToExcludesTheEndPointInEveryDirection)
{
    struct Case { QPoint from, to; };
    // Both directions of a horizontal and a vertical line, a shallow slant and a diagonal running
    // up and to the left, since the end point to leave out lies on another side each time.
    for (const Case& c : {Case{{2, 5}, {10, 5}}, Case{{10, 6}, {2, 6}}, Case{{4, 2}, {4, 12}},
                          Case{{5, 12}, {5, 2}}, Case{{2, 2}, {12, 7}}, Case{{12, 20}, {2, 10}}}) {
        Canvas canvas;
        {
            // The inner block ends the painter, and the context before it, so that the drawing is
            // finished when the pixels are read below.
            QPainter painter(&canvas.image);
            DrawContext dc(painter);
            dc.SelectPen(QPen(kRed));
            dc.MoveTo(c.from.x(), c.from.y());
            dc.LineTo(c.to.x(), c.to.y());
            // The position moves to the end point although that pixel is not painted. A following
            // line would start there and paint it, so joined lines paint their joints once.
            EXPECT_EQ(dc.GetCurrentPosition(), c.to);
        }
        // A line covers one pixel per step along its longer axis. From (2,2) to (12,7) that is
        // max(10, 5) = 10, with the start counted and the end left out.
        const int length = std::max(std::abs(c.to.x() - c.from.x()), std::abs(c.to.y() - c.from.y()));
        EXPECT_EQ(canvas.At(c.from.x(), c.from.y()), kRed);
        EXPECT_EQ(canvas.At(c.to.x(), c.to.y()), QColor(Qt::white));
        EXPECT_EQ(canvas.CountColor(kRed), length);
    }
}

TEST(DrawContext, RectanglesExcludeTheirRightAndBottomEdges)
{
    Canvas canvas;
    {
        QPainter painter(&canvas.image);
        DrawContext dc(painter);
        dc.FillSolidRect(Rect(2, 3, 6, 8), kRed);
        EXPECT_EQ(dc.GetBkColor(), kRed);  // as the original, the fill becomes the background colour
        dc.Draw3dRect(Rect(10, 10, 20, 20), Qt::green, Qt::blue);
    }
    // The rectangle is given by its edges: x runs from 2 to 5 and y from 3 to 7, which makes 4 by
    // 5 pixels with (5,7) as the last one.
    EXPECT_EQ(canvas.CountColor(kRed), 4 * 5);
    EXPECT_EQ(canvas.At(5, 7), kRed);
    EXPECT_EQ(canvas.At(6, 7), QColor(Qt::white));
    // The frame lies on 10 to 19 in both directions. The first colour takes the top and left
    // edges, but both corners where the edges meet the other colour, (19,10) and (10,19), belong
    // to the second.
    EXPECT_EQ(canvas.At(10, 10), QColor(Qt::green));
    EXPECT_EQ(canvas.At(18, 10), QColor(Qt::green));
    EXPECT_EQ(canvas.At(19, 10), QColor(Qt::blue));  // top-right corner belongs to the right edge
    EXPECT_EQ(canvas.At(10, 19), QColor(Qt::blue));
    EXPECT_EQ(canvas.At(20, 19), QColor(Qt::white));
}

TEST(DrawContext, HalftoneFrameAlternatesTextAndBackgroundColours)
{
    Canvas canvas;
    {
        QPainter painter(&canvas.image);
        DrawContext dc(painter);
        dc.SetTextColor(Qt::black);
        dc.SetBkColor(kRed);
        dc.FrameHalftone(Rect(4, 4, 14, 10));
    }
    // On this row a pixel has the text colour where x + y is even: (4,4) is black, (5,4) red. The
    // pattern hangs on the coordinates, and the right edge at 14 is left out.
    for (int x = 4; x < 14; ++x)
        EXPECT_EQ(canvas.At(x, 4), ((x + 4) % 2 == 0) ? QColor(Qt::black) : kRed) << x;
    EXPECT_EQ(canvas.At(8, 6), QColor(Qt::white));  // inside stays
    EXPECT_NE(canvas.At(13, 9), QColor(Qt::white));
    EXPECT_EQ(canvas.At(14, 9), QColor(Qt::white));
}

TEST(DrawContext, InvertRectInvertsEveryPixelOnce)
{
    Canvas canvas;
    // One red pixel among the white ones shows a true inversion: (255,0,0) must become (0,255,255)
    // while white turns black. Inverting a pixel twice would bring its old colour back.
    canvas.image.setPixelColor(3, 3, kRed);
    {
        QPainter painter(&canvas.image);
        DrawContext dc(painter);
        dc.InvertRect(Rect(2, 2, 5, 5));
    }
    EXPECT_EQ(canvas.At(3, 3), QColor(0, 255, 255));
    EXPECT_EQ(canvas.At(2, 2), QColor(Qt::black));
    EXPECT_EQ(canvas.At(5, 5), QColor(Qt::white));
}

TEST(DrawContext, ClipBoxAndSavedStateRestore)
{
    Canvas canvas;
    QPainter painter(&canvas.image);
    DrawContext dc(painter);
    EXPECT_EQ(dc.GetClipBox(), Rect(0, 0, 40, 30));
    dc.SaveDC();
    // Narrows the clip after SaveDC, so RestoreDC has to undo it together with the text colour.
    dc.IntersectClipRect(Rect(5, 6, 20, 25));
    dc.SetTextColor(kRed);
    EXPECT_EQ(dc.GetClipBox(), Rect(5, 6, 20, 25));
    // Asks for the whole canvas, yet the pixels from x = 5 and y = 6 on are the first it may
    // reach; (4,10) just outside must stay white.
    dc.FillSolidRect(Rect(0, 0, 40, 30), Qt::blue);
    dc.RestoreDC();
    EXPECT_EQ(dc.GetTextColor(), QColor(Qt::black));
    EXPECT_EQ(dc.GetClipBox(), Rect(0, 0, 40, 30));
    // The painter shares the scope of the checks here, so it is ended by hand before the pixels
    // are read.
    painter.end();
    EXPECT_EQ(canvas.At(4, 10), QColor(Qt::white));
    EXPECT_EQ(canvas.At(5, 6), QColor(Qt::blue));
}

TEST(DrawContext, DrawTextMeasuresAndClipsUnlessNoClip)
{
    Canvas canvas;
    QPainter painter(&canvas.image);
    DrawContext dc(painter);
    // With DT_CALCRECT nothing needs to be painted: the rectangle is an output and comes back with
    // the size of the text.
    Rect measured(0, 0, 0, 0);
    dc.DrawText(QStringLiteral("WWWWWWWW"), measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.Height(), dc.GetTextExtent(QStringLiteral("W")).height());
    EXPECT_EQ(measured.Width(), dc.GetTextExtent(QStringLiteral("WWWWWWWW")).width());
    // Here the width is an input and the height the result. Half the width of eight letters holds
    // four, so the text breaks at its space into two lines.
    Rect wrapped(0, 0, measured.Width() / 2, 0);
    dc.DrawText(QStringLiteral("WWWW WWWW"), wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(wrapped.Height(), 2 * measured.Height());
    // Without DT_NOCLIP the text stays inside its rectangle.
    dc.SetTextColor(kRed);
    // Three pixels are far too narrow for eight letters, so any red from x = 3 on would be text
    // that escaped the clip.
    Rect box(0, 0, 3, 30);
    dc.DrawText(QStringLiteral("WWWWWWWW"), box, DT_SINGLELINE);
    painter.end();
    for (int y = 0; y < 30; ++y)
        for (int x = 3; x < 40; ++x)
            ASSERT_EQ(canvas.At(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST(DrawContext, EndEllipsisKeepsEvenUnclippedTextInsideItsRectangle)
{
    // Texts measured from character advances and texts that need shaping.
    for (const QString& text : {QStringLiteral("Ann Lee, 12 Market Street, Springfield"),
                                QString::fromUtf8("Ren\u00e9 M\u00fcller-\u00c5str\u00f6m \u041c\u0430\u0440\u0438\u044f"),
                                QString::fromUtf8("\u0645\u0631\u062d\u0628\u0627 \u4f60\u597d e\u0301t\u00e9")}) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawContext dc(painter);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(Qt::black);
            // The cell ends at x = 64 in an image 200 wide. With DT_NOCLIP nothing cuts the text
            // off there, so shortening it is what must keep the ink inside.
            Rect cell(4, 0, 64, 30);
            dc.DrawText(text, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);
            Rect wide(4, 0, 200, 30);
            // The return value is the height of the text. It must equal that of a plain W for all
            // three texts, whatever scripts they mix.
            EXPECT_EQ(dc.DrawText(text, wide, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX),
                      dc.GetTextExtent(QStringLiteral("W")).height());
        }
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Any pixel that is not pure white counts, which takes in the pale edges of
                // smoothed letters.
                const bool ink = image.pixelColor(x, y) != QColor(Qt::white);
                inked += ink;
                ASSERT_FALSE(ink && x >= 64) << text.toStdString() << " at " << x << "," << y;
            }
        EXPECT_GT(inked, 0) << "the shortened text is drawn";
    }
}

} // namespace

namespace {

// The rightmost x of a pixel of colour c, or -1.
int RightmostOf(const QImage& image, const QColor& c)
{
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == c)
                right = std::max(right, x);
    return right;
}

// The right edge of an opaque red box behind text drawn in font by a fresh context.
int OpaqueBoxRight(const QFont& font, const QString& text)
{
    // An opaque background is as wide as the context believes the text to be, so the right edge of
    // the red box shows which measurement was used.
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawContext dc(painter);
        dc.SelectFont(font);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kRed);
        Rect box(0, 0, 300, 60);
        dc.DrawText(text, box, DT_SINGLELINE | DT_NOCLIP);
    }
    return RightmostOf(image, kRed);
}

TEST(DrawContext, TextAfterARestoreIsMeasuredInTheRestoredFont)
{
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont small = QFont();
    small.setPixelSize(10);
    QFont big = small;
    big.setPixelSize(40);
    const QString text = QStringLiteral("mmmm");
    {
        QPainter painter(&image);
        DrawContext dc(painter);
        dc.SelectFont(small);
        dc.SaveDC();
        dc.SelectFont(big);
        Rect measured(0, 0, 0, 0);
        // Measures the same text in the big font between save and restore. Widths remembered from
        // here must not be used once the small font is back.
        dc.DrawText(text, measured, DT_SINGLELINE | DT_CALCRECT);
        dc.RestoreDC();
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kRed);
        Rect box(0, 0, 300, 60);
        dc.DrawText(text, box, DT_SINGLELINE | DT_NOCLIP);
    }
    // A context that has known just the small font sets the standard. Measured at 40 pixels
    // instead of 10, the box would reach much further right.
    EXPECT_EQ(RightmostOf(image, kRed), OpaqueBoxRight(small, text));
}

TEST(DrawContext, ASecondContextOnManyFontsLeavesTheFirstMeasuringRightly)
{
    QImage image(300, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawContext first(painter);
    QFont font;
    font.setPixelSize(13);
    first.SelectFont(font);
    Rect measured(0, 0, 0, 0);
    first.DrawText(QStringLiteral("m"), measured, DT_SINGLELINE | DT_CALCRECT);
    {
        DrawContext second(painter);
        // Eighty sizes, 14 to 93, none of them the 13 of the first context. If contexts share
        // stored measurements, this many fonts would push out or replace those of the first.
        for (int size = 14; size < 14 + 80; ++size) {
            QFont other;
            other.setPixelSize(size);
            second.SelectFont(other);
            Rect r(0, 0, 0, 0);
            second.DrawText(QStringLiteral("x"), r, DT_SINGLELINE | DT_CALCRECT);
        }
    }
    // Both contexts work on one painter, so the first selects its font again before drawing.
    first.SelectFont(font);
    Rect box(0, 0, 300, 60);
    first.SetBkMode(OPAQUE);
    first.SetBkColor(kRed);
    // A new QImage holds undefined pixels, and a stray red one would mislead RightmostOf.
    image.fill(Qt::white);
    first.DrawText(QStringLiteral("mmmm"), box, DT_SINGLELINE | DT_NOCLIP);
    painter.end();
    EXPECT_EQ(RightmostOf(image, kRed), OpaqueBoxRight(font, QStringLiteral("mmmm")));
}

} // namespace
