// quorvel-cli po-export and po-import, run as a user runs them, checked with gettext's own tools.
#include <gtest/gtest.h>

#include <fstream>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using testing::readText;
using testing::RunResult;
using testing::ScratchDir;

// quorvel-cli in the scratch folder, on a command line as the tests write it (words at blanks).
RunResult cli(const ScratchDir& dir, const std::string& line) {
    // Splitting at blanks means no argument given here can hold a blank or a line break. Tests
    // that need one hand runCli a list instead, as the bad language names do.
    return testing::runCli(testing::words(line), {.workingDir = dir.path()});
}

// gettext's tools as a translator types them: some lines are pipelines, so they go to the shell.
RunResult shell(const ScratchDir& dir, const std::string& script) {
    // The exit code of a pipeline is that of its last command, so a failure in an earlier stage
    // shows only in what the last one makes of its input.
    return testing::runProgram("/bin/sh", {"-c", script}, {.workingDir = dir.path()});
}

// A definition file like a real one, small: nested blocks, translated, fuzzy and untranslated
// strings, line breaks and the device's special characters.
void writeSample(const std::string& path, int32_t foni = 0) {
    BlockTree tree;
    StringDefTable table;
    // High byte major, low byte minor: 0x0103 comes out as "1.03" in the Project-Id-Version header
    // of the export.
    table.ver = 0x0103;
    struct Row {
        uint16_t id;
        const char* name;
        std::u16string defaultText, translation;
        // Together with the translation this gives the state the export counts: 15 with a text is
        // translated (100, 101, 201), 0 with a text is fuzzy (102), 0 without one is untranslated
        // (200, 300). Adding or changing a row changes the "6 entries, 3 translated, 1 fuzzy, 2
        // untranslated" expected below, and the six of the gettext tools test.
        int32_t translated;
        std::u16string description;
    };
    // The odd texts are there for the round trip: a CR LF pair, a "%d" followed by a degree sign,
    // the control character U+0007 and letters beyond ASCII must all come back from the PO file
    // unchanged.
    const Row rows[] = {
        {100, "MENU_MAIN", u"Main menu", u"Hauptmen\u00FC", 15, u"Title of the first screen"},
        {101, "MENU_SETTINGS", u"Settings", u"Einstellungen", 15, {}},
        {102, "MENU_BACK", u"Back", u"Zur\u00FCck", 0, u"Soft key"},
        {200, "ERR_TEMP", u"Temperature too high:\r\n%d \u00B0C", u"", 0, u"%d is the temperature"},
        {201, "ERR_BEEP", u"Alarm\u0007", u"Alarm\u0007", 15, {}},
        {300, "UNIT_MM", u"mm", u"", 0, {}},
    };
    BlockTree::Item menus = tree.insertLast(BlockTree::NONE, u"Menus");
    BlockTree::Item errors = tree.insertLast(BlockTree::NONE, u"Errors");
    // Units hangs below Errors, not beside it, so the sample has a block two levels deep.
    BlockTree::Item units = tree.insertLast(errors, u"Units");
    for (const Row& row : rows) {
        StringDef& def = table.findOrInsert(row.id);
        def.name = fromAscii(row.name);
        def.defaultText = row.defaultText;
        def.translation = row.translation;
        def.translated = row.translated;
        def.description = row.description;
        // The id alone picks the block: below 200 Menus, 200 to 299 Errors, from 300 on Units.
        BlockTree::Item parent = row.id < 200 ? menus : row.id < 300 ? errors : units;
        // The string's item carries the id, which is what ties the place in the tree to the
        // definition in the table.
        tree.insertLast(parent, def.name, row.id);
    }
    std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    // Patched into the encoded bytes at a fixed distance from the end, so it depends on the layout
    // of the file's tail. A single byte is replaced: a value above 255 would lose its upper part.
    // With 0 the bytes stay as encoded.
    if (foni != 0) bytes[bytes.size() - 8] = static_cast<uint8_t>(foni);  // the foni value before the end mark
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before a test starts the tool on it. Binary mode keeps the bytes as encoded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

StringDefTable load(const std::string& path) {
    BlockTree tree;
    StringDefTable table;
    LoadResult r = ReadDefinitions(path, tree, table);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a table.
    EXPECT_TRUE(r.ok()) << r.detail;
    return table;
}

TEST(PoCli, ExportPassesMsgfmtAndMsgcatKeepsIt) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    // SOURCE_DATE_EPOCH takes the clock out of the output: 86400 seconds are exactly one day after
    // the epoch, hence the revision date 1970-01-02 00:00 checked below.
    RunResult exported = testing::runCli({"po-export", "strings.strdef", "-o", "de.po"},
                                       {.workingDir = dir.path(), .env = {{"SOURCE_DATE_EPOCH", "86400"}}});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "Wrote de.po: 6 entries, 3 translated, 1 fuzzy, 2 untranslated\n");
    const std::string po = readText(dir / "de.po");
    EXPECT_NE(po.find("\"PO-Revision-Date: 1970-01-02 00:00+0000\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Language: de\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Project-Id-Version: strings 1.03\\n\""), std::string::npos);
    // One entry in full: the name and then the description as extracted comments, the id with its
    // block as the reference, and the id alone as msgctxt. The fuzzy flag comes from the row's 0
    // beside a translation that is not empty.
    EXPECT_NE(po.find("#. Name: MENU_BACK\n#. Soft key\n#: id:102 Menus\n#, fuzzy\nmsgctxt \"102\"\nmsgid \"Back\"\n"),
              std::string::npos) << po;
    // The text holds a "%d", yet the entry is marked as no C format, so msgfmt's --check-format
    // below does not hold its translation to C format rules.
    EXPECT_NE(po.find("#, no-c-format\nmsgctxt \"200\""), std::string::npos) << po;
    // The control character U+0007 is written as its visible symbol U+2407. The import has to turn
    // it back, which the round trip and the gettext tools test check.
    EXPECT_NE(po.find("msgid \"Alarm\u2407\""), std::string::npos) << po;  // no "\a" escape

    RunResult check = shell(dir, "msgfmt -c --check-format -o /dev/null de.po");
    EXPECT_EQ(check.exitCode, 0) << check.err;
    RunResult cat = shell(dir, "msgcat de.po -o cat.po");
    ASSERT_EQ(cat.exitCode, 0) << cat.err;
    // Byte for byte: the export already wraps, escapes and orders as msgcat does, so a file that
    // went through a translator's tools differs only where the translator changed something.
    EXPECT_EQ(readText(dir / "cat.po"), po);
}

TEST(PoCli, TemplateByNameOrFlag) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    // Each pair is the arguments and the file to read afterwards. The ending .pot is enough to ask
    // for a template, any other name needs --template, and an empty second part means the text is
    // taken from standard output.
    const std::pair<std::string, std::string> cases[] = {
        {"-o strings.pot", "strings.pot"}, {"--template -o de.po", "de.po"}, {"--template -o -", ""}};
    for (const auto& [args, written] : cases) {
        SCOPED_TRACE(args);
        RunResult exported = cli(dir, "po-export strings.strdef " + args);
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        const std::string pot = written.empty() ? exported.out : readText(dir / written);  // "-": standard output
        // A search backwards from position 0 can match only there, so this asks whether the output
        // starts with the header entry.
        EXPECT_EQ(pot.rfind("#, fuzzy\nmsgid \"\"\n", 0), 0u) << pot;
        EXPECT_NE(pot.find("\"Language: \\n\""), std::string::npos);
        EXPECT_NE(pot.find("msgctxt \"100\"\nmsgid \"Main menu\"\nmsgstr \"\"\n"), std::string::npos);
        // The header's own "fuzzy" starts at offset 3, so a search from 10 is past it. String 102,
        // fuzzy in a normal export, must carry no flag here since its translation is left out.
        EXPECT_EQ(pot.find("fuzzy", 10), std::string::npos) << pot;  // only the header's
        EXPECT_EQ(pot.find("Hauptmen"), std::string::npos);
    }
}

// The language is one header field: a locale name, nothing that could add a line of its own.
TEST(PoCli, LanguageIsALocaleName) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    // A line break that would add a header field, a blank, and a path.
    for (const char* bad : {"de\nPlural-Forms: nplurals=9;", "de DE", "../de"}) {
        SCOPED_TRACE(bad);
        RunResult r = testing::runCli({"po-export", "strings.strdef", "-o", "out.po", "--language", bad},
                                      {.workingDir = dir.path()});
        // 2 stands for a wrong command line, 1 for work that failed. The line is refused before an
        // output file is made.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--language"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.po"));
    }
    RunResult ok = testing::runCli({"po-export", "strings.strdef", "-o", "-", "--language", "sr_RS@latin"},
                                   {.workingDir = dir.path()});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("\"Language: sr_RS@latin\\n\""), std::string::npos) << ok.out;
}

TEST(PoCli, ExportThenImportLeavesTheFileAsItWas) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    for (const std::string name : {"strings", "demo"}) {
        SCOPED_TRACE(name);
        const std::string before = readText(dir / (name + ".strdef"));
        RunResult exported = cli(dir, "po-export " + name + ".strdef -o de.po");
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        // msgfmt checks the file first, and only if it passes does cmp compare msgcat's output
        // with the export, silent and 0 when they are equal.
        RunResult check = shell(dir, "msgfmt -c --check-format -o /dev/null de.po && msgcat de.po | cmp - de.po");
        EXPECT_EQ(check.exitCode, 0) << check.err << check.out;
        // The output is the input file itself, so this goes the way of a save over an existing
        // file.
        RunResult imported = cli(dir, "po-import " + name + ".strdef de.po -o " + name + ".strdef");
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.err.find("po-import:"), std::string::npos) << imported.err;  // nothing reported
        // Comparing bytes covers what the PO file has no field of its own for, such as the
        // version, and also that fuzzy string 102 is still unmarked.
        EXPECT_EQ(readText(dir / (name + ".strdef")), before);
        EXPECT_FALSE(fs::exists(dir / (name + ".strdef.bck1")));  // nothing changed, nothing backed up
    }
}

// The translator's tools at work: the fuzzy entry confirmed, the empty ones filled in.
TEST(PoCli, ImportsWhatGettextToolsWrote) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    ASSERT_EQ(cli(dir, "po-export strings.strdef -o de.po").exitCode, 0);
    // msgattrib drops the fuzzy flag of 102, and msgen copies the msgid into each empty msgstr,
    // here 200 and 300. With the three translated before, that makes the 6 marked translations
    // expected below.
    RunResult tools = shell(dir, "msgattrib --clear-fuzzy de.po | msgen - -o done.po");
    ASSERT_EQ(tools.exitCode, 0) << tools.err;
    RunResult imported = cli(dir, "po-import strings.strdef done.po -o out.strdef");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "Wrote out.strdef: 6 translations marked translated, 0 taken unmarked, "
                            "0 entries without translation\n");

    StringDefTable out = load(dir / "out.strdef");
    EXPECT_EQ(out.find(102)->translation, u"Zur\u00FCck");
    EXPECT_EQ(out.find(102)->translated, 15);
    // The translation is msgen's copy of the msgid, and it still has to come back with the CR LF
    // of the default text.
    EXPECT_EQ(out.find(200)->translation, u"Temperature too high:\r\n%d \u00B0C");
    EXPECT_EQ(out.find(201)->translation, u"Alarm\u0007");
    // Description and version come from strings.strdef; the import changes translations and
    // carries the rest over.
    EXPECT_EQ(out.find(100)->description, u"Title of the first screen");
    EXPECT_EQ(out.ver, 0x0103);
}

TEST(PoCli, ReportsStaleAndUnknownEntries) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    // Two faults in one file: a msgid "Setup" where the default text of 101 is "Settings", and an
    // id the table does not have. The msgctxt is an id followed by a name, a form the import reads
    // as well as the bare id it exports.
    std::ofstream(dir / "de.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                    "msgctxt \"101 MENU_SETTINGS\"\nmsgid \"Setup\"\nmsgstr \"Einrichtung\"\n\n"
                                    "msgctxt \"999 GONE\"\nmsgid \"Gone\"\nmsgstr \"Weg\"\n";
    // With --strict the reported entries make the run fail and nothing is written; without it the
    // same file is imported and the reports are only printed.
    RunResult strict = cli(dir, "po-import strings.strdef de.po -o out.strdef --strict");
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "out.strdef"));

    RunResult lenient = cli(dir, "po-import strings.strdef de.po -o out.strdef");
    ASSERT_EQ(lenient.exitCode, 0) << lenient.err;
    EXPECT_NE(lenient.err.find("de.po: msgctxt \"101 MENU_SETTINGS\": the msgid is not the current default text"),
              std::string::npos) << lenient.err;
    EXPECT_NE(lenient.err.find("de.po: msgctxt \"999 GONE\": there is no string with id 999"), std::string::npos);
    StringDefTable out = load(dir / "out.strdef");
    EXPECT_EQ(out.find(101)->translation, u"Einrichtung");
    // The stale translation is kept but unmarked, so 101 goes from 15 to 0 and shows up as fuzzy
    // for someone to look at. The unknown id adds no string.
    EXPECT_EQ(out.find(101)->translated, 0);
    EXPECT_EQ(out.find(999), nullptr);
}

TEST(PoCli, FailuresExitOneAndWriteNothing) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    // The same sample with a foni value other than 0, which the tool reads but refuses to save
    // over.
    writeSample(dir / "locked.strdef", 1);
    std::ofstream(dir / "bad.po") << "msgctxt \"100 MENU_MAIN\"\nmsgid \"Main menu\"\nmsgstr \"Haupt\n";
    std::ofstream(dir / "plural.po") << "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\n"
                                        "msgstr[1] \"Dateien\"\n";
    std::ofstream(dir / "ok.po") << "";
    std::ofstream(dir / "cr.po") << "\r\r\n\r";
    std::ofstream(dir / "header.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";

    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string inError;
    };
    // Code 1 is for input or output that fails, 2 for a command line that lacks something. Where
    // ok.po stands beside a missing or locked definition file, the message about that file is
    // expected, although the PO file is empty as well.
    const Case cases[] = {
        {"malformed PO", "po-import strings.strdef bad.po -o out.strdef", 1, "bad.po:4: end-of-line within string"},
        {"plural forms", "po-import strings.strdef plural.po -o out.strdef", 1, "plural forms"},
        {"missing PO", "po-import strings.strdef none.po -o out.strdef", 1, "none.po"},
        {"empty PO", "po-import strings.strdef ok.po -o out.strdef", 1, "ok.po: holds no entries"},
        {"line ends only", "po-import strings.strdef cr.po -o out.strdef --strict", 1, "cr.po: holds no entries"},
        {"header only", "po-import strings.strdef header.po -o out.strdef", 1, "header.po: holds no entries"},
        {"missing definitions", "po-import none.strdef ok.po -o out.strdef", 1, "none.strdef"},
        {"not to be saved over", "po-import locked.strdef ok.po -o locked.strdef", 1, "won't be able to save"},
        {"export of missing file", "po-export none.strdef -o out.po", 1, "none.strdef"},
        {"export into missing folder", "po-export strings.strdef -o no/such/de.po", 1, "no/such"},
        {"no output", "po-import strings.strdef ok.po", 2, "--output"},
        {"no input", "po-export -o x.po", 2, "FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so an out.strdef or out.po left behind by one would fail the
        // checks of those after it too.
        RunResult r = cli(dir, c.args);
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.strdef"));
        EXPECT_FALSE(fs::exists(dir / "out.po"));
    }
}

// Every input may be "-": the PO file then comes through a pipe, and messages name it so.
TEST(PoCli, ImportsAPoFromStandardInput) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    std::ofstream(dir / "de.po") << "msgctxt \"300 UNIT_MM\"\nmsgid \"mm\"\nmsgstr \"Millimeter\"\n";
    std::ofstream(dir / "bad.po") << "msgctxt \"300 UNIT_MM\"\nmsgid \"mm\"\nmsgstr \"Milli\n";
    // Quoted so that the shell takes a path with blanks as one word. In this test the name hides
    // the function cli, so the commands go through shell.
    const std::string cli = "'" + testing::cliPath().string() + "'";
    RunResult piped = shell(dir, "cat de.po | " + cli + " po-import strings.strdef - -o out.strdef");
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(load(dir / "out.strdef").find(300)->translation, u"Millimeter");

    RunResult bad = shell(dir, "cat bad.po | " + cli + " po-import strings.strdef - -o bad.strdef");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("po-import: standard input:4: end-of-line within string"), std::string::npos) << bad.err;
    // The user typed "-", so no path of the system's own for standard input may appear in a
    // message.
    EXPECT_EQ(bad.err.find("/dev/"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.err.find("/proc/"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "bad.strdef"));
}

// msgcat puts the differing translations of its input files into one msgstr, each after a
// "#-#-#-#-#  FILE  #-#-#-#-#" line: that is no translation, and the stored one stays.
TEST(PoCli, MsgcatConflictsAreReportedNotTaken) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    ASSERT_EQ(cli(dir, "po-export strings.strdef -o de.po").exitCode, 0);
    // Only the translation of 101 differs between the two files, so msgcat makes exactly this
    // conflict.
    RunResult tools = shell(dir, "sed 's/Einstellungen/Optionen/' de.po > de2.po && msgcat de.po de2.po -o cat.po");
    ASSERT_EQ(tools.exitCode, 0) << tools.err;
    // Without a conflict in cat.po the checks below would prove nothing, so the test stops here.
    ASSERT_NE(readText(dir / "cat.po").find("#-#-#-#-#  de2.po"), std::string::npos);

    RunResult strict = cli(dir, "po-import strings.strdef cat.po -o out.strdef --strict");
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "out.strdef"));
    RunResult lenient = cli(dir, "po-import strings.strdef cat.po -o out.strdef");
    ASSERT_EQ(lenient.exitCode, 0) << lenient.err;
    EXPECT_NE(lenient.err.find("cat.po: msgctxt \"101\" (MENU_SETTINGS): the msgstr is msgcat's list"),
              std::string::npos) << lenient.err;
    EXPECT_EQ(load(dir / "out.strdef").find(101)->translation, u"Einstellungen");
    // The mark stays along with the text: an entry that is not taken must not make the stored
    // translation fuzzy.
    EXPECT_EQ(load(dir / "out.strdef").find(101)->translated, 15);
}

TEST(PoCli, ImportOverTheFileKeepsABackup) {
    ScratchDir dir;
    writeSample(dir / "strings.strdef");
    const std::string before = readText(dir / "strings.strdef");
    std::ofstream(dir / "de.po") << "msgctxt \"300 UNIT_MM\"\nmsgid \"mm\"\nmsgstr \"Millimeter\"\n";
    ASSERT_EQ(cli(dir, "po-import strings.strdef de.po -o strings.strdef").exitCode, 0);
    // The backup holds the file's exact bytes from before the import, while the round trip test,
    // where nothing changes, expects no backup at all.
    EXPECT_EQ(readText(dir / "strings.strdef.bck1"), before);
    EXPECT_EQ(load(dir / "strings.strdef").find(300)->translation, u"Millimeter");
}

}  // namespace
}  // namespace quorvel
