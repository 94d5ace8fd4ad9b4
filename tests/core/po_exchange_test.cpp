// PO export and import of definitions: what the entries hold, the import rules, the round trip,
// PO files written by hand, and malformed or unsupported PO files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "files/DefinitionFile.h"
#include "files/PoExchange.h"
#include "files/PoFile.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using testing::readText;
using testing::ScratchDir;
using testing::writeText;

// Sets every text and the flag, so a second call for the same id resets what it leaves to the
// defaults. The name goes through fromAscii and should be plain ASCII.
StringDef& define(StringDefTable& table, uint16_t id, const char* name, std::u16string defaultText,
                  std::u16string translation = {}, int32_t translated = 0,
                  std::u16string description = {}) {
    StringDef& def = table.findOrInsert(id);
    def.name = fromAscii(name);
    def.defaultText = std::move(defaultText);
    def.translation = std::move(translation);
    def.translated = translated;
    def.description = std::move(description);
    return def;
}

// A small file with the cases that matter: translated, fuzzy, blank, multi-line, special
// characters, blanks at the ends, a kept flag value, ids at the ends of the range.
struct Sample {
    BlockTree tree;
    StringDefTable table;

    Sample() {
        // The rows below cover one case each, and several tests compare with their exact texts. Id
        // 3 is marked but blank, 6 lacks the line break its default text ends with, 8 has a flag
        // value other than 15, and 0x8000 (32768) has no name. A changed row has to be followed
        // through the export, round trip and hand-written file tests.
        table.ver = 0x0102;
        define(table, 1, "MENU_SETTINGS", u"Settings", u"Einstellungen", 15, u"Title of the settings menu");
        define(table, 2, "MENU_BACK", u"Back", u"Zur\u00FCck", 0);
        define(table, 3, "MENU_EXIT", u"Exit", u" \r\n", 15);
        define(table, 4, "MSG_TWO_LINES", u"Line one\r\nLine two \"quoted\" \\ done",
               u"Zeile eins\r\nZeile zwei \"zitiert\" \\ fertig", 15, u"first line\r\nsecond line");
        define(table, 5, "MSG_SPECIAL", u"Bell\u0007 back\u0008 tab\t \u20AC \U0001F600 \u00B0C",
               u"Glocke\u0007 \u00E4\u00F6\u00FC\u00DF \U0001F600", 15);
        define(table, 6, "MSG_TRAILING_BREAK", u"Ends with a break\r\n", u"Endet ohne", 15);
        define(table, 7, "MSG_PADDED", u"Padded", u"  Gepolstert  ", 15);
        define(table, 8, "MSG_FLAG_ONE", u"Flag one", u"Flagge eins", 1);
        define(table, 0x8000, "", u"No name", u"", 0);
        // The highest id a uint16_t holds, with an empty default text. An empty msgid without a
        // context is the PO header, so the context alone makes this an entry.
        define(table, 65535, "LAST", u"", u"leer", 15);

        BlockTree::Item menus = tree.insertLast(BlockTree::NONE, u"Menus");
        BlockTree::Item settings = tree.insertLast(menus, u"Settings page");
        tree.insertLast(settings, u"MENU_SETTINGS", 1);
        tree.insertLast(settings, u"MENU_BACK", 2);
        tree.insertLast(menus, u"MENU_EXIT", 3);
        // The line break in this label would end a comment line in the PO file, so the export has
        // to replace it.
        BlockTree::Item messages = tree.insertLast(BlockTree::NONE, u"Messages\nand more");
        // Id 1 stands in the tree a second time here, which gives its entry two block references.
        // Ids 8, 32768 and 65535 stand nowhere in the tree and must be exported all the same.
        for (uint32_t id : {4u, 5u, 6u, 1u}) tree.insertLast(messages, {}, id);
        tree.insertLast(BlockTree::NONE, u"MSG_PADDED", 7);
    }
};

const PoEntry* findEntry(const std::vector<PoEntry>& entries, const std::string& context) {
    // The pointer leads into the caller's vector and holds as long as that is not changed. An
    // unknown context gives null, so callers assert before they use it.
    for (const PoEntry& e : entries)
        if (e.context == context) return &e;
    return nullptr;
}

PoReadResult writeAndRead(const ScratchDir& dir, const Sample& sample) {
    // The date and the other header fields are fixed, so the file does not depend on when or where
    // the test runs.
    PoExportOptions options{"sample 1.02", "de", "2026-01-02 03:04+0000", "test"};
    PoWriteResult written = writePoFile(dir / "de.po", poHeaderText(options), poEntriesFor(sample.tree, sample.table));
    EXPECT_TRUE(written.ok()) << written.error;
    return readPoFile(dir / "de.po");
}

TEST(PoExport, EntriesHoldContextTextsFlagsAndComments) {
    ScratchDir dir;
    Sample sample;
    PoReadResult po = writeAndRead(dir, sample);
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    ASSERT_EQ(po.entries.size(), sample.table.count());
    EXPECT_EQ(po.entries.front().context, "1");  // ascending id
    EXPECT_EQ(po.entries.back().context, "65535");
    EXPECT_NE(po.header.find("Language: de\n"), std::string::npos);
    EXPECT_NE(po.header.find("charset=UTF-8"), std::string::npos);
    EXPECT_NE(po.header.find("Plural-Forms: nplurals=1; plural=0;\n"), std::string::npos);

    struct Expected {
        const char* context;
        std::string msgid, msgstr;
        bool fuzzy;
    };
    const Expected cases[] = {
        {"1", "Settings", "Einstellungen", false},
        {"2", "Back", toUtf8(u"Zur\u00FCck"), true},
        {"3", "Exit", "", false},  // translated but blank: nothing to offer
        // The device's CR LF as the LF gettext's tools want.
        {"4", "Line one\nLine two \"quoted\" \\ done", "Zeile eins\nZeile zwei \"zitiert\" \\ fertig", false},
        {"6", "Ends with a break\n", "Endet ohne\n", false},
        {"7", "Padded", "  Gepolstert  ", false},
        {"32768", "No name", "", false},
        // An empty msgid would be a second header to lconvert and Lokalize.
        {"65535", "(empty default text)", "leer", false},
    };
    for (const Expected& want : cases) {
        SCOPED_TRACE(want.context);
        const PoEntry* e = findEntry(po.entries, want.context);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->msgid, want.msgid);
        EXPECT_EQ(e->msgstr, want.msgstr);
        EXPECT_EQ(e->fuzzy, want.fuzzy);
    }
    // Control characters as control pictures; tab and line breaks as they are.
    EXPECT_EQ(findEntry(po.entries, "5")->msgid,
              toUtf8(u"Bell\u2407 back\u2408 tab\t \u20AC \U0001F600 \u00B0C"));

    const PoEntry* settings = findEntry(po.entries, "1");
    EXPECT_EQ(settings->extractedComment, "Name: MENU_SETTINGS\nTitle of the settings menu");
    EXPECT_EQ(findEntry(po.entries, "65535")->extractedComment,
              "Name: LAST\nThe default text is empty: the msgid \"(empty default text)\" stands for it.");
    // One reference per tree item showing the string. Blanks in labels become no-break spaces,
    // so that each path stays one reference; a line break would end the comment line.
    EXPECT_EQ(settings->references,
              (std::vector<std::string>{"id:1", "Menus/Settings\u00A0page", "Messages\u00A0and\u00A0more"}));
    EXPECT_EQ(findEntry(po.entries, "4")->extractedComment, "Name: MSG_TWO_LINES\nfirst line\nsecond line");
    EXPECT_EQ(findEntry(po.entries, "7")->references,
              std::vector<std::string>{"id:7"});  // top level: no blocks
}

TEST(PoExport, DeepTreeReferencesShowTheInnermostBlocks) {
    BlockTree tree;
    StringDefTable table;
    define(table, 1, "DEEP", u"Deep");
    BlockTree::Item item = BlockTree::NONE;
    // At 100000 levels, code that calls itself once per level could run out of stack, and a full
    // path would be some 200000 characters long.
    for (int level = 0; level < 100000; ++level) item = tree.insertLast(item, u"b");
    tree.insertLast(item, u"DEEP", 1);
    std::vector<PoEntry> entries = poEntriesFor(tree, table);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].references.size(), 2u);
    // The path is cut from the outside: "..." and then the eight innermost labels.
    EXPECT_EQ(entries[0].references[1], ".../b/b/b/b/b/b/b/b");
}

TEST(PoExport, TextsPoCannotCarryAreNamed) {
    StringDefTable table;
    define(table, 1, "NUL", std::u16string(u"a\0b", 3));
    define(table, 2, "SURROGATE", u"ok", std::u16string(1, char16_t(0xD800)), 15);
    define(table, 3, "FINE", u"fine \U0001F600 \u0007", u"", 0, u"\u2407 in a description is fine");
    define(table, 4, "PICTURE", u"\u2407 stands for U+0007");
    define(table, 5, "RAW_ESCAPE", u"ok", u"\u001B[2J would come back as CSI", 15);
    std::vector<std::string> lossy = poLossyTexts(table);
    ASSERT_EQ(lossy.size(), 4u);
    EXPECT_NE(lossy[3].find("5 RAW_ESCAPE: the translation holds a control picture"), std::string::npos);
    EXPECT_NE(lossy[0].find("1 NUL: the default text"), std::string::npos);
    EXPECT_NE(lossy[1].find("2 SURROGATE: the translation"), std::string::npos);
    EXPECT_NE(lossy[2].find("4 PICTURE: the default text holds a control picture"), std::string::npos);
}

// gettext refuses U+0004 in a context (its own separator): a name holding it must not make the
// whole file fail; its control characters show as pictures, the entry comes back by its id.
TEST(PoExport, ControlCharactersOfANameShowAsPictures) {
    ScratchDir dir;
    Sample sample;
    define(sample.table, 8, "EOT\x04NAME", u"Text", u"Text de", 15);
    PoReadResult po = writeAndRead(dir, sample);
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    const auto entry = std::find_if(po.entries.begin(), po.entries.end(), [](const PoEntry& e) { return e.msgid == "Text"; });
    ASSERT_NE(entry, po.entries.end());
    EXPECT_EQ(entry->context, "8");
    EXPECT_EQ(entry->extractedComment, "Name: EOT\u2404NAME");
    StringDefTable after = sample.table;
    after.find(8)->translation.clear();
    importPoEntries(po.entries, after);
    EXPECT_EQ(after.find(8)->translation, u"Text de");
}

// Every control character but tab and the line breaks as a picture; line breaks as LF alone.
TEST(PoTextForm, ControlCharactersAndLineBreaks) {
    struct Case {
        std::u16string text, message;
    };
    const Case cases[] = {
        {u"a\u0008b\u0007", u"a\u2408b\u2407"},
        {u"\u0001\u001B\u001F", u"\u2401\u241B\u241F"},
        {u"del\u007F", u"del\u2421"},
        {u"csi\u009B2J nel\u0085 first\u0080 last\u009F", u"csi\u241B[2J nel\u241BE first\u241B@ last\u241B_"},
        {u"tab\t stays", u"tab\t stays"},
        {u"cr lf\r\nlf\ncr\r", u"cr lf\nlf\ncr\n"},
        {u"\u00A0 \u00A1 \u2400 \u2422", u"\u00A0 \u00A1 \u2400 \u2422"},  // no controls
        {u"\u001B` \u001Ba", u"\u241B` \u241Ba"},  // ESC before what no C1 control has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(poMessageUtf8(c.text), toUtf8(c.message));
        // Back with the pictures as controls; the line breaks are the import's.
        EXPECT_EQ(poDeviceText(poTextUtf8(c.text)), c.text);
        EXPECT_EQ(poControlCharacters(c.message), poControlCharacters(c.text));
    }
    EXPECT_EQ(poControlCharacters(u"x\u241B[y\u2421\u0085"), u"\u009B\u007F\u0085");
    EXPECT_EQ(poDeviceText("\x1B[2J \x1B` \xE2\x90\x9B"), u"\u009B2J \u001B` \u001B");  // raw ESC [ is CSI
    EXPECT_FALSE(poHasControlPicture(u"\u2400 \u2422"));
    EXPECT_TRUE(poHasControlPicture(u"\u241B["));
}

TEST(PoRoundTrip, ExportThenImportGivesBackTheSameFile) {
    ScratchDir dir;
    Sample sample;
    define(sample.table, 9, "RAW_CONTROLS", u"Del\u007F csi\u009B2J\rlone cr", u"Entf\u007F csi\u009B2J\nlone lf", 15);
    define(sample.table, 10, "EMPTY_UNMARKED", u"", u"Vorschlag", 0);
    // What the file would be before the exchange...
    StringDefTable before = sample.table;
    std::vector<uint8_t> bytesBefore = encodeDefinitions(sample.tree, before);
    // ...the PO file, imported into the file as loaded.
    PoReadResult po = writeAndRead(dir, sample);
    ASSERT_TRUE(po.ok());
    StringDefTable after = sample.table;
    PoImportSummary summary = importPoEntries(po.entries, after);
    EXPECT_TRUE(summary.issues.empty()) << poIssueText(summary.issues.front());
    EXPECT_EQ(encodeDefinitions(sample.tree, after), bytesBefore);
    for (const auto& [id, def] : after) {
        SCOPED_TRACE(id);
        EXPECT_EQ(def.translation, sample.table.find(id)->translation);
        EXPECT_EQ(def.translated, sample.table.find(id)->translated);
    }
}

// Files of earlier versions: msgctxt "<id> <name>", CR LF escapes, an empty msgid for an empty
// default text. A renamed string is still found by its id.
TEST(PoRoundTrip, FilesOfEarlierVersionsAreRead) {
    StringDefTable table;
    define(table, 1, "TWO_LINES_RENAMED", u"One\r\ntwo", u"", 0);
    define(table, 2, "EMPTY", u"", u"", 0);
    std::vector<PoEntry> entries(2);
    entries[0] = {.hasContext = true, .context = "1 TWO_LINES", .msgid = "One\r\ntwo", .msgstr = "Eins\r\nzwei"};
    entries[1] = {.hasContext = true, .context = "2 EMPTY", .msgid = "", .msgstr = "Leer"};
    PoImportSummary summary = importPoEntries(entries, table);
    EXPECT_TRUE(summary.issues.empty()) << poIssueText(summary.issues.front());
    EXPECT_EQ(table.find(1)->translation, u"Eins\r\nzwei");
    EXPECT_EQ(table.find(2)->translation, u"Leer");
    EXPECT_EQ(summary.marked, 2u);
}

TEST(PoRoundTrip, TextsOutsidePoStayUntouched) {
    // A lone surrogate cannot go through PO; importing the export must not disturb it.
    StringDefTable table;
    // Both texts hold half a surrogate pair, so neither the msgid nor the msgstr read back can
    // equal what is stored. The import must still see them as unchanged, with no report about the
    // default text or the translation.
    define(table, 1, "S", std::u16string(u"x") + char16_t(0xDC00), std::u16string(u"y") + char16_t(0xD800), 15);
    StringDefTable after = table;
    ScratchDir dir;
    // An empty tree will do: the entry then has no blocks to refer to and is found by its context.
    ASSERT_TRUE(writePoFile(dir / "x.po", poHeaderText({}), poEntriesFor(BlockTree{}, table)).ok());
    PoReadResult po = readPoFile(dir / "x.po");
    ASSERT_TRUE(po.ok());
    PoImportSummary summary = importPoEntries(po.entries, after);
    EXPECT_TRUE(summary.issues.empty());
    EXPECT_EQ(after.find(1)->translation, table.find(1)->translation);
    EXPECT_EQ(after.find(1)->translated, 15);
}

// The import rules, one definition and one entry at a time.
TEST(PoImport, RulesForOneEntry) {
    struct Case {
        const char* what;
        std::u16string translation;
        int32_t translated;
        PoEntry entry;
        std::u16string wantTranslation;
        int32_t wantTranslated;
        std::optional<PoIssueKind> wantIssue;
        PoImportOptions options = {};
    };
    auto entry = [](std::string msgid, std::string msgstr, bool fuzzy, std::string context = "10 NAME") {
        PoEntry e;
        e.hasContext = true;
        e.context = std::move(context);
        e.msgid = std::move(msgid);
        e.msgstr = std::move(msgstr);
        e.fuzzy = fuzzy;
        return e;
    };
    const Case cases[] = {
        {"translated entry marks", u"", 0, entry("Hello\r\n", "Hallo", false), u"Hallo", 15, {}},
        {"existing flag value is kept", u"alt", 1, entry("Hello\r\n", "neu", false), u"neu", 1, {}},
        {"fuzzy entry does not mark", u"", 0, entry("Hello\r\n", "Servus", true), u"Servus", 0, {}},
        {"fuzzy entry over a marked translation is said", u"Hallo", 15, entry("Hello\r\n", "Servus", true), u"Servus",
         0, PoIssueKind::FuzzyReplacedMarked},
        {"marked translation set fuzzy as it stands is only unmarked", u"Hallo", 15, entry("Hello\r\n", "Hallo\r\n", true),
         u"Hallo", 0, {}},
        {"changed default is not marked", u"", 0, entry("Hi", "Hallo", false), u"Hallo", 0,
         PoIssueKind::DefaultTextChanged},
        {"empty msgstr without a translation changes nothing", u"", 0, entry("Hello\n", "", false), u"", 0, {}},
        // Most tools drop "fuzzy" from an empty entry: an emptied translation is said, or cleared when asked.
        {"empty msgstr over a translation keeps it, said", u"Hallo", 15, entry("Hello\n", "", false), u"Hallo", 15,
         PoIssueKind::EmptyKeptTranslation},
        {"...also over an unmarked one", u"Hallo", 0, entry("Hello\n", "", false), u"Hallo", 0,
         PoIssueKind::EmptyKeptTranslation},
        {"empty msgstr clears when asked", u"Hallo", 15, entry("Hello\n", "", false), u"", 0, {},
         {.clearEmpty = true}},
        {"...but not for a changed default text", u"Hallo", 15, entry("Hi", "", false), u"Hallo", 15,
         PoIssueKind::EmptyKeptTranslation, {.clearEmpty = true}},
        {"a blank marked translation, exported empty, stays", u" ", 15, entry("Hello\n", "", false), u" ", 15, {},
         {.clearEmpty = true}},
        {"empty fuzzy msgstr clears", u"Hallo", 15, entry("Hello\r\n", "", true), u"", 0, {}},
        {"stale empty fuzzy msgstr does not clear", u"Hallo", 15, entry("Hi", "", true), u"Hallo", 15,
         PoIssueKind::FuzzyGuess},
        {"stale fuzzy entry is a guess", u"Hallo", 15, entry("Hi", "Servus", true), u"Hallo", 15,
         PoIssueKind::FuzzyGuess},
        {"header guessed onto the entry", u"", 0,
         entry("Hello\r\n", "Project-Id-Version: x 1.00\nContent-Type: text/plain; charset=UTF-8\n", true),
         u"", 0, PoIssueKind::HeaderAsTranslation},
        {"header confirmed by somebody is still no translation", u"Hallo", 15,
         entry("Hello\r\n", "Project-Id-Version: x 1.00\n", false), u"Hallo", 15,
         PoIssueKind::HeaderAsTranslation},
        {"export's adjusted form keeps the stored bytes", u"Hallo", 15,
         entry("Hello\r\n", "Hallo\r\n", false), u"Hallo", 15, {}},
        {"the export's form of now, with LF", u"Hallo", 15, entry("Hello\n", "Hallo\n", false), u"Hallo", 15, {}},
        {"a real change at the ends is taken", u"Hallo", 15, entry("Hello\r\n", "Hallo!\r\n", false),
         u"Hallo!\r\n", 15, {}},
        {"context with the id only", u"", 0, entry("Hello\r\n", "Hallo", false, "10"), u"Hallo", 15, {}},
        {"unknown id", u"x", 15, entry("Hello\r\n", "Hallo", false, "11 NAME"), u"x", 15, PoIssueKind::UnknownId},
        {"id out of range", u"x", 15, entry("Hello\r\n", "Hallo", false, "65546 NAME"), u"x", 15, PoIssueKind::NoId},
        {"another context is not looked up by msgid", u"x", 15, entry("Hello\r\n", "Hallo", false, "menu"), u"x", 15,
         PoIssueKind::NoId},
        {"context without id", u"x", 15, entry("Hello\r\n", "Hallo", false, "NAME 10"), u"x", 15, PoIssueKind::NoId},
        {"digits glued to the name", u"x", 15, entry("Hello\r\n", "Hallo", false, "10NAME"), u"x", 15, PoIssueKind::NoId},
        // A PO editor breaks lines with LF; the device knows CR LF only.
        {"typed line breaks become CR LF", u"", 0, entry("Hello\r\n", "Hal\nlo\rda\r\n", false),
         u"Hal\r\nlo\r\nda\r\n", 15, {}},
        {"the export's LF becomes CR LF", u"", 0, entry("Hello\n", "Hal\nlo\n", false), u"Hal\r\nlo\r\n", 15, {}},
        // What po2csv/csv2po do to backslashes, and an escape a tool wrote out.
        {"doubled backslashes are not marked", u"", 0, entry("Hello\n", "a\\\\b\n", false), u"a\\\\b\r\n", 0,
         PoIssueKind::BackslashesDiffer},
        {"a written-out line break is not marked", u"", 0, entry("Hello\n", "Hallo\\r\\n", false),
         u"Hallo\\r\\n", 0, PoIssueKind::BackslashesDiffer},
        {"a file read as UTF-8 against its header is not marked", u"", 0, entry("Hello\n", "Hallo\n", false),
         u"Hallo\r\n", 0, PoIssueKind::CharsetNotAsDeclared, {.charsetMismatch = true}},
        {"...while what it hands back as exported keeps its mark", u"Hallo", 15, entry("Hello\n", "Hallo\n", false),
         u"Hallo", 15, {}, {.charsetMismatch = true}},
        {"a stored lone LF offered back unchanged stays", u"Hal\nlo", 15, entry("Hello\r\n", "Hal\nlo\r\n", false),
         u"Hal\nlo", 15, {}},
        {"msgcat's differing translations are no translation", u"Hallo", 15,
         entry("Hello\r\n", "#-#-#-#-#  de.po (x 1.0)  #-#-#-#-#\nHallo\n#-#-#-#-#  de2.po (x 1.0)  #-#-#-#-#\nServus", true),
         u"Hallo", 15, PoIssueKind::MsgcatConflict},
        {"...also when nobody left it fuzzy", u"", 0,
         entry("Hello\r\n", "#-#-#-#-#  de.po  #-#-#-#-#\nHallo\n#-#-#-#-#  de2.po  #-#-#-#-#\nServus", false),
         u"", 0, PoIssueKind::MsgcatConflict},
        {"a translation that merely starts with the marker is taken", u"", 0,
         entry("Hello\r\n", "#-#-#-#-#  Hallo", false), u"#-#-#-#-#  Hallo", 15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringDefTable table;
        define(table, 10, "NAME", u"Hello\r\n", c.translation, c.translated, u"note");
        PoImportSummary summary = importPoEntries({c.entry}, table, c.options);
        const StringDef& def = *table.find(10);
        EXPECT_EQ(toUtf8(def.translation), toUtf8(c.wantTranslation));
        EXPECT_EQ(def.translated, c.wantTranslated);
        EXPECT_EQ(def.defaultText, u"Hello\r\n");
        EXPECT_EQ(def.description, u"note");
        EXPECT_EQ(def.name, u"NAME");
        // The issue that decided; a changed default text is said before it.
        ASSERT_EQ(summary.issues.size(), c.wantIssue ? 1u + (summary.issues.size() == 2 &&
                                                           summary.issues[0].kind == PoIssueKind::DefaultTextChanged)
                                                     : 0u);
        if (c.wantIssue) {
            EXPECT_EQ(summary.issues.back().kind, *c.wantIssue);
        }
        EXPECT_EQ(table.count(), 1u);
    }
}

PoEntry entryFor(std::string context, std::string msgid, std::string msgstr, bool fuzzy = false) {
    PoEntry e;
    // The flag is set before the context is moved away; after the move the string could no longer
    // be relied on. An empty context here means an entry without msgctxt.
    e.hasContext = !context.empty();
    e.context = std::move(context);
    e.msgid = std::move(msgid);
    e.msgstr = std::move(msgstr);
    e.fuzzy = fuzzy;
    return e;
}

// U+0008 starts inverted text and U+0007 ends it. PO files show them as control pictures;
// translate-toolkit turns gettext's "\b" and "\a" into a backslash and a letter.
TEST(PoImport, ControlCharactersMustMatchTheDefaultText) {
    // The msgid as an export writes it. The definition in the table holds the control characters
    // themselves, so the import has to turn the pictures back before it compares.
    const std::string defaultText = toUtf8(u"\u2408RUNNING\u2407 now");
    struct Case {
        const char* what;
        std::string msgid, msgstr;
        std::u16string wantTranslation;
        int32_t wantTranslated;
        bool reported;
    };
    // Pictures and raw controls end up as the same stored text. Where the controls don't match
    // those of the default text, the translation is still taken, but left at 0 and reported. Their
    // order counts as well: "marks swapped" has one of each and is not marked.
    const Case cases[] = {
        {"pictures", defaultText, toUtf8(u"\u2408L\u00C4UFT\u2407 jetzt"), u"\bL\u00C4UFT\a jetzt", 15, false},
        {"raw controls of older files", "\bRUNNING\a now", "\bL\u00C4UFT\a jetzt", u"\bL\u00C4UFT\a jetzt", 15, false},
        {"escapes read as backslash and letter", defaultText, toUtf8(u"\\bL\u00C4UFT\\a jetzt"),
         u"\\bL\u00C4UFT\\a jetzt", 0, true},
        {"a mark lost", defaultText, toUtf8(u"\u2408L\u00C4UFT jetzt"), u"\bL\u00C4UFT jetzt", 0, true},
        {"marks swapped", defaultText, toUtf8(u"\u2407L\u00C4UFT\u2408 jetzt"), u"\aL\u00C4UFT\b jetzt", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringDefTable table;
        define(table, 1, "RUN", u"\bRUNNING\a now");
        PoImportSummary summary = importPoEntries({entryFor("1 RUN", c.msgid, c.msgstr)}, table);
        EXPECT_EQ(toUtf8(table.find(1)->translation), toUtf8(c.wantTranslation));
        EXPECT_EQ(table.find(1)->translated, c.wantTranslated);
        ASSERT_EQ(summary.issues.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(summary.issues[0].kind, PoIssueKind::ControlsDiffer);
        }
    }
    // A stored translation offered back unchanged stays as it is, whatever its marks: marked,
    // or unmarked and still fuzzy. One left unmarked for its marks is not marked when the
    // translator takes the fuzzy flag away in the PO file.
    struct Unchanged {
        int32_t stored;
        bool fuzzy;
        int32_t want;
        bool reported;
    };
    // The stored text has neither of the two marks. With 15 it keeps its flag, and a fuzzy entry
    // leaves 0 as it is, both in silence. In the third row the fuzzy flag is gone and the entry
    // asks to be marked, so this is where the difference is reported.
    for (const Unchanged& c : {Unchanged{15, false, 15, false}, Unchanged{0, true, 0, false}, Unchanged{0, false, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << (c.fuzzy ? ", fuzzy" : ""));
        StringDefTable table;
        define(table, 1, "RUN", u"\bRUNNING\a", u"L\u00C4UFT", c.stored);
        PoImportSummary summary = importPoEntries(
            {entryFor("1 RUN", toUtf8(u"\u2408RUNNING\u2407"), toUtf8(u"L\u00C4UFT"), c.fuzzy)}, table);
        EXPECT_EQ(table.find(1)->translated, c.want);
        ASSERT_EQ(summary.issues.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(summary.issues[0].kind, PoIssueKind::ControlsDiffer);
        }
    }
}

// XLIFF and CSV conversions drop msgctxt (and CSV the fuzzy flag); the "id:" reference or,
// failing that, a msgid unique among the default texts finds the definition.
TEST(PoImport, EntriesWithoutContext) {
    // The empty context makes entryFor leave hasContext false, so the lookup has to go by the
    // references or the msgid.
    auto lost = [](std::vector<std::string> references, std::string msgid, std::string msgstr) {
        PoEntry e = entryFor("", std::move(msgid), std::move(msgstr));
        e.references = std::move(references);
        return e;
    };
    StringDefTable table;
    define(table, 10, "A", u"Hello", u"", 0);
    // Ids 11 and 12 share a default text on purpose: the msgid "Same" alone can't decide between
    // them, but a reference can.
    define(table, 11, "B", u"Same", u"", 0);
    define(table, 12, "C", u"Same", u"", 0);
    define(table, 13, "D", u"Unique", u"", 0);
    define(table, 14, "E", u"Draft", u"Entwurf", 0);
    define(table, 15, "F", u"Done", u"Fertig", 15);
    PoImportSummary summary = importPoEntries(
        {lost({"Menus", "id:10"}, "Hello", "Hallo"),          // reference, not the first one
         lost({"id:11+Menus"}, "Same", "Gleich"),             // as csv2po writes locations
         lost({}, "Same", "Ambiguous"),                        // two strings have this default
         lost({}, "Unique", "Einzig"),                         // the last resort
         lost({"id:14"}, "Draft", "Entwurf"),                  // unmarked, handed back unchanged
         lost({"id:15"}, "Done", "Fertig")},
        table);
    EXPECT_EQ(table.find(10)->translation, u"Hallo");
    EXPECT_EQ(table.find(10)->translated, 15);
    EXPECT_EQ(table.find(11)->translation, u"Gleich");
    EXPECT_EQ(table.find(12)->translation, u"");
    EXPECT_EQ(table.find(13)->translation, u"Einzig");
    EXPECT_EQ(table.find(13)->translated, 15);
    // Without context the fuzzy flag may have been lost too, so the missing flag proves nothing:
    // an unchanged text with 0 is not marked.
    EXPECT_EQ(table.find(14)->translated, 0);
    EXPECT_EQ(table.find(15)->translated, 15);
    // The entries reported are the ambiguous "Same", which is taken by nobody, and "Unique", which
    // is taken but said to be found by its msgid alone. They come in the order of the entries.
    ASSERT_EQ(summary.issues.size(), 2u);
    EXPECT_EQ(summary.issues[0].kind, PoIssueKind::NoId);
    EXPECT_EQ(summary.issues[1].kind, PoIssueKind::FoundByMsgid);
    EXPECT_EQ(summary.issues[1].id, 13);
}

// msgmerge --previous leaves "#|" lines on the fuzzy entries it filled: a translation taken from
// another id (or from the header, which has no context) is a guess.
TEST(PoImport, FuzzyEntriesMsgmergeFilledFromOtherEntries) {
    struct Case {
        const char* what;
        // No value means that there was no such "#|" line. This differs from an empty string: a
        // previous msgid that is empty, with no previous context, is the header.
        std::optional<std::string> previousContext, previousMsgid;
        bool taken;
    };
    // What decides is the id in the previous context, not how the text looks: "4 TOO_LOW" names
    // the same definition, so its older text is a fair draft, while "3 TOO_HIGH" belongs to
    // another string.
    const Case cases[] = {
        {"from another id", "3 TOO_HIGH", "Too high", false},
        {"from the header", std::nullopt, "", false},
        {"from its own older text", "4 TOO_LOW", "Too low!", true},
        {"no previous lines", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringDefTable table;
        define(table, 4, "TOO_LOW", u"Too low");
        PoEntry entry = entryFor("4 TOO_LOW", "Too low", "Zu hoch", true);
        entry.previousContext = c.previousContext;
        entry.previousMsgid = c.previousMsgid;
        PoImportSummary summary = importPoEntries({entry}, table);
        EXPECT_EQ(table.find(4)->translation, c.taken ? u"Zu hoch" : u"");
        // Taken or not, a fuzzy entry never marks the translation.
        EXPECT_EQ(table.find(4)->translated, 0);
        EXPECT_EQ(summary.issues.size(), c.taken ? 0u : 1u);
    }
}

TEST(PoExport, TemplateHasNoTranslationsAndTheHeaderMsginitFillsIn) {
    ScratchDir dir;
    Sample sample;
    define(sample.table, 9, "PERCENT", u"50 % done");
    PoExportOptions options{"sample 1.02", "de", "2026-01-02 03:04+0000", "test", true};
    ASSERT_TRUE(writePoFile(dir / "t.pot", poHeaderText(options),
                            poEntriesFor(sample.tree, sample.table, true), true).ok());
    const std::string text = readText(dir / "t.pot");
    EXPECT_EQ(text.rfind("#, fuzzy\nmsgid \"\"\n", 0), 0u) << text;
    for (const char* field : {"\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"", "\"Language: \\n\"",
                              "\"POT-Creation-Date: 2026-01-02 03:04+0000\\n\""})
        EXPECT_NE(text.find(field), std::string::npos) << field;
    EXPECT_NE(text.find("#, no-c-format\nmsgctxt \"9\""), std::string::npos) << text;

    PoReadResult po = readPoFile(dir / "t.pot");
    ASSERT_TRUE(po.ok());
    ASSERT_EQ(po.entries.size(), sample.table.count());
    for (const PoEntry& e : po.entries) {
        SCOPED_TRACE(e.context);
        EXPECT_EQ(e.msgstr, "");
        EXPECT_FALSE(e.fuzzy);
    }
}

TEST(PoImport, SecondEntryForAnIdIsIgnoredAndReported) {
    StringDefTable table;
    define(table, 10, "NAME", u"Hello");
    auto entry = [](const char* context, const char* msgstr) {
        PoEntry e;
        e.hasContext = true;
        e.context = context;
        e.msgid = "Hello";
        e.msgstr = msgstr;
        return e;
    };
    // To gettext these are two different messages, as their contexts differ, so its own check for
    // duplicates lets them pass. Both start with id 10, though, and the import goes by the id.
    const PoEntry first = entry("10 NAME", "Hallo"), second = entry("10 OTHER", "Servus");
    PoImportSummary summary = importPoEntries({first, second}, table);
    // The first entry wins; a later one must not overwrite it.
    EXPECT_EQ(table.find(10)->translation, u"Hallo");
    ASSERT_EQ(summary.issues.size(), 1u);
    EXPECT_EQ(summary.issues[0].kind, PoIssueKind::RepeatedId);
    EXPECT_EQ(poIssueText(summary.issues[0]),
              "msgctxt \"10 OTHER\": id 10 was already taken from an earlier entry; ignored");
}

// A PO file as a translator's tool or a person writes it: wrapped strings, escapes, every kind
// of comment, flags beside fuzzy, previous msgids and an obsolete entry.
TEST(PoImport, HandWrittenFile) {
    ScratchDir dir;
    // In a raw string the backslashes reach the file as typed, so the PO reader has to decode
    // them: \303\274 are the octal values of the two UTF-8 bytes of "ü". The context of 4 starts
    // with an empty string and goes on in the next line, as wrapped texts do.
    writeText(dir / "hand.po", R"(# Translator's comment
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"

#. a description
#: Menus/Settings
msgctxt "1 MENU_SETTINGS"
msgid "Settings"
msgstr ""
"Einstel"
"lungen"

# a note for myself
#, fuzzy, c-format
#| msgid "Back"
msgctxt "2 MENU_BACK"
msgid "Back"
msgstr "Zur\303\274ck"

msgctxt ""
"4 MSG_TWO_LINES"
msgid ""
"Line one\r\n"
"Line two \"quoted\" \\ done"
msgstr ""
"Zeile 1\r\n"
"Zeile 2 \"zitiert\" \\ \t"

msgctxt "7 MSG_PADDED"
msgid "Padded"
msgstr "Gepolstert"

#~ msgctxt "8 MSG_FLAG_ONE"
#~ msgid "Flag one"
#~ msgstr "ignoriert"
)");
    PoReadResult po = readPoFile(dir / "hand.po");
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    ASSERT_EQ(po.entries.size(), 4u);  // header and obsolete entry left out
    EXPECT_EQ(po.entries[0].extractedComment, "a description");

    Sample sample;
    PoImportSummary summary = importPoEntries(po.entries, sample.table);
    EXPECT_TRUE(summary.issues.empty());
    // Ids 1, 4 and 7 are marked; the fuzzy entry for 2 is the one unmarked. Id 1 counts although
    // its text and flag were the same before, so these are counts of entries, not of changes.
    EXPECT_EQ(summary.marked, 3u);
    EXPECT_EQ(summary.unmarked, 1u);
    EXPECT_EQ(sample.table.find(1)->translation, u"Einstellungen");
    EXPECT_EQ(sample.table.find(2)->translation, u"Zur\u00FCck");
    EXPECT_EQ(sample.table.find(2)->translated, 0);
    EXPECT_EQ(sample.table.find(4)->translation, u"Zeile 1\r\nZeile 2 \"zitiert\" \\ \t");
    EXPECT_EQ(sample.table.find(4)->translated, 15);
    EXPECT_EQ(sample.table.find(7)->translation, u"Gepolstert");
    EXPECT_EQ(sample.table.find(8)->translation, u"Flagge eins");  // the obsolete entry did nothing
}

TEST(PoImport, DeclaredCharsetIsConverted) {
    ScratchDir dir;
    // The literal is split after \xFC because the "c" that follows is a hex digit and would be
    // read as part of the escape. 0xFC is "ü" in ISO-8859-1 and no valid UTF-8, so the text can be
    // right only if it was converted.
    writeText(dir / "latin1.po",
              "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
              "msgctxt \"2 MENU_BACK\"\nmsgid \"Back\"\nmsgstr \"Zur\xFC" "ck\"\n");
    PoReadResult po = readPoFile(dir / "latin1.po");
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    ASSERT_EQ(po.entries.size(), 1u);
    EXPECT_EQ(po.entries[0].msgstr, toUtf8(u"Zur\u00FCck"));
}

// A file with CR LF line ends (as a checkout on another system may leave it), whose references
// stand each on its own line, as xliff2po writes them: the id reference is found all the same.
TEST(PoRead, ReferencesOfAFileWithCrLfLineEnds) {
    ScratchDir dir;
    writeText(dir / "crlf.po", "msgid \"\"\r\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\r\n\r\n"
                               "#: id:12\r\n#: Menus/Back\r\nmsgid \"Back\"\r\nmsgstr \"Zur\u00FCck\"\r\n");
    PoReadResult po = readPoFile(dir / "crlf.po");
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    ASSERT_EQ(po.entries.size(), 1u);
    // No CR may stay at the end of a reference: "id:12\r" would not be the reference to id 12 any
    // more.
    EXPECT_EQ(po.entries[0].references, (std::vector<std::string>{"id:12", "Menus/Back"}));
}

struct BadPo {
    const char* what;
    std::string text;
    std::string wantInError;  // e.g. "bad.po:4:"
    // Rows that give no failure of their own expect Malformed, a file gettext's parser rejects or
    // one that starts with a byte order mark.
    PoFailure want = PoFailure::Malformed;
};

TEST(PoRead, MalformedFilesAreRefusedWithTheLine) {
    const std::string header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";  // 3 lines
    const BadPo cases[] = {
        // gettext counts the line break that ends the string, as msgfmt reports it too
        {"unterminated string", header + "msgctxt \"1 A\"\nmsgid \"Hello\nmsgstr \"x\"\n", "bad.po:6:"},
        {"unknown keyword", header + "msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"x\"\nnonsense\n", "bad.po:7:"},
        {"msgstr missing", header + "msgctxt \"1 A\"\nmsgid \"a\"\n\nmsgctxt \"2 B\"\nmsgid \"b\"\nmsgstr \"\"\n", "bad.po:"},
        {"duplicate entry", header + "msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"x\"\n\nmsgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"y\"\n", "bad.po:9:"},
        {"bad escape", header + "msgctxt \"1 A\"\nmsgid \"a\\q\"\nmsgstr \"x\"\n", "bad.po:5:"},
        {"invalid UTF-8", header + "msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"\xFF\xFE\"\n", "bad.po"},
        {"plural forms", header + "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n",
         "plural forms", PoFailure::Refused},
        // the library would end the text at the NUL byte and lose the rest unseen
        {"NUL byte in a text", header + "msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"Zur" + std::string(1, '\0') + "ck\"\n",
         "bad.po:6: the file holds a NUL byte", PoFailure::NulByte},
        // so would an escape that stands for NUL: gettext keeps the low 8 bits of an escape
        {"\\000 in a msgstr", header + "msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"abc\\000def\"\n", "bad.po:6: a string holds an escape for the NUL",
         PoFailure::NulByte},
        {"\\0 in a continued msgid", header + "msgctxt \"1 A\"\nmsgid \"\"\n\"a\\0\"\nmsgstr \"x\"\n", "bad.po:6: a string holds an escape for the NUL",
         PoFailure::NulByte},
        {"\\x00 in a msgctxt", header + "msgctxt \"1 \\x00 A\"\nmsgid \"a\"\nmsgstr \"x\"\n", "bad.po:4: a string holds an escape for the NUL",
         PoFailure::NulByte},
        {"\\400", header + "msgid \"a\"\nmsgstr \"x\\400\"\n", "bad.po:5: a string holds an escape for the NUL", PoFailure::NulByte},
        {"\\x100", header + "msgid \"a\"\nmsgstr \"x\\x100\"\n", "bad.po:5: a string holds an escape for the NUL", PoFailure::NulByte},
        {"byte order mark", "\xEF\xBB\xBF" + header + "msgid \"a\"\nmsgstr \"x\"\n",
         "bad.po:1: the file starts with a byte order mark"},
        {"invalid UTF-8 made by escapes", header + "msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"\\xC3\\x80\\x80\"\n\n"
         "msgid \"b\"\nmsgstr \"\\xFF\"\n",
         "bad.po:5: msgctxt \"1 A\" holds bytes that are not valid UTF-8", PoFailure::Refused},
        {"plural forms after an obsolete entry", header + "#~ msgid \"old\"\n#~ msgstr \"alt\"\n\n"
         "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n",
         "bad.po:7: msgid \"file\" has plural forms", PoFailure::Refused},
    };
    ScratchDir dir;
    for (const BadPo& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(dir / "bad.po", c.text);
        PoReadResult po = readPoFile(dir / "bad.po");
        EXPECT_EQ(po.failure, c.want);
        // A refused file gives no entries at all, not even those before the fault, so a caller
        // can't import half a file.
        EXPECT_TRUE(po.entries.empty());
        ASSERT_FALSE(po.errors.empty());
        // The errors are joined, since the wanted text may stand in any of them.
        std::string all;
        for (const std::string& e : po.errors) all += e + "\n";
        EXPECT_NE(all.find(c.wantInError), std::string::npos) << all;
        // The path must be shown as the caller gave it, without a "/./" put in after the folder.
        EXPECT_EQ(all.find(dir.path().string() + "/./"), std::string::npos) << all;
    }
}

// Escapes that only look like NUL, and NUL escapes where no text is read, are no reason to refuse.
TEST(PoRead, EscapesThatAreNotNul) {
    ScratchDir dir;
    writeText(dir / "ok.po", "# a comment with \\000\n"
                             "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                             "msgid \"a\"\nmsgstr \"\\x41\\101\\\\000\\x0041\\1\\\"\"\n\n"
                             "#~ msgid \"old\"\n#~ msgstr \"a\\000b\"\n");
    PoReadResult po = readPoFile(dir / "ok.po");
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    ASSERT_EQ(po.entries.size(), 1u);
    EXPECT_EQ(po.entries[0].msgstr, "AA\\000A\x01\"");
}

// In Shift_JIS, Big5 and their kin the second byte of a character may be 0x5C, the backslash:
// it starts no escape, so "\x95\x5C" "0" is the character and a zero, and a real escape after
// such a character is still found.
TEST(PoRead, BackslashBytesInsideCharactersOfTheCharset) {
    struct Case {
        const char* what;
        std::string charset, msgstr;
        std::u16string want;  // empty: refused for a NUL escape
    };
    // The bytes 95 5C are one kanji in Shift_JIS; read byte by byte, 5C and the "0" after it would
    // look like a NUL escape. In the third row 83 5C is again one character, and the next
    // backslash does start an escape. The literals are split before "0" because C++ would take it
    // into the hex escape.
    const Case cases[] = {
        {"Shift_JIS, a kanji and a zero", "SHIFT_JIS", "\x95\x5C" "0\xCC", u"\u88680\uFF8C"},
        {"Big5, \"succeeded 0 times\"", "BIG5", "\xA6\xA8\xA5\x5C" "0\xA6\xB8", u"\u6210\u529F0\u6B21"},
        {"Shift_JIS, a NUL escape after a katakana", "SHIFT_JIS", "\x83\x5C\\000b", u""},
        {"UTF-8 names no such charset: the backslash escapes", "UTF-8", "a\\0b", u""},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The charset stands in the header, before the entry, so the check for NUL escapes has to
        // know it in order to tell where a character ends.
        writeText(dir / "cjk.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" + c.charset +
                                      "\\n\"\n\nmsgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"" + c.msgstr + "\"\n");
        PoReadResult po = readPoFile(dir / "cjk.po");
        if (c.want.empty()) {
            EXPECT_EQ(po.failure, PoFailure::NulByte);
            continue;
        }
        ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
        ASSERT_EQ(po.entries.size(), 1u);
        EXPECT_EQ(po.entries[0].msgstr, toUtf8(c.want));
    }
}

// Standard input, a pipe or a process substitution: read once, and named as the caller says.
TEST(PoRead, FromAPipe) {
    ScratchDir dir;
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto readThroughPipe = [&](const std::string& text) {
        // Opening a FIFO waits until its other end is opened too, so writer and reader need a
        // thread each. The reader may open the pipe just once: a second opening would wait for a
        // writer that never comes.
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
        PoReadResult po = readPoFile(fifo, "standard input");
        // The thread refers to the caller's text, so it has to end before this function returns; a
        // std::thread destroyed before it is joined would also end the program.
        writer.join();
        return po;
    };
    PoReadResult po = readThroughPipe("msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"x\"\n");
    ASSERT_TRUE(po.ok()) << ::testing::PrintToString(po.errors);
    ASSERT_EQ(po.entries.size(), 1u);
    EXPECT_EQ(po.entries[0].msgstr, "x");

    po = readThroughPipe("msgctxt \"1 A\"\nmsgid \"a\"\nmsgstr \"x\n");
    ASSERT_EQ(po.failure, PoFailure::Malformed);
    EXPECT_EQ(po.errors[0].rfind("standard input:4: ", 0), 0u) << po.errors[0];
}

// Some of the library's messages have two lines: they are shown as one.
TEST(PoRead, LibraryMessagesAreOneLine) {
    ScratchDir dir;
    // KOI9-XX is no charset that the library knows, so it complains in a message of more than one
    // line and the file is refused.
    writeText(dir / "cs.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=KOI9-XX\\n\"\n\n"
                             "msgid \"a\"\nmsgstr \"x\"\n");
    PoReadResult po = readPoFile(dir / "cs.po");
    EXPECT_EQ(po.failure, PoFailure::Refused);
    ASSERT_FALSE(po.warnings.empty());
    for (const std::string& line : po.warnings) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The two sentences stood on separate lines and must now be parted by a blank.
    EXPECT_NE(po.warnings[0].find("not a portable encoding name. Message conversion"), std::string::npos)
        << po.warnings[0];
}

TEST(PoRead, MissingFileAndDirectoryAreNamed) {
    ScratchDir dir;
    PoReadResult missing = readPoFile(dir / "none.po");
    ASSERT_EQ(missing.failure, PoFailure::Unreadable);
    EXPECT_NE(missing.errors[0].find("none.po"), std::string::npos);
    // On Linux a directory can be opened for reading, and only the read itself fails. It therefore
    // needs a message of its own.
    PoReadResult directory = readPoFile(dir.path());
    ASSERT_EQ(directory.failure, PoFailure::Unreadable);
    EXPECT_NE(directory.errors[0].find("is a directory"), std::string::npos);
}

TEST(PoRead, EmptyFileHasNoEntries) {
    ScratchDir dir;
    writeText(dir / "empty.po", "");
    PoReadResult po = readPoFile(dir / "empty.po");
    // Reading an empty file is no failure here. It is the command line's import that turns "holds
    // no entries" into an error.
    EXPECT_TRUE(po.ok());
    EXPECT_TRUE(po.entries.empty());
}

TEST(PoWrite, FailureLeavesNothingBehind) {
    ScratchDir dir;
    // The folder is not created for the caller: the write fails, and the message names the path.
    PoWriteResult r = writePoFile(dir / "missing-dir" / "de.po", poHeaderText({}), {});
    EXPECT_EQ(r.failure, PoFailure::CannotWrite);
    EXPECT_NE(r.error.find("missing-dir"), std::string::npos);

    // A target that exists is replaced only by a complete file.
    writeText(dir / "de.po", "old");
    // Writing without entries still gives a valid file, as the header is an entry with an empty
    // msgid.
    ASSERT_TRUE(writePoFile(dir / "de.po", poHeaderText({}), {}).ok());
    EXPECT_NE(readText(dir / "de.po").find("msgid \"\""), std::string::npos);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    // The one file is de.po. A temporary file left by the failed or by the successful write in
    // this folder would be counted too.
    EXPECT_EQ(files, 1u);  // no temporary file left
}

}  // namespace
}  // namespace quorvel
