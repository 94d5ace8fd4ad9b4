// Budgets: the budget file's reader and writer, which budget a string gets from the tree, and
// texts measured against them as the preview draws, checked against sums worked out here from
// the glyph records' own bytes.
#include <gtest/gtest.h>

#include "font/GlyphSet.h"
#include "quality/BudgetCheck.h"
#include "support/FileTestSupport.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

// With no errors argument the messages go into a local vector and are lost, so such a caller
// learns of a refusal only from the empty optional.
std::optional<Budgets> parsed(std::string_view text, std::vector<std::string>* errors = nullptr) {
    std::vector<std::string> own;
    return Budgets::parse(text, errors ? *errors : own);
}

// A comment or blank line belongs to the entry below it and moves with it when the entries are
// sorted: file first, then blocks, then strings by id. The CR after "# the menus" is dropped, and
// lines after the last entry stay at the end.
TEST(BudgetFile, KeepsCommentsWithTheirEntriesAndWritesOneOrder) {
    const std::string text =
        "# Room on the device\n"
        "string 96 1 1042\n"
        "\n"
        "# the menus\r\n"
        "block 120 2 Main menu/Set\\/up\n"
        "file 170 2\n"
        "string 40 1 7\n"
        "# the end\n";
    std::optional<Budgets> budgets = parsed(text);
    ASSERT_TRUE(budgets);
    EXPECT_EQ(budgets->text(),
              "file 170 2\n"
              "\n# the menus\n"
              "block 120 2 Main menu/Set\\/up\n"
              "string 40 1 7\n"
              "# Room on the device\n"
              "string 96 1 1042\n"
              "# the end\n");
    // Text that is already in order must come back byte for byte, so saving twice never reshuffles
    // the file.
    EXPECT_EQ(parsed(budgets->text())->text(), budgets->text());  // written as read

    ASSERT_TRUE(budgets->stringBudget(1042));
    EXPECT_EQ(budgets->stringBudget(1042)->budget, (TextBudget{96, 1}));
    EXPECT_TRUE(budgets->blockBudget("Main menu/Set\\/up"));
    // The result tells whether anything changed, which is what a changeBudgets callback hands back
    // to decide on writing.
    EXPECT_FALSE(budgets->set(BudgetScope::String, 1042, {}, {96, 1}));  // no change
    EXPECT_TRUE(budgets->set(BudgetScope::String, 1042, {}, {90, 1}));   // comment stays
    // Ids sort as numbers: 8 lands between 7 and 1042, where sorting as text would put 1042 first.
    EXPECT_TRUE(budgets->set(BudgetScope::String, 8, {}, {50, 1}));
    EXPECT_TRUE(budgets->remove(BudgetScope::File, 0, {}));
    // Removal needs the exact path. "Main menu" is only the start of the path of the one block
    // entry, so nothing is removed.
    EXPECT_FALSE(budgets->remove(BudgetScope::Block, 0, "Main menu"));
    EXPECT_EQ(budgets->text(),
              "\n# the menus\n"
              "block 120 2 Main menu/Set\\/up\n"
              "string 40 1 7\n"
              "string 50 1 8\n"
              "# Room on the device\n"
              "string 90 1 1042\n"
              "# the end\n");
}

TEST(BudgetFile, RefusesEveryLineItCannotReadWithItsNumber) {
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"width 10 1", "\"width\" is no entry"},
        {"file 0 1", "the width must be 1 to 65535 pixels, not \"0\""},
        {"file 65536 1", "the width must be 1 to 65535 pixels"},
        {"file 120", "the lines must be 1 to 255, not \"\""},
        {"file 120 256", "the lines must be 1 to 255"},
        {"file 120 1x", "the lines must be"},
        {"file 120 1 extra", "names nothing after its lines"},
        {"string 120 1", "ends with its id"},
        {"string 120 1 65536", "ends with its id"},
        {"string 120 1 12 13", "ends with its id"},
        {"block 120 1", "ends with its path"},
        {"block 120 1 Menu//Main", "ends with its path"},
        {"block 120 1 Menu/", "ends with its path"},
        {"block 120 1 Menu\\x", "ends with its path"},
        {"string 120 1 5\nstring 90 1 5", "a second budget for string 5 (the first is on line 2)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parsed("# budgets\n" + c.line + "\n", &errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        const std::string where = c.line.find('\n') != std::string::npos ? "line 3: " : "line 2: ";
        // Finding the prefix with rfind at position 0 means the message starts with it.
        EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST(BudgetFile, ABrokenFileIsNeverWrittenOverAndNoneIsMadeForNothing) {
    testing::ScratchDir dir;
    const std::filesystem::path file = budgetsPath(dir / "s.strdef");
    EXPECT_EQ(file.filename(), "s.strdef.budgets");
    Budgets now;
    // A callback that returns false reports no change, so success here must not leave an empty
    // budget file behind.
    EXPECT_TRUE(changeBudgets(file, [](Budgets&) { return false; }, now).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(changeBudgets(file, [](Budgets& b) { return b.set(BudgetScope::File, 0, {}, {150, 1}); }, now).empty());
    EXPECT_EQ(testing::readText(file), "file 150 1\n");

    // The first line is good and the second is not. Writing back just what could be read would
    // lose the second line, so the change to string 1 must be refused and the bytes left alone.
    testing::writeText(file, "file 150 1\nfile 0 1\n");
    const std::vector<std::string> errors =
        changeBudgets(file, [](Budgets& b) { return b.set(BudgetScope::String, 1, {}, {10, 1}); }, now);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], file.string() + ": line 2: the width must be 1 to 65535 pixels, not \"0\"");
    EXPECT_EQ(testing::readText(file), "file 150 1\nfile 0 1\n");
    // Neither the successful write nor the refused one may leave a temporary file beside the
    // budgets.
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

TEST(BlockPaths, EscapeTheSeparatorAndComeBackAsTheLabels) {
    const std::vector<std::u16string_view> labels = {u"Menü", u"A/B", u"C\\D", u"E F"};
    const std::string path = blockPathText(labels);
    // In the path itself a slash within a label is written \/ and a backslash \\. Unescaped, "A/B"
    // would come back as two labels and the four labels as five.
    EXPECT_EQ(path, "Menü/A\\/B/C\\\\D/E F");
    const auto back = blockPathLabels(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<std::u16string>{u"Menü", u"A/B", u"C\\D", u"E F"}));
}

// Top
//   Menu           block 100 1
//     Main         block 80 1
//       10, 11     (11: its own 50 2)
//     12
//   Other
//     13, 10       (10 again: the narrower of Main's and Other's)
//     Menu         (a block "Menu" below another is not Top/Menu)
//       14
//   15
struct TreeFixture {
    BlockTree tree;
    StringDefTable table;
    TreeFixture() {
        // Ids 10 to 16 get the names S0 to S6. Id 16 is put in the table but never in the tree,
        // which gives the lookup a string without any block.
        for (uint16_t id = 10; id <= 16; ++id) table.findOrInsert(id).name = u"S" + std::u16string(1, char16_t(u'0' + id - 10));
        const auto top = tree.insertLast(BlockTree::NONE, u"Top");
        const auto menu = tree.insertLast(top, u"Menu");
        const auto main = tree.insertLast(menu, u"Main");
        tree.insertLast(main, u"S0", 10);
        tree.insertLast(main, u"S1", 11);
        tree.insertLast(menu, u"S2", 12);
        const auto other = tree.insertLast(top, u"Other");
        tree.insertLast(other, u"S3", 13);
        tree.insertLast(other, u"S0", 10);
        const auto inner = tree.insertLast(other, u"Menu");
        tree.insertLast(inner, u"S4", 14);
        // String 15 hangs from NONE, at the top level beside Top, so no block encloses it.
        tree.insertLast(BlockTree::NONE, u"S5", 15);
    }
};

TEST(BudgetLookup, TheStringsOwnThenTheNearestBlockThenTheFileThenTheField) {
    TreeFixture f;
    // The last three entries match nothing: id 999 is not in the table, Top/Missing is not in the
    // tree, and a bare "Menu" would have to be a top-level block, since paths start at the top.
    const std::optional<Budgets> budgets = parsed(
        "block 100 1 Top/Menu\nblock 80 1 Top/Menu/Main\nblock 60 3 Top/Other\nstring 50 2 11\n"
        "string 20 1 999\nblock 5 1 Top/Missing\nblock 5 1 Menu\n");
    ASSERT_TRUE(budgets);
    const BudgetLookup lookup(*budgets, f.tree, f.table);
    EXPECT_EQ(lookup.of(11), (AppliedBudget{{50, 2}, BudgetScope::String, {}}));
    EXPECT_EQ(lookup.of(12), (AppliedBudget{{100, 1}, BudgetScope::Block, "Top/Menu"}));
    // String 10 stands in Main (80 px) and in Other (60 px). The smaller width wins and brings its
    // own line count, 3, along; the two budgets are not mixed.
    EXPECT_EQ(lookup.of(10), (AppliedBudget{{60, 3}, BudgetScope::Block, "Top/Other"}));  // 60 < 80
    EXPECT_EQ(lookup.of(14), (AppliedBudget{{60, 3}, BudgetScope::Block, "Top/Other"}));  // not Top/Menu's
    EXPECT_EQ(lookup.of(15), AppliedBudget{});                                           // the field
    // A default AppliedBudget is the preview field's 170 px and 2 lines, the last resort when no
    // entry applies.
    EXPECT_EQ(lookup.of(15).budget, (TextBudget{170, 2}));
    EXPECT_EQ(lookup.of(16), AppliedBudget{});  // in no block
    // The messages come sorted, not in the order of the parsed text, where string 999 stood first.
    EXPECT_EQ(lookup.unknown(), (std::vector<std::string>{"block Menu: the tree has no such block",
                                                          "block Top/Missing: the tree has no such block",
                                                          "string 999: the file has no string with this id"}));
    // The lookup of a single id must agree with the prepared one for the whole table.
    EXPECT_EQ(budgetOf(*budgets, f.tree, f.table, 12), lookup.of(12));

    Budgets withFile = *budgets;
    withFile.set(BudgetScope::File, 0, {}, {150, 1});
    // A file entry steps in only where the field would have: string 15 goes from 170 px and 2
    // lines to 150 px and 1.
    EXPECT_EQ(BudgetLookup(withFile, f.tree, f.table).of(15), (AppliedBudget{{150, 1}, BudgetScope::File, {}}));
    EXPECT_EQ(budgetSourceText(lookup.of(12)), "block Top/Menu");
    EXPECT_EQ(budgetSourceText(lookup.of(15)), "the preview field");
    EXPECT_EQ(blockPathOf(f.tree, f.tree.firstChild(f.tree.firstTopLevel())), "Top/Menu");
}

TEST(BudgetLookup, ADeepTreeIsWalkedOnceWithoutRecursion) {
    BlockTree tree;
    StringDefTable table;
    table.findOrInsert(1);
    BlockTree::Item item = tree.insertLast(BlockTree::NONE, u"B");
    // With the first one this makes 100,001 nested blocks. A call per level could exhaust the
    // stack, and spelling out the full path of each block would take about ten billion characters.
    for (int i = 0; i < 100000; ++i) item = tree.insertLast(item, u"B");
    tree.insertLast(item, u"S", 1);
    const std::optional<Budgets> budgets = parsed("block 33 1 B/B/B\n");
    ASSERT_TRUE(budgets);
    // B/B/B is the third block from the top, 99,998 levels above the one holding the string, and
    // still its nearest budget.
    EXPECT_EQ(BudgetLookup(*budgets, tree, table).of(1).budget, (TextBudget{33, 1}));
}

// Hand-made records: advance, x offset, y offset, width, height, pixels.
RenderedFont handFont() {
    // Each advance differs from the glyph's pixel width, and the space has an x offset of 49
    // against an advance of 3, so a measure built on anything but advances gives other sums.
    return testing::makeFont({
        {' ', {3, 49, 21, 1, 1, 0}},
        {'A', {7, 0, 2, 2, 1, 255, 255}},
        {'i', {2, 0, 2, 1, 1, 146}},
        {0x0378, {9, 0, 0, 1, 1, 255}},  // the .notdef box the font draws for what it lacks
        {0x25B2, {11, 0, 2, 1, 1, 255}},  // ▲, a device symbol
    });
}

TEST(TextMeasure, WidestLineOfAdvancesBrokenAtCrLfOnly) {
    const RenderedFont font = handFont();
    // "AiA" is 7 + 2 + 7 = 16, and the symbol case is 11 + 3 + 7 + 9 = 30. Empty text still counts
    // as one line, and a CR LF at the end opens an empty third one. The widest line is an index
    // from 0.
    const struct {
        std::u16string text;
        int64_t width;
        int lines;
        size_t widest;
    } cases[] = {
        {u"", 0, 1, 0},
        {u"AiA", 16, 1, 0},
        {u"Ai\r\nAAA", 21, 2, 1},
        {u"AAA\r\nAi\r\n", 21, 3, 0},
        {u"A\nA\rA", 21, 1, 0},             // a lone LF or CR breaks no line on the device
        {u"\u25B2 A\u0378", 30, 1, 0},      // a symbol and the box of a missing character
        {u"A\u0007i\u0008\u25A1Z", 9, 1, 0},  // control codes and characters without glyphs: no room
    };
    for (const auto& c : cases) {
        const TextMeasure m = measureText(font, c.text);
        // The failure message shows the UTF-16 bytes in hex, two per unit, because some texts hold
        // control codes that would not print.
        EXPECT_EQ(m.width, c.width) << testing::toHex(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size() * 2);
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_EQ(m.widestLine, c.widest);
        // Every line takes 22 px, so three lines are 66 px high.
        EXPECT_EQ(m.height(), c.lines * 22);
    }
}

TEST(BudgetCheck, OnePixelUnderOnAndOverTheBudgetWithTheRenderedFont) {
    std::vector<std::u16string> texts = {u"Einstellungen \u25BA", u"Zeile eins\r\nZweite, längere Zeile",
                                         u"\u00AB Zurück \u00BB \u0378"};
    std::vector<uint16_t> codes = collectGlyphSet(texts);
    auto rendered = renderGlyphs(testing::dejaVuSans(), codes);
    // std::get below throws if rendering gave an error instead of a font, so the test has to stop
    // here.
    ASSERT_TRUE(std::holds_alternative<RenderedFont>(rendered));
    const RenderedFont& font = std::get<RenderedFont>(rendered);
    // The third text relies on U+0378 having no glyph in this font, so that the box drawn in its
    // place is measured. The binary search needs font.missing sorted.
    ASSERT_TRUE(std::binary_search(font.missing.begin(), font.missing.end(), uint16_t{0x0378}));

    for (const std::u16string& text : texts) {
        // These widths come from the glyph records by a separate helper, not from measureText, so
        // the two can disagree.
        const std::vector<int64_t> lines = testing::lineWidthsFromRecords(font, text);
        const int64_t widest = *std::max_element(lines.begin(), lines.end());
        // Without this floor, widths that all came out as 0 could agree with each other and prove
        // little.
        ASSERT_GT(widest, 20);
        const int width = static_cast<int>(widest);
        const int count = static_cast<int>(lines.size());
        // For a text 80 px wide, budgets of 81, 80 and 79 leave 1, 0 and -1, and exactly 0 still
        // fits. A spare line in the last case changes nothing about the pixels left.
        const struct {
            TextBudget budget;
            int64_t left;
            bool fits;
        } cases[] = {
            {{width + 1, count}, 1, true},
            {{width, count}, 0, true},
            {{width - 1, count}, -1, false},
            {{width + 1, count + 1}, 1, true},
        };
        for (const auto& c : cases) {
            const BudgetUse use = checkBudget(font, text, {c.budget, BudgetScope::String, {}});
            EXPECT_EQ(use.width(), widest);
            EXPECT_EQ(use.lines(), count);
            EXPECT_EQ(use.left(), c.left);
            EXPECT_EQ(use.fits(), c.fits);
        }
        // A one-line text is skipped, since its budget would be 0 lines, below the 1 that the
        // budget file accepts.
        if (count > 1) {
            EXPECT_TRUE(checkBudget(font, text, {{width, count - 1}, BudgetScope::File, {}}).tooManyLines());
        }
    }
}

TEST(BudgetCheck, TheStatusLineSaysHowMuchIsLeftOrOver) {
    const RenderedFont font = handFont();
    const auto status = [&](std::u16string_view text, TextBudget budget) {
        return budgetStatusText(checkBudget(font, text, {budget, BudgetScope::String, {}}));
    };
    // Two A are 14 px, so 26 leaves 12; four are 28 px, 12 over a budget of 16.
    EXPECT_EQ(status(u"AA", {26, 1}), "12 px left of its 26 px");
    EXPECT_EQ(status(u"AA", {14, 1}), "0 px left of its 14 px");
    EXPECT_EQ(status(u"AAAA", {16, 1}), "12 px too wide for its 16 px");
    // Each line is 7 px wide, 3 under the 10. The line count is mentioned only when it is over,
    // even though the width fits.
    EXPECT_EQ(status(u"A\r\nA\r\nA", {10, 2}), "3 px left of its 10 px, 3 lines, 1 more than its 2");
    EXPECT_EQ(budgetText({120, 1}), "120 px, 1 line");
    EXPECT_EQ(budgetText({170, 2}), "170 px, 2 lines");
}

TEST(BudgetCheck, TheTableCheckNamesOnlyTheStringsOverTheirBudget) {
    const RenderedFont font = handFont();
    TreeFixture f;
    // The 70 px would fit Main's 80, so this finding depends on the narrower of the two blocks
    // being chosen. The fixture has put ids 10 to 15 in the table, which is why find can be
    // dereferenced here.
    f.table.find(10)->defaultText = u"AAAAAAAAAA";  // 70 px: over Top/Other's 60
    f.table.find(11)->defaultText = u"AAAAAAA";     // 49 px, its own 50: fits
    f.table.find(12)->defaultText = u"A\r\nA";      // 2 lines of Top/Menu's 1
    f.table.find(15)->defaultText = std::u16string(25, u'A');  // 175 px of the field's 170
    const std::optional<Budgets> budgets =
        parsed("block 100 1 Top/Menu\nblock 80 1 Top/Menu/Main\nblock 60 3 Top/Other\nstring 50 2 11\n");
    // The findings come in id order. String 11 fits by one pixel, and 13, 14 and 16 have no text,
    // so none of them appears.
    const std::vector<BudgetFinding> over = checkTableBudgets(f.table, BudgetLookup(*budgets, f.tree, f.table), font);
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[0].id, 10);
    EXPECT_EQ(over[0].use.over(), 10);
    EXPECT_EQ(over[1].id, 12);
    EXPECT_TRUE(over[1].use.tooManyLines());
    // String 12 is only 7 px wide against 100; being over in lines must not also mark it as too
    // wide.
    EXPECT_FALSE(over[1].use.tooWide());
    EXPECT_EQ(over[2].id, 15);
    EXPECT_EQ(over[2].use.applied.scope, BudgetScope::Field);
}

}  // namespace
}  // namespace quorvel
