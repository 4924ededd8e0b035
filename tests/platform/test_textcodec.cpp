// Character sets an imported file names, converted to UTF-8.
#include "platform/textcodec.h"

#include <gtest/gtest.h>

// Converts short byte strings by character set name and compares the UTF-8 result; a refused name
// must leave the output string as it was.
TEST(CharsetToUtf8, KnownSetsConvertUnknownOnesAreRefused)
{
    std::string out;
    ASSERT_TRUE(textcodec::CharsetToUtf8("KOI8-R", "\xEB\xC9\xCD", out));
    EXPECT_EQ(out, "\u041a\u0438\u043c");
    ASSERT_TRUE(textcodec::CharsetToUtf8("Shift_JIS", "\x93\xfa", out));
    EXPECT_EQ(out, "\u65e5");
    out = "kept";
    EXPECT_FALSE(textcodec::CharsetToUtf8("X-NO-SUCH-SET", "abc", out));
    EXPECT_EQ(out, "kept");
}
