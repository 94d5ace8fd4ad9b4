/*
 * Tells what will go wrong on the device when a rendered font and its string table are exported.
 * reviewExport gives either a refusal, which stops at the first check, or a list of warnings that
 * leave the export possible. textPoolWarning stands apart because it works from flag counts
 * instead of the font. Both shorten nothing about the strings themselves but point to the check
 * command for their names, while code units are listed through codeUnitList.
 */
#include "font/ExportReview.h"

#include <algorithm>
#include <iterator>

#include "font/StringChecks.h"
#include "io/Translation.h"

namespace quorvel {

std::string codeUnitList(const std::vector<uint16_t>& units, size_t shown) {
    std::string text;
    for (size_t i = 0; i < units.size() && i < shown; ++i)
        text += (i ? " " : "") + codeUnitNumber(static_cast<char16_t>(units[i]));
    // With 15 units and shown at 12, the first 12 are listed, followed by " and 3 more". An empty
    // list gives an empty text.
    if (units.size() > shown) text += fillIn(translated(" and %s more"), {std::to_string(units.size() - shown)});
    return text;
}

// The caller says through textsHoldNul whether any text holds U+0000; if it passes false, that
// warning is never given, whatever the table holds.
ExportReview reviewExport(const RenderedFont& font, const StringDefTable& table, bool textsHoldNul) {
    ExportReview review;
    if (!font.damaged.empty()) {  // the device would show boxes or nothing where the texts have characters
        review.refusal = fillIn(translatedPlural("%s: the font's glyphs for %s code unit(s) are damaged and cannot be "
                                                 "drawn: %s",
                                                 "%s: the font's glyphs for %s code unit(s) are damaged and cannot be "
                                                 "drawn: %s",
                                                 font.damaged.size()),
                                {font.face.file, std::to_string(font.damaged.size()), codeUnitList(font.damaged, 12)});
        // Returns before the other checks, so a refusal comes without warnings.
        return review;
    }
    std::vector<uint16_t> lacking;  // the halves of pairs are named by the character they make
    std::copy_if(font.missing.begin(), font.missing.end(), std::back_inserter(lacking),
                 [](uint16_t unit) { return !isSurrogate(static_cast<char16_t>(unit)); });
    if (!lacking.empty())
        review.warnings.push_back(fillIn(translatedPlural("the font has no glyph for %s code unit(s), drawn as its "
                                                          "missing-glyph box: %s",
                                                          "the font has no glyph for %s code unit(s), drawn as its "
                                                          "missing-glyph box: %s",
                                                          lacking.size()),
                                         {std::to_string(lacking.size()), codeUnitList(lacking, 12)}));
    // The sizes differ only if surrogates were filtered out above. With 0x2603, 0xD83D and 0xDE00
    // missing, lacking holds just 0x2603, and 1 < 3 adds this second warning. The characters are
    // looked up in the table, since single halves do not name them.
    if (lacking.size() < font.missing.size())
        review.warnings.push_back(fillIn(translated("the texts hold %s; each half of a pair is drawn as the font's "
                                                    "missing-glyph box"),
                                         {beyondBmpText(tableCharactersBeyondBmp(table), 12)}));
    size_t endingEarly = 0;  // a U+0000 ends a text in the pool: what follows it never shows
    if (textsHoldNul) {      // rare: the whole table is walked again only then
        // Counts strings, not occurrences: a text with several U+0000 adds one. It is the
        // effective text in its device form that is tested, because that is what gets shown.
        for (const auto& [id, def] : table)
            if (endOfShownText(deviceText(def.effectiveText())) != std::u16string_view::npos) ++endingEarly;
    }
    if (endingEarly > 0)
        review.warnings.push_back(
            fillIn(translatedPlural("%s string(s) hold U+0000, where the device ends the text: the "
                                    "rest is never shown (\"quorvel-cli check\" names them)",
                                    "%s string(s) hold U+0000, where the device ends the text: the "
                                    "rest is never shown (\"quorvel-cli check\" names them)",
                                    endingEarly),
                   {std::to_string(endingEarly)}));
    return review;
}

// Gives no value when no string was affected, so the caller can tell "nothing to report" from a
// message without comparing texts.
std::optional<std::string> textPoolWarning(const TextFlagCounts& counts) {
    if (counts.poolFull == 0) return std::nullopt;
    return fillIn(translatedPlural("the text pool is full: %s string(s) are cut or left out on the device "
                                   "(\"quorvel-cli check\" names them)",
                                   "the text pool is full: %s string(s) are cut or left out on the device "
                                   "(\"quorvel-cli check\" names them)",
                                   counts.poolFull),
                  {std::to_string(counts.poolFull)});
}

}  // namespace quorvel
