#include "font/GlyphSet.h"

namespace quorvel {

void GlyphSetBuilder::addText(std::u16string_view text) {
    for (char16_t code : text) codes_.set(code);
}

std::vector<uint16_t> GlyphSetBuilder::finish() const {
    std::bitset<65536> all = codes_;
    for (char16_t code = 0x20; code <= 0x7E; ++code) all.set(code);
    for (char16_t code : FIXED_GLYPHS) all.set(code);
    std::vector<uint16_t> result;
    result.reserve(all.count());
    for (uint32_t code = 0; code < all.size(); ++code) {
        if (all.test(code) && !isNeverRendered(static_cast<char16_t>(code))) result.push_back(static_cast<uint16_t>(code));
    }
    return result;
}

std::vector<uint16_t> collectGlyphSet(StringDefTable& table) {
    GlyphSetBuilder builder;
    trimTranslations(table);
    for (const auto& [id, def] : table) builder.addText(def.effectiveText());
    return builder.finish();
}

std::vector<uint16_t> collectGlyphSet(std::span<const std::u16string> texts) {
    GlyphSetBuilder builder;
    for (const std::u16string& text : texts) builder.addText(text);
    return builder.finish();
}

}  // namespace quorvel
