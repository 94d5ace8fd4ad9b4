// PO files through the tools translators and agencies use: gettext's msgmerge and msginit,
// translate-toolkit's library and its XLIFF and CSV converters. Each path starts from a PO file
// (or template) that quorvel-cli wrote, ends in a PO file that po-import takes, and compares
// `quorvel-cli dump` of the result with the file the translations came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::runProgram;

// A release as translators get it: translated, fuzzy (stored but not marked) and untranslated
// strings, line breaks, a printf-like %, a tab and quotes, the device's inversion marks
// U+0008 and U+0007, and a string whose default text is empty (new in this release).
// DEL and a C1 control (CSI) as well; `renamed` gives strings 100 and 201 new names.
void writeRelease(const fs::path& file, bool withTranslations, bool renamed = false) {
    struct Row {
        uint16_t id;
        const char* name;
        std::u16string defaultText, translation;
        int32_t translated;
    };
    const Row rows[] = {
        {100, "MENU_MAIN", u"Main menu", u"Hauptmen\u00FC", 15},
        {101, "MENU_BACK", u"Back", u"Zur\u00FCck", 0},
        {102, "UNIT_MM", u"mm", u"", 0},
        {200, "ERR_TEMP", u"Temperature too high:\r\n%d \u00B0C", u"Temperatur zu hoch:\r\n%d \u00B0C", 15},
        {201, "STATE_RUN", u"\bRUNNING\a", u"\bL\u00C4UFT\a", 15},
        {202, "TABLE_HEAD", u"Name\tValue \"quoted\"", u"Name\tWert \u201Ezitiert\u201C", 15},
        {203, "RAW_CONTROLS", u"Del\u007F csi\u009B2J \u25A1.\u25A1\u25A1", u"Entf\u007F csi\u009B2J \u25A1,\u25A1\u25A1", 15},
        {400, "NEW5", u"", u"", 0},
        {401, "EMPTY_TRANSLATED", u"", u"Leer", 15},
    };
    BlockTree tree;
    StringDefTable table;
    table.ver = 0x0105;
    BlockTree::Item menus = tree.insertLast(BlockTree::NONE, u"Menus");
    BlockTree::Item errors = tree.insertLast(BlockTree::NONE, u"Errors and states");
    for (const Row& row : rows) {
        StringDef& def = table.findOrInsert(row.id);
        def.name = fromAscii(row.name);
        if (renamed && (row.id == 100 || row.id == 201)) def.name += u"_RENAMED";
        def.defaultText = row.defaultText;
        if (withTranslations) {
            def.translation = row.translation;
            def.translated = row.translated;
        }
        def.description = u"Shown on the device";
        tree.insertLast(row.id < 200 ? menus : errors, def.name, row.id);
    }
    testing::writeBytes(file, encodeDefinitions(tree, table));
}

struct ToolPath {
    const char* name;
    // Shell commands run in the scratch folder, which holds translated.strdef, bare.strdef (the
    // same release without translations) and de.po (po-export of translated.strdef); $CLI is
    // quorvel-cli. They leave back.po.
    const char* script;
    const char* importInto;  // the definition file back.po is imported into
    const char* expected;    // the file the result must dump like
    const char* reported;    // what po-import must report on standard error ("" for nothing)
    int exitCode = 0;
};

const char* const kPython = "/usr/bin/python3";  // the one translate-toolkit's package serves

const ToolPath kPaths[] = {
    {"msgmerge: the old translation onto a release with a new empty-default string",
     // The translator's PO file from before string 400 existed, merged with the new template.
     "msggrep --invert-match --msgctxt --regexp='^400$' de.po -o old.po && "
     "$CLI po-export bare.strdef -o new.pot >/dev/null && msgmerge --quiet old.po new.pot -o back.po",
     // An empty default text goes out as a placeholder msgid: msgmerge guesses no header for it,
     // but fills it from the other string with an empty default text, which is no translation.
     "bare", "translated", "msgctxt \"400\" (NEW5): fuzzy, and its msgid is not the current default text or "
     "msgmerge took its msgstr from another entry: a guess; ignored"},
    {"translate-toolkit: every translation entered again through its library",
     "$PYTHON - <<'EOF'\n"
     "from translate.storage import po\n"
     "store = po.pofile.parsefile('de.po')\n"
     "for unit in store.units:\n"
     "    if not unit.isheader() and unit.target:\n"
     "        fuzzy = unit.isfuzzy()\n"
     "        unit.target = str(unit.target)\n"
     "        unit.markfuzzy(fuzzy)\n"
     "store.savefile('back.po')\n"
     "EOF",
     "bare", "translated", ""},
    {"po2xliff and xliff2po", "po2xliff --progress=none de.po de.xlf && xliff2po --progress=none de.xlf back.po",
     "bare", "translated", ""},
    // CSV has no fuzzy column: the unmarked translation comes back unchanged and stays unmarked.
    {"po2csv and csv2po without a template",
     "po2csv --progress=none de.po de.csv && csv2po --progress=none de.csv back.po",
     "translated", "translated", ""},
    {"po2csv and csv2po with the PO file as template",
     "po2csv --progress=none de.po de.csv && csv2po --progress=none -t de.po de.csv back.po",
     "bare", "translated", ""},
    // The name is no part of msgctxt: a renamed string keeps its entry, and msgmerge its translation.
    {"msgmerge after strings were renamed",
     "$CLI po-export renamed-bare.strdef -o new.pot >/dev/null && msgmerge --quiet de.po new.pot -o back.po",
     "renamed-bare", "renamed", ""},
    // Qt's converter takes an entry with an empty msgid for the header, and refuses a second one.
    {"lconvert PO to TS and back", "$LCONVERT -i de.po -o de.ts && $LCONVERT -i de.ts -o back.po", "bare",
     "translated", ""},
    {"msgcat, msgattrib and msguniq",
     "msgcat de.po | msgattrib --no-obsolete | msguniq -o back.po", "bare", "translated", ""},
    // A template holds no translations: the French PO file msginit makes brings in no German.
    {"msginit on a template",
     "$CLI po-export translated.strdef -o strings.pot >/dev/null && "
     "msginit --no-translator --locale=fr -i strings.pot -o back.po",
     "bare", "bare", ""},
    {"an empty file", ": > back.po", "bare", "", "back.po: holds no entries", 1},
    {"a file of line ends", "printf '\\r\\r\\n\\r' > back.po", "bare", "", "back.po: holds no entries", 1},
};

// Qt's lconvert, where a package of Qt's translation tools put it; empty when there is none.
std::string lconvert() {
    for (const char* place : {"/usr/lib/qt6/bin/lconvert", "/usr/lib/x86_64-linux-gnu/qt6/bin/lconvert",
                              "/usr/lib/qt5/bin/lconvert", "/usr/bin/lconvert"})
        if (fs::exists(place)) return place;
    return {};
}

std::string dump(const fs::path& file) {
    testing::RunResult r = testing::runCli({"dump", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(PoTools, EveryPathKeepsEveryTranslation) {
    for (const char* tool : {"msgmerge", "msggrep", "msginit", "po2xliff", "xliff2po", "po2csv", "csv2po", kPython})
        ASSERT_EQ(runProgram("/bin/sh", {"-c", "command -v \"$0\"", tool}).exitCode, 0)
            << tool << " is missing: scripts/setup.sh installs gettext and translate-toolkit";

    for (const ToolPath& path : kPaths) {
        SCOPED_TRACE(path.name);
        testing::ScratchDir dir;
        writeRelease(dir / "translated.strdef", true);
        writeRelease(dir / "bare.strdef", false);
        writeRelease(dir / "renamed.strdef", true, true);
        writeRelease(dir / "renamed-bare.strdef", false, true);
        testing::RunResult exported = testing::runCli({"po-export", "translated.strdef", "-o", "de.po"}, {.workingDir = dir.path()});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;

        // Each path is a small shell script of the tools, as a translator would type it.
        if (std::string_view(path.script).find("$LCONVERT") != std::string_view::npos && lconvert().empty()) {
            std::cout << "[ SKIPPED  ] " << path.name << ": lconvert is not installed\n";
            continue;
        }
        testing::RunResult tool = runProgram(
            "/bin/sh", {"-c", path.script},
            {.workingDir = dir.path(),
             .env = {{"CLI", testing::cliPath().string()}, {"PYTHON", kPython}, {"LCONVERT", lconvert()}}});
        ASSERT_EQ(tool.exitCode, 0) << tool.err;

        const std::string target = std::string(path.importInto) + ".strdef";
        testing::RunResult imported = testing::runCli({"po-import", target, "back.po", "-o", "after.strdef"}, {.workingDir = dir.path()});
        EXPECT_EQ(imported.exitCode, path.exitCode) << imported.err;
        if (*path.reported == '\0') {
            EXPECT_EQ(imported.err, "");
        } else {
            EXPECT_NE(imported.err.find(path.reported), std::string::npos) << imported.err;
        }
        if (path.exitCode != 0) {
            EXPECT_FALSE(fs::exists(dir / "after.strdef"));
            continue;
        }
        const std::string expected = dump(dir / (std::string(path.expected) + ".strdef"));
        const std::string after = dump(dir / "after.strdef");
        EXPECT_TRUE(testing::sameText(expected, after)) << "back.po:\n" << testing::readText(dir / "back.po");
    }
}

// An unmarked translation whose default text ends in a line break goes out fuzzy with the break
// too: msgfmt -c accepts the file once the translator takes the flag away, and the import then
// marks the translation as the entry shows it. Handed back unchanged, nothing changes.
TEST(PoTools, ConfirmingAFuzzyEntryGivesACheckedFile) {
    testing::ScratchDir dir;
    testing::writeDefinitions(dir / "a.strdef", {{1, u"HELLO", u"Hello\r\n", u"Hallo", 0, {}}});
    auto run = [&](const std::string& script) {
        return runProgram("/bin/sh", {"-c", script}, {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}}});
    };
    testing::RunResult r = run("$CLI po-export a.strdef -o de.po && msgattrib --clear-fuzzy de.po -o accepted.po && "
                               "msgfmt -c -o /dev/null accepted.po");
    ASSERT_EQ(r.exitCode, 0) << r.err << testing::readText(dir / "de.po");

    r = testing::runCli({"po-import", "a.strdef", "de.po", "-o", "same.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testing::readBytes(dir / "same.strdef"), testing::readBytes(dir / "a.strdef"));

    r = testing::runCli({"po-import", "a.strdef", "accepted.po", "-o", "b.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(ReadDefinitions(dir / "b.strdef", tree, table).ok());
    EXPECT_EQ(table.find(1)->translation, u"Hallo\r\n");
    EXPECT_NE(table.find(1)->translated, 0);
}


namespace tools {

testing::RunResult shell(const testing::ScratchDir& dir, const std::string& script) {
    return runProgram("/bin/sh", {"-c", script},
                      {.workingDir = dir.path(),
                       .env = {{"CLI", testing::cliPath().string()}, {"PYTHON", kPython}, {"LCONVERT", lconvert()}}});
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

StringDefTable load(const fs::path& file) {
    BlockTree tree;
    StringDefTable table;
    EXPECT_TRUE(ReadDefinitions(file, tree, table).ok()) << file;
    return table;
}

}  // namespace tools

// The exported file passes every tool of gettext without a word, and pocount counts every string.
TEST(PoTools, GettextToolsDoNotWarn) {
    testing::ScratchDir dir;
    writeRelease(dir / "translated.strdef", true);
    ASSERT_EQ(testing::runCli({"po-export", "translated.strdef", "-o", "de.po"}, {.workingDir = dir.path()}).exitCode, 0);
    const char* const scripts[] = {
        "msgcat de.po -o out.po",
        "msgmerge --quiet de.po de.po -o out.po",
        "msgattrib --only-fuzzy de.po -o out.po",
        "msguniq de.po -o out.po",
        "msgconv -t UTF-8 de.po -o out.po",
        // Every string counted: an empty msgid would be taken for a second header.
        "msgfmt -c --check-format --statistics -o /dev/null de.po 2>&1 | grep -q '^6 translated messages, 1 fuzzy translation, 2 untranslated messages.$'",
        "msgfmt -c -o /dev/null de.po",
        "pocount --csv de.po | tail -1 | grep -q '^de.po, *6, [0-9]*, [0-9]*, 1, [0-9]*, 2, [0-9]*, 9,'",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const testing::RunResult r = tools::shell(dir, script);
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        EXPECT_EQ(r.err, "");
    }
    const std::string po = testing::readText(dir / "de.po");
    EXPECT_EQ(po.find("\\r"), std::string::npos) << po;
    EXPECT_NE(po.find(toUtf8(u"msgid \"Del\u2421 csi\u241B[2J")), std::string::npos) << po;
}

// A translator empties translations in a tool; every tool but one drops "fuzzy" from an empty
// entry. Each emptied translation is either cleared or reported, and --clear-empty clears all.
TEST(PoTools, ClearedTranslationsAreClearedOrReported) {
    struct Clearing {
        const char* name;
        const char* script;  // from de.po to back.po
    };
    // Emptied through translate-toolkit's library, as a PO editor saves an entry it emptied.
    const std::string empty = std::string("$PYTHON - \"$0\" <<'EOF'\n") +
                              "import sys\n"
                              "from translate.storage import po\n"
                              "store = po.pofile.parsefile('de.po')\n"
                              "for unit in store.units:\n"
                              "    if not unit.isheader() and unit.target:\n"
                              "        unit.target = ''\n"
                              "        unit.markfuzzy(sys.argv[1] == 'fuzzy')\n"
                              "store.savefile('emptied.po')\n"
                              "EOF\n";
    const Clearing clearings[] = {
        {"emptied, fuzzy dropped", "cp emptied.po back.po"},
        {"emptied and fuzzy, then msgcat", "msgcat emptied.po -o back.po"},
        {"emptied and fuzzy, then msgmerge", "$CLI po-export bare.strdef -o new.pot && msgmerge -q emptied.po new.pot -o back.po"},
        {"emptied and fuzzy, then po2xliff and xliff2po",
         "po2xliff --progress=none emptied.po x.xlf && xliff2po --progress=none x.xlf back.po"},
    };
    for (const Clearing& clearing : clearings) {
        SCOPED_TRACE(clearing.name);
        testing::ScratchDir dir;
        writeRelease(dir / "translated.strdef", true);
        writeRelease(dir / "bare.strdef", false);
        ASSERT_EQ(testing::runCli({"po-export", "translated.strdef", "-o", "de.po"}, {.workingDir = dir.path()}).exitCode, 0);
        const bool fuzzy = std::string_view(clearing.name).find("and fuzzy") != std::string_view::npos;
        testing::RunResult r = runProgram("/bin/sh", {"-c", empty + clearing.script, fuzzy ? "fuzzy" : "plain"},
                                          {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}, {"PYTHON", kPython}}});
        ASSERT_EQ(r.exitCode, 0) << r.err;

        r = testing::runCli({"po-import", "translated.strdef", "back.po", "-o", "kept.strdef"}, {.workingDir = dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        size_t kept = 0;
        for (const auto& [id, def] : tools::load(dir / "kept.strdef")) kept += !def.translation.empty();
        EXPECT_EQ(tools::count(r.err, "the msgstr is empty, but the string has a translation; kept"), kept) << r.err;
        EXPECT_EQ(r.err.empty(), kept == 0u) << r.err;
        if (!fuzzy) EXPECT_EQ(kept, 7u);  // every stored translation

        r = testing::runCli({"po-import", "translated.strdef", "back.po", "-o", "cleared.strdef", "--clear-empty", "--strict"},
                            {.workingDir = dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(testing::sameText(dump(dir / "bare.strdef"), dump(dir / "cleared.strdef"))) << testing::readText(dir / "back.po");
    }
}

// What a round trip through CSV does to backslashes, and a header whose charset is not the
// bytes': each damaged translation is taken unmarked and reported; the others are as they were.
TEST(PoTools, ToolDamageIsTakenUnmarkedAndReported) {
    testing::ScratchDir dir;
    testing::writeDefinitions(dir / "a.strdef", {{1, u"PATH", u"C:\\dir\\file", u"", 0, {}},
                                                 {2, u"PLAIN", u"Door open", u"", 0, {}},
                                                 {3, u"ESCAPE", u"Line\r\nbreak", u"", 0, {}}});
    std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "#: id:1\nmsgctxt \"1\"\nmsgid \"C:\\\\dir\\\\file\"\nmsgstr \"C:\\\\Verz\\\\Datei\"\n\n"
                     "#: id:2\nmsgctxt \"2\"\nmsgid \"Door open\"\nmsgstr \"T\xC3\xBCr offen\"\n\n"
                     "#: id:3\nmsgctxt \"3\"\nmsgid \"Line\\nbreak\"\nmsgstr \"Zeilen\\numbruch\"\n";
    testing::writeText(dir / "de.po", po);
    struct Damage {
        const char* name;
        const char* script;                 // from de.po to back.po
        std::vector<uint16_t> unmarked;     // ids taken but not marked
        const char* reported;
    };
    const Damage damages[] = {
        {"po2csv and csv2po with the template", "po2csv --progress=none de.po x.csv && csv2po --progress=none -t de.po x.csv back.po",
         {1}, "msgctxt \"1\" (PATH): the backslashes of the msgstr look changed by a tool"},
        {"po2csv and csv2po without one", "po2csv --progress=none de.po x.csv && csv2po --progress=none x.csv back.po",
         {1}, "the msgid is not the current default text"},
        {"an escape written out", "sed 's/Zeilen\\\\numbruch/Zeilen\\\\\\\\numbruch/' de.po > back.po",
         {3}, "msgctxt \"3\" (ESCAPE): the backslashes of the msgstr look changed by a tool"},
        {"a header naming ISO-8859-1 over UTF-8 bytes", "sed 's/charset=UTF-8/charset=ISO-8859-1/' de.po > back.po",
         {1, 2, 3}, "the header names the charset \"ISO-8859-1\", but the file is UTF-8; read as UTF-8"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        testing::RunResult r = tools::shell(dir, damage.script);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        r = testing::runCli({"po-import", "a.strdef", "back.po", "-o", "b.strdef"}, {.workingDir = dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(damage.reported), std::string::npos) << r.err << testing::readText(dir / "back.po");
        for (const auto& [id, def] : tools::load(dir / "b.strdef")) {
            SCOPED_TRACE(id);
            const bool unmarked = std::find(damage.unmarked.begin(), damage.unmarked.end(), id) != damage.unmarked.end();
            EXPECT_EQ(def.translated == 0, unmarked);
            if (id == 2) EXPECT_EQ(def.translation, u"T\u00FCr offen");
        }
    }
}

}  // namespace
}  // namespace quorvel
