#pragma once
// The device font made from a chosen font: the glyph records of a glyph set and the GlyphTable
// that finds them. One value, replaced as a whole by each render, so the table never points into
// glyph data of another render.
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "device/SearchTable.h"
#include "font/FontChoice.h"
#include "font/FontStatus.h"
#include "device/GlyphRecord.h"
#include "model/StringDefTable.h"

namespace quorvel {

// Records of the GlyphTable: n code units need n - 1, so 4097 code units fit and 4098 do not.
inline constexpr int GLYPH_TABLE_CAPACITY = 4096;

struct RenderedFont {
    FontFace face;                      // where the glyphs came from
    std::vector<uint16_t> codes;        // the glyph set, ascending
    std::vector<int32_t> glyphOffsets;  // offset in glyphData of the record of codes[i]
    std::vector<uint8_t> glyphData;     // the GlyphRecords of codes, in order, back to back
    std::vector<SearchNode> glyphTable; // code unit -> record offset; glyphTableCount() records
    std::vector<uint16_t> missing;      // code units the font has no glyph for (.notdef drawn)
    std::vector<uint16_t> damaged;      // code units the font maps to a glyph it cannot load (.notdef drawn)

    int glyphTableCount() const { return static_cast<int>(glyphTable.size()); }
    size_t glyphDataLength() const { return glyphData.size(); }

    // The record of a code unit found through the GlyphTable; EMPTY_GLYPH (advance 0, no pixels)
    // when the table has none or its offset does not lead to a whole record.
    GlyphRecordView glyph(uint16_t code) const;
};

// Renders each code unit of `codes` once (duplicates and order do not matter) with the face and
// builds the GlyphTable. TooManyCharacters when the table would need more than 4096 records;
// CannotOpen / NotOutlineFont when the face cannot be used; OutOfMemory when the glyph data
// cannot grow. Nothing but a complete font is ever returned.
std::variant<RenderedFont, FontError> renderGlyphs(const FontFace& face, std::span<const uint16_t> codes);

// What "Choose Font" and the export do: resolve the choice, collect the glyph set of the table's
// effective texts, and render it.
std::variant<RenderedFont, FontError> renderFontForTable(const FontChoice& choice, StringDefTable& table);
// The same glyphs without trimming anything: for a render nobody asked for (the font remembered
// from an earlier session), which must leave the definitions as they are.
std::variant<RenderedFont, FontError> renderFontForTexts(const FontChoice& choice, const StringDefTable& table);

}  // namespace quorvel
