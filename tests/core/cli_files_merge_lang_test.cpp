// quorvel-cli merge and lang, run as built: the files they write equal what the editor's
// merge and save would write, the refusals, and the errors that name the file and the cause.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/SaveDefinitions.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::runCli;

// Writes a file with one block and the given definitions (id, default text, translation,
// translated) at version ver.
struct Def {
    // Also supplies the name and the tree label, so id 4 becomes S4.
    uint16_t id;
    std::u16string text;
    std::u16string translation;
    // The tests here use 15 for a translation marked as translated and 0 for one that is not.
    int32_t translated;
};
void writeFile(const fs::path& file, uint16_t ver, const std::vector<Def>& defs, int32_t foni = 0) {
    BlockTree tree;
    StringDefTable table;
    table.ver = ver;
    // The block's label ends in the low digit of the version, so 0x0102 gives "Block 2". This lets
    // a test see from the tree which file it came from. Versions must end in 0 to 9 for the label
    // to be a digit.
    auto block = tree.insertLast(BlockTree::NONE, u"Block " + std::u16string(1, char16_t(u'0' + (ver & 0xF))), 0);
    for (const Def& d : defs) {
        StringDef& s = table.findOrInsert(d.id);
        s.name = u"S" + s.idText();
        s.defaultText = d.text;
        s.translation = d.translation;
        s.translated = d.translated;
        tree.insertLast(block, s.name, d.id);
    }
    Bytes bytes = encodeDefinitions(tree, table);
    if (foni != 0) {  // the writer always writes 0: patch the trailer's value
        // Sets a single byte, 8 from the end, so foni must be below 256. The offset follows the
        // layout of the trailer and has to change with it.
        bytes[bytes.size() - 8] = static_cast<uint8_t>(foni);
    }
    testing::writeBytes(file, bytes);
}

// What the editor holds after "Merge" of `next` while `old` is loaded, as bytes of a file.
Bytes mergedInProcess(const fs::path& old, const fs::path& next) {
    BlockTree tree;
    StringDefTable table;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns bytes.
    EXPECT_TRUE(ReadDefinitions(old, tree, table).ok());
    table.foni = 0;
    // Takes the new file first and the loaded one second, the reverse of the command line. The
    // result is left in tree and table, which are encoded next.
    EXPECT_EQ(mergeFile(next, old, tree, table).status, MERGE_OK);
    return encodeDefinitions(tree, table);
}

class CliMerge : public ::testing::Test {
protected:
    // The two files cover the four cases of a merge: id 1 keeps its default text, id 2 has a
    // changed one, id 3 exists only in the old file and id 4 only in the new one.
    void SetUp() override {
        writeFile(dir / "old.strdef", 0x0101,
                  {{1, u"Start", u"Starten", 15}, {2, u"Stop", u"Halt", 15}, {3, u"Gone", u"Weg", 15}});
        writeFile(dir / "new.strdef", 0x0102,
                  {{1, u"Start", u"", 0}, {2, u"Stop now", u"", 0}, {4, u"New", u"", 0}});
    }
    // googletest makes a new fixture object for each test, so each starts with an empty directory
    // and SetUp fills it afresh.
    testing::ScratchDir dir;
};

TEST_F(CliMerge, WritesWhatTheEditorWouldSave) {
    auto r = runCli({"merge", "old.strdef", "new.strdef", "-o", "out.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Shows that command and library agree, but would also pass if both were wrong in the same
    // way. The checks below state the expected result itself.
    EXPECT_EQ(testing::readBytes(dir / "out.strdef"), mergedInProcess(dir / "old.strdef", dir / "new.strdef"));
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(ReadDefinitions(dir / "out.strdef", tree, table).ok());
    EXPECT_EQ(table.ver, 0x0102);
    // Ids 1, 2 and 4: the new file decides which strings exist, so 3 is dropped.
    EXPECT_EQ(table.count(), 3u);
    EXPECT_EQ(table.find(1)->translation, u"Starten");
    EXPECT_EQ(table.find(1)->translated, 15);
    // The default text went from "Stop" to "Stop now". The old translation is kept as a starting
    // point, but its mark falls from 15 to 0.
    EXPECT_EQ(table.find(2)->translation, u"Halt");
    EXPECT_EQ(table.find(2)->translated, 0);
    // The tree is the new file's, as the 2 in the block label shows. The text form is label:data,
    // with children in braces.
    EXPECT_EQ(testing::treeText(tree), "Block 2:0{S1:1 S2:2 S4:4}");
}

TEST_F(CliMerge, NamesTranslationsNotCarriedOverForNotBeingMarked) {
    // 2's default text changed as well: its draft is just as gone.
    writeFile(dir / "draft.strdef", 0x0101, {{1, u"Start", u"Starten?", 0}, {2, u"Stop", u"Halt?", 0}});
    // The output is also the old file, so the drafts survive just in the backup, and the message
    // has to name that one.
    auto r = runCli({"merge", "draft.strdef", "new.strdef", "-o", "draft.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("2 translation(s) not marked translated were not carried over (id 1, 2); "
                         "draft.strdef.bck1 still holds them"),
              std::string::npos)
        << r.err;
    // Both translations in use are marked here, so there is no notice. Losing id 3 together with
    // its string doesn't cause one either.
    r = runCli({"merge", "old.strdef", "new.strdef", "-o", "out.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("not carried over"), std::string::npos) << r.err;
    // A release that brings its own marked translation of an unchanged text replaces OLD's: named.
    writeFile(dir / "own.strdef", 0x0102, {{1, u"Start", u"Los", 15}, {2, u"Stop", u"Halt", 15}});
    // Only id 1 is named: its "Starten" gives way to "Los", while id 2 has "Halt" in both files
    // and loses nothing. The old file is not overwritten this time, so the message points to it
    // and not to a backup.
    r = runCli({"merge", "old.strdef", "own.strdef", "-o", "out.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("1 translation(s) were replaced by the ones own.strdef carries (id 1); old.strdef still "
                         "holds them"),
              std::string::npos)
        << r.err;
}

TEST_F(CliMerge, InPlaceRevokesTheAcceptancesOfStringsThatChanged) {
    // 1 keeps its default text, 2's changed, 3 is gone: only 1's acceptance still holds.
    testing::writeText(dir / "old.strdef.accepted", "# reviewed\n1 placeholders\n2 placeholders\n3 length\n");
    // Writing to another file creates no acceptance file beside it. The run in place that follows
    // is the one that edits the list.
    auto r = runCli({"merge", "old.strdef", "new.strdef", "-o", "out.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.strdef.accepted"));
    r = runCli({"merge", "old.strdef", "new.strdef", "-o", "old.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Lines for ids 2 and 3 are gone, while the comment line and the line for id 1 stay as they
    // were.
    EXPECT_EQ(testing::readText(dir / "old.strdef.accepted"), "# reviewed\n1 placeholders\n");
}

TEST_F(CliMerge, AnAcceptanceFileThatCannotBeWrittenStopsTheMergeBeforeAnythingChanged) {
    testing::writeText(dir / "old.strdef.accepted", "2 placeholders\n");
    // Without an option this call replaces the permissions, so the owner loses the right to write.
    fs::permissions(dir / "old.strdef.accepted", fs::perms::owner_read | fs::perms::group_read);
    const Bytes old = testing::readBytes(dir / "old.strdef");
    auto r = runCli({"merge", "old.strdef", "new.strdef", "-o", "old.strdef"}, {.workingDir = dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("old.strdef.accepted"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    // The refusal has to come before the first change: neither the definitions nor a backup may
    // have been written. Otherwise acceptances for the old texts would stand beside the merged
    // ones.
    EXPECT_EQ(testing::readBytes(dir / "old.strdef"), old);
    EXPECT_FALSE(fs::exists(dir / "old.strdef.bck1"));
    // Once it can be written, the merge revokes what no longer holds, as it would have at first.
    fs::permissions(dir / "old.strdef.accepted", fs::perms::owner_write, fs::perm_options::add);
    r = runCli({"merge", "old.strdef", "new.strdef", "-o", "old.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The only acceptance was for id 2, whose text changed. The file is left empty, not removed.
    EXPECT_EQ(testing::readText(dir / "old.strdef.accepted"), "");
}

TEST_F(CliMerge, InPlaceKeepsTheOldFileAsBackupOne) {
    const Bytes old = testing::readBytes(dir / "old.strdef");
    auto r = runCli({"merge", "old.strdef", "new.strdef", "-o", "old.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The backup holds the old bytes exactly, so it can serve as the old file in the merges that
    // follow; old.strdef itself now holds the merged result.
    EXPECT_EQ(testing::readBytes(dir / "old.strdef.bck1"), old);
    // An output that already holds the result is not touched: no backup.
    r = runCli({"merge", "old.strdef.bck1", "new.strdef", "-o", "copy.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(": wrote copy.strdef ("), std::string::npos) << r.out;
    // The same command again finds the result already in copy.strdef and reports "unchanged"
    // instead of "wrote". Without that check a repeated run would add a backup equal to the file.
    r = runCli({"merge", "old.strdef.bck1", "new.strdef", "-o", "copy.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(": unchanged copy.strdef ("), std::string::npos) << r.out;
    EXPECT_EQ(testing::readBytes(dir / "copy.strdef"), testing::readBytes(dir / "old.strdef"));
    EXPECT_FALSE(fs::exists(dir / "copy.strdef.bck1"));
}

TEST_F(CliMerge, Refusals) {
    // A hundred bytes of 0xFF, which the reader cannot load as definitions.
    testing::writeBytes(dir / "cut.strdef", Bytes(100, 0xFF));
    // The cases are a merge of a file with itself, a merge with an older version (the files of
    // SetUp swapped, 1.01 into 1.02), and a new file that does not load.
    const struct {
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
        {{"merge", "old.strdef", "old.strdef", "-o", "out.strdef"},
         "It's no use merging with the same file that is already loaded"},
        {{"merge", "new.strdef", "old.strdef", "-o", "out.strdef"},
         "The file to be merged (1.01) with is older than the existing (1.02)"},
        {{"merge", "old.strdef", "cut.strdef", "-o", "out.strdef"}, "cut.strdef: can't load file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::commandLine(c.args));
        const auto r = runCli(c.args, {.workingDir = dir.path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        // Checked after each case, as they all name the same output and a file left by one would
        // hide which of them wrote it.
        EXPECT_FALSE(fs::exists(dir / "out.strdef"));
    }
}

TEST_F(CliMerge, OldFileMarkedNotToBeSavedOver) {
    // The last argument sets foni to 1, which marks the file as not to be saved over.
    writeFile(dir / "locked.strdef", 0x0101, {{1, u"Start", u"Starten", 15}}, 1);
    // The link's target is relative and so is resolved from the directory of the link, not from
    // the one the test runs in.
    fs::create_symlink("locked.strdef", dir / "link.strdef");
    const Bytes locked = testing::readBytes(dir / "locked.strdef");
    // However the output names the file: as given, with "./", absolute, through a link.
    for (const std::string& output :
         {std::string("locked.strdef"), std::string("./locked.strdef"), (dir / "locked.strdef").string(),
          std::string("link.strdef")}) {
        SCOPED_TRACE(output);
        auto inPlace = runCli({"merge", "locked.strdef", "new.strdef", "-o", output}, {.workingDir = dir.path()});
        EXPECT_EQ(inPlace.exitCode, 1);
        EXPECT_NE(inPlace.err.find("You won't be able to save the changes on this file"), std::string::npos)
            << inPlace.err;
        // Holds for the link as well: the bytes are read through the real name, so a write through
        // link.strdef would show here.
        EXPECT_EQ(testing::readBytes(dir / "locked.strdef"), locked);
        EXPECT_FALSE(fs::exists(dir / "locked.strdef.bck1"));
    }
    // The mark protects the file, not its content: the same merge into another file succeeds, with
    // a warning.
    auto elsewhere = runCli({"merge", "locked.strdef", "new.strdef", "-o", "out.strdef"}, {.workingDir = dir.path()});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("warning"), std::string::npos);
}

TEST(CliLang, WritesTheLanguageFileInTheCurrentDirectory) {
    testing::ScratchDir dir;
    writeFile(dir / "de.strdef", 0x0105, {{1, u"Start", u"Starten", 15}, {9, u"Stop", u"", 0}});
    const Bytes source = testing::readBytes(dir / "de.strdef");
    // Something is already there under the output name, so the run has to replace it. Unlike a
    // merge in place, it leaves no .bck1, as checked below.
    testing::writeBytes(dir / kLanguageFileName, {1, 2, 3});
    auto r = runCli({"lang", "de.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testing::readBytes(dir / kLanguageFileName), source);  // same content, foni 0
    EXPECT_EQ(testing::readBytes(dir / "de.strdef"), source);
    EXPECT_FALSE(fs::exists(dir / (std::string(kLanguageFileName) + ".bck1")));
    // A finished run must not leave behind the temporary files that saving may use.
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());

    fs::create_directory(dir / "out");
    // With -o the path is taken relative to the working directory, and the content is the same as
    // without it.
    r = runCli({"lang", "de.strdef", "-o", "out/lang.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testing::readBytes(dir / "out" / "lang.strdef"), source);
}

// Stricter than merge, which lets a marked file go to another output with a warning: lang refuses
// it with status 1 and creates nothing.
TEST(CliLang, FileWithFoniWritesNothing) {
    testing::ScratchDir dir;
    writeFile(dir / "locked.strdef", 0x0105, {{1, u"Start", u"Starten", 15}}, 3);
    auto r = runCli({"lang", "locked.strdef"}, {.workingDir = dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("locked.strdef: You won't be able to save the changes on this file"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / kLanguageFileName));
}

struct FailureCase {
    // Printed with each failed check, to tell which row of the table it belongs to.
    const char* name;
    // The whole command line in one string, split by testing::words before the run. Refusals in
    // merge pass a list instead.
    std::string args;
    // 1 when a file can't be used, 2 when the command line is wrong.
    int exitCode;
    const char* message;
};

TEST(CliErrors, NameTheFileAndTheCause) {
    testing::ScratchDir dir;
    testing::writeBytes(dir / "cut.strdef", testing::hexBytes("FF FE FF 09 56 00 44 00"));
    testing::writeBytes(dir / "zip.strdef", testing::hexBytes("09 50 4B 03 04 14 00 00 00 08 00 00 00 00"));
    // The four bytes 01 00 00 00 after the magic are the reserved word, lowest byte first; the
    // message prints it as 0x00000001.
    testing::writeBytes(dir / "hdr.strdef", testing::hexBytes("09 56 44 35 73 74 72 64 65 66 01 00 00 00 FF FF"));
    // The rows with status 2 name files that do not exist, such as a.strdef. Getting 2 and not 1
    // shows that the command line is judged before a file is opened.
    const FailureCase cases[] = {
        {"missing file", "info missing.strdef", 1, "missing.strdef: cannot open: No such file or directory"},
        {"directory", "dump .", 1, ".: cannot open: Is a directory"},
        {"cut short", "dump cut.strdef", 1, "cut.strdef: can't load file: the file is cut short in the magic at byte 0"},
        {"bad magic", "lang zip.strdef", 1, "zip.strdef: not a definition file"},
        {"bad header", "info hdr.strdef", 1, "hdr.strdef: bad header: the reserved word after the magic is 0x00000001"},
        {"no file given", "info", 2, "FILE is required"},
        {"unknown option", "dump --bogus x.strdef", 2, "--bogus"},
        {"unknown option for the file", "info --bogus", 2, "unknown option '--bogus'"},
        {"file named like an option", "info -x.strdef", 2,
         "unknown option '-x.strdef' (a file whose name starts with \"-\" is given as ./-x.strdef or after --)"},
        {"merge without output", "merge a.strdef b.strdef", 2, "--output is required"},
        {"lang with two files", "lang a.strdef b.strdef", 2, "not expected"},
    };
    for (const auto& c : cases) {
        auto r = runCli(testing::words(c.args), {.workingDir = dir.path()});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        if (c.exitCode == 2) {  // what is wrong, and where to read more
            EXPECT_NE(r.err.find("--help' for more information.\n"), std::string::npos) << c.name << ": " << r.err;
            // Two newlines mean one line for the mistake and one for the hint, so the full help
            // text must not be printed here.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << c.name << ": " << r.err;
        }
        // Errors go to standard error alone, so a redirected dump holds no message text.
        EXPECT_TRUE(r.out.empty()) << c.name << ": " << r.out;
    }
}

}  // namespace
}  // namespace quorvel
