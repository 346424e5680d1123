/*
 * Checks the free functions that turn bytes, wide text and numbers into UTF-16 or byte strings,
 * and HTML colours into ColorRef and back. Input is either counted, which keeps a NUL inside the
 * text, or terminated, which ends at the first one. Trouble in the input shows in the result and
 * not as an exception: replacement characters for malformed bytes, '?' for what a code page cannot
 * hold, empty text for an unknown code page, and black for a colour in the wrong form.
 */
#include "core/TextConversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace talvor {

namespace {

TEST(TextConversionsTest, Utf8RoundTripsEveryUnitIncludingNonBmpAndNul) {
    const std::u16string texts[] = {
        u"",
        u"plain ascii",
        u"caf\u00E9 \u00FC\u00DF",
        u"\u65E5\u672C\u8A9E",
        u"\U0001F600 a \U0001D11E \U0010FFFF",
        std::u16string(u"a\0b", 3),
    };
    for (const std::u16string& text : texts) {
        const std::string bytes = cstringToUtf8(text);
        EXPECT_EQ(utf8ToCString(bytes.data(), bytes.size()), text);
    }
    // The loop would still pass if both directions were wrong in the same way, so one text is
    // pinned to its exact bytes.
    EXPECT_EQ(cstringToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(cstringFromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
}

// A sequence cut short gives one replacement for the part that was still valid, and other bad
// bytes give one each. After 0xED only 0x80 to 0x9F may follow, so in ED A0 80 no two bytes belong
// together and three replacements result; 0xF4 allows at most 0x8F next, hence four.
TEST(TextConversionsTest, InvalidUtf8BecomesReplacementCharactersWithoutThrowing) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},
        {"\xE2\x82"
         "a",
         u"\uFFFD"
         "a"},                                             // truncated three-byte form: one replacement
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF0\x9F\x98"
         "b",
         u"\uFFFD"
         "b"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {"ok\xE2\x82\xAC", u"ok\u20AC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToCString(c.bytes.data(), c.bytes.size()), c.expected);
    }
}

// Such text does not survive a round trip: the lone unit comes back as U+FFFD, while the text
// around it is kept.
TEST(TextConversionsTest, LoneSurrogatesEncodeAsReplacementCharacters) {
    EXPECT_EQ(cstringToUtf8(std::u16string(1, char16_t{0xD800}) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(cstringToUtf8(std::u16string(1, char16_t{0xDC00})), "\xEF\xBF\xBD");
}

TEST(TextConversionsTest, TerminatedAndCountedInputsDiffer) {
    const std::string withNul("a\0b", 3);
    // Stops at the NUL although the std::string knows its length; the counted call on the next
    // line keeps all three units.
    EXPECT_EQ(cstringFromStdString(withNul, kCodePageUtf8), u"a");
    EXPECT_EQ(utf8ToCString(withNul.data(), withNul.size()).size(), 3u);
    // Starts at a value the call cannot produce, so a length that was never written would be
    // noticed.
    std::size_t wideLength = 99;
    // Five bytes give three units, since each accented letter takes two bytes in UTF-8.
    EXPECT_EQ(multiByteToCString("\xC3\xA9t\xC3\xA9", 5, kCodePageUtf8, &wideLength), u"\u00E9t\u00E9");
    EXPECT_EQ(wideLength, 3u);
    EXPECT_EQ(multiByteZToCString(nullptr, kCodePageUtf8), u"");
    EXPECT_EQ(cstringFromUtf8(nullptr), u"");
    EXPECT_EQ(cstringFromWide(L"x\U0001F600"), u"x\U0001F600");
}

TEST(TextConversionsTest, CodePages) {
    // The system default code page is UTF-8 here.
    EXPECT_EQ(multiByteZToCString("\xC3\xA9", kCodePageSystemDefault), u"\u00E9");
    EXPECT_EQ(cstringToMultiByte(u"\u00E9", kCodePageSystemDefault), "\xC3\xA9");

    EXPECT_EQ(multiByteZToCString("\x80\xE9", 1252), u"\u20AC\u00E9");
    std::size_t byteLength = 0;
    EXPECT_EQ(cstringToMultiByte(u"\u20AC\u00E9", 1252, &byteLength), "\x80\xE9");
    // Counts bytes of the target code page: one for each of the two characters, where UTF-8 would
    // need five.
    EXPECT_EQ(byteLength, 2u);
    // What the code page cannot hold becomes one '?' per character, surrogate pairs included.
    EXPECT_EQ(cstringToMultiByte(u"a\u65E5\U0001F600b", 1252), "a??b");
    // A byte the code page leaves undefined becomes a replacement character.
    EXPECT_EQ(multiByteZToCString("a\x81"
                                  "b",
                                  1252),
              u"a\uFFFD"
              "b");
    EXPECT_EQ(multiByteZToCString("\xE9", 28591), u"\u00E9");
    EXPECT_EQ(multiByteZToCString("\x82\xA0", 932), u"\u3042");

    // A code page the system cannot convert gives empty text.
    std::size_t wideLength = 99;
    EXPECT_EQ(multiByteToCString("abc", 3, 12345, &wideLength), u"");
    // The length is written on this path too, so the 99 from above must not remain.
    EXPECT_EQ(wideLength, 0u);
    EXPECT_EQ(cstringToMultiByte(u"abc", 12345), "");
}

TEST(TextConversionsTest, DecimalTexts) {
    EXPECT_EQ(intToStdString(0), "0");
    EXPECT_EQ(intToStdString(-42), "-42");
    // The minimum has no positive counterpart in 32 bits, so the sign cannot simply be stripped by
    // negating the value.
    EXPECT_EQ(intToStdString(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(wordToStdString(65535), "65535");
    EXPECT_EQ(ulongToStdString(4294967295u), "4294967295");
    EXPECT_EQ(uint64ToCString(0), u"0");
    EXPECT_EQ(uint64ToCString(std::numeric_limits<std::uint64_t>::max()), u"18446744073709551615");
}

// A ColorRef keeps red in its lowest byte while the HTML form writes red first, so the pairs of
// digits appear reversed: "#123456" is 0x00563412.
TEST(TextConversionsTest, HtmlColours) {
    struct Case {
        const char* text;
        ColorRef color;
    };
    const Case cases[] = {
        {"#ff8000", makeColorRef(0xFF, 0x80, 0x00)},
        {"#000000", 0},
        {"#FFFFFF", 0x00FFFFFF},
        {"#0000ff", 0x00FF0000},
        {"#123456", 0x00563412},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseHtmlColor(c.text), c.color) << c.text;
    }
    EXPECT_EQ(colorToHtml(makeColorRef(0xFF, 0x80, 0x00)), "#ff8000");
    EXPECT_EQ(colorToHtml(0x00563412), "#123456");
    // 0 needs all six digits padded with zeros, and 0x000000FF is pure red, which a swapped byte
    // order would turn into blue.
    for (const ColorRef color : {ColorRef{0}, ColorRef{0x00ABCDEF}, ColorRef{0x000000FF}}) {
        EXPECT_EQ(parseHtmlColor(colorToHtml(color)), color);
    }
    // Not the written form: black, and never a value above 24 bits.
    EXPECT_EQ(parseHtmlColor("red"), 0u);
    EXPECT_EQ(parseHtmlColor("#"), 0u);
    EXPECT_EQ(parseHtmlColor("#zz"), 0u);
    // Only the upper limit is fixed for too many digits, not which colour comes out.
    EXPECT_LE(parseHtmlColor("#ffffffff"), 0x00FFFFFFu);
}

} // namespace

} // namespace talvor
