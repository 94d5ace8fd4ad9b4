// Which code units the device font holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "font/GlyphSet.h"

namespace quorvel {
namespace {

// Compares what collectGlyphSet returns, for a definition table or a plain list of texts, with a
// baseline that defaultSet builds on its own: the 95 printable ASCII codes plus the fixed glyphs,
// 111 in all. The baseline is sorted because whole vectors are compared, so order and duplicates
// count as much as content. The tests that supply texts expect their extra codes on top of those
// 111.
std::vector<uint16_t> defaultSet() {
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    codes.insert(codes.end(), FIXED_GLYPHS.begin(), FIXED_GLYPHS.end());
    std::sort(codes.begin(), codes.end());
    return codes;
}

TEST(GlyphSet, WithoutTextsHoldsPrintableAsciiAndTheSixteenDeviceCharacters) {
    StringDefTable table;
    const std::vector<uint16_t> codes = collectGlyphSet(table);
    EXPECT_EQ(codes.size(), 111u);
    EXPECT_EQ(codes, defaultSet());
}

TEST(GlyphSet, NeverRendersControlCodesTheWildcardAndTheObjectReplacement) {
    const std::vector<std::u16string> texts = {
        std::u16string(u"\u0007\u0008\t\r\n", 5) + std::u16string(1, u'\0') + u"\u000F\u25A1\uFFFC",
        u"A\u0010",  // 16 is the first code that is rendered
    };
    std::vector<uint16_t> expected = defaultSet();
    // 0x10 goes in front to keep the expected list ascending, since the comparison depends on
    // order.
    expected.insert(expected.begin(), 0x10);
    EXPECT_EQ(collectGlyphSet(texts), expected);
}

TEST(GlyphSet, TakesTheEffectiveTextOfEachDefinition) {
    StringDefTable table;
    StringDef& plain = table.findOrInsert(1);
    plain.defaultText = u"\u00E4";           // untranslated: the default text
    plain.translation = u"\u00F6";
    StringDef& translated = table.findOrInsert(2);
    translated.defaultText = u"\u00FC";
    translated.translation = u"  \u00DF\u0430  ";  // translated: the trimmed translation
    translated.translated = 15;
    StringDef& blank = table.findOrInsert(3);
    blank.defaultText = u"\u20AC";
    blank.translation = u" \t";               // blank translation: the default text
    blank.translated = 15;

    const std::vector<uint16_t> codes = collectGlyphSet(table);
    auto has = [&](uint16_t c) { return std::binary_search(codes.begin(), codes.end(), c); };
    EXPECT_TRUE(has(0xE4));
    EXPECT_FALSE(has(0xF6));
    EXPECT_FALSE(has(0xFC));
    EXPECT_TRUE(has(0xDF));
    EXPECT_TRUE(has(0x430));
    EXPECT_TRUE(has(0x20AC));
    // The four are U+00E4, U+00DF, U+0430 and U+20AC. The spaces around the translation add
    // nothing, as the baseline already holds the space.
    EXPECT_EQ(codes.size(), 111u + 4u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

TEST(GlyphSet, SurrogatesAreCodeUnitsOfTheirOwn) {
    const std::vector<std::u16string> texts = {u"\U0001F600"};
    const std::vector<uint16_t> codes = collectGlyphSet(texts);
    // U+1F600 splits into 0xD800 + 0x3D and 0xDC00 + 0x200, so one character adds two codes: 111 +
    // 2.
    EXPECT_EQ(codes.size(), 113u);
    EXPECT_EQ(codes[codes.size() - 2], 0xD83D);
    EXPECT_EQ(codes.back(), 0xDE00);
}

}  // namespace
}  // namespace quorvel
