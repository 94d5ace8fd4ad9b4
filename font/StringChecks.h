#pragma once
// The device checks of the texts, one place for the editor (status line, tree marks), the batch
// tool's check and the export: a text's width with the rendered glyphs, the characters the
// chosen font lacks, characters beyond the device's built-in set (the fact the export records in
// its TextFlags), texts longer than the device keeps, the text pool of the whole table, and the
// translation progress.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/TextPool.h"
#include "font/RenderedFont.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The device pixels a text takes with the font: the sum of its code units' advances, a code unit
// without a glyph taking none. The preview centres the text by this width.
int64_t textWidth(const RenderedFont& font, std::u16string_view text);

// What the checks found in one effective text.
struct TextCheck {
    size_t units = 0;   // UTF-16 code units of the effective text
    bool cut = false;   // more than DEVICE_TEXT_MAX_UNITS: the device keeps only the first 1,023
    size_t endsAt = std::u16string_view::npos;  // a U+0000 here ends the text on the device early

    // What appending the device text to the pool records: TEXTFLAG_OUTSIDE_CHARSET, and in a
    // table check also TEXTFLAG_POOL_FULL when the text did not fit the pool completely.
    TextFlags flags = 0;
    std::vector<char16_t> outsideCharset;  // distinct, ascending: beyond the built-in set
    std::vector<char32_t> beyondBmp;       // charactersBeyondBmp of the device text

    bool fontChecked = false;              // a rendered font was given; the rest needs one
    int64_t width = 0;                     // textWidth of the whole effective text
    std::vector<char16_t> missingGlyphs;   // distinct, ascending: the font lacks them (.notdef box);
                                           // surrogate halves among them stand for beyondBmp
    std::vector<char16_t> damagedGlyphs;   // distinct, ascending: the font's glyphs for them are damaged
    std::vector<char16_t> notRendered;     // distinct, ascending: not in the font's glyph set
                                           // (typed since the last render); the export renders them

    // Problems: the font lacks characters or has damaged glyphs for them, the text is cut (at
    // 1,023 units or at a U+0000), or it did not fit the pool. Characters beyond the built-in set
    // are information: the exported font shows them.
    bool endsEarly() const { return endsAt != std::u16string_view::npos; }
    bool hasProblem() const {
        return cut || endsEarly() || !missingGlyphs.empty() || !damagedGlyphs.empty() || (flags & TEXTFLAG_POOL_FULL);
    }
    // Also for a text the pool had no room for, whose flags the pool did not record.
    bool usesExportedFont() const { return !outsideCharset.empty(); }
};

// Checks an effective text. The character checks look at the device text (the first 1,023
// units), as the export does; the width is that of the whole text, as the preview draws it.
// font null: no font chosen yet, nothing font-related is checked.
TextCheck checkText(std::u16string_view effectiveText, const RenderedFont* font);

// Checks the effective text of a definition, worked out on a copy: the definition itself is not
// trimmed, so views may call this as often as they like.
TextCheck checkString(const StringDef& def, const RenderedFont* font);

// The checks of every definition of a table, as the export would meet them.
struct StringFinding {
    uint16_t id = 0;
    std::u16string name;
    TextCheck check;
};

struct TableFindings {
    std::vector<StringFinding> strings;  // every definition, ascending id
    TextFlags flags = 0;                 // exactly the TextFlags the export records
    size_t poolBytes = 0;                // bytes the device texts take, at most TextPool::kCapacity
    bool fontChecked = false;
    std::vector<uint16_t> fontMissing;   // every code unit the font lacks (RenderedFont::missing)
    std::vector<char32_t> beyondBmp;     // tableCharactersBeyondBmp: what the halves among them are
    std::vector<uint16_t> fontDamaged;   // every code unit whose glyph is damaged (RenderedFont::damaged)

    size_t problemCount() const;         // definitions with a problem
    size_t exportedFontCount() const;    // definitions with characters beyond the built-in set
};

// Fills a text pool from the effective texts exactly as the export does and checks every text.
// Nothing when the pool's buffer cannot be obtained.
std::optional<TableFindings> checkTable(const StringDefTable& table, const RenderedFont* font);

// The findings in words, shared by the editor and the batch tool, e.g.
// "the font lacks ä (U+00E4)", "1,500 units, the device keeps only the first 1,023".
std::vector<std::string> problemTexts(const TextCheck& check);
// e.g. "beyond the built-in set: ä (U+00E4)", "not rendered yet: Ж (U+0416)".
std::vector<std::string> informationTexts(const TextCheck& check);

// The device works in 16-bit code units: a character beyond U+FFFF is two of them, the halves of
// a surrogate pair, which no font has glyphs for. Named as the one character they make, they
// tell a translator what to change.
constexpr bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The characters beyond U+FFFF in a text, each pair joined; a lone half counts by its own value.
// Distinct, ascending.
std::vector<char32_t> charactersBeyondBmp(std::u16string_view text);
// The same for the effective texts of a table, as the glyph set takes them (the caller trims).
std::vector<char32_t> tableCharactersBeyondBmp(const StringDefTable& table);
// "characters beyond U+FFFF, which the device cannot show as it works in 16-bit code units:
// 😀 (U+1F600)"
std::string beyondBmpText(std::span<const char32_t> characters, size_t shown = 8);
// The code units without the surrogate halves, which beyondBmpText names instead.
std::vector<char16_t> withoutSurrogates(std::span<const char16_t> units);

// Code units for people: "ä (U+00E4), ö (U+00F6)"; control codes, surrogates and other
// invisible units by their number alone. More than `shown`: "... and 3 more".
std::string describeCodeUnits(std::span<const char16_t> units, size_t shown = 8);
// "U+00E4"
std::string codeUnitNumber(char16_t unit);

// How far the translation has come: definitions marked translated, of all definitions.
struct TranslationProgress {
    size_t translated = 0;
    size_t total = 0;
    // Rounded down, so 100 only when everything is translated; 0 for an empty table.
    int percent() const;
};

TranslationProgress translationProgress(const StringDefTable& table);
// "12 of 40 translated (30%)"
std::string progressText(const TranslationProgress& progress);

}  // namespace quorvel
