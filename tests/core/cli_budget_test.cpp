// Budgets through the real batch tool: setting them, check --font on strings at 1 px under, on
// and over them (the figures compared with sums of the glyph records made here), the room in
// the PO export, and the sheet, whose pictures must be those of quorvel-cli preview.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "quality/Budgets.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/font_fixtures.h"
#include "support/font_png.h"

namespace quorvel {
namespace {

using testing::runCli;
using testing::RunResult;

// Menu
//   Main                 block budget: on id 2's width
//     1 TITLE            its own budget: 1 px under its width (over by 1)
//     2 START            a device symbol
//   3 LINES              three lines; block Menu's budget has two
// 4 <ODD&"NAME'>         a character the font lacks (only withMissing); the file's budget
// 5 WIDE                 the file's budget, 1 px under its width
struct Fixture {
    testing::ScratchDir dir;
    // The initializer reads dir, and members are built in the order they are declared, so dir has
    // to stay above this line.
    std::string strdef = (dir / "menu.strdef").string();
    std::map<uint16_t, std::vector<int64_t>> lines;  // each string's line widths, summed here

    // withMissing changes nothing but the text of id 4. With false each character is one the font
    // has, so check finds no problem in the file and its exit status depends on the budgets alone.
    explicit Fixture(bool withMissing = true) {
        BlockTree tree;
        StringDefTable table;
        // Sets up the table entry and the tree leaf for one string under the same id. The default
        // text differs from the translation, so a test that measured the wrong one of the two
        // would get other widths.
        const auto add = [&](BlockTree::Item parent, uint16_t id, std::u16string name, std::u16string text) {
            StringDef& def = table.findOrInsert(id);
            def.name = name;
            def.defaultText = u"Default " + name;
            def.translation = std::move(text);
            def.translated = 15;
            tree.insertLast(parent, name, id);
        };
        const auto menu = tree.insertLast(BlockTree::NONE, u"Menu");
        const auto main = tree.insertLast(menu, u"Main");
        add(main, 1, u"TITLE", u"Hauptmenü");
        add(main, 2, u"START", u"Start \u25B2");
        add(menu, 3, u"LINES", u"Zeile eins\r\nZeile zwei\r\nDrei");
        add(BlockTree::NONE, 4, u"<ODD&\"NAME'>", withMissing ? u"Fehlt \u0378 <b>&" : u"Da <b>&");
        add(BlockTree::NONE, 5, u"WIDE", u"Ein Text, der viel breiter ist als das kleine Vorschaufeld");
        // The file has to be on disk before any cli() call, since each of those starts the tool as
        // a separate program that sees nothing of this tree and table.
        testing::writeBytes(strdef, encodeDefinitions(tree, table));

        // The glyphs as the batch tool renders them: from all texts of the file.
        auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice("DejaVu Sans")), table);
        // A constructor cannot use the ASSERT macros, because they return a value-less result from
        // the function. If rendering fails, this records the failure and the std::get below then
        // throws, which ends the test.
        EXPECT_TRUE(std::holds_alternative<RenderedFont>(rendered));
        for (const auto& [id, def] : table)
            lines[id] = testing::lineWidthsFromRecords(std::get<RenderedFont>(rendered), def.effectiveText());
    }
    // Throws for an id that is not in lines, and needs at least one line width, since the result
    // of max_element is dereferenced unchecked.
    int widest(uint16_t id) const {
        const std::vector<int64_t>& l = lines.at(id);
        return static_cast<int>(*std::max_element(l.begin(), l.end()));
    }
    // Puts the definition file right after the command word: {"budget", "--list"} runs as budget,
    // the path, --list. args must therefore hold at least the command. It is taken by value, so
    // the insertion stays out of the caller's vector.
    RunResult cli(std::vector<std::string> args) const {
        args.insert(args.begin() + 1, strdef);
        return runCli(args);
    }
    // Budgets: id 1 one pixel under its width, block Menu/Main on id 2's, block Menu two lines
    // and one pixel over id 3's widest line, the file one pixel under id 5's width.
    int budget(uint16_t id) const {
        // Ids 4 and 5 both end in the last branch, as neither has a budget of its own nor a block.
        // The expected figures in the tests come from here, so a change has to keep step with
        // setBudgets, which passes the same values to the tool.
        return id == 1 ? widest(1) - 1 : id == 2 ? widest(2) : id == 3 ? widest(3) + 1 : widest(5) - 1;
    }
    void setBudgets() const {
        for (const std::vector<std::string>& args : {
                 // These go from the narrowest scope to the widest, while the budget file lists
                 // them the other way round, so the order of the calls cannot be what decides
                 // which one applies. Id 1 lies in Menu/Main but keeps its own budget, and id 2
                 // takes that of Menu/Main, not that of Menu further out. Where --lines is left
                 // out, one line is stored.
                 std::vector<std::string>{"budget", "--id", "1", "--width", std::to_string(budget(1))},
                 std::vector<std::string>{"budget", "--block", "Menu/Main", "--width", std::to_string(budget(2))},
                 std::vector<std::string>{"budget", "--block", "Menu", "--width", std::to_string(budget(3)), "--lines", "2"},
                 std::vector<std::string>{"budget", "--file", "--width", std::to_string(budget(5))},
             }) {
            const RunResult run = cli(args);
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }
    }
    std::string budgetFile() const { return budgetsPath(strdef).string(); }
};

TEST(CliBudget, SetsListsAndRemovesKeepingWhatIsUnknownNamed) {
    Fixture f;
    f.setBudgets();
    // An id the table lacks draws a warning but still succeeds, and the entry is stored: it is the
    // last line of the file text compared below.
    RunResult run = f.cli({"budget", "--id", "99", "--width", "40"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("warning: string 99: the file has no string with this id, applies to nothing"),
              std::string::npos) << run.err;
    // An entry is the scope, the width, the number of lines and then what it applies to: "string
    // 40 1 99" is 40 px and one line for id 99. The exact comparison also fixes the order: the
    // file first, then the outer block before the inner one, then the strings by id.
    EXPECT_EQ(testing::readText(f.budgetFile()),
              "file " + std::to_string(f.budget(5)) + " 1\nblock " + std::to_string(f.budget(3)) + " 2 Menu\nblock " +
                  std::to_string(f.budget(2)) + " 1 Menu/Main\nstring " + std::to_string(f.budget(1)) +
                  " 1 1\nstring 40 1 99\n");

    run = f.cli({"budget", "--list"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("block Menu/Main: " + std::to_string(f.widest(2)) + " px, 1 line\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("string 99"), std::string::npos);

    run = f.cli({"budget", "--id", "99", "--remove"});
    EXPECT_EQ(run.out, "Removed the budget of string 99\n");
    // Removing an entry that is not there is reported in words of its own, so the second of two
    // equal calls must not claim a removal.
    EXPECT_EQ(f.cli({"budget", "--id", "99", "--remove"}).out, "No budget to remove for string 99\n");
    EXPECT_EQ(testing::readText(f.budgetFile()).find("99"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        std::string error;
    } wrong[] = {
        {{"budget", "--width", "10"}, "one of --id, --block and --file"},
        {{"budget", "--id", "1", "--file", "--width", "10"}, "one of --id, --block and --file"},
        {{"budget", "--id", "1"}, "--width is needed"},
        {{"budget", "--id", "1", "--remove", "--width", "3"}, "--remove takes no --width"},
        {{"budget", "--block", "Menu//Main", "--width", "3"}, "--block: labels joined"},
        {{"budget", "--id", "1", "--width", "0"}, ""},
        {{"budget", "--id", "1", "--width", "9", "--lines", "256"}, ""},
        {{"budget", "--list", "--id", "1"}, "give --list alone"},
    };
    const std::string before = testing::readText(f.budgetFile());
    for (const auto& c : wrong) {
        run = f.cli(c.args);
        EXPECT_EQ(run.exitCode, 2) << testing::commandLine(c.args);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    // Called through runCli because cli() would insert the path of the definition file, and here
    // "-" has to stand in that place.
    EXPECT_EQ(runCli({"budget", "-", "--file", "--width", "9"}).exitCode, 2);

    // A file it cannot read is named with the line and left as it is.
    testing::writeText(f.budgetFile(), before + "strng 40 1 7\n");
    // The command itself is well formed, so the status is 1 for a failure at work and not the 2 of
    // wrong arguments above. The new budget for id 2 must not be written either, or the entries
    // after the bad one could be lost.
    run = f.cli({"budget", "--id", "2", "--width", "50"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("menu.strdef.budgets: line 5: \"strng\" is no entry"), std::string::npos) << run.err;
    EXPECT_EQ(testing::readText(f.budgetFile()), before + "strng 40 1 7\n");
}

TEST(CliBudget, CheckReportsTheStringsOverTheirBudgetWithTheirFigures) {
    Fixture f;
    f.setBudgets();
    RunResult run = f.cli({"check", "--font", "DejaVu Sans"});
    EXPECT_EQ(run.exitCode, 1) << run.err;  // the character the font lacks is a problem
    const std::string w1 = std::to_string(f.widest(1)), w3 = std::to_string(f.widest(3));
    // With a width of 80 px the budget would be 79, and the message would read 1 px too wide for
    // its 79 px. The part in brackets repeats both sizes and ends with where the budget comes
    // from.
    EXPECT_NE(run.out.find("warning  id 1 TITLE: budget: 1 px too wide for its " + std::to_string(f.widest(1) - 1) +
                           " px (" + w1 + " px, 1 line; budget " + std::to_string(f.widest(1) - 1) + " px, 1 line, its own)\n"),
              std::string::npos)
        << run.out;
    // Id 3 fits in width with 1 px to spare and is over by its lines alone, 3 against 2. The
    // message has to give both figures, and the string still counts as over its budget.
    EXPECT_NE(run.out.find("warning  id 3 LINES: budget: 1 px left of its " + std::to_string(f.budget(3)) +
                           " px, 3 lines, 1 more than its 2 (" + w3 + " px, 3 lines; budget " +
                           std::to_string(f.budget(3)) + " px, 2 lines, block Menu)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("warning  id 5 WIDE: budget: 1 px too wide for its " + std::to_string(f.budget(5)) + " px"),
              std::string::npos);
    EXPECT_EQ(run.out.find("id 2 START: budget"), std::string::npos);  // on its budget: fits
    EXPECT_EQ(run.out.find("NAME'>: budget"), std::string::npos);
    // Ids 1, 3 and 5. Id 2 is exactly on its budget, and id 4 is well inside that of the file,
    // although it has a problem of another kind.
    EXPECT_NE(run.out.find("\n3 string(s) over their budget\n"), std::string::npos) << run.out;

    run = f.cli({"check", "--font", "DejaVu Sans", "--json"});
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["budgets"]["over"], 3);
    EXPECT_EQ(doc["budgets"]["file"], f.budgetFile());
    // The warnings may hold findings of other checks too, so they are filtered and keyed by id.
    // That keeps the comparisons below free of the order in which the tool lists them.
    std::map<int, nlohmann::json> over;
    for (const nlohmann::json& w : doc["warnings"])
        if (w["check"] == "budget") over[w["id"].get<int>()] = w;
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[1]["width"], f.widest(1));
    EXPECT_EQ(over[1]["over"], 1);
    // A braced list of pairs that each start with a string becomes a JSON object in this library,
    // so this compares the whole object and an additional key would fail it.
    EXPECT_EQ(over[1]["budget"], (nlohmann::json{{"width", f.widest(1) - 1}, {"lines", 1}}));
    EXPECT_EQ(over[1]["from"]["scope"], "string");
    EXPECT_EQ(over[3]["lines"], 3);
    EXPECT_EQ(over[3]["extraLines"], 1);
    // Stays at 0 for a string with room left in its width; the 1 px to spare is not given as -1.
    EXPECT_EQ(over[3]["over"], 0);
    EXPECT_EQ(over[3]["from"], (nlohmann::json{{"scope", "block"}, {"block", "Menu"}}));
    EXPECT_EQ(over[5]["from"]["scope"], "file");
    EXPECT_EQ(over[5]["over"], 1);
    EXPECT_EQ(over[5]["width"], f.widest(5));

    // Over a budget is a warning: it fails only --strict (the quality checks that would warn
    // here left out).
    Fixture clean(false);
    // Id 1 gets exactly its width. Ids 3 and 5 need room because a string without a set budget is
    // still measured against a default, and that would be too small for three lines or for the
    // long text. Ids 2 and 4 are left on that default and fit it.
    for (const std::string& args : std::vector<std::string>{"--id 1 --width " + std::to_string(clean.widest(1)),
                                                            "--id 3 --width 999 --lines 3", "--id 5 --width 999"})
        EXPECT_EQ(clean.cli(testing::words("budget " + args)).exitCode, 0);
    EXPECT_EQ(clean.cli({"check", "--font", "DejaVu Sans", "--strict", "--checks", "placeholders"}).exitCode, 0);
    // Replaces the budget of id 1 by one that is 1 px smaller. Nothing else changes between the
    // strict run above, which passes, and the one below, which fails, so the status can only come
    // from this pixel.
    clean.cli({"budget", "--id", "1", "--width", std::to_string(clean.widest(1) - 1)});
    EXPECT_EQ(clean.cli({"check", "--font", "DejaVu Sans"}).exitCode, 0);
    run = clean.cli({"check", "--font", "DejaVu Sans", "--strict", "--checks", "placeholders"});
    EXPECT_EQ(run.exitCode, 1) << run.out;

    // Without a font nothing is measured; a broken budget file fails a check that measures.
    testing::writeText(clean.budgetFile(), "file 10\n");
    // This run passes with the broken budget file in place because nothing is measured without a
    // font. The next run differs in measuring, and it reports the failure inside the JSON document
    // on standard output.
    EXPECT_EQ(clean.cli({"check"}).exitCode, 0);
    run = clean.cli({"check", "--font", "DejaVu Sans", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(run.out)["error"], clean.budgetFile() + ": line 1: the lines must be 1 to 255, not \"\"");
}

TEST(CliBudget, PoExportNamesTheRoomAndTheRoundTripStays) {
    Fixture f;
    // The import writes to a file of its own, so the source stays as it was and can be compared
    // with the result byte for byte.
    const std::string po = (f.dir / "de.po").string(), back = (f.dir / "back.strdef").string();
    ASSERT_EQ(runCli({"po-export", f.strdef, "-o", po}).exitCode, 0);
    EXPECT_EQ(testing::readText(po).find("Room:"), std::string::npos);  // no budget file, no room

    f.setBudgets();
    RunResult run = runCli({"po-export", f.strdef, "-o", po});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = testing::readText(po);
    // The room stands in an extracted comment directly above the reference line of its string, so
    // matching both lines together ties each budget to the right id. Id 5 lies in no block, and
    // its reference ends after the id.
    EXPECT_NE(text.find("#. Room: " + std::to_string(f.widest(1) - 1) + " px, 1 line\n#: id:1 Menu/Main\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("#. Room: " + std::to_string(f.budget(3)) + " px, 2 lines\n#: id:3 Menu\n"), std::string::npos);
    EXPECT_NE(text.find("#. Room: " + std::to_string(f.budget(5)) + " px, 1 line\n#: id:5\n"), std::string::npos);
    // An outside judge of the syntax: msgfmt from gettext has to be installed, or the shell
    // returns a non-zero status and the test fails.
    run = testing::runProgram("/bin/sh", {"-c", "msgfmt -c -o /dev/null " + po});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    run = runCli({"po-import", f.strdef, po, "-o", back});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The room comments are there for the translator only. Were they taken in as data on import,
    // the bytes would differ.
    EXPECT_EQ(testing::readBytes(back), testing::readBytes(f.strdef));
}

// Collects 6 bits for each character and gives out a byte as soon as 8 are there. For "TW" the
// values 19 and 22 make 12 bits, of which the upper 8 are 0x4D, "M", and 4 wait for the next
// character. Decoding ends at the padding or at the first character outside the alphabet, and
// left-over bits are dropped.
std::string base64Decoded(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(digits, c);
        if (c == '=' || !at) break;
        // bits is never cleared. Old bits move out at the top of the unsigned value, and the mask
        // below cuts away those still above the wanted byte, as no more than 12 are pending at a
        // time.
        bits = (bits << 6) | static_cast<uint32_t>(at - digits);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

TEST(CliBudget, TheHtmlSheetShowsEachStringAsPreviewDrawsIt) {
    Fixture f;
    f.setBudgets();
    const std::string html = (f.dir / "sheet.html").string();
    RunResult run = f.cli({"sheet", "--font", "DejaVu Sans", "-o", html});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The four are ids 1, 3 and 5, over their budgets, and id 4 with the character the font lacks.
    EXPECT_EQ(run.out, "Wrote " + html + ": 5 strings, 4 with findings\n");
    EXPECT_EQ(run.err.find("sheet:"), std::string::npos);  // no progress line off a terminal
    const std::string page = testing::readText(html);

    size_t at = 0;
    int images = 0;
    for (uint16_t id = 1; id <= 5; ++id) {
        // The search starts behind the section found before, so the sections have to come in the
        // order of their ids.
        const size_t section = page.find("<section id=\"s" + std::to_string(id) + "\"", at);
        ASSERT_NE(section, std::string::npos) << id;
        // 27 is the length of the searched text, from src= to the comma after base64, so src
        // points at the first character of the picture data, which runs to the closing quote.
        const size_t src = page.find("src=\"data:image/png;base64,", section) + 27;
        const std::string png = base64Decoded(page.substr(src, page.find('"', src) - src));
        testing::writeText(f.dir / "sheet.png", png);
        std::string error;
        const auto image = testing::readRgbPng(f.dir / "sheet.png", &error);
        ASSERT_TRUE(image) << error;
        const std::string size = std::to_string(image->width) + "x" + std::to_string(image->height);
        // The preview is asked for the very size the sheet used, since the pixel vectors can be
        // equal only if both pictures have the same canvas.
        run = f.cli({"preview", "--id", std::to_string(id), "--font", "DejaVu Sans", "--size", size, "-o",
                     (f.dir / "preview.png").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto preview = testing::readRgbPng(f.dir / "preview.png", &error);
        ASSERT_TRUE(preview) << error;
        EXPECT_EQ(image->pixels, preview->pixels) << "string " << id << ", " << size;
        // As wide as the wider of text and budget, 8 px on each side.
        const int budget = f.budget(id);
        // The widths of all lines are added and not the widest taken, so the picture of id 3 has
        // to have room for its three lines end to end. For a string of one line both are the same:
        // id 1 at 80 px with a budget of 79 gives max(80, 79) + 16 = 96.
        const int64_t drawn = std::accumulate(f.lines.at(id).begin(), f.lines.at(id).end(), int64_t{0});
        EXPECT_EQ(image->width, std::max<int64_t>(drawn, budget) + 16) << id;
        at = section + 1;
        ++images;
    }
    EXPECT_EQ(images, 5);
    // Names and texts are escaped; findings are named.
    EXPECT_NE(page.find("<h2>4 &lt;ODD&amp;&quot;NAME&#39;&gt;</h2>"), std::string::npos);
    EXPECT_NE(page.find("Fehlt \u0378 &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_EQ(page.find("<b>&"), std::string::npos);
    EXPECT_NE(page.find("<p class=\"finding\">the font lacks"), std::string::npos);
    EXPECT_NE(page.find("<p class=\"finding\">budget: 1 px too wide for its"), std::string::npos);
    // Marked below the pictures: the pixel beyond the budget of id 1, the lacking character of id 4.
    const std::string s1 = page.substr(page.find("id=\"s1\""), page.find("id=\"s2\"") - page.find("id=\"s1\""));
    EXPECT_NE(s1.find("<span class=\"beyond\" style=\"left:"), std::string::npos);
    EXPECT_NE(s1.find("px;width:2px\"></span>"), std::string::npos);  // one device pixel, shown twice as large
    const std::string s4 = page.substr(page.find("id=\"s4\""), page.find("id=\"s5\"") - page.find("id=\"s4\""));
    EXPECT_NE(s4.find("<span class=\"missing\""), std::string::npos);
    EXPECT_EQ(s4.find("class=\"beyond\""), std::string::npos);

    // Id 2 is the one string without a finding and has to go. Id 4 stays although it is inside its
    // budget, which shows that a lacking character counts as a finding as well.
    run = f.cli({"sheet", "--font", "DejaVu Sans", "-o", html, "--only-findings"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(testing::readText(html).find("<section id=\"s2\""), std::string::npos);
    EXPECT_NE(testing::readText(html).find("<section id=\"s4\""), std::string::npos);
}

TEST(CliBudget, ThePngSheetHoldsThePreviewsPicturesInTiles) {
    Fixture f;
    f.setBudgets();
    const std::string png = (f.dir / "sheet.png").string();
    RunResult run = f.cli({"sheet", "--font", "DejaVu Sans", "-o", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string error;
    const auto sheet = testing::readRgbPng(png, &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->width, 1024);
    // A row takes 58 px, and 4 px come on top once for the sheet: two rows make 4 + 116 = 120, and
    // (120 - 4) % 58 is 0.
    EXPECT_EQ((sheet->height - 4) % (22 + 3 + 26 + 3 + 4), 0);  // rows of tiles

    // The first tile, string 1, at the sheet's edge: its picture below the label and a ruler.
    const int width = f.widest(1) + 16;
    run = f.cli({"preview", "--id", "1", "--font", "DejaVu Sans", "--size", std::to_string(width) + "x26", "-o",
                 (f.dir / "p.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto preview = testing::readRgbPng(f.dir / "p.png", &error);
    ASSERT_TRUE(preview) << error;
    int differ = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < width; ++x) differ += sheet->at(4 + x, 4 + 25 + y) != preview->at(x, y);
    EXPECT_EQ(differ, 0);
    // The ruler above: red where the text runs past the budget (its last pixel), green inside.
    const int frameLeft = width / 2 - (f.widest(1) - 1) / 2;
    EXPECT_EQ(sheet->at(4 + frameLeft, 4 + 22), 0x00B000u);
    EXPECT_EQ(sheet->at(4 + frameLeft + f.widest(1) - 1, 4 + 22), 0xFF2020u);

    // The sheet's kind follows from the output name, as the same options gave HTML and PNG before.
    // A name of another kind ends with the status for wrong arguments, and so does the path of the
    // definition file itself.
    EXPECT_EQ(f.cli({"sheet", "--font", "DejaVu Sans", "-o", (f.dir / "sheet.gif").string()}).exitCode, 2);
    EXPECT_EQ(f.cli({"sheet", "--font", "DejaVu Sans", "-o", f.strdef}).exitCode, 2);
}

}  // namespace
}  // namespace quorvel
