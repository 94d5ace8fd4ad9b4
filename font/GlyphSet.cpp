/*
 * Marks code units in a flat array indexed by their value, so duplicates collapse and reading it
 * in order gives a sorted result without sorting.
 */
#include "font/GlyphSet.h"

namespace quorvel {

void GlyphSetBuilder::addText(std::u16string_view text) {
    uint8_t* seen = seen_.data();
    // A character beyond U+FFFF marks its two surrogates separately.
    for (char16_t code : text) seen[code] = 1;
}

std::vector<uint16_t> GlyphSetBuilder::finish() const {
    // A copy, so saw() still reports only what the texts held.
    std::vector<uint8_t> all = seen_;
    for (char16_t code = 0x20; code <= 0x7E; ++code) all[code] = 1;
    for (char16_t code : FIXED_GLYPHS) all[code] = 1;
    std::vector<uint16_t> result;
    // Wider than char16_t, which would wrap from 0xFFFF to 0 and never reach 65536.
    for (uint32_t code = 0; code < all.size(); ++code) {
        if (all[code] && !isNeverRendered(static_cast<char16_t>(code))) result.push_back(static_cast<uint16_t>(code));
    }
    return result;
}

std::vector<uint16_t> glyphSetOf(const StringDefTable& table) {
    GlyphSetBuilder builder;
    for (const auto& [id, def] : table) builder.addText(def.effectiveText());
    return builder.finish();
}

std::vector<uint16_t> collectGlyphSet(StringDefTable& table) {
    GlyphSetBuilder builder;
    for (auto& [id, def] : table) {  // trimmed in the same walk
        def.trimTranslation();
        builder.addText(def.effectiveText());
    }
    return builder.finish();
}

// An empty span still gives printable ASCII and the fixed glyphs.
std::vector<uint16_t> collectGlyphSet(std::span<const std::u16string> texts) {
    GlyphSetBuilder builder;
    for (const std::u16string& text : texts) builder.addText(text);
    return builder.finish();
}

}  // namespace quorvel
