// The archive's byte layout: counts, the three string prefixes, the UTF-16 form
// on reading, and reads past the end.
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// Pins the byte form of strings and counts in an Archive, in both directions. Stored and
// StoredCount write one item into an empty string of bytes and hand back what was produced; Loaded
// reads one string from such bytes and also checks that nothing is left over. The parameterised
// tests run fixed bytes through these helpers, and the last ones read cut-off input and several
// values in a row.
std::string Stored(std::string_view text)
{
    std::string out;
    Archive::Storing(out).WriteString(text);
    return out;
}

std::string StoredCount(std::uint32_t count)
{
    std::string out;
    Archive::Storing(out).WriteCount(count);
    return out;
}

std::string Loaded(const std::string& bytes)
{
    auto ar = Archive::Loading(bytes);
    std::string text = ar.ReadString();
    EXPECT_EQ(ar.BytesRemaining(), 0u) << "the whole string is consumed";
    return text;
}

struct PrefixCase {
    std::size_t length;
    std::string prefix;
};

class StringPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(StringPrefix, IsWrittenInTheFormForItsLengthAndReadsBack)
{
    const PrefixCase& c = GetParam();
    std::string text(c.length, 'x');
    // A repeating alphabet instead of one letter lets a shifted stretch show when the text is
    // compared.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);

    const std::string bytes = Stored(text);
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(bytes.substr(c.prefix.size()), text);
    EXPECT_EQ(Archive::StringSize(c.length), bytes.size());
    EXPECT_EQ(Loaded(bytes), text);
}

// Up to 254 the length is one byte; from 255 it is FF and two bytes, low byte first. Length 65534
// would read FF FE FF, the marker that announces UTF-16, so it already takes the long form, as
// 65535 does: FF FF FF and four bytes. 70000 is 0x11170, stored as 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Lengths, StringPrefix, testing::Values(
    PrefixCase{0, "\x00"s},
    PrefixCase{3, "\x03"s},
    PrefixCase{254, "\xFE"s},
    PrefixCase{255, "\xFF\xFF\x00"s},
    PrefixCase{256, "\xFF\x00\x01"s},
    PrefixCase{65533, "\xFF\xFD\xFF"s},
    PrefixCase{65534, "\xFF\xFF\xFF\xFE\xFF\x00\x00"s},
    PrefixCase{65535, "\xFF\xFF\xFF\xFF\xFF\x00\x00"s},
    PrefixCase{70000, "\xFF\xFF\xFF\x70\x11\x01\x00"s}));

TEST(ArchiveString, KeepsEveryByteValue)
{
    std::string text;
    for (int b = 0; b < 256; ++b)
        text.push_back(static_cast<char>(b));
    text += "\r\n";
    EXPECT_EQ(Loaded(Stored(text)), text);
}

TEST(ArchiveString, ReadsLongerPrefixFormsThanNeeded)
{
    // Other writers may use a wider prefix than the length needs.
    EXPECT_EQ(Loaded("\xFF\x03\x00" "abc"s), "abc");
    // The literal is split because a hex escape takes all the hex digits that follow it and would
    // swallow "abc".
    EXPECT_EQ(Loaded("\xFF\xFF\xFF\x03\x00\x00\x00" "abc"s), "abc");
}

TEST(ArchiveCount, UsesTheWideFormFrom65535)
{
    // FF FF announces the four-byte form, so 65535 itself cannot be stored in two bytes.
    const struct {
        std::uint32_t count;
        std::string bytes;
    } cases[] = {
        {0, "\x00\x00"s},
        {1, "\x01\x00"s},
        {65534, "\xFE\xFF"s},
        {65535, "\xFF\xFF\xFF\xFF\x00\x00"s},
        {0x12345678, "\xFF\xFF\x78\x56\x34\x12"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredCount(c.count), c.bytes) << c.count;
        auto ar = Archive::Loading(c.bytes);
        EXPECT_EQ(ar.ReadCount(), c.count);
        EXPECT_EQ(ar.BytesRemaining(), 0u);
    }
}

struct Utf16Case {
    const char* name;
    std::string bytes; // the whole stored string, marker included
    std::string utf8;
};

class Utf16String : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16String, IsConvertedToUtf8)
{
    EXPECT_EQ(Loaded(GetParam().bytes), GetParam().utf8);
}

// After the marker FF FE FF comes the number of 16-bit units, not bytes, then the units, low byte
// first. The pair D83D DE00 counts as two and becomes one four-byte character; a surrogate without
// its partner becomes EF BF BD, U+FFFD, so a reversed pair gives two of them.
INSTANTIATE_TEST_SUITE_P(Forms, Utf16String, testing::Values(
    Utf16Case{"Empty", "\xFF\xFE\xFF\x00"s, ""},
    Utf16Case{"Ascii", "\xFF\xFE\xFF\x02" "A\0B\0"s, "AB"},
    Utf16Case{"Latin1", "\xFF\xFE\xFF\x01\xE9\x00"s, "\xC3\xA9"},
    Utf16Case{"Euro", "\xFF\xFE\xFF\x01\xAC\x20"s, "\xE2\x82\xAC"},
    Utf16Case{"SurrogatePair", "\xFF\xFE\xFF\x02\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
    Utf16Case{"LoneHighBeforeLetter", "\xFF\xFE\xFF\x02\x00\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},
    Utf16Case{"LoneHighAtEnd", "\xFF\xFE\xFF\x02" "A\0\x00\xD8"s, "A\xEF\xBF\xBD"},
    Utf16Case{"LoneLow", "\xFF\xFE\xFF\x01\x00\xDC"s, "\xEF\xBF\xBD"},
    Utf16Case{"ReversedPair", "\xFF\xFE\xFF\x02\x00\xDE\x3D\xD8"s, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    Utf16Case{"ThreeByteLength", "\xFF\xFE\xFF\xFF\x02\x00" "A\0B\0"s, "AB"},
    Utf16Case{"SevenByteLength", "\xFF\xFE\xFF\xFF\xFF\xFF\x01\x00\x00\x00" "Z\0"s, "Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveString, Utf16OfMoreThan254UnitsUsesTheThreeByteLength)
{
    // 300 is 0x012C, stored as 2C 01 after the FF that widens the length.
    std::string bytes = "\xFF\xFE\xFF\xFF\x2C\x01"s; // 300 units
    for (int i = 0; i < 300; ++i)
        bytes += "\xE4\x00"s; // ä
    std::string expected;
    for (int i = 0; i < 300; ++i)
        expected += "\xC3\xA4";
    EXPECT_EQ(Loaded(bytes), expected);
}

TEST(ArchiveRead, PastTheEndThrowsEndOfFile)
{
    // The inputs break off in the length or in the text after it: 05 promises five bytes, and only
    // four follow.
    const std::string strings[] = {
        ""s,
        "\x05" "abcd"s,
        "\xFF"s,
        "\xFF\x01"s,
        "\xFF\x00\x01" "short"s,
        "\xFF\xFF\xFF\x00\x00"s,
        "\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s,     // a 4 GB length over nothing
        "\xFF\xFE\xFF"s,
        "\xFF\xFE\xFF\x02" "A\0B"s,
        "\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, // 4 G units over nothing
    };
    for (const std::string& bytes : strings) {
        auto ar = Archive::Loading(bytes);
        EXPECT_THROW(ar.ReadString(), Archive::EndOfFile) << testing::PrintToString(bytes);
    }
    // FF FF promises four more bytes; here none or three follow.
    for (const std::string& bytes : {""s, "\x01"s, "\xFF\xFF"s, "\xFF\xFF\x01\x00\x00"s}) {
        auto ar = Archive::Loading(bytes);
        EXPECT_THROW(ar.ReadCount(), Archive::EndOfFile) << testing::PrintToString(bytes);
    }
}

TEST(ArchiveRead, FailedStringLeavesTheTargetAsItWas)
{
    const std::string bytes = "\x05" "ab"s;
    auto ar = Archive::Loading(bytes);
    std::string text = "kept";
    EXPECT_THROW(ar.ReadString(text), Archive::EndOfFile);
    EXPECT_EQ(text, "kept");
}

TEST(ArchiveRead, ValuesFollowEachOtherWithoutGaps)
{
    std::string bytes;
    auto out = Archive::Storing(bytes);
    out.WriteCount(2);
    out.WriteString("one");
    out.WriteString(std::string(300, 'z'));
    out.WriteString("");

    // Two bytes of count, then 1 + 3, 3 + 300 and 1 for the empty string make 310, and reading has
    // to use up exactly these.
    auto in = Archive::Loading(bytes);
    EXPECT_TRUE(in.IsLoading());
    EXPECT_EQ(in.ReadCount(), 2u);
    EXPECT_EQ(in.ReadString(), "one");
    EXPECT_EQ(in.ReadString(), std::string(300, 'z'));
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_EQ(in.BytesRemaining(), 0u);
}

} // namespace
