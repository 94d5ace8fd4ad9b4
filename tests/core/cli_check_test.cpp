// quorvel-cli check, run as built: the exact report of a small file, exit status by problems and
// information, and agreement with the TextFlags and missing glyphs of what export writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "device/ExportReader.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

using testing::runCli;

// Built from the source directory given at compile time, so the example is found whatever
// directory the tests run in.
const std::string kDemo = (std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef").string();

// 1 plain, 2 with umlauts, 3 with a character DejaVu Sans lacks, 4 longer than the device keeps.
StringDefTable mixedTable() {
    // The first findOrInsert creates the entry and the second finds the same one again, so name
    // and text end up in one definition.
    StringDefTable table;
    auto def = [&](uint16_t id, const char16_t* name, std::u16string text) {
        table.findOrInsert(id).name = name;
        table.findOrInsert(id).defaultText = std::move(text);
    };
    def(1, u"PLAIN", u"Start");
    def(2, u"STREET", u"Stra\u00DFe \u00FC");
    def(3, u"PRIVATE", u"A\uE000");
    def(4, u"LONG", std::u16string(1500, u'x'));
    return table;
}

std::string write(const testing::ScratchDir& dir, const std::string& name, StringDefTable table) {
    const std::filesystem::path file = dir / name;
    testing::writeDefinitionFile(file, table);
    return file.string();
}

// With exceptions turned off, bad JSON comes back as a discarded value. The test then fails with
// the tool's output in the message instead of ending in a parse exception.
nlohmann::json parsed(const std::string& out) {
    nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << out;
    return doc;
}

TEST(CliCheck, ReportOfAMixedFileExactly) {
    testing::ScratchDir dir;
    write(dir, "mixed.strdef", mixedTable());
    // Run inside the scratch directory with a bare file name, because the report repeats the name
    // as given and a temporary path could not stand in a fixed expected text.
    const auto run = testing::runCli({"check", "mixed.strdef", "--font", testing::kDejaVuSans},
                                     {.workingDir = (dir / "mixed.strdef").parent_path()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The pool figure adds up from the UTF-8 bytes of each text plus one end byte: 5 for "Start",
    // 10 for id 2 with its two 2-byte characters, 4 for id 3 and 1,023 for the cut id 4 make
    // 1,042, and four end bytes give 1,046. Id 3 appears both as a problem and as information, so
    // the two counts in the summary overlap.
    const std::string expected =
        "mixed.strdef: 4 strings, font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
        "problem  id 3 PRIVATE: the font lacks U+E000\n"
        "problem  id 4 LONG: 1,500 units, the device keeps only the first 1,023\n"
        "info     id 2 STREET: beyond the built-in set: \u00DF (U+00DF), \u00FC (U+00FC)\n"
        "info     id 3 PRIVATE: beyond the built-in set: U+E000\n"
        "warning  id 4 LONG: budget: 16330 px too wide for its 170 px (16500 px, 1 line; budget 170 px, 2 lines, "
        "the preview field)\n"
        "text pool: 1046 of 65536 bytes\n"
        "TextFlags: 0x0001 (characters outside the device set)\n"
        "the font lacks 1 of its 114 glyphs: U+E000\n"
        "2 string(s) with problems, 2 string(s) beyond the built-in set\n"
        "1 string(s) over their budget\n";
    EXPECT_TRUE(testing::sameText(expected, run.out));
}

TEST(CliCheck, ExitStatusByFindings) {
    testing::ScratchDir dir;
    StringDefTable umlauts;
    umlauts.findOrInsert(1).defaultText = u"Gr\u00FC\u00DFe";
    umlauts.findOrInsert(2).defaultText = u"Plain";
    StringDefTable plain;
    plain.findOrInsert(1).defaultText = u"Plain";
    const std::string umlautFile = write(dir, "umlauts.strdef", umlauts);
    const std::string plainFile = write(dir, "plain.strdef", plain);
    const std::string mixedFile = write(dir, "mixed.strdef", mixedTable());

    // inOut and inErr are pieces that must occur in standard output and standard error; they need
    // not be the whole text.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inOut;
        const char* inErr;
    };
    // Characters beyond the built-in set are information and leave the status at 0. Status 1
    // stands for problems in the texts and also for a definition file or font that cannot be had,
    // and 2 for wrong arguments.
    const Case cases[] = {
        {{"check", kDemo}, 0, "0 string(s) with problems, 42 string(s) beyond the built-in set", ""},
        {{"check", kDemo, "--font", "DejaVu Sans"}, 0, "0 string(s) with problems", ""},
        {{"check", umlautFile}, 0, "info     id 1 : beyond the built-in set: \u00DF (U+00DF), \u00FC (U+00FC)", ""},
        {{"check", plainFile, "--font", "DejaVu Sans"}, 0, "TextFlags: 0x0000\n", ""},
        // Without a font only the cut text is a problem.
        {{"check", mixedFile}, 1, "1 string(s) with problems", ""},
        {{"check", (dir / "missing.strdef").string()}, 1, "", "quorvel-cli check: "},
        {{"check", plainFile, "--font", "No Such Font Family"}, 1, "", "No Such Font Family"},
        {{"check"}, 2, "", "FILE is required"},
    };
    for (const Case& c : cases) {
        // The last case has the command alone, so args[1] may be read only after the size is
        // checked.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no file");
        const testing::RunResult run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.status) << run.out << run.err;
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    }
}

// The TextFlags an export file records, read back with the strict reader.
TextFlags flagsOfExport(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = testing::readBytes(file);
    ExportContents contents;
    // A failed check is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The flags are returned even then.
    const ExportCheck check = readExport(bytes, contents);
    EXPECT_TRUE(check.ok()) << check.message();
    return contents.flags;
}

TEST(CliCheck, AgreesWithWhatTheExportRecords) {
    testing::ScratchDir dir;
    StringDefTable overflow;  // 70 texts of 2,001 bytes; the pool holds 32 of them
    // 32 texts take 64,032 of the 65,536 bytes. The 1,504 left are too few for the whole 33rd
    // text, so the pool is sure to fill up.
    for (uint16_t id = 1; id <= 70; ++id) overflow.findOrInsert(id).defaultText = std::u16string(1000, u'\u00E9');
    StringDefTable cyrillic;  // outside the set, inside the font
    cyrillic.findOrInsert(7).defaultText = u"\u0416\u0418\u0412";
    // The order matters: the checks after the loop pick the overflow file as files[2] and the
    // Cyrillic one as files[3].
    const std::string files[] = {kDemo, write(dir, "mixed.strdef", mixedTable()), write(dir, "overflow.strdef", overflow),
                                 write(dir, "cyrillic.strdef", cyrillic)};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const testing::RunResult check = runCli({"check", file, "--font", "DejaVu Sans", "--json"});
        // Both statuses are fine here, because some of the files have problems on purpose. The
        // loop compares the status with the number of problems further down.
        ASSERT_TRUE(check.exitCode == 0 || check.exitCode == 1) << check.err;
        const nlohmann::json doc = parsed(check.out);
        // Each round writes over the same output file, so its flags have to be read before the
        // next round. The export must succeed even for texts it cuts or that lack glyphs.
        const testing::RunResult exported = runCli({"export", file, (dir / "out.v5tx").string(), "--font", "DejaVu Sans"});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;

        const TextFlags recorded = flagsOfExport(dir / "out.v5tx");
        EXPECT_EQ(doc["textFlags"].get<TextFlags>(), recorded);
        // The flags of the single strings, joined by OR, must give those of the whole file, so no
        // flag may appear at the top that no string accounts for.
        TextFlags perString = 0;
        for (const auto& s : doc["strings"]) perString |= s["textFlags"].get<TextFlags>();
        EXPECT_EQ(perString, recorded);
        EXPECT_EQ(doc["pool"]["full"].get<bool>(), (recorded & TEXTFLAG_POOL_FULL) != 0);
        EXPECT_EQ(check.exitCode, doc["problems"].get<int>() > 0 ? 1 : 0);
        // The export warns about exactly the glyphs the check says the font lacks.
        for (const auto& unit : doc["font"]["missing"])
            EXPECT_NE(exported.err.find(unit.get<std::string>()), std::string::npos) << exported.err;
        if (doc["font"]["missing"].empty()) {
            EXPECT_EQ(exported.err.find("no glyph"), std::string::npos) << exported.err;
        }
    }

    const nlohmann::json overflowDoc = parsed(runCli({"check", files[2], "--json"}).out);
    EXPECT_EQ(overflowDoc["textFlags"], TEXTFLAG_POOL_FULL | TEXTFLAG_OUTSIDE_CHARSET);
    EXPECT_EQ(overflowDoc["pool"]["bytes"], 65536);
    EXPECT_EQ(overflowDoc["problems"], 38);  // the 33rd is cut off, 34 to 70 find no room at all
    const nlohmann::json cyrillicDoc = parsed(runCli({"check", files[3], "--font", "DejaVu Sans", "--json"}).out);
    EXPECT_EQ(cyrillicDoc["problems"], 0);
    // Has to stop the test if it fails, as the lines below index the first element.
    ASSERT_EQ(cyrillicDoc["strings"].size(), 1u);
    // The text has the order U+0416, U+0418, U+0412, while the list is expected sorted by code
    // point.
    EXPECT_EQ(cyrillicDoc["strings"][0]["beyondBuiltInSet"], (nlohmann::json{"U+0412", "U+0416", "U+0418"}));
    EXPECT_EQ(cyrillicDoc["strings"][0]["missingGlyphs"], nlohmann::json::array());
    EXPECT_GT(cyrillicDoc["strings"][0]["width"].get<int>(), 0);
}

TEST(CliInfo, PrintsTheTranslationProgressOfTheExample) {
    const testing::RunResult run = runCli({"info", kDemo});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 167 of 300 is 55.67 percent and has to be printed as 55, so the share is cut off and not
    // rounded to the nearest.
    EXPECT_NE(run.out.find("translated:    167\nprogress:      167 of 300 translated (55%)\n"), std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace quorvel
