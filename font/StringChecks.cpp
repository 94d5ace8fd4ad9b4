/*
 * Compares string definitions with the device's limits and with a rendered font, then puts the
 * findings into sentences. One text goes through checkText; checkTable repeats that for a whole
 * table and replaces the flags with those of a text pool filled from the same table. The wording
 * functions only read such results, so they need a finished check. The font may be null, in which
 * case the width and glyph lists are left unfilled. Neither the definitions nor the font are
 * changed.
 */
#include "font/StringChecks.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "font/GlyphSet.h"
#include "io/Translation.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

// std::unique drops only neighbouring duplicates, so the sort has to come first.
void sortDistinct(std::vector<char16_t>& units) {
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
}

// The binary search needs ascending input. renderGlyphs sorts codes, and missing and damaged are
// filled in that order, lower half before upper, so all three qualify.
bool contains(const std::vector<uint16_t>& ascending, char16_t unit) {
    return std::binary_search(ascending.begin(), ascending.end(), static_cast<uint16_t>(unit));
}

// 1500 -> "1,500"
std::string grouped(size_t n) {
    // Built front to back: inserting into the digits trips a false -Wrestrict of GCC 12.
    const std::string digits = std::to_string(n);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1500" that is i = 1
        // with 3 left. The i > 0 test keeps "150" from becoming ",150".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// Decides whether describeCodeUnits prints the character itself or only its number. Surrogates
// must fail here, as one half alone has no valid UTF-8 form.
bool isShowable(char16_t unit) {
    if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) return false;  // control codes
    if (isSurrogate(unit)) return false;                              // a half of a pair
    if (unit >= 0xE000 && unit <= 0xF8FF) return false;              // private use: no common glyph
    return unit != 0xFEFF && unit != 0xFFFE && unit != 0xFFFF;
}

}  // namespace

// Sums in 64 bits, the width previewPenStart centres by. A unit without a glyph adds 0, because
// glyph() then returns the empty record.
int64_t textWidth(const RenderedFont& font, std::u16string_view text) {
    int64_t width = 0;
    for (char16_t code : text) width += font.glyph(code).advance;
    return width;
}

TextCheck checkText(std::u16string_view effectiveText, const RenderedFont* font) {
    TextCheck check;
    check.units = effectiveText.size();
    // Counted in UTF-16 units; a text of exactly the limit is not cut.
    check.cut = effectiveText.size() > DEVICE_TEXT_MAX_UNITS;
    const std::u16string_view kept = deviceText(effectiveText);
    check.endsAt = endOfShownText(kept);
    for (char16_t c : kept) {
        // The same membership test as TextPool::Append, so the flag is the one the export records.
        if (!inDeviceCharset(c)) check.outsideCharset.push_back(c);
    }
    sortDistinct(check.outsideCharset);
    if (!check.outsideCharset.empty()) check.flags |= TEXTFLAG_OUTSIDE_CHARSET;
    check.beyondBmp = charactersBeyondBmp(kept);

    if (font) {
        check.fontChecked = true;
        // The width takes in the whole text, while the glyph lists below look only at the kept
        // part.
        check.width = textWidth(*font, effectiveText);
        for (char16_t c : kept) {
            if (isNeverRendered(c)) continue;  // never a glyph, in any font
            // The order matters: a unit outside the rendered set says nothing about the font, so
            // it is not called missing. Each unit ends up in one list at most.
            if (!contains(font->codes, c)) check.notRendered.push_back(c);
            else if (contains(font->missing, c)) check.missingGlyphs.push_back(c);
            else if (contains(font->damaged, c)) check.damagedGlyphs.push_back(c);
        }
        sortDistinct(check.notRendered);
        sortDistinct(check.missingGlyphs);
        sortDistinct(check.damagedGlyphs);
    }
    return check;
}

TextCheck checkString(const StringDef& def, const RenderedFont* font) { return checkText(def.effectiveText(), font); }

size_t TableFindings::problemCount() const {
    return static_cast<size_t>(
        std::count_if(strings.begin(), strings.end(), [](const StringFinding& s) { return s.check.hasProblem(); }));
}

size_t TableFindings::exportedFontCount() const {
    return static_cast<size_t>(std::count_if(strings.begin(), strings.end(),
                                              [](const StringFinding& s) { return s.check.usesExportedFont(); }));
}

std::optional<TableFindings> checkTable(const StringDefTable& table, const RenderedFont* font) {
    TextPool pool;
    // nullopt means the pool could not be set up, not that the table is free of problems.
    if (!pool.Reset()) return std::nullopt;
    TableFindings result;
    TextTables tables;
    // The loop below reads tables.flags by position, so it relies on one entry per definition in
    // the table's own order.
    FillTextPool(table, TextChoice::EffectiveText, pool, tables, result.flags);
    result.poolBytes = pool.size();
    result.fontChecked = font != nullptr;
    if (font) {
        // These cover the font's whole glyph set, including ASCII and fixed characters that no
        // text uses.
        result.fontMissing = font->missing;
        result.fontDamaged = font->damaged;
    }
    result.beyondBmp = tableCharactersBeyondBmp(table);

    result.strings.reserve(tables.ids.size());
    size_t i = 0;
    for (const auto& [id, def] : table) {
        StringFinding finding{id, std::u16string(def.name), checkText(def.effectiveText(), font)};
        // The pool's own record of this text decides, so the flags are the export's to the bit.
        finding.check.flags = tables.flags[i++];
        result.strings.push_back(std::move(finding));
    }
    return result;
}

std::string codeUnitNumber(char16_t unit) {
    // "U+FFFF" and its terminator take 7 bytes.
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unit));
    return text;
}

// Returns the distinct characters in ascending order. A lone surrogate is kept as its own value,
// which callers can tell from a real pair by its being at most 0xFFFF.
std::vector<char32_t> charactersBeyondBmp(std::u16string_view text) {
    std::vector<char32_t> characters;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (!isSurrogate(unit)) continue;
        // The unit is known to be a surrogate, so at most 0xDBFF makes it a first half.
        if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            characters.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            // Steps over the second half, which would otherwise be listed again as a lone one.
            ++i;
        } else {
            characters.push_back(unit);
        }
    }
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

std::vector<char32_t> tableCharactersBeyondBmp(const StringDefTable& table) {
    std::vector<char32_t> characters;
    for (const auto& [id, def] : table) {
        // Scans whole texts, whereas checkText scans only the part the device keeps.
        const std::vector<char32_t> own = charactersBeyondBmp(def.effectiveText());
        characters.insert(characters.end(), own.begin(), own.end());
    }
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

std::string beyondBmpText(std::span<const char32_t> characters, size_t shown) {
    std::string text =
        translated("characters beyond U+FFFF, which the device cannot show as it works in 16-bit code units");
    for (size_t i = 0; i < characters.size() && i < shown; ++i) {
        const char32_t c = characters[i];
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
        text += i ? ", " : ": ";
        // Splits the character back into its pair: 0x1F600 less 0x10000 is 0xF600, giving D800 +
        // 0x3D and DC00 + 0x200.
        if (c > 0xFFFF) {
            const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
            text += toUtf8(std::u16string_view(pair, 2)) + " (" + number + ")";
        } else {
            text += fillIn(translated("%s (half of a pair)"), {std::string(number)});
        }
    }
    if (characters.size() > shown) text += " and " + std::to_string(characters.size() - shown) + " more";
    return text;
}

std::vector<char16_t> withoutSurrogates(std::span<const char16_t> units) {
    std::vector<char16_t> kept;
    std::copy_if(units.begin(), units.end(), std::back_inserter(kept), [](char16_t u) { return !isSurrogate(u); });
    return kept;
}

std::string describeCodeUnits(std::span<const char16_t> units, size_t shown) {
    std::string text;
    for (size_t i = 0; i < units.size() && i < shown; ++i) {
        if (i) text += ", ";
        const char16_t unit = units[i];
        if (isShowable(unit)) text += toUtf8(std::u16string_view(&unit, 1)) + " (" + codeUnitNumber(unit) + ")";
        else text += codeUnitNumber(unit);
    }
    // With 5 units and shown = 3, three are listed and " and 2 more" follows.
    if (units.size() > shown) text += fillIn(translated(" and %s more"), {std::to_string(units.size() - shown)});
    return text;
}

std::vector<std::string> problemTexts(const TextCheck& check) {
    std::vector<std::string> texts;
    // The font is asked unit by unit, so both halves of a pair can count as missing. They are
    // taken out here and reported as whole characters instead.
    const std::vector<char16_t> lacking = withoutSurrogates(check.missingGlyphs);
    if (!lacking.empty()) texts.push_back(fillIn(translated("the font lacks %s"), {describeCodeUnits(lacking)}));
    // A shorter list means surrogates were removed, and beyondBmp, built from the same kept text,
    // then names them.
    if (lacking.size() < check.missingGlyphs.size()) texts.push_back(beyondBmpText(check.beyondBmp));
    if (!check.damagedGlyphs.empty())
        texts.push_back(
            fillIn(translated("the font's glyphs are damaged for %s"), {describeCodeUnits(check.damagedGlyphs)}));
    if (check.cut) {
        texts.push_back(fillIn(translated("%s units, the device keeps only the first %s"),
                               {grouped(check.units), grouped(DEVICE_TEXT_MAX_UNITS)}));
    }
    if (check.endsEarly()) {
        // endsAt counts from 0 and the message from 1, so 4 is printed as 5.
        texts.push_back(fillIn(translated("U+0000 at unit %s ends the text on the device, the rest is never shown"),
                               {grouped(check.endsAt + 1)}));
    }
    // checkText sets only the charset flag; this one arrives through the pool flags of checkTable.
    if (check.flags & TEXTFLAG_POOL_FULL) texts.push_back(translated("does not fit into the text pool"));
    return texts;
}

std::vector<std::string> informationTexts(const TextCheck& check) {
    std::vector<std::string> texts;
    if (!check.outsideCharset.empty())
        texts.push_back(fillIn(translated("beyond the built-in set: %s"), {describeCodeUnits(check.outsideCharset)}));
    if (!check.notRendered.empty())
        texts.push_back(fillIn(translated("not rendered yet: %s"), {describeCodeUnits(check.notRendered)}));
    return texts;
}

// Rounds down, so 199 of 200 gives 99 and 100 appears only when everything is translated. An empty
// table gives 0 instead of dividing by zero.
int TranslationProgress::percent() const {
    if (total == 0) return 0;
    return static_cast<int>(translated * 100 / total);
}

TranslationProgress translationProgress(const StringDefTable& table) {
    TranslationProgress progress;
    progress.total = table.count();
    for (const auto& [id, def] : table)
        if (def.translated != 0) ++progress.translated;
    return progress;
}

// 1500 of 3000 reads "1,500 of 3,000 translated (50%)".
std::string progressText(const TranslationProgress& progress) {
    return grouped(progress.translated) + " of " + grouped(progress.total) + " translated (" +
           std::to_string(progress.percent()) + "%)";
}

}  // namespace quorvel
