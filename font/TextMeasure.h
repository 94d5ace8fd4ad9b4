#pragma once
// How much room a text takes on the device, measured with the glyph records exactly as the
// preview draws them: a line is as wide as the sum of its code units' advances (a code unit
// without a glyph takes none), the device breaks lines at CR LF only, and the text is as wide
// as its widest line. The budgets, the batch tool's check and sheet and the editor all measure
// through this one function.
#include <cstdint>
#include <string_view>

#include "font/RenderedFont.h"

namespace quorvel {

// Rows of the device's character cell: one line of text is this tall.
inline constexpr int kGlyphCellHeight = 22;

struct TextMeasure {
    int64_t width = 0;      // of the widest line, in device pixels
    int lines = 1;          // CR LF breaks + 1; an empty text is one (empty) line
    size_t widestLine = 0;  // 0-based number of the widest line (the first of equals)
    int64_t height() const { return static_cast<int64_t>(lines) * kGlyphCellHeight; }
};

// Allocates nothing: cheap enough to run on every keystroke. Lines beyond INT_MAX are not
// counted further (no text the device keeps comes near).
TextMeasure measureText(const RenderedFont& font, std::u16string_view text);

}  // namespace quorvel
