#pragma once
// One glyph of the device font: the box-filtered samples of a rendering, and the GlyphRecord that
// is made of them (writer and reader of the record bytes; layout in GlyphRecord.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel {

// Rendering geometry: a glyph is drawn with a cell height of 88 surface pixels on a 200 x 200
// surface, pen at (16, 0), and filtered down by 4 in each direction to a 22 x 50 grid.
inline constexpr int RENDER_HEIGHT = 88;
inline constexpr int RENDER_SCALE = 4;
inline constexpr int SURFACE_SIZE = 200;
inline constexpr int PEN_X = 16;
inline constexpr int GRID_ROWS = 22;
inline constexpr int GRID_COLUMNS = 50;
inline constexpr float LEVEL_SCALE = 1.1414286f;  // single precision on purpose: it fixes the levels

inline constexpr size_t GLYPH_RECORD_HEADER = 5;
inline constexpr size_t GLYPH_RECORD_MAX = GLYPH_RECORD_HEADER + GRID_ROWS * GRID_COLUMNS;  // 1105

// The record drawn for a code unit without a glyph: no advance, no pixels.
inline constexpr uint8_t EMPTY_GLYPH[GLYPH_RECORD_HEADER] = {0, 0, 0, 0, 0};

// The device column of a glyph's pen-relative surface column 0, from its left bearing A:
// ((A + 400) / 4) - 100 with truncating division, i.e. floor(A / 4) for every A above -400.
constexpr int columnShift(int abcA) { return (abcA + 400) / 4 - 100; }

// The 22 x 50 sums of the green values of each 4 x 4 surface block; device column k of row r
// covers surface columns 16 + 4(t + k) .. +3 and rows 4r .. 4r + 3.
struct SampleGrid {
    std::array<uint16_t, GRID_ROWS * GRID_COLUMNS> sums{};

    void clear() { sums.fill(0); }
    uint16_t& at(int row, int column) { return sums[row * GRID_COLUMNS + column]; }
    uint16_t at(int row, int column) const { return sums[row * GRID_COLUMNS + column]; }
};

// The stored intensity of one block sum: the top three bits of the mean green value, scaled to
// 0, 36, 73, 109, 146, 182, 219 or 255.
uint8_t quantiseSample(uint16_t sum);

// Quantises and trims the grid and appends its GlyphRecord to glyphData (grown by exactly the
// record's size). advanceSum is abcA + abcB + abcC; t is columnShift(abcA).
// Returns the record's size. Throws std::bad_alloc when glyphData cannot grow.
size_t appendGlyphRecord(std::vector<uint8_t>& glyphData, const SampleGrid& grid, int advanceSum, int t);

// A record read back from glyph data.
struct GlyphRecordView {
    uint8_t advance = 0;
    int8_t xOffset = 0;
    uint8_t yOffset = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    const uint8_t* pixels = nullptr;  // width x height bytes, top row first

    uint8_t pixel(int row, int column) const { return pixels[row * width + column]; }
};

// The record at `offset` of glyphData, or nothing when its header or pixels would reach past the
// end of the data.
std::optional<GlyphRecordView> readGlyphRecord(std::span<const uint8_t> glyphData, size_t offset);

}  // namespace quorvel
