// quorvel-cli po-export and po-import, run as a user runs them, checked with gettext's own tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class Scratch {
public:
    Scratch() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("quorvel-pocli-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct CliRun {
    int code = -1;
    std::string out, err;
};

// Runs a shell command line in `dir`, capturing its output.
CliRun run(const Scratch& dir, const std::string& command) {
    std::string line = "cd " + quote(dir.path().string()) + " && ( " + command + " ) >" +
                       quote(dir / ".out") + " 2>" + quote(dir / ".err");
    int status = std::system(line.c_str());
    CliRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readText(dir / ".out");
    r.err = readText(dir / ".err");
    return r;
}

const std::string kCli = quote(QUORVEL_CLI_PATH);

// A definition file like a real one, small: nested blocks, translated, fuzzy and untranslated
// strings, line breaks and the device's special characters.
void writeSample(const std::string& path, int32_t foni = 0) {
    BlockTree tree;
    StringDefTable table;
    table.ver = 0x0103;
    struct Row {
        uint16_t id;
        const char* name;
        std::u16string defaultText, translation;
        int32_t translated;
        std::u16string description;
    };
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
    BlockTree::Item units = tree.insertLast(errors, u"Units");
    for (const Row& row : rows) {
        StringDef& def = table.findOrInsert(row.id);
        def.name = fromAscii(row.name);
        def.defaultText = row.defaultText;
        def.translation = row.translation;
        def.translated = row.translated;
        def.description = row.description;
        BlockTree::Item parent = row.id < 200 ? menus : row.id < 300 ? errors : units;
        tree.insertLast(parent, def.name, row.id);
    }
    std::vector<uint8_t> bytes = WriteDefinitions(tree, table);
    if (foni != 0) bytes[bytes.size() - 8] = static_cast<uint8_t>(foni);  // the foni value before the end mark
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

StringDefTable load(const std::string& path) {
    BlockTree tree;
    StringDefTable table;
    LoadResult r = ReadDefinitions(path, tree, table);
    EXPECT_TRUE(r.ok()) << r.detail;
    return table;
}

TEST(PoCli, ExportPassesMsgfmtAndMsgcatKeepsIt) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
    CliRun exported = run(dir, "SOURCE_DATE_EPOCH=86400 " + kCli + " po-export strings.strdef -o de.po");
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, "Wrote de.po: 6 entries, 3 translated, 1 fuzzy, 2 untranslated\n");
    const std::string po = readText(dir / "de.po");
    EXPECT_NE(po.find("\"PO-Revision-Date: 1970-01-02 00:00+0000\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Language: de\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Project-Id-Version: strings 1.03\\n\""), std::string::npos);
    EXPECT_NE(po.find("#. Soft key\n#: id:102 Menus\n#, fuzzy\nmsgctxt \"102 MENU_BACK\"\nmsgid \"Back\"\n"),
              std::string::npos) << po;
    EXPECT_NE(po.find("#, no-c-format\nmsgctxt \"200 ERR_TEMP\""), std::string::npos) << po;
    EXPECT_NE(po.find("msgid \"Alarm\u2407\""), std::string::npos) << po;  // no "\a" escape

    CliRun check = run(dir, "msgfmt -c --check-format -o /dev/null de.po");
    EXPECT_EQ(check.code, 0) << check.err;
    CliRun cat = run(dir, "msgcat de.po -o cat.po");
    ASSERT_EQ(cat.code, 0) << cat.err;
    EXPECT_EQ(readText(dir / "cat.po"), po);
}

TEST(PoCli, TemplateByNameOrFlag) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
    const std::pair<std::string, std::string> cases[] = {
        {"-o strings.pot", "strings.pot"}, {"--template -o de.po", "de.po"}, {"--template -o -", ".out"}};
    for (const auto& [args, written] : cases) {
        SCOPED_TRACE(args);
        CliRun exported = run(dir, kCli + " po-export strings.strdef " + args);
        ASSERT_EQ(exported.code, 0) << exported.err;
        const std::string pot = readText(dir / written);
        EXPECT_EQ(pot.rfind("#, fuzzy\nmsgid \"\"\n", 0), 0u) << pot;
        EXPECT_NE(pot.find("\"Language: \\n\""), std::string::npos);
        EXPECT_NE(pot.find("msgctxt \"100 MENU_MAIN\"\nmsgid \"Main menu\"\nmsgstr \"\"\n"), std::string::npos);
        EXPECT_EQ(pot.find("fuzzy", 10), std::string::npos) << pot;  // only the header's
        EXPECT_EQ(pot.find("Hauptmen"), std::string::npos);
    }
}

TEST(PoCli, ExportThenImportLeavesTheFileAsItWas) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    for (const std::string name : {"strings", "demo"}) {
        SCOPED_TRACE(name);
        const std::string before = readText(dir / (name + ".strdef"));
        CliRun exported = run(dir, kCli + " po-export " + name + ".strdef -o de.po");
        ASSERT_EQ(exported.code, 0) << exported.err;
        CliRun check = run(dir, "msgfmt -c --check-format -o /dev/null de.po && msgcat de.po | cmp - de.po");
        EXPECT_EQ(check.code, 0) << check.err << check.out;
        CliRun imported = run(dir, kCli + " po-import " + name + ".strdef de.po -o " + name + ".strdef");
        ASSERT_EQ(imported.code, 0) << imported.err;
        EXPECT_EQ(imported.err.find("po-import:"), std::string::npos) << imported.err;  // nothing reported
        EXPECT_EQ(readText(dir / (name + ".strdef")), before);
        EXPECT_FALSE(fs::exists(dir / (name + ".strdef.bck1")));  // nothing changed, nothing backed up
    }
}

// The translator's tools at work: the fuzzy entry confirmed, the empty ones filled in.
TEST(PoCli, ImportsWhatGettextToolsWrote) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
    ASSERT_EQ(run(dir, kCli + " po-export strings.strdef -o de.po").code, 0);
    CliRun tools = run(dir, "msgattrib --clear-fuzzy de.po | msgen - -o done.po");
    ASSERT_EQ(tools.code, 0) << tools.err;
    CliRun imported = run(dir, kCli + " po-import strings.strdef done.po -o out.strdef");
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "Wrote out.strdef: 6 translations marked translated, 0 taken unmarked, "
                            "0 entries without translation\n");

    StringDefTable out = load(dir / "out.strdef");
    EXPECT_EQ(out.find(102)->translation, u"Zur\u00FCck");
    EXPECT_EQ(out.find(102)->translated, 15);
    EXPECT_EQ(out.find(200)->translation, u"Temperature too high:\r\n%d \u00B0C");
    EXPECT_EQ(out.find(201)->translation, u"Alarm\u0007");
    EXPECT_EQ(out.find(100)->description, u"Title of the first screen");
    EXPECT_EQ(out.ver, 0x0103);
}

TEST(PoCli, ReportsStaleAndUnknownEntries) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
    std::ofstream(dir / "de.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                    "msgctxt \"101 MENU_SETTINGS\"\nmsgid \"Setup\"\nmsgstr \"Einrichtung\"\n\n"
                                    "msgctxt \"999 GONE\"\nmsgid \"Gone\"\nmsgstr \"Weg\"\n";
    CliRun strict = run(dir, kCli + " po-import strings.strdef de.po -o out.strdef --strict");
    EXPECT_EQ(strict.code, 1);
    EXPECT_FALSE(fs::exists(dir / "out.strdef"));

    CliRun lenient = run(dir, kCli + " po-import strings.strdef de.po -o out.strdef");
    ASSERT_EQ(lenient.code, 0) << lenient.err;
    EXPECT_NE(lenient.err.find("de.po: msgctxt \"101 MENU_SETTINGS\": the msgid is not the current default text"),
              std::string::npos) << lenient.err;
    EXPECT_NE(lenient.err.find("de.po: msgctxt \"999 GONE\": there is no string with id 999"), std::string::npos);
    StringDefTable out = load(dir / "out.strdef");
    EXPECT_EQ(out.find(101)->translation, u"Einrichtung");
    EXPECT_EQ(out.find(101)->translated, 0);
    EXPECT_EQ(out.find(999), nullptr);
}

TEST(PoCli, FailuresExitOneAndWriteNothing) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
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
        CliRun r = run(dir, kCli + " " + c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.strdef"));
        EXPECT_FALSE(fs::exists(dir / "out.po"));
    }
}

TEST(PoCli, ImportOverTheFileKeepsABackup) {
    Scratch dir;
    writeSample(dir / "strings.strdef");
    const std::string before = readText(dir / "strings.strdef");
    std::ofstream(dir / "de.po") << "msgctxt \"300 UNIT_MM\"\nmsgid \"mm\"\nmsgstr \"Millimeter\"\n";
    ASSERT_EQ(run(dir, kCli + " po-import strings.strdef de.po -o strings.strdef").code, 0);
    EXPECT_EQ(readText(dir / "strings.strdef.bck1"), before);
    EXPECT_EQ(load(dir / "strings.strdef").find(300)->translation, u"Millimeter");
}

TEST(PoCli, HelpShowsExamplesAndExitCodes) {
    Scratch dir;
    for (const char* command : {"po-export", "po-import"}) {
        SCOPED_TRACE(command);
        CliRun r = run(dir, kCli + " " + command + " --help");
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("Examples:"), std::string::npos);
        EXPECT_NE(r.out.find("Exit status:"), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvel
