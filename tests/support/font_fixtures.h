#pragma once
// Shared pieces of the font tests: the test font, hex text of records, and hand-made device fonts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font/RenderedFont.h"
#include "support/FileTestSupport.h"

namespace quorvel::testing {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

FontFace dejaVuSans();

// Writes DejaVu Sans with the first 60 kB of its glyph outlines (the glyf table) overwritten
// with 0xFF: the font still maps every character, but FreeType cannot load those glyphs.
void writeFontWithDamagedGlyphs(const std::filesystem::path& file);

// Bytes as lowercase hex digits without blanks: "0d00ff".
std::string toHex(const uint8_t* bytes, size_t size);

// The bytes of the record of codes[i] in a rendered font.
std::vector<uint8_t> recordBytes(const RenderedFont& font, size_t i);

// A device font made of the given records (code unit, record bytes), codes ascending.
RenderedFont makeFont(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& glyphs);

// The width of each line of a text (broken at CR LF) summed from the advances in the records'
// own bytes, each record found by its code in font.codes: not through the GlyphTable that the
// measurement and the preview use.
std::vector<int64_t> lineWidthsFromRecords(const RenderedFont& font, std::u16string_view text);

// Writes a definition file holding the table's definitions, all in one block.
void writeDefinitionFile(const std::filesystem::path& file, StringDefTable& table);

}  // namespace quorvel::testing
