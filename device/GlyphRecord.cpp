// GlyphRecord, the bytes of one glyph in GlyphData (records back to back, no header, no padding):
//
//   byte 0      u8   advance: low 8 bits of (A + B + C) / 4, rounded down
//   byte 1      s8   x offset of the bitmap's left edge from the pen, in device pixels
//   byte 2      u8   y offset of the bitmap's top row from the top of the 22-row cell (0..21)
//   byte 3      u8   width w (1..50)
//   byte 4      u8   height h (1..22)
//   byte 5..    w*h  intensities, top row first, each row left to right:
//                    0 (not drawn), 36, 73, 109, 146, 182, 219, 255
//
// A blank glyph is one pixel of value 0 at column 49, row 21 of the grid.
#include "device/GlyphRecord.h"

#include <algorithm>

namespace quorvel {

namespace {

// level x 32 x 1.1414286 in single precision, truncated.
constexpr std::array<uint8_t, 8> makeLevels() {
    std::array<uint8_t, 8> levels{};
    for (int level = 0; level < 8; ++level)
        levels[level] = static_cast<uint8_t>(static_cast<float>(level * 32) * LEVEL_SCALE);
    return levels;
}
constexpr std::array<uint8_t, 8> kLevels = makeLevels();
static_assert(kLevels[1] == 36 && kLevels[6] == 219 && kLevels[7] == 255);

int floorDiv(int value, int divisor) {
    int q = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

}  // namespace

uint8_t quantiseSample(uint16_t sum) { return kLevels[std::min(sum / 512, 7)]; }

size_t appendGlyphRecord(std::vector<uint8_t>& glyphData, const SampleGrid& grid, int advanceSum, int t) {
    std::array<uint8_t, GRID_ROWS * GRID_COLUMNS> values;
    for (size_t i = 0; i < values.size(); ++i) values[i] = quantiseSample(grid.sums[i]);

    int top = GRID_ROWS - 1, bottom = 0, left = GRID_COLUMNS - 1, right = 0;
    bool inked = false;
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int k = 0; k < GRID_COLUMNS; ++k) {
            if (values[r * GRID_COLUMNS + k] == 0) continue;
            if (!inked) top = r;  // rows are walked downwards: the first hit is the top
            inked = true;
            bottom = r;
            left = std::min(left, k);
            right = std::max(right, k);
        }
    }
    bottom = std::max(bottom, top);
    right = std::max(right, left);

    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const size_t size = GLYPH_RECORD_HEADER + static_cast<size_t>(width) * height;
    const size_t at = glyphData.size();
    glyphData.resize(at + size);
    uint8_t* out = glyphData.data() + at;
    *out++ = static_cast<uint8_t>(floorDiv(advanceSum, 4));
    *out++ = static_cast<uint8_t>(t + left);
    *out++ = static_cast<uint8_t>(top);
    *out++ = static_cast<uint8_t>(width);
    *out++ = static_cast<uint8_t>(height);
    for (int r = top; r <= bottom; ++r)
        out = std::copy_n(values.begin() + r * GRID_COLUMNS + left, width, out);
    return size;
}

std::optional<GlyphRecordView> readGlyphRecord(std::span<const uint8_t> glyphData, size_t offset) {
    if (offset > glyphData.size() || glyphData.size() - offset < GLYPH_RECORD_HEADER) return std::nullopt;
    const uint8_t* p = glyphData.data() + offset;
    GlyphRecordView view;
    view.advance = p[0];
    view.xOffset = static_cast<int8_t>(p[1]);
    view.yOffset = p[2];
    view.width = p[3];
    view.height = p[4];
    const size_t pixels = static_cast<size_t>(view.width) * view.height;
    if (glyphData.size() - offset - GLYPH_RECORD_HEADER < pixels) return std::nullopt;
    view.pixels = p + GLYPH_RECORD_HEADER;
    return view;
}

}  // namespace quorvel
