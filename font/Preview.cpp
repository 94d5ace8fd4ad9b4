#include "font/Preview.h"

#include <algorithm>

#include "font/StringChecks.h"

namespace quorvel {

void drawPreview(std::span<uint32_t> pixels, int width, int height, const RenderedFont* font,
                 const std::u16string_view* text) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    std::fill(pixels.begin(), pixels.end(), 0u);
    if (!text || !font) return;

    int64_t x = previewPenStart(width, textWidth(*font, *text));
    const int64_t y0 = height / 2 - 11;
    for (char16_t code : *text) {
        // The pen only moves right and a glyph starts at most 128 pixels left of it: past this
        // point nothing more can land in the field, however long the text.
        if (x - 128 >= width) break;
        const GlyphRecordView glyph = font->glyph(code);
        if (x + glyph.xOffset + glyph.width <= 0) {  // wholly left of the field
            x += glyph.advance;
            continue;
        }
        for (int r = 0; r < glyph.height; ++r) {
            const int64_t row = y0 + static_cast<int8_t>(glyph.yOffset) + r;  // stored as u8, drawn as s8
            if (row < 0 || row >= height) continue;
            uint32_t* line = pixels.data() + static_cast<size_t>(height - 1 - row) * width;
            for (int c = 0; c < glyph.width; ++c) {
                const uint8_t v = glyph.pixel(r, c);
                const int64_t column = x + glyph.xOffset + c;
                if (v == 0 || column < 0 || column >= width) continue;
                line[column] = v * 0x010101u;
            }
        }
        x += glyph.advance;
    }
}

}  // namespace quorvel
