#include "platform/syscolors.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

QColor GetSysColor(int index)
{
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
