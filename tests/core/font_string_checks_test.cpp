// The device checks of texts: width, characters the font lacks, characters beyond the built-in
// set and cut texts, and that a table check records exactly the TextFlags the export writes.
#include <gtest/gtest.h>

#include "device/ExportFile.h"
#include "device/ExportReader.h"
#include "files/DefinitionFile.h"
#include "font/Preview.h"
#include "font/StringChecks.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

// Runs single texts through checkText and checkString and whole tables through checkTable, and
// compares the findings with independent references. For a single text the reference is a fresh
// TextPool, for a table it is an export that is built and read back, so a check that drifts from
// what is written to the device fails here. Fonts are either hand-made, where widths can be worked
// out by hand, or DejaVu Sans rendered for the table under test. The remaining tests pin the
// wording of findings and of the translation progress.
const std::filesystem::path kDemo = std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef";

// What TextPool::Append records for the device text alone.
TextFlags poolFlags(std::u16string_view effective) {
    // A new pool for each text keeps room taken by earlier texts from showing up in the flags.
    TextPool pool;
    EXPECT_TRUE(pool.Reset());
    TextFlags flags = 0;
    pool.Append(deviceText(effective), flags);
    return flags;
}

TEST(TextCheck, CharacterSetAndLengthAgreeWithThePool) {
    // The umlaut sits at index 1100, past the 1023 units kept, so it must be missing from the
    // outside list.
    const std::u16string longWithUmlautBeyondTheCut = std::u16string(1100, u'x') + u"\u00E4";
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<char16_t> outside;
        bool cut;
    };
    const Case cases[] = {
        {"empty", u"", {}, false},
        {"ascii", u"Hello, world ~", {}, false},
        {"device specials", u"\u25B2 20\u00B0C \u00B1 \u266A \u25A1", {}, false},
        {"umlauts, each once, ascending", u"Gr\u00FC\u00DFe \u00FC\u00E4", {0x00DF, 0x00E4, 0x00FC}, false},
        {"line breaks and tab", u"a\r\nb\tc", {0x0009, 0x000A, 0x000D}, false},
        {"control codes 7 and 8", u"\u0008inv\u0007", {0x0007, 0x0008}, false},
        {"surrogate pair", u"\U0001F600", {0xD83D, 0xDE00}, false},
        {"exactly 1023 units", std::u16string(1023, u'a'), {}, false},
        {"1024 units", std::u16string(1024, u'a'), {}, true},
        // The device keeps 1023 units; what lies beyond is not recorded, as in the export.
        {"outside only beyond the cut", longWithUmlautBeyondTheCut, {}, true},
        // The pool's zero byte ends a text at U+0000: what follows never shows.
        {"U+0000 inside", std::u16string(u"Ein\0 (an)", 9), {0x0000}, true},
        {"U+0000 last", std::u16string(u"Ein\0", 4), {0x0000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextCheck check = checkText(c.text, nullptr);
        EXPECT_EQ(check.outsideCharset, c.outside);
        // One expected value covers both ways of losing text: too many units (cut) and a U+0000
        // with more text behind it (endsEarly).
        EXPECT_EQ(check.cut || check.endsEarly(), c.cut);
        // The count is that of the whole text, including units past the cut: 1101 for the long
        // umlaut case.
        EXPECT_EQ(check.units, c.text.size());
        EXPECT_EQ(check.flags, poolFlags(c.text));
        // Without a font, only lost text is a problem; characters outside the built-in set are
        // recorded in the flags but do not count as one.
        EXPECT_EQ(check.hasProblem(), c.cut);
        EXPECT_FALSE(check.fontChecked);
        EXPECT_TRUE(check.missingGlyphs.empty());
    }
}

TEST(TextCheck, WidthIsTheSumOfAdvancesAsThePreviewCentresIt) {
    // Two hand-made glyphs: 'A' advances 7, 'B' 5; anything else has no glyph.
    const RenderedFont font = testing::makeFont({{u'A', {7, 0, 0, 1, 1, 255}}, {u'B', {5, 0, 0, 1, 1, 255}}});
    // 7 + 5 + 5 + 7 = 24.
    EXPECT_EQ(textWidth(font, u"ABBA"), 24);
    // U+0416 has no glyph here and adds no width, which leaves 7 + 5.
    EXPECT_EQ(textWidth(font, u"A\u0416B"), 12);
    EXPECT_EQ(checkText(u"AB", &font).width, 12);

    // The preview starts its pen at width / 2 - textWidth / 2: one ink pixel per glyph at the pen.
    const int w = 40, h = 30;
    std::vector<uint32_t> pixels(w * h);
    const std::u16string_view text = u"ABBA";
    drawPreview(pixels, w, h, &font, &text);
    const int row = h / 2 - 11;
    // With these sizes the pen starts at 20 - 24 / 2 = 8 and the cell's top row is 15 - 11 = 4.
    const int firstInk = w / 2 - static_cast<int>(textWidth(font, text)) / 2;
    // Rows are stored bottom-up, so row 4 from the top is stored row 25 and the pixel has index 25
    // * 40 + 8 = 1008.
    EXPECT_EQ(pixels[(h - 1 - row) * w + firstInk], 0xFFFFFFu);
    // The pixel left of the pen must stay empty, or the text would start earlier than the width
    // says.
    EXPECT_EQ(pixels[(h - 1 - row) * w + firstInk - 1], 0u);
}

TEST(TextCheck, MissingAndNotRenderedGlyphsWithDejaVu) {
    StringDefTable table;
    table.findOrInsert(1).defaultText = u"\u00E4\uE000\u0007\r\n";  // DejaVu Sans has no U+E000
    auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice(testing::kDejaVuSans)), table);
    ASSERT_TRUE(std::holds_alternative<RenderedFont>(rendered));
    const RenderedFont& font = std::get<RenderedFont>(rendered);
    // U+0007 and the line break are not listed: control codes are left out of the rendered set, so
    // the font is never asked for them.
    ASSERT_EQ(font.missing, std::vector<uint16_t>{0xE000});

    // U+E000 stands twice in the text but is reported once. U+0007 and U+25A1 have no glyph
    // either, yet appear in neither list, because they are left out of rendering on purpose.
    const TextCheck check = checkText(u"\uE000\u00E4\u0416\uE000\u0007\u25A1", &font);
    EXPECT_TRUE(check.fontChecked);
    EXPECT_EQ(check.missingGlyphs, std::vector<char16_t>{0xE000});
    EXPECT_EQ(check.notRendered, std::vector<char16_t>{0x0416});  // typed after the render
    EXPECT_TRUE(check.hasProblem());
    // U+E000 still counts towards the width, since a code the font lacks is drawn as .notdef with
    // an advance of its own.
    EXPECT_EQ(check.width, textWidth(font, u"\uE000\u00E4\u0416\uE000\u0007\u25A1"));
    EXPECT_GT(check.width, 0);

    const TextCheck plain = checkText(u"Hello", &font);
    EXPECT_FALSE(plain.hasProblem());
    EXPECT_TRUE(plain.notRendered.empty());
}

TEST(TextCheck, StringCheckLeavesTheDefinitionUntrimmed) {
    StringDef def;
    def.defaultText = u"Default";
    def.translation = u"  \u00DCbersetzung \r\n";
    def.translated = 1;
    const TextCheck check = checkString(def, nullptr);
    // The spaces and the line break around the translation are not counted, only the 11 letters
    // between them.
    EXPECT_EQ(check.units, 11u);  // the trimmed translation
    EXPECT_EQ(check.outsideCharset, std::vector<char16_t>{0x00DC});
    // The check must trim a copy: the definition keeps its spaces and line break.
    EXPECT_EQ(def.translation, u"  \u00DCbersetzung \r\n");

    def.translation = u" \t";  // blank: the default text counts
    EXPECT_TRUE(checkString(def, nullptr).outsideCharset.empty());
}

TEST(TextCheck, FindingsInWords) {
    // 1500 + 1 units. The umlaut lies beyond the cut, so no finding mentions it.
    TextCheck check = checkText(std::u16string(1500, u'a') + u"\u00E4", nullptr);
    // Filled in by hand, as there is no font. The order is deliberately not ascending: the message
    // keeps the order of the list.
    check.missingGlyphs = {0xE000, 0x0416};
    // A lone text does not exhaust the pool, so the flag is added by hand to get its message.
    check.flags |= TEXTFLAG_POOL_FULL;
    EXPECT_EQ(problemTexts(check), (std::vector<std::string>{
                                       "the font lacks U+E000, \u0416 (U+0416)",
                                       "1,501 units, the device keeps only the first 1,023",
                                       "does not fit into the text pool",
                                   }));
    // The explicit length of 8 is needed because a string built from the bare literal would stop
    // at U+0000. Units are named from 1, so index 4 becomes unit 5.
    EXPECT_EQ(problemTexts(checkText(std::u16string(u"1200\0 Bd", 8), nullptr)),
              std::vector<std::string>{"U+0000 at unit 5 ends the text on the device, the rest is never shown"});
    const TextCheck info = checkText(u"\u00E4\u0008", nullptr);
    EXPECT_EQ(informationTexts(info), std::vector<std::string>{"beyond the built-in set: U+0008, \u00E4 (U+00E4)"});
    const std::vector<char16_t> many = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(describeCodeUnits(many, 2), "a (U+0061), b (U+0062) and 2 more");
}

// The device shows a character beyond U+FFFF as two code units no font has: it is named as the
// character it is, not as two glyphs the font lacks.
TEST(TextCheck, CharactersBeyondU16AreNamedAsTheyAre) {
    // The result is ascending and free of repeats: U+10348 comes last in the text but first in the
    // list, and U+1F600 appears once.
    EXPECT_EQ(charactersBeyondBmp(u"a\U0001F600b\U0001F600\U00010348"), (std::vector<char32_t>{0x10348, 0x1F600}));
    EXPECT_EQ(charactersBeyondBmp(u"x\xDE00 \xD83D"), (std::vector<char32_t>{0xD83D, 0xDE00}));  // lone halves
    EXPECT_TRUE(charactersBeyondBmp(u"\uFFFF\u00E4").empty());

    TextCheck check = checkText(u"L\u00E4cheln \U0001F600", nullptr);
    check.fontChecked = true;
    // As a font check would report it: both halves of U+1F600 are listed beside an ordinary
    // missing letter. The halves must drop out of the "font lacks" message and leave only U+0416
    // there.
    check.missingGlyphs = {0x0416, 0xD83D, 0xDE00};
    EXPECT_EQ(problemTexts(check), (std::vector<std::string>{
                                       "the font lacks \u0416 (U+0416)",
                                       "characters beyond U+FFFF, which the device cannot show as it works in "
                                       "16-bit code units: \U0001F600 (U+1F600)",
                                   }));
    // With nothing but halves missing, the "font lacks" message disappears altogether and only the
    // one about U+FFFF remains.
    check.missingGlyphs = {0xD83D, 0xDE00};
    EXPECT_EQ(problemTexts(check).size(), 1u);
    EXPECT_TRUE(check.hasProblem());
    const std::vector<char32_t> lone = {0xD83D};
    EXPECT_EQ(beyondBmpText(lone),
              "characters beyond U+FFFF, which the device cannot show as it works in 16-bit code units: U+D83D "
              "(half of a pair)");
}

// Builds the export of the table and reads back the TextFlags it records.
TextFlags exportedFlags(StringDefTable& table, const RenderedFont& font) {
    std::vector<uint8_t> file;
    EXPECT_TRUE(buildExport(table, ExportGlyphs{font.glyphTable, font.glyphData}, file).ok());
    ExportContents contents;
    EXPECT_TRUE(readExport(file, contents).ok());
    return contents.flags;
}

RenderedFont renderDejaVu(StringDefTable& table) {
    auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice(testing::kDejaVuSans)), table);
    // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the caller gets an empty font.
    EXPECT_TRUE(std::holds_alternative<RenderedFont>(rendered));
    return std::holds_alternative<RenderedFont>(rendered) ? std::get<RenderedFont>(std::move(rendered)) : RenderedFont{};
}

TEST(TableCheck, RecordsWhatTheExportRecords) {
    StringDefTable demo;
    {
        BlockTree tree;
        ASSERT_TRUE(ReadDefinitions(kDemo, tree, demo).ok());
    }
    StringDefTable outside;
    outside.findOrInsert(1).defaultText = u"Plain";
    outside.findOrInsert(2).defaultText = u"Stra\u00DFe";
    outside.findOrInsert(3).defaultText = u"\uE000 and \u0416";
    StringDefTable plain;
    plain.findOrInsert(1).defaultText = u"Plain";
    plain.findOrInsert(2).defaultText = u"Text";
    StringDefTable overflow;  // 70 texts of 1,000 bytes: the pool takes 65
    // The loop uses ids 1 to 70, so in the findings below the string with id n is at index n - 1.
    for (uint16_t id = 1; id <= 70; ++id) overflow.findOrInsert(id).defaultText = std::u16string(1000, u'x');

    struct Case {
        const char* what;
        StringDefTable* table;
    };
    for (const Case& c : {Case{"example", &demo}, Case{"outside set and font", &outside}, Case{"plain", &plain},
                          Case{"pool overflow", &overflow}}) {
        SCOPED_TRACE(c.what);
        StringDefTable& table = *c.table;
        // Each table gets a font rendered from its own texts, so the missing list can be compared
        // directly further down.
        const RenderedFont font = renderDejaVu(table);
        const std::optional<TableFindings> check = checkTable(table, &font);
        ASSERT_TRUE(check);
        const TextFlags recorded = exportedFlags(table, font);
        EXPECT_EQ(check->flags, recorded);
        TextFlags perString = 0;
        // The table's flags must be the union of the flags of its strings, so that each recorded
        // flag can be traced to a string.
        for (const StringFinding& s : check->strings) perString |= s.check.flags;
        EXPECT_EQ(perString, recorded);
        EXPECT_EQ(check->strings.size(), table.count());
        EXPECT_EQ(check->fontMissing, font.missing);
        // A string's character flag is also what its own check finds, without the pool.
        for (const StringFinding& s : check->strings)
            EXPECT_EQ(s.check.flags & TEXTFLAG_OUTSIDE_CHARSET, checkString(*table.find(s.id), &font).flags) << s.id;
    }

    const std::optional<TableFindings> demoCheck = checkTable(demo, nullptr);
    EXPECT_EQ(demoCheck->problemCount(), 0u);
    EXPECT_GT(demoCheck->exportedFontCount(), 0u);  // German translations with umlauts

    const std::optional<TableFindings> outsideCheck = checkTable(outside, nullptr);
    EXPECT_EQ(outsideCheck->flags, TEXTFLAG_OUTSIDE_CHARSET);
    // Strings 2 and 3 count, for U+00DF and for U+E000 with U+0416; "Plain" does not.
    EXPECT_EQ(outsideCheck->exportedFontCount(), 2u);
    EXPECT_EQ(outsideCheck->problemCount(), 0u);  // no font: nothing is missing
    const RenderedFont font = renderDejaVu(outside);
    const std::optional<TableFindings> withFont = checkTable(outside, &font);
    // Only string 3 has a problem: DejaVu Sans has U+0416 but lacks U+E000.
    EXPECT_EQ(withFont->problemCount(), 1u);
    EXPECT_EQ(withFont->strings[2].check.missingGlyphs, std::vector<char16_t>{0xE000});

    const std::optional<TableFindings> overflowCheck = checkTable(overflow, nullptr);
    EXPECT_EQ(overflowCheck->flags, TEXTFLAG_POOL_FULL);
    EXPECT_EQ(overflowCheck->poolBytes, TextPool::kCapacity);
    // 65 texts of 1,001 bytes fit (65,065); the 66th is cut at 471 bytes and the rest go after it.
    EXPECT_FALSE(overflowCheck->strings[64].check.hasProblem());
    EXPECT_TRUE(overflowCheck->strings[65].check.hasProblem());
    // Ids 66 to 70, the one that is cut and the four after it.
    EXPECT_EQ(overflowCheck->problemCount(), 5u);

    // Strings beyond the built-in set are counted whether or not the pool had room for them.
    overflow.findOrInsert(70).defaultText = u"Stra\u00DFe";
    // Id 70 now holds an umlaut text but still comes after the pool is full, so its character can
    // only be found by looking at the text itself.
    const std::optional<TableFindings> beyond = checkTable(overflow, nullptr);
    EXPECT_EQ(beyond->strings[69].check.outsideCharset, std::vector<char16_t>{0xDF});
    EXPECT_EQ(beyond->exportedFontCount(), 1u);
}

TEST(TranslationProgress, CountsAndPercentRoundedDown) {
    struct Case {
        size_t translated, total;
        const char* text;
    };
    // 299 of 300 is 99.67 percent and must not be shown as 100, which is kept for a finished
    // table. An empty table gives 0 percent rather than a division by zero.
    for (const Case& c : {Case{0, 0, "0 of 0 translated (0%)"}, Case{1, 3, "1 of 3 translated (33%)"},
                          Case{299, 300, "299 of 300 translated (99%)"}, Case{300, 300, "300 of 300 translated (100%)"},
                          Case{1234, 2000, "1,234 of 2,000 translated (61%)"}}) {
        StringDefTable table;
        // The marks alternate between 15 and 1, as any of these nonzero values counts as
        // translated.
        for (size_t i = 0; i < c.total; ++i)
            table.findOrInsert(static_cast<uint16_t>(i + 1)).translated = i < c.translated ? (i % 2 ? 1 : 15) : 0;
        EXPECT_EQ(progressText(translationProgress(table)), c.text);
    }
}

}  // namespace
}  // namespace quorvel
