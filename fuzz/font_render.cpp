// Fuzzes rendering from font bytes: a damaged TrueType/OpenType font goes through FreeType
// (face loading, the hinting interpreter, the outline) and our rasteriser.
//  - Opening either refuses the bytes with a FontError that has a text, or gives a rasteriser.
//    (Its baseline may lie outside the cell for odd metrics: drawing clips to the surface.)
//  - Each glyph is drawn twice, straight from the outline's spans and through FreeType's own
//    bitmap: the two must give the same samples and metrics (the bitmap path is the oracle).
//  - The samples become a GlyphRecord that reads back whole, within the 22 x 50 grid.
// Seeds: DejaVu Sans (and Bold) cut down to one or two glyphs each with fontTools' subsetter,
// hinting programs kept, names and layout tables dropped, so that a mutation mostly lands in
// the tables rendering reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "font/GlyphRasterizer.h"
#include "device/GlyphRecord.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "font_render: %s\n", what);
    std::abort();
}

using Rasterizer = std::unique_ptr<GlyphRasterizer>;

Rasterizer open(std::span<const uint8_t> bytes) {
    auto opened = GlyphRasterizer::openBytes(bytes, "fuzz.ttf");
    if (auto* error = std::get_if<FontError>(&opened)) {
        if (error->ok() || fontErrorMessage(*error).empty()) fail("a refusal without a text");
        return nullptr;
    }
    return std::move(std::get<Rasterizer>(opened));
}

void checkRecord(const SampleGrid& grid, const GlyphMetrics& metrics) {
    std::vector<uint8_t> data;
    const size_t size = appendGlyphRecord(data, grid, metrics.abcA + metrics.abcB + metrics.abcC,
                                          columnShift(metrics.abcA));
    if (size != data.size() || size < GLYPH_RECORD_HEADER || size > GLYPH_RECORD_MAX) fail("record of a wrong size");
    const auto record = readGlyphRecord(data, 0);
    if (!record) fail("a written record does not read back");
    if (GLYPH_RECORD_HEADER + size_t{record->width} * record->height != size) fail("record size and box disagree");
    if (record->width > GRID_COLUMNS || record->yOffset + record->height > GRID_ROWS) fail("record outside the grid");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Rasterizer direct = open(bytes);
    if (!direct) return 0;
    Rasterizer bitmap = open(bytes);
    if (!bitmap) fail("the same bytes opened once and were refused once");
    bitmap->setBitmapPath(true);

    // Letters with and without descenders, a device arrow, the missing glyph, and a code unit
    // taken from the data so that the fuzzer can reach any glyph of a small font.
    const char16_t last = size >= 2 ? static_cast<char16_t>(data[size - 2] << 8 | data[size - 1]) : u'x';
    SampleGrid a, b;
    for (char16_t code : {u'A', u'g', u'\u00E4', u'\u2191', u'\uE000', last}) {
        const GlyphMetrics ma = direct->render(code, a);
        const GlyphMetrics mb = bitmap->render(code, b);
        if (ma.abcA != mb.abcA || ma.abcB != mb.abcB || ma.abcC != mb.abcC || ma.covered != mb.covered)
            fail("metrics differ between the two drawings");
        if (a.sums != b.sums) fail("the direct drawing differs from FreeType's bitmap");
        for (uint16_t sum : a.sums)
            if (sum > RENDER_SCALE * RENDER_SCALE * 255) fail("a block holds more than full coverage");
        checkRecord(a, ma);
    }
    return 0;
}
