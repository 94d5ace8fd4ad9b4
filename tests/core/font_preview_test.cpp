// Drawing a text into the preview picture with hand-made glyphs.
#include <gtest/gtest.h>

#include "font/Preview.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

using testing::makeFont;

// A picture addressed by column and row from the top, stored bottom-up as the preview stores it.
struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(height - 1 - y) * width + x]; }
    void draw(const RenderedFont* font, const std::u16string_view* text) { drawPreview(pixels, width, height, font, text); }
    size_t inked() const { return pixels.size() - std::count(pixels.begin(), pixels.end(), 0u); }
};

// 'A': advance 3, one column of two pixels at x offset 1, rows 0 and 1 of the cell.
// 'B': advance 2, x offset -1, a 2 x 1 bitmap whose left pixel is 0 (not drawn).
// 'W': advance 20, 20 x 1 of full ink.
RenderedFont sampleFont() {
    std::vector<uint8_t> wide = {20, 0, 5, 20, 1};
    wide.insert(wide.end(), 20, 255);
    return makeFont({
        {'A', {3, 1, 0, 1, 2, 255, 36}},
        {'B', {2, static_cast<uint8_t>(-1), 3, 2, 1, 0, 146}},
        {'W', wide},
    });
}

TEST(Preview, CentresTheTextWithTruncatingDivisionRowsBottomUp) {
    const RenderedFont font = sampleFont();
    Picture picture(11, 25);
    const std::u16string_view text = u"A";
    picture.draw(&font, &text);
    // x0 = 11/2 - 3/2 = 4, y0 = 25/2 - 11 = 1; the glyph's column is x0 + 1
    EXPECT_EQ(picture.at(5, 1), 0xFFFFFFu);
    EXPECT_EQ(picture.at(5, 2), 36u * 0x010101u);
    EXPECT_EQ(picture.pixels[static_cast<size_t>(25 - 1 - 1) * 11 + 5], 0xFFFFFFu);
    EXPECT_EQ(picture.inked(), 2u);
}

TEST(Preview, ZeroPixelsLetEarlierGlyphsShowAndLaterOnesReplace) {
    const RenderedFont font = sampleFont();
    Picture picture(20, 30);
    const std::u16string_view text = u"AB";  // width 5: x0 = 10 - 2 = 8, y0 = 4
    picture.draw(&font, &text);
    EXPECT_EQ(picture.at(9, 4), 0xFFFFFFu);           // A's pixels
    EXPECT_EQ(picture.at(9, 5), 36u * 0x010101u);
    // B is drawn at pen 11 with x offset -1: its zero pixel at column 10 is skipped, its grey at 11
    EXPECT_EQ(picture.at(10, 7), 0u);
    EXPECT_EQ(picture.at(11, 7), 146u * 0x010101u);
    EXPECT_EQ(picture.inked(), 3u);
}

TEST(Preview, CodeUnitsWithoutGlyphsDrawNothingAndTakeNoWidth) {
    const RenderedFont font = sampleFont();
    Picture plain(20, 30), mixed(20, 30);
    const std::u16string_view a = u"AB";
    const std::u16string_view b = u"\u0007A\t\u25A1\nB\u0008\u00E4";
    plain.draw(&font, &a);
    mixed.draw(&font, &b);
    EXPECT_EQ(plain.pixels, mixed.pixels);
}

TEST(Preview, TextWiderThanThePictureIsCutAtBothSides) {
    const RenderedFont font = sampleFont();
    Picture picture(30, 22);
    const std::u16string_view text = u"WW";  // width 40: x0 = 15 - 20 = -5, y0 = 0
    picture.draw(&font, &text);
    for (int x = 0; x < 30; ++x) EXPECT_EQ(picture.at(x, 5), 0xFFFFFFu) << x;
    EXPECT_EQ(picture.inked(), 30u);
}

TEST(Preview, NegativeOffsetAtTheLeftEdgeDropsPixelsLeftOfColumnZero) {
    const RenderedFont font = sampleFont();
    Picture picture(1, 22);
    const std::u16string_view text = u"BW";  // width 22: x0 = 0 - 11 = -11
    picture.draw(&font, &text);
    EXPECT_EQ(picture.at(0, 5), 0xFFFFFFu);  // W from -9 to 10 covers column 0
    EXPECT_EQ(picture.inked(), 1u);
}

TEST(Preview, ClearsWithoutTextOrGlyphsAndLeavesAForeignSizeAlone) {
    const RenderedFont font = sampleFont();
    const std::u16string_view empty = u"";
    const std::u16string_view text = u"AB";

    Picture noSelection(8, 8, 0x123456);
    noSelection.draw(&font, nullptr);
    EXPECT_EQ(noSelection.inked(), 0u);

    Picture emptyText(8, 8, 0x123456);
    emptyText.draw(&font, &empty);
    EXPECT_EQ(emptyText.inked(), 0u);

    Picture noFont(8, 8, 0x123456);
    noFont.draw(nullptr, &text);
    EXPECT_EQ(noFont.inked(), 0u);

    std::vector<uint32_t> small(10, 7);  // not width x height: never addressed
    drawPreview(small, 8, 8, &font, &text);
    EXPECT_EQ(small, std::vector<uint32_t>(10, 7));
    drawPreview({}, 0, 0, &font, &text);
}

TEST(Preview, GlyphsBelowOrAboveThePictureAreDroppedRowByRow) {
    const RenderedFont font = sampleFont();
    Picture picture(6, 2);  // y0 = 1 - 11 = -10: only cell rows 10 and 11 would show
    const std::u16string_view text = u"AB";
    picture.draw(&font, &text);
    EXPECT_EQ(picture.inked(), 0u);
}

}  // namespace
}  // namespace quorvel
