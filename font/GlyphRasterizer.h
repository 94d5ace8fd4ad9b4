#pragma once
// Draws single code units of one font face as a screen font of cell height 88 would draw them,
// and samples the drawing into a SampleGrid.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "font/FontChoice.h"
#include "font/FontStatus.h"
#include "device/GlyphRecord.h"

namespace quorvel {

// The ABC widths of a glyph at the rendering size, in surface pixels.
struct GlyphMetrics {
    int abcA = 0;        // left bearing: pen to the first inked column
    int abcB = 0;        // inked width
    int abcC = 0;        // right bearing
    bool covered = true; // false: the font has no glyph for the code unit (drawn as .notdef)
    bool damaged = false; // the font maps the code unit, but its glyph cannot be loaded (drawn as .notdef)
};

class GlyphRasterizer {
public:
    // Opens the face with FreeType and sizes it so that its cell (OS/2 winAscent + winDescent,
    // or hhea ascender - descender when those are 0) is 88 pixels high. A file that is not a
    // scalable sfnt font (TrueType or OpenType) is NotOutlineFont.
    // The file is opened by openFontFile, so only a regular file is ever read.
    static std::variant<std::unique_ptr<GlyphRasterizer>, FontError> open(const FontFace& face);
    // The same for font bytes in memory (face 0), which must outlive the rasteriser; `subject`
    // names them in errors.
    static std::variant<std::unique_ptr<GlyphRasterizer>, FontError> openBytes(std::span<const uint8_t> bytes,
                                                                               const std::string& subject);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // Draws `code` with the pen at (16, 0) of a 200 x 200 surface (the top of the cell; the
    // baseline lies baseline() rows lower), and fills grid with the sums of the grey coverage of
    // the 4 x 4 blocks of surface rows 0 to 87 and of the 50 device columns from
    // columnShift(abcA). Ink outside the surface is lost as it would be on it. Allocates nothing
    // for outlines without overlap flags (nearly all): their coverage goes straight into the grid.
    GlyphMetrics render(char16_t code, SampleGrid& grid);

    int pixelsPerEm() const;
    int baseline() const;  // surface rows from the top of the cell to the baseline

    // For tests: render every glyph through a FreeType bitmap instead of direct spans (as long
    // as FreeType makes one).
    void setBitmapPath(bool on);

private:
    struct Impl;
    explicit GlyphRasterizer(std::unique_ptr<Impl> impl);
    static std::variant<std::unique_ptr<GlyphRasterizer>, FontError> finishOpen(std::unique_ptr<Impl> impl,
                                                                                const std::string& subject);
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
