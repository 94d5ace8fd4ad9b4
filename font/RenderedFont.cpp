#include "font/RenderedFont.h"

#include <algorithm>
#include <new>

#include "font/GlyphRasterizer.h"
#include "font/GlyphSet.h"

namespace quorvel {

namespace {

constexpr uint16_t NO_GLYPH_INDEX = 0xFFFF;

}  // namespace

GlyphRecordView RenderedFont::glyph(uint16_t code) const {
    static constexpr GlyphRecordView empty{EMPTY_GLYPH[0], static_cast<int8_t>(EMPTY_GLYPH[1]), EMPTY_GLYPH[2],
                                           EMPTY_GLYPH[3], EMPTY_GLYPH[4], EMPTY_GLYPH + GLYPH_RECORD_HEADER};
    const int32_t offset = SearchTable::Find(glyphTable, code);
    if (offset < 0) return empty;
    return readGlyphRecord(glyphData, static_cast<size_t>(offset)).value_or(empty);
}

std::variant<RenderedFont, FontError> renderGlyphs(const FontFace& face, std::span<const uint16_t> codes) {
    try {
        RenderedFont font;
        font.face = face;
        font.codes.assign(codes.begin(), codes.end());
        std::sort(font.codes.begin(), font.codes.end());
        font.codes.erase(std::unique(font.codes.begin(), font.codes.end()), font.codes.end());
        const size_t n = font.codes.size();
        // The table decides, but there is no point in drawing thousands of glyphs first.
        if (n > static_cast<size_t>(GLYPH_TABLE_CAPACITY) + 1) return FontError{FontStatus::TooManyCharacters, {}, {}};

        auto opened = GlyphRasterizer::open(face);
        if (auto* error = std::get_if<FontError>(&opened)) return *error;
        GlyphRasterizer& rasterizer = *std::get<std::unique_ptr<GlyphRasterizer>>(opened);

        // Position of each code unit in the set, for filling the tree's leaves.
        std::vector<uint16_t> glyphIndex(65536, NO_GLYPH_INDEX);
        font.glyphOffsets.resize(n);
        SampleGrid grid;
        for (size_t i = 0; i < n; ++i) {
            const uint16_t code = font.codes[i];
            font.glyphOffsets[i] = static_cast<int32_t>(font.glyphData.size());
            glyphIndex[code] = static_cast<uint16_t>(i);
            GlyphMetrics metrics = rasterizer.render(code, grid);
            if (!metrics.covered) font.missing.push_back(code);
            appendGlyphRecord(font.glyphData, grid, metrics.abcA + metrics.abcB + metrics.abcC,
                              columnShift(metrics.abcA));
        }

        if (n == 0) return font;  // nothing to find: an empty table finds nothing
        std::vector<int32_t> values(n);
        for (size_t i = 0; i < n; ++i) values[i] = font.glyphOffsets[glyphIndex[font.codes[i]]];
        std::optional<SearchTree> tree = SearchTree::Build(font.codes, values);
        if (!tree) return FontError{FontStatus::OutOfMemory, {}, {}};
        std::vector<SearchNode> table(GLYPH_TABLE_CAPACITY);
        const int count = SearchTable::Flatten(*tree, table);
        if (count < 0) return FontError{FontStatus::TooManyCharacters, {}, {}};
        table.resize(static_cast<size_t>(count));
        font.glyphTable = std::move(table);
        return font;
    } catch (const std::bad_alloc&) {
        return FontError{FontStatus::OutOfMemory, {}, {}};
    }
}

std::variant<RenderedFont, FontError> renderFontForTable(const FontChoice& choice, StringDefTable& table) {
    auto resolved = resolveFont(choice);
    if (auto* error = std::get_if<FontError>(&resolved)) return *error;
    const std::vector<uint16_t> codes = collectGlyphSet(table);
    return renderGlyphs(std::get<FontFace>(resolved), codes);
}

}  // namespace quorvel
