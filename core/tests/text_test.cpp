/*
 * Checks the conversion between UTF-8 and wide strings, printf-style formatting into strings, and
 * the text made from error codes. The tests are independent and compare results of single calls.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryCharacterAndEmbeddedZeros) {
    // The length is given because the zero would otherwise end the string. The 12 bytes hold six
    // characters of one to four bytes.
    const std::string utf8("a\xC3\xA9\0z\xE2\x82\xAC\xF0\x9F\x98\x80", 12);
    const std::wstring wide = toWide(utf8);
    // U+1F600 is a surrogate pair where wchar_t holds UTF-16 units.
    EXPECT_EQ(wide.size(), sizeof(wchar_t) == 2 ? 7u : 6u);
    EXPECT_EQ(wide[1], L'\u00e9');
    EXPECT_EQ(wide[2], L'\0');
    EXPECT_EQ(toNarrow(wide), utf8);
    EXPECT_TRUE(toWide("").empty());
    EXPECT_TRUE(toNarrow(L"").empty());
}

TEST(Text, InvalidUtf8IsReplacedNotRejected) {
    // The literal is split because the hex escape would otherwise take in the b. The byte 0xFF
    // occurs in no valid UTF-8 and becomes one replacement character.
    const std::wstring wide = toWide("a\xFF" "b");
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], L'a');
    EXPECT_EQ(wide[1], static_cast<wchar_t>(0xFFFD));
    EXPECT_EQ(wide[2], L'b');
}

TEST(Text, FormattingMeasuresAndFillsExactly) {
    EXPECT_EQ(formatNarrow("%s-%d", "ab", 42), "ab-42");
    EXPECT_EQ(formatWide(L"%ls=%d", L"key", -7), L"key=-7");
    EXPECT_EQ(formatWide(L"%ls", L""), L"");
    EXPECT_EQ(formatNarrow("%s", ""), "");
    const std::wstring long5000(5000, L'x');
    // Long results are not cut to a fixed buffer: 5000 characters and two brackets.
    EXPECT_EQ(formatWide(L"[%ls]", long5000.c_str()).size(), 5002u);
}

TEST(Text, ErrorTextTrimsLineEndsAndSpacesButKeepsTheFullStop) {
    EXPECT_EQ(errorTextWithCode(L"Access is denied.\r\n", 5), L"Access is denied. (0x00000005)");
    EXPECT_EQ(errorTextWithCode(L"text \n \r", 0x80070057u), L"text (0x80070057)");
    // The space before the code stays even when there is no text.
    EXPECT_EQ(errorTextWithCode(L"", 0xDEADBEEFu), L" (0xDEADBEEF)");
}

TEST(Text, UnknownSystemCodeGivesOnlyTheCode) {
    EXPECT_EQ(windowsErrorText(0x2FFFFFFFu), L" (0x2FFFFFFF)");
}

} // namespace
} // namespace vl
