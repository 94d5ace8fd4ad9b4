#include "font/RenderedFont.h"

#include <algorithm>
#include <new>
#include <thread>

#include "font/GlyphRasterizer.h"
#include "font/GlyphSet.h"
#include "io/SecondThread.h"

namespace quorvel {

namespace {

// From this many glyphs on, a second thread draws the upper half of the set: below it, opening
// a second face costs more than it saves.
constexpr size_t kParallelFrom = 512;

// The records of a run of code units, back to back, with where each starts and which of the
// code units the font lacks.
struct RenderedRun {
    std::vector<uint8_t> data;
    std::vector<int32_t> offsets;
    std::vector<uint16_t> missing;
    std::vector<uint16_t> damaged;
    bool outOfMemory = false;
};

void renderRun(GlyphRasterizer& rasterizer, std::span<const uint16_t> codes, RenderedRun& run) {
    SampleGrid grid;
    run.offsets.reserve(codes.size());
    for (const uint16_t code : codes) {
        run.offsets.push_back(static_cast<int32_t>(run.data.size()));
        const GlyphMetrics metrics = rasterizer.render(code, grid);
        if (metrics.damaged) run.damaged.push_back(code);
        else if (!metrics.covered) run.missing.push_back(code);
        appendGlyphRecord(run.data, grid, metrics.abcA + metrics.abcB + metrics.abcC, columnShift(metrics.abcA));
    }
}

// renderRun that notes running out of memory in the run, as a second thread must.
void renderRunNoThrow(GlyphRasterizer& rasterizer, std::span<const uint16_t> codes, RenderedRun& run) {
    try {
        renderRun(rasterizer, codes, run);
    } catch (const std::bad_alloc&) {
        run.outOfMemory = true;
    }
}

// Draws every code of the set. A large set is split in two halves drawn at once, each with its
// own rasteriser (a FreeType face serves one thread); the halves are put together in order, so
// the result is the same as drawn one after the other.
std::optional<FontError> renderAll(const FontFace& face, GlyphRasterizer& rasterizer, RenderedFont& font) {
    const std::span<const uint16_t> codes = font.codes;
    std::unique_ptr<GlyphRasterizer> second;
    if (codes.size() >= kParallelFrom && std::thread::hardware_concurrency() > 1) {
        auto opened = GlyphRasterizer::open(face);
        if (auto* ok = std::get_if<std::unique_ptr<GlyphRasterizer>>(&opened)) second = std::move(*ok);
    }
    const size_t split = second ? codes.size() / 2 : codes.size();
    RenderedRun lower, upper;
    std::optional<SecondThread> helper;
    if (second) helper.emplace([&] { renderRunNoThrow(*second, codes.subspan(split), upper); });
    renderRunNoThrow(rasterizer, codes.first(split), lower);
    if (helper) helper->join();
    if (lower.outOfMemory || upper.outOfMemory) return FontError{FontStatus::OutOfMemory, {}, {}};

    font.glyphData = std::move(lower.data);
    font.glyphOffsets = std::move(lower.offsets);
    font.missing = std::move(lower.missing);
    const auto shift = static_cast<int32_t>(font.glyphData.size());
    font.glyphData.insert(font.glyphData.end(), upper.data.begin(), upper.data.end());
    for (const int32_t offset : upper.offsets) font.glyphOffsets.push_back(offset + shift);
    font.missing.insert(font.missing.end(), upper.missing.begin(), upper.missing.end());
    font.damaged = std::move(lower.damaged);
    font.damaged.insert(font.damaged.end(), upper.damaged.begin(), upper.damaged.end());
    return std::nullopt;
}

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

        if (auto error = renderAll(face, rasterizer, font)) return *error;

        if (n == 0) return font;  // nothing to find: an empty table finds nothing
        std::optional<SearchTree> tree = SearchTree::Build(font.codes, font.glyphOffsets);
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

std::variant<RenderedFont, FontError> renderFontForTexts(const FontChoice& choice, const StringDefTable& table) {
    auto resolved = resolveFont(choice);
    if (auto* error = std::get_if<FontError>(&resolved)) return *error;
    // effectiveText() is trimmed already: the same characters as after the trim.
    return renderGlyphs(std::get<FontFace>(resolved), glyphSetOf(table));
}

}  // namespace quorvel
