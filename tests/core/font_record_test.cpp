// Quantising, trimming and laying out one glyph record from its block sums, and reading it back.
#include <gtest/gtest.h>

#include "device/GlyphRecord.h"

namespace quorvel {
namespace {

TEST(GlyphRecord, QuantisesTheTopThreeBitsOfTheMean) {
    // block sum of 16 pixels -> stored level; mean below 32 is nothing, from 224 full ink
    const std::pair<uint16_t, uint8_t> cases[] = {
        {0, 0},      {511, 0},    {512, 36},   {1023, 36},  {1024, 73},  {1536, 109},
        {2048, 146}, {2560, 182}, {3072, 219}, {3583, 219}, {3584, 255}, {4080, 255},
    };
    for (auto [sum, level] : cases) EXPECT_EQ(quantiseSample(sum), level) << "sum " << sum;
}

TEST(GlyphRecord, ColumnShiftIsTheLeftBearingInDevicePixelsRoundedDown) {
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {-1, -1}, {-4, -1}, {-5, -2}, {-399, -100}};
    for (auto [a, t] : cases) EXPECT_EQ(columnShift(a), t) << "A " << a;
}

TEST(GlyphRecord, BlankGlyphIsOneEmptyPixelAtTheLastColumnAndRow) {
    SampleGrid grid;
    grid.at(3, 3) = 511;  // faint ink below the first level does not count
    std::vector<uint8_t> data = {0xAA};
    EXPECT_EQ(appendGlyphRecord(data, grid, 27, 1), 6u);
    EXPECT_EQ(data, (std::vector<uint8_t>{0xAA, 6, 50, 21, 1, 1, 0}));
}

TEST(GlyphRecord, TrimsToTheInkedRowsAndColumns) {
    SampleGrid grid;
    grid.at(2, 5) = 4080;   // top left of the ink
    grid.at(4, 7) = 600;    // bottom right
    grid.at(3, 6) = 2048;
    grid.at(0, 0) = 300;    // too faint: ignored for trimming and stored as 0
    std::vector<uint8_t> data;
    EXPECT_EQ(appendGlyphRecord(data, grid, 41, -3), 5u + 9u);
    const std::vector<uint8_t> expected = {
        10, static_cast<uint8_t>(-3 + 5), 2, 3, 3,
        255, 0,   0,
        0,   146, 0,
        0,   0,   36,
    };
    EXPECT_EQ(data, expected);
}

TEST(GlyphRecord, OffsetsAndAdvanceAreStoredInEightBits) {
    SampleGrid grid;
    grid.at(21, 0) = 4080;
    std::vector<uint8_t> data;
    appendGlyphRecord(data, grid, 4 * 300 + 3, -20);  // advance 300 keeps its low 8 bits
    EXPECT_EQ(data, (std::vector<uint8_t>{44, static_cast<uint8_t>(-20), 21, 1, 1, 255}));
    auto view = readGlyphRecord(data, 0);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->xOffset, -20);
    EXPECT_EQ(view->advance, 44);
}

TEST(GlyphRecord, FullGridIsTheLargestRecord) {
    SampleGrid grid;
    grid.sums.fill(4080);
    std::vector<uint8_t> data;
    EXPECT_EQ(appendGlyphRecord(data, grid, 0, 0), GLYPH_RECORD_MAX);
    EXPECT_EQ(data[3], 50);
    EXPECT_EQ(data[4], 22);
}

TEST(GlyphRecord, ReaderRefusesRecordsPastTheEnd) {
    const std::vector<uint8_t> data = {5, 0, 0, 2, 2, 1, 2, 3, 4, /* second record */ 5, 0, 0, 2, 2, 1, 2, 3};
    ASSERT_TRUE(readGlyphRecord(data, 0));
    EXPECT_EQ(readGlyphRecord(data, 0)->pixel(1, 0), 3);
    EXPECT_FALSE(readGlyphRecord(data, 9));              // one pixel short
    EXPECT_FALSE(readGlyphRecord(data, data.size() - 4)); // header cut short
    EXPECT_FALSE(readGlyphRecord(data, data.size() + 1));
}

}  // namespace
}  // namespace quorvel
