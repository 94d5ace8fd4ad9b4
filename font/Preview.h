#pragma once
// The preview picture: one line of text drawn with the device font, centred in a black field.
#include <cstdint>
#include <span>
#include <string_view>

#include "font/RenderedFont.h"

namespace quorvel {

// Clears the width x height picture in pixels and draws text into it. Rows are stored bottom-up:
// the pixel at column x and row y from the top is pixels[(height - 1 - y) * width + x], a value
// 0x00RRGGBB. Nothing at all happens when pixels does not hold exactly width x height values
// (no buffer yet). text null: no definition selected, the picture is only cleared; font null:
// no glyphs yet, every code unit is without a glyph.
//
// The pen starts at x0 = width / 2 - textWidth / 2 and the cell top at y0 = height / 2 - 11
// (truncating divisions), textWidth being the sum of the advances. Each record is drawn at
// (pen + x offset, y0 + y offset); its non-zero pixels v replace the picture's as v * 0x010101,
// pixels outside the picture are dropped one by one. Code units without a glyph draw nothing and
// take no width.
// Where the preview starts a line of this width in a picture of this width: x0 above. The edges
// of a budget's frame, centred as the text is, are found the same way.
inline int64_t previewPenStart(int pictureWidth, int64_t lineWidth) { return pictureWidth / 2 - lineWidth / 2; }

void drawPreview(std::span<uint32_t> pixels, int width, int height, const RenderedFont* font,
                 const std::u16string_view* text);

}  // namespace quorvel
