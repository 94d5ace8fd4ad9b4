// quorvel-cli generate and verify, run as built.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/ExportFile.h"
#include "device/ExportReader.h"
#include "files/DefinitionFile.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::sameText;

// WorkedExample compares texts.bin with this byte for byte. The bytes belong to the definitions
// made by writeExample, so a change to its ids or default texts needs a new table here.
const Bytes kExampleTextsBin = testing::hexBytes(
    "00 00 00 00 18 00 00 00"
    " 00 00 00 80 0C 00 00 00 01 00 02 00"
    " 03 00 00 80 04 00 00 80 02 00 05 00"
    " 4F 4B 00 00 46 65 68 6C 65 72 00");

// Gives each definition a top-level item with its name as label and its id as data, because
// encodeDefinitions takes a tree along with the table. An empty table gives an empty tree, which
// the refusal test uses.
void writeDefinitions(const std::filesystem::path& file, StringDefTable& table) {
    BlockTree tree;
    for (const auto& [id, def] : table) tree.insertLast(BlockTree::NONE, def.name, id);
    testing::writeBytes(file, encodeDefinitions(tree, table));
}

// Ids 1, 2, 5 named A, B, C with the texts OK, "" and Fehler; 1 translated.
void writeExample(const std::filesystem::path& file) {
    StringDefTable table;
    // findOrInsert returns the entry already made for an id, so the four lines with id 1 fill one
    // definition.
    table.findOrInsert(1).name = u"A";
    table.findOrInsert(1).defaultText = u"OK";
    table.findOrInsert(1).translation = u"Gut";
    table.findOrInsert(1).translated = 15;
    // Id 2 gets no default text but still counts: the command reports 3 strings and the header
    // defines S_B. Ids 3 and 4 are left out, so the ids have a gap.
    table.findOrInsert(2).name = u"B";
    table.findOrInsert(5).name = u"C";
    table.findOrInsert(5).defaultText = u"Fehler";
    writeDefinitions(file, table);
}

// Without -C the output goes to the working directory, shown as "." in the messages. A missing
// make_texts.bat is reported but is no failure, so the exit status stays 0.
TEST(CliGenerate, WorkedExample) {
    testing::ScratchDir dir;
    writeExample(dir / "w.strdef");
    auto r = runCli({"generate", "w.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected =
        "Wrote ./fw_textIDs.h and ./texts.bin (3 strings)\n"
        "TextFlags: none\n"
        "make_texts.bat: not found in ., not run\n";
    EXPECT_TRUE(sameText(expected, r.out));
    // Each line is "#define S_" plus the name and the id, in id order and ended by CR LF. The
    // comparison is exact, so a change of line ending fails here.
    EXPECT_EQ(testing::readText(dir / "fw_textIDs.h"), "#define S_A 1\r\n#define S_B 2\r\n#define S_C 5\r\n");
    EXPECT_EQ(testing::readBytes(dir / "texts.bin"), kExampleTextsBin);
}

// Three runs share one output directory: with a build step that works, with the step switched off,
// and with a step that fails.
TEST(CliGenerate, DirectoryBatchAndFlags) {
    testing::ScratchDir dir;
    std::filesystem::create_directory(dir / "fw");
    StringDefTable table;
    table.findOrInsert(3).name = u"TAB";
    table.findOrInsert(3).defaultText = u"a\tb";
    table.findOrInsert(4).name = u"E";
    table.findOrInsert(4).defaultText = u"\u00E9";
    table.findOrInsert(6).name = u"OK";
    writeDefinitions(dir / "f.strdef", table);
    // The step is looked for in the directory given with -C, so it has to be in fw. Its output,
    // "built", is expected between the command's own TextFlags and exit status lines.
    testing::writeBytes(dir / "fw" / "make_texts.bat", testing::Bytes{'e', 'c', 'h', 'o', ' ', 'b', 'u', 'i', 'l', 't', '\n'});

    auto r = runCli({"generate", "f.strdef", "-C", "fw"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The 2 flagged strings are id 3, with a tab, and id 4, with U+00E9. Id 6 has a name but an
    // empty text, so it adds to the 3 strings written and not to the flagged ones.
    const std::string expected =
        "Wrote fw/fw_textIDs.h and fw/texts.bin (3 strings)\n"
        "TextFlags: characters outside the device set (2 string(s))\n"
        "built\n"
        "make_texts.bat: exit status 0\n";
    EXPECT_TRUE(sameText(expected, r.out));
    // With flagged characters the first byte is 0x01; in kExampleTextsBin, where the command
    // prints "TextFlags: none", it is 0x00.
    EXPECT_EQ(testing::readBytes(dir / "fw" / "texts.bin")[0], 0x01);

    r = runCli({"generate", "f.strdef", "-C", "fw", "--no-build"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The script is still in fw, so its output would show here if --no-build were ignored. The
    // option's own message contains "build" but not "built", so it can't match by accident.
    EXPECT_EQ(r.out.find("built"), std::string::npos);
    EXPECT_NE(r.out.find("make_texts.bat: not run (--no-build)"), std::string::npos) << r.out;

    // The step's status 4 appears in the message only; the command itself exits with 1.
    testing::writeBytes(dir / "fw" / "make_texts.bat", testing::Bytes{'e', 'x', 'i', 't', ' ', '4', '\n'});
    r = runCli({"generate", "f.strdef", "-C", "fw"}, {.workingDir = dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("make_texts.bat failed with exit status 4"), std::string::npos) << r.err;
}

// A job stopped while it waits for its build step stops the build step too (as make does), so
// that a cancelled build leaves nothing running on in the firmware tree.
TEST(CliGenerate, StoppedJobStopsItsBuildStep) {
    testing::ScratchDir dir;
    std::filesystem::create_directory(dir / "fw");
    std::filesystem::copy_file(std::string(QUORVEL_SOURCE_DIR) + "/examples/demo.strdef", dir / "in.strdef");
    // What the step starts in the background is stopped with it.
    const std::string step = "(sleep 1; echo > orphan) &\necho > started\nsleep 1\necho > finished\n";
    testing::writeBytes(dir / "fw" / "make_texts.bat", testing::Bytes(step.begin(), step.end()));
    // The shell polls for fw/started, so the signal comes when the step is already running and its
    // background part has been launched. The last sleep of 1.5 s outlasts the step's 1 s sleeps,
    // so a survivor would have written its file before the checks below.
    const std::string script = "'" + testing::cliPath().string() +
                               "' generate in.strdef -C fw >/dev/null & job=$!\n"
                               "while [ ! -e fw/started ]; do sleep 0.02; done\n"
                               "kill -TERM $job; wait $job; echo \"job $?\"; sleep 1.5\n";
    const auto r = testing::runProgram("/bin/sh", {"-c", script}, {.workingDir = dir.path()});
    // A shell reports a process ended by a signal as 128 plus the signal number, and SIGTERM is
    // 15, so 143. The job's own output goes to /dev/null, which leaves this line alone.
    EXPECT_EQ(r.out, "job 143\n") << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "fw" / "finished"));
    EXPECT_FALSE(std::filesystem::exists(dir / "fw" / "orphan"));
}

// Each refusal: its exit status, what the message names, and the files it must not write.
struct Refusal {
    std::vector<std::string> args;
    // 1 when the command was understood but could not do its work, 2 when the command line itself
    // is wrong, as with a missing file argument.
    int exitCode;
    // Each part must occur somewhere in standard error, in no set order. An empty list leaves just
    // the exit status to check.
    std::vector<std::string> inError;
    std::vector<std::string> notWritten;
};

// The cases run in order in one directory, so a file written by an earlier case would also fail a
// later one that lists it. EXPECT lets the remaining cases run after a failure, and the trace
// names the command line.
void expectRefusals(const testing::ScratchDir& dir, const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(testing::commandLine(c.args));
        const auto r = runCli(c.args, {.workingDir = dir.path()});
        EXPECT_EQ(r.exitCode, c.exitCode);
        for (const std::string& part : c.inError) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        for (const std::string& file : c.notWritten) EXPECT_FALSE(std::filesystem::exists(dir / file)) << file;
    }
}

TEST(CliGenerate, RefusalsAndFailures) {
    testing::ScratchDir dir;
    StringDefTable empty;
    writeDefinitions(dir / "empty.strdef", empty);
    StringDefTable bad;
    bad.findOrInsert(1).name = u"GOOD";
    // Put into the header as it is, this name would end its #define line and start another one.
    // The whole file is refused for it, although id 1 is fine, and the message names id 8.
    bad.findOrInsert(8).name = u"BAD 1\r\n#define X";
    writeDefinitions(dir / "bad.strdef", bad);
    writeExample(dir / "w.strdef");
    expectRefusals(dir, {
        {{"generate", "empty.strdef"}, 1, {"The file holds no string definitions"}, {"fw_textIDs.h", "texts.bin"}},
        {{"generate", "bad.strdef"}, 1, {"ids 8"}, {"fw_textIDs.h"}},
        {{"generate", "w.strdef", "-C", "missing"}, 1, {"missing/fw_textIDs.h", "missing/texts.bin"}, {}},
        {{"generate", "nothing.strdef"}, 1, {"nothing.strdef"}, {}},
        {{"generate"}, 2, {}, {}},
    });
}

TEST(CliVerify, ValidAndDamagedExports) {
    testing::ScratchDir dir;
    StringDefTable table;
    table.ver = 0x0102;
    // Each text has 19 characters and a terminating zero, so 20 bytes; 20 of them make the 400
    // bytes of text pool expected below. Equal texts are therefore counted once per id, not
    // shared.
    for (uint16_t id = 1; id <= 20; ++id) table.findOrInsert(id).defaultText = u"Setting value value";
    const Bytes glyphData = {6, 0, 10, 2, 2, 255, 0, 36, 219, 5, 1, 21, 1, 1, 0, 5, 1, 21, 1, 1, 0};
    // One record with two leaves stands for 2 glyphs. The strings follow the same count: 20 leaves
    // need 19 records.
    const std::vector<SearchNode> glyphTable = {SearchNode{{SEARCH_LEAF_BIT, SEARCH_LEAF_BIT | 9}, {'A', 'B'}}};
    Bytes file;
    ExportSummary summary;
    ASSERT_TRUE(buildExport(table, ExportGlyphs{glyphTable, glyphData}, file, &summary).ok());
    testing::writeBytes(dir / "good.v5tx", file);

    auto r = runCli({"verify", "good.v5tx"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared as a prefix, since what follows depends on how well the data packs. The packed size
    // comes from the summary buildExport filled in, so a change in compression does not break the
    // test.
    const std::string head =
        "good.v5tx: valid export file\n"
        "ver:        1.02\n"
        "glyphs:     2 (1 table records, 21 bytes of glyph data)\n"
        "strings:    20 (19 table records, 400 bytes of text pool)\n"
        "TextFlags:  none\n"
        "FO chunk:   " + std::to_string(summary.font.packedSize) + " bytes packed, 41 raw";
    EXPECT_TRUE(sameText(head, r.out.substr(0, head.size())));
    EXPECT_NE(r.out.find("compression ratio"), std::string::npos);

    Bytes damaged = file;
    // One flipped bit is enough. The expected message gives byte 16, where the checksum starts,
    // and not byte 17, which was changed.
    damaged[17] ^= 0x10;  // the checksum of "FO"
    testing::writeBytes(dir / "bad.v5tx", damaged);
    // Cut to 30 bytes, yet the expected position is byte 12: the message does not give the point
    // where the file ends.
    testing::writeBytes(dir / "short.v5tx", Bytes(file.begin(), file.begin() + 30));
    expectRefusals(dir, {
        {{"verify", "bad.v5tx"}, 1, {"bad.v5tx: byte 16: checksum mismatch"}, {}},
        {{"verify", "short.v5tx"}, 1, {"byte 12:"}, {}},
        {{"verify", "none.v5tx"}, 1, {"none.v5tx: No such file or directory"}, {}},
        {{"verify"}, 2, {}, {}},
    });
    // A damaged file gives its verdict on standard error only.
    EXPECT_TRUE(runCli({"verify", "bad.v5tx"}, {.workingDir = dir.path()}).out.empty());
}

TEST(CliGenerate, TextsBinIsTheTextChunkOfAnUntranslatedExport) {
    testing::ScratchDir dir;
    StringDefTable table;
    for (uint16_t id = 10; id < 60; ++id) {
        // Id 10 becomes S_K0 and its text "Menu entry 0". The letter and digit together repeat
        // only after 130 ids, so the 50 names differ, while the texts repeat every 10 ids.
        table.findOrInsert(id).name = u"S_" + std::u16string(1, char16_t(u'A' + id % 26)) + std::u16string(1, char16_t(u'0' + id % 10));
        table.findOrInsert(id).defaultText = u"Menu entry " + std::u16string(1, char16_t(u'0' + id % 10));
    }
    writeDefinitions(dir / "t.strdef", table);
    auto r = runCli({"generate", "t.strdef", "--no-build"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The export needs glyphs as well, but they do not matter to the result, as the comparison
    // below takes the text chunk alone.
    const Bytes glyphData = {6, 0, 10, 2, 2, 255, 0, 36, 219, 5, 1, 21, 1, 1, 0};
    const std::vector<SearchNode> glyphTable = {SearchNode{{SEARCH_LEAF_BIT, SEARCH_LEAF_BIT | 9}, {'A', 'B'}}};
    Bytes file;
    ASSERT_TRUE(buildExport(table, ExportGlyphs{glyphTable, glyphData}, file).ok());
    ExportContents contents;
    ASSERT_TRUE(readExport(file, contents).ok());
    // No string has a translation, so the export and generate both start from the default texts.
    // Both ways of writing the text chunk must stay equal to the byte.
    EXPECT_EQ(contents.text.raw, testing::readBytes(dir / "texts.bin"));
}

}  // namespace
}  // namespace quorvel
