#pragma once
// System colours and metrics, read from the application palette and style.

#include <QColor>

// Colour indexes of the original platform that the controls ask for.
constexpr int COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_3DSHADOW = 16, COLOR_BTNTEXT = 18,
              COLOR_BTNHIGHLIGHT = 20, COLOR_3DHILIGHT = 20;

// Metric indexes.
constexpr int SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CXCURSOR = 13, SM_CYCURSOR = 14,
              SM_CXHSCROLL = 21;

// The colour of index from QApplication::palette(); black for an unknown index.
QColor GetSysColor(int index);
// The metric of index in logical pixels; 0 for an unknown index.
int GetSystemMetrics(int index);

// Contrast ratio of two colours by relative luminance (WCAG 2): 1 (same) to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// A dark palette shows text lighter than its base.
bool IsDarkPalette(const QColor& base, const QColor& text);
// color itself on a light palette; on a dark one, color mixed towards white just
// enough to reach minRatio against base (white at the most).
QColor ReadableOn(const QColor& color, const QColor& base, const QColor& text, double minRatio = 4.5);
