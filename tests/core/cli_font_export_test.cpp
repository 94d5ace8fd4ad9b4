// quorvel-cli export: the file the editor's "Export with font" writes, through the real tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "device/ByteOrder.h"
#include "device/ChunkUnpacker.h"
#include "device/ExportFile.h"
#include "files/DefinitionFile.h"
#include "support/ProgramRun.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

using testing::readBytes;
using testing::runCli;

// The tests run the built tool on definition files written from in-memory tables into a scratch
// folder, then judge it by exit code, printed text and the bytes on disk. For the main export,
// readBack and renderDejaVu repeat the work in process, starting from the same input file, and the
// tool's output must equal that result byte for byte. Other tests push one limit at a time: a full
// text pool, a full glyph table, texts the device cannot show, damaged glyphs and paths that are
// no font. Where an export must fail, the output path is also checked, since a refused export may
// neither create nor change it.
StringDefTable sampleTable() {
    StringDefTable table;
    StringDef& hello = table.findOrInsert(1);
    hello.name = u"HELLO";
    hello.defaultText = u"Hello";
    StringDef& temperature = table.findOrInsert(2);
    temperature.name = u"TEMPERATURE";
    temperature.defaultText = u"Temperature";
    temperature.translation = u" Temperatur \u00B0C ";
    temperature.translated = 15;
    StringDef& privateUse = table.findOrInsert(300);
    privateUse.name = u"PRIVATE";
    privateUse.defaultText = u"\u00E4\uE000";  // DejaVu Sans has no glyph for U+E000
    return table;
}

// The table as the tool reads it back from the file.
StringDefTable readBack(const std::filesystem::path& file) {
    // The check below is an EXPECT because the fatal ASSERT forms return without a value and so do
    // not compile in a function that returns one. After a failed read the caller goes on with
    // whatever the table then holds.
    BlockTree tree;
    StringDefTable table;
    EXPECT_TRUE(ReadDefinitions(file, tree, table).ok());
    return table;
}

// The caller must build its export from the same table it passes here, because the glyphs are
// chosen for the texts of that table.
RenderedFont renderDejaVu(StringDefTable& table) {
    auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice("DejaVu Sans")), table);
    EXPECT_TRUE(std::holds_alternative<RenderedFont>(rendered));
    // After a failed rendering an empty font is returned, so the failure recorded above is
    // followed by a plain mismatch in the caller and not by an exception from std::get.
    return std::holds_alternative<RenderedFont>(rendered) ? std::get<RenderedFont>(std::move(rendered)) : RenderedFont{};
}

// The pool's zero byte ends a text at U+0000: exported all the same, with a warning.
TEST(CliExport, WarnsOfTextsThatU0000EndsEarly) {
    testing::ScratchDir dir;
    StringDefTable source;
    StringDef& baud = source.findOrInsert(400);
    baud.name = u"BAUD";
    // The length is given because a string made from the bare literal would stop at the zero and
    // keep only the 4 units of "1200". With it all 8 units are kept: 4 digits, the zero, a space
    // and "Bd".
    baud.defaultText = std::u16string(u"1200\0 Bd", 8);
    testing::writeDefinitionFile(dir / "in.strdef", source);
    const testing::RunResult run = runCli({"export", (dir / "in.strdef").string(), (dir / "out.v5tx").string(), "--font", "DejaVu Sans"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("1 string(s) hold U+0000, where the device ends the text"), std::string::npos) << run.err;
}

TEST(CliExport, WritesTheFileOfExportWithFont) {
    testing::ScratchDir dir;
    StringDefTable source = sampleTable();
    testing::writeDefinitionFile(dir / "in.strdef", source);

    const testing::RunResult run = runCli({"export", (dir / "in.strdef").string(), (dir / "out.v5tx").string(), "--font", "DejaVu Sans"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Font:      /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), std::string::npos) << run.out;
    // The glyph count is one more than the number of table records, here 113 to 112. The full
    // table in the last test shows the same step, 4097 to 4096.
    EXPECT_NE(run.out.find("Glyphs:    113 (112 table records"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Strings:   3"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("U+E000"), std::string::npos) << run.err;

    // the same bytes as the export built here from the same definitions and font
    StringDefTable table = readBack(dir / "in.strdef");
    // The table comes from the file and not from source, so both sides start from what the tool
    // itself could read, whatever writing and reading do to a text such as the one with outer
    // spaces.
    const RenderedFont font = renderDejaVu(table);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(buildExport(table, ExportGlyphs{font.glyphTable, font.glyphData}, expected).ok());
    const std::vector<uint8_t> file = readBytes(dir / "out.v5tx");
    // This is fatal because the chunk is taken apart below at fixed offsets, which mean nothing in
    // a file that already differs.
    ASSERT_EQ(file, expected);

    // and the "FO" chunk carries that font: count, table records, length, glyph data
    ASSERT_GT(file.size(), 24u);
    // The offsets count from the start of the file: the tag at bytes 10 and 11, the packed size at
    // 12, the unpacked size at 20 and the packed data from 24. The size check above keeps these
    // reads inside the file.
    EXPECT_EQ(std::string(file.begin() + 10, file.begin() + 12), "FO");
    const uint32_t packedSize = loadU32(&file[12]);
    const uint32_t rawSize = loadU32(&file[20]);
    // A wrong packed size would make the subspan below reach past the end of the file, which is
    // undefined behaviour, so it is checked first.
    ASSERT_LE(24u + packedSize, file.size());
    std::vector<uint8_t> raw;
    ASSERT_TRUE(unpack(std::span(file).subspan(24, packedSize), rawSize, raw).ok());
    std::vector<uint8_t> payload;
    // The payload is put together field by field here, so the layout is pinned down by the test
    // itself and not only by agreement with buildExport.
    putU32(payload, static_cast<uint32_t>(font.glyphTableCount()));
    encodeSearchNodes(font.glyphTable, payload);
    putU32(payload, static_cast<uint32_t>(font.glyphDataLength()));
    payload.insert(payload.end(), font.glyphData.begin(), font.glyphData.end());
    EXPECT_EQ(raw, payload);
}

TEST(CliExport, CharactersBeyondU16AreNamedAsTheDeviceSeesThem) {
    testing::ScratchDir dir;
    StringDefTable source;
    StringDef& smile = source.findOrInsert(1);
    smile.name = u"SMILE";
    // In UTF-16 this character takes two code units, U+D83D and U+DE00. The warning must name the
    // whole character, and the search for U+D83D below makes sure the first half is not reported
    // as a character of its own.
    smile.defaultText = u"Smile \U0001F600";
    testing::writeDefinitionFile(dir / "in.strdef", source);
    const testing::RunResult run = runCli({"export", (dir / "in.strdef").string(), (dir / "out.v5tx").string(), "--font", "DejaVu Sans"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("characters beyond U+FFFF, which the device cannot show as it works in 16-bit code units: "
                           "\U0001F600 (U+1F600)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("U+D83D"), std::string::npos) << run.err;

    // The check command has to give the same reason on standard output, and must not blame the
    // font for a character the device could not show with any font.
    const testing::RunResult check = runCli({"check", (dir / "in.strdef").string(), "--font", "DejaVu Sans"});
    EXPECT_NE(check.out.find("problem  id 1 SMILE: characters beyond U+FFFF"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("the texts hold characters beyond U+FFFF"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("the font lacks"), std::string::npos) << check.out;
}

// Strings the text pool has no room for are missing on the device: said on standard error
// whatever the output, as standard output may be the export file itself or thrown away.
TEST(CliExport, AFullTextPoolIsAWarning) {
    testing::ScratchDir dir;
    StringDefTable source;
    // Each text takes 1,000 bytes and its zero, so 65 of them need 65,065 bytes and a 66th would
    // bring that to 66,066. Of the 70 strings 5 are left over, which is the number the warning
    // must give.
    for (uint16_t id = 1; id <= 70; ++id) {  // 65 texts of 1,000 bytes and their zeros fit in the pool
        StringDef& def = source.findOrInsert(id);
        def.name = u"LONG_" + def.idText();
        def.defaultText = std::u16string(1000, u'x');
    }
    testing::writeDefinitionFile(dir / "in.strdef", source);
    // The generate job names this folder with -C, so it is made beforehand. The jobs use relative
    // paths, which resolve because each run starts in the scratch folder.
    std::filesystem::create_directory(dir / "fw");
    const std::vector<std::vector<std::string>> jobs = {
        {"export", "in.strdef", "out.v5tx", "--font", "DejaVu Sans"},
        {"export", "in.strdef", "-", "--font", "DejaVu Sans"},
        {"generate", "in.strdef", "-C", "fw", "--no-build"},
    };
    for (const auto& job : jobs) {
        const testing::RunResult run = runCli(job, {.workingDir = dir.path()});
        ASSERT_EQ(run.exitCode, 0) << job[0] << ": " << run.err;
        // The searched text begins at the colon, so whatever the tool prints before it may differ
        // between export and generate.
        EXPECT_NE(run.err.find(": warning: the text pool is full: 5 string(s) are cut or left out on the device"),
                  std::string::npos)
            << job[0] << ": " << run.err;
    }
}

TEST(CliExport, ExportsOfTheDemoPassVerify) {
    testing::ScratchDir dir;
    const std::string demo = std::string(QUORVEL_SOURCE_DIR) + "/examples/demo.strdef";
    // The three fonts cover the ways to name one: a family, a family with styles, and a path to a
    // font file. The folder constant is joined to the file name directly, so it has to end in a
    // slash.
    const std::string fonts[] = {"DejaVu Sans", "DejaVu Serif:bold:italic", std::string(testing::kDejaVuDir) + "DejaVuSansMono.ttf"};
    for (const std::string& font : fonts) {
        const std::string out = (dir / "demo.v5tx").string();
        const testing::RunResult exported = runCli({"export", demo, out, "--font", font});
        // Each font writes to the same path, so a failed export must stop the test here, or verify
        // would pass on the file left by the font before.
        ASSERT_EQ(exported.exitCode, 0) << font << "\n" << exported.err;
        const testing::RunResult verified = runCli({"verify", out});
        EXPECT_EQ(verified.exitCode, 0) << font << "\n" << verified.out << verified.err;
        EXPECT_NE(verified.out.find("valid export file"), std::string::npos) << verified.out;
    }
}

TEST(CliExport, FailuresAreReportedAndWriteNothing) {
    testing::ScratchDir dir;
    StringDefTable table = sampleTable();
    testing::writeDefinitionFile(dir / "in.strdef", table);
    const std::string in = (dir / "in.strdef").string();
    // The output path is filled with a known text before the runs, so that a failing export which
    // truncates or replaces the file is noticed. The stream is a temporary and is closed before
    // the tool starts.
    const std::string out = (dir / "out.v5tx").string();
    { std::ofstream(out) << "earlier export"; }

    const struct {
        std::vector<std::string> args;
        // The exit code tells two kinds of failure apart: 2 for a command line that is wrong in
        // itself, such as a missing --font or the style "boldd", and 1 for a well-formed one that
        // cannot be carried out, such as a face that is not installed.
        int exitCode;
        std::string inError;
    } cases[] = {
        {{"export", in, out, "--font", "Quorvel No Such Face"}, 1, "No font found named \"Quorvel No Such Face\""},
        {{"export", in, (dir / "missing" / "out.v5tx").string(), "--font", "DejaVu Sans"}, 1, ""},
        {{"export", (dir / "nothing.strdef").string(), out, "--font", "DejaVu Sans"}, 1, ""},
        {{"export", in, out}, 2, "--font"},  // it is required
        // a font text that chooses no face is a wrong command line; a face the family lacks is not found
        {{"export", in, out, "--font", "DejaVu Sans:boldd"}, 2, "export: --font: \"boldd\" in \"DejaVu Sans:boldd\""},
        {{"export", in, out, "--font", "DejaVu Sans-12"}, 2, "gives a size"},
        {{"export", in, out, "--font", "DejaVu Sans Mono:condensed"}, 1, "no face narrower than normal; its styles are "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::commandLine(c.args));
        const testing::RunResult run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_FALSE(run.err.empty());
        EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
    }
    // The tool must not create the missing parent folder of an output path. The old content is
    // compared once after the loop, which is enough because nothing restores it between the cases.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    const std::vector<uint8_t> earlier = readBytes(out);
    EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "earlier export");
}

// Glyphs the font maps but cannot load are named as damaged: the export writes nothing rather
// than texts the device would draw with boxes, and the check fails saying so, not "lacks".
TEST(CliExport, DamagedGlyphsFailTheExportAndTheCheck) {
    testing::ScratchDir dir;
    const std::string font = (dir / "damaged-glyphs.ttf").string();
    testing::writeFontWithDamagedGlyphs(font);
    const std::string demo = std::string(QUORVEL_SOURCE_DIR) + "/examples/demo.strdef";
    const std::string out = (dir / "out.v5tx").string();

    const testing::RunResult exported = runCli({"export", demo, out, "--font", font});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(exported.err.find(font + ": the font's glyphs for "), std::string::npos) << exported.err;
    EXPECT_NE(exported.err.find("are damaged and cannot be drawn: U+"), std::string::npos) << exported.err;
    // Damaged and missing glyphs are separate findings, so the wording for a missing glyph must
    // not turn up here. The same holds for "the font lacks" in the check below.
    EXPECT_EQ(exported.err.find("no glyph"), std::string::npos) << exported.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    const testing::RunResult checked = runCli({"check", demo, "--font", font});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.out.find("the font's glyphs are damaged for "), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find("the font lacks"), std::string::npos) << checked.out;
}

// A FIFO or a device given as the font is never read (it would block or never end).
TEST(CliExport, FontPathsThatAreNoFilesAreNamedForWhatTheyAre) {
    testing::ScratchDir dir;
    StringDefTable table = sampleTable();
    testing::writeDefinitionFile(dir / "in.strdef", table);
    const std::string fifo = (dir / "font.ttf").string();
    // This is fatal because without the pipe the path would not exist, and the tool would fail for
    // another reason than the one tested. The .ttf ending makes the path look like a font, so the
    // name alone does not give it away.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "").string(), "is not a font file: it is a folder"},
        {fifo, "is not a font file: it is a named pipe (FIFO)"},
        {"/dev/zero", "is not a font file: it is a device"},
    };
    for (const auto& [font, words] : cases) {
        const testing::RunResult run = runCli({"export", (dir / "in.strdef").string(), (dir / "out.v5tx").string(), "--font", font});
        EXPECT_EQ(run.exitCode, 1) << font;
        EXPECT_NE(run.err.find("\"" + font + "\" " + words), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.v5tx"));
    }
}

TEST(CliExport, At4098CharactersTheGlyphTableIsFull) {
    testing::ScratchDir dir;
    const std::string out = (dir / "out.v5tx").string();
    // 111 default code units and n more from U+3000, which the default set does not hold
    auto exportWith = [&](size_t extra) {
        StringDefTable table;
        StringDef& def = table.findOrInsert(7);
        def.name = u"MANY";
        // Each added unit is a new character, so each one needs a glyph of its own. Even the
        // longest text ends at U+3F92, well below the surrogates, so no two units join into one
        // character.
        for (size_t i = 0; i < extra; ++i) def.defaultText.push_back(static_cast<char16_t>(0x3000 + i));
        testing::writeDefinitionFile(dir / "many.strdef", table);
        return runCli({"export", (dir / "many.strdef").string(), out, "--font", "DejaVu Sans"});
    };
    // 3,987 added characters and the 111 default ones make 4,098, one more than fits. This case
    // must run before the one that succeeds, because it also checks that no output file exists.
    testing::RunResult run = exportWith(4098 - 111);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Too many characters, max. is 4096"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    // 3,986 added characters make 4,097 glyphs, which fill the 4,096 table records exactly.
    run = exportWith(4097 - 111);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Glyphs:    4097 (4096 table records"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quorvel
