// Colours read from the palette, and the readable variants of the contact
// view's link and phone colours on dark palettes.
#include "platform/syscolors.h"

#include <gtest/gtest.h>

namespace {

// Checks the contrast formula against fixed ratios, then uses that same formula to judge
// ReadableOn across light and dark palettes. Each palette is tried with both colours, and
// IsDarkPalette must agree with the table about which rule applies.
const QColor kLinkBlue(0, 0, 255);
const QColor kPhoneTeal(0, 150, 150);

TEST(ContrastRatio, MatchesTheKnownRatios)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 0.001);
    EXPECT_NEAR(ContrastRatio(kLinkBlue, Qt::white), 8.59, 0.01);
    // This grey falls just short of the 4.5 limit that the next test demands.
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

TEST(ReadableOn, KeepsTheColoursOnLightPalettesAndLightensThemOnDarkOnes)
{
    struct Palette {
        const char* name;
        QColor base, text;
        bool dark;
    };
    const Palette palettes[] = {
        {"white", Qt::white, Qt::black, false},
        {"light grey", QColor(0xf0, 0xf0, 0xf0), QColor(0x20, 0x20, 0x20), false},
        {"cream", QColor(0xff, 0xfb, 0xe6), Qt::black, false},
        {"black", Qt::black, Qt::white, true},
        {"near black", QColor(0x1e, 0x1e, 0x1e), QColor(0xdd, 0xdd, 0xdd), true},
        {"blue grey", QColor(0x23, 0x26, 0x29), QColor(0xfc, 0xfc, 0xfc), true},
        {"dark grey", QColor(0x35, 0x35, 0x35), Qt::white, true},
        {"mid grey", QColor(0x50, 0x50, 0x50), Qt::white, true},
        {"navy", QColor(0x00, 0x00, 0x40), QColor(0xe0, 0xe0, 0xff), true},
    };
    for (const Palette& p : palettes) {
        for (const QColor& specified : {kLinkBlue, kPhoneTeal}) {
            SCOPED_TRACE(testing::Message() << p.name << " " << specified.name().toStdString());
            const QColor shown = ReadableOn(specified, p.base, p.text);
            EXPECT_EQ(IsDarkPalette(p.base, p.text), p.dark);
            if (!p.dark) {
                // Light palettes return the colour exactly, even with weak contrast: the teal on
                // white reaches only about 3.6.
                EXPECT_EQ(shown, specified);
                continue;
            }
            // On black the blue has a ratio of about 2.4 and must be lightened, while the teal
            // already has about 5.8 and must come back unchanged.
            EXPECT_GE(ContrastRatio(shown, p.base), 4.5);
            // A colour that is readable already stays as it is.
            EXPECT_EQ(shown == specified, ContrastRatio(specified, p.base) >= 4.5);
            // Still recognisably the same hue, not white.
            EXPECT_LT(shown.red(), shown.blue());
        }
    }
}

} // namespace
