#pragma once
// Which UTF-16 code units the device font holds: every code unit of the effective texts, the
// printable ASCII range and 16 fixed device characters, less those never drawn as glyphs.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDefTable.h"

namespace quorvel {

// Device characters every font holds: arrows, guillemets, symbols and units.
inline constexpr std::array<char16_t, 16> FIXED_GLYPHS = {
    0x25B2, 0x25BA, 0x25BC, 0x25C4, 0x00AB, 0x00BB, 0x2194, 0x2195,
    0x00A9, 0x00B0, 0x00B1, 0x00B2, 0x00B5, 0x00D7, 0x2248, 0x266A,
};

// Control codes 0 to 15 (bell, backspace, tab, line breaks ...), the object replacement
// character and the wildcard U+25A1 are never rendered, even when texts hold them.
constexpr bool isNeverRendered(char16_t code) { return code <= 15 || code == 0xFFFC || code == 0x25A1; }

class GlyphSetBuilder {
public:
    void addText(std::u16string_view text);
    // Whether a text added so far holds the code unit.
    bool saw(char16_t code) const { return seen_[code] != 0; }
    // The code units in ascending order, with printable ASCII and FIXED_GLYPHS added and the
    // never-rendered ones removed.
    std::vector<uint16_t> finish() const;

private:
    // One byte a code unit rather than one bit: setting a byte is a plain store, where setting a
    // bit reads its word first, and the text's characters, mostly in the same few words, would
    // wait on each other.
    std::vector<uint8_t> seen_ = std::vector<uint8_t>(65536);
};

// The glyph set of a table: the effective text of every definition. Trims the translations in
// place in the same walk (StringDef::trimTranslation), as the renderer always has.
std::vector<uint16_t> collectGlyphSet(StringDefTable& table);
// The same set, the table left as it is (effective texts are trimmed views in any case).
std::vector<uint16_t> glyphSetOf(const StringDefTable& table);
std::vector<uint16_t> collectGlyphSet(std::span<const std::u16string> texts);

}  // namespace quorvel
