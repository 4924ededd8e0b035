/*
 * Answers colour and metric lookups from the application's current palette and style, and lightens
 * colours that would be hard to read on a dark background. ReadableOn ties the colour arithmetic
 * together: IsDarkPalette decides whether anything needs doing, then ContrastRatio judges
 * successively lighter mixes. Both work on the relative luminance computed by Luminance.
 */
#include "platform/syscolors.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <cmath>

QColor GetSysColor(int index)
{
    // Read afresh on each call, so a palette change shows at the next lookup. The Active group is
    // used even when the window has no focus.
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return palette.color(QPalette::Active, QPalette::Base);
    case COLOR_WINDOWTEXT: return palette.color(QPalette::Active, QPalette::Text);
    case COLOR_HIGHLIGHT: return palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_BTNFACE: return palette.color(QPalette::Active, QPalette::Button);
    case COLOR_3DSHADOW: return palette.color(QPalette::Active, QPalette::Dark);
    case COLOR_BTNTEXT: return palette.color(QPalette::Active, QPalette::ButtonText);
    case COLOR_3DHILIGHT: return palette.color(QPalette::Active, QPalette::Light);
    default: return QColor(Qt::black);
    }
}

int GetSystemMetrics(int index)
{
    QStyle* style = QApplication::style();
    switch (index) {
    case SM_CXVSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    // The width of a horizontal scroll bar's arrow button: as wide as the bar is high.
    case SM_CXHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    // Qt's standard cursors are 32 by 32 logical pixels, as the original's were.
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    default: return 0;
    }
}

namespace {

double Linear(double channel)
{
    // Undoes the sRGB gamma curve for a channel from 0 to 1; luminance weights apply only to
    // linear light.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    // Putting the lighter colour on top makes the argument order irrelevant. White on black gives
    // (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool IsDarkPalette(const QColor& base, const QColor& text)
{
    // Equal luminance counts as a light palette.
    return Luminance(text) > Luminance(base);
}

QColor ReadableOn(const QColor& color, const QColor& base, const QColor& text, double minRatio)
{
    if (!IsDarkPalette(base, text))
        return color;
    constexpr int kSteps = 50;
    for (int step = 0; step < kSteps; ++step) {
        // Step 0 gives t = 0, so a colour that already has enough contrast comes back with its
        // channels unchanged. At step 25, t is 0.5 and a channel of 100 becomes 177.5, rounded to
        // 178.
        const double t = static_cast<double>(step) / kSteps;
        const auto mix = [t](int channel) { return static_cast<int>(std::lround(channel + t * (255 - channel))); };
        const QColor candidate(mix(color.red()), mix(color.green()), mix(color.blue()));
        if (ContrastRatio(candidate, base) >= minRatio)
            return candidate;
    }
    // Reached when even t = 0.98 falls short; white is returned whether or not it meets minRatio.
    return QColor(Qt::white);
}
