// quorvel-cli xliff-export/-import, csv-export/-import and tm-export, run as a user runs them:
// round trips of hard texts, the limits in the files, the import's rules and reports, hostile
// XML, and the files checked by real tools (xmllint, translate-toolkit, lconvert where installed).
#include <gtest/gtest.h>

#include <fstream>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::readText;
using testing::RunResult;
using testing::ScratchDir;
using testing::writeText;

// The program runs inside the scratch folder, so the tests pass bare file names and the messages
// they look for quote those names as given, such as "de.xlf:2:".
RunResult cli(const ScratchDir& dir, const std::vector<std::string>& args) {
    return testing::runCli(args, {.workingDir = dir.path()});
}

// The script reaches sh as a single argument, so the tests can chain tools with &&. The chain
// stops at the first tool that fails, and its exit code is the one the test sees.
RunResult shell(const ScratchDir& dir, const std::string& script) {
    return testing::runProgram("/bin/sh", {"-c", script}, {.workingDir = dir.path()});
}

// command -v is built into the shell, so it has to go through sh; it gives 0 when the name is
// found on the path. The name goes into the script unquoted and must be one plain word.
bool haveProgram(const std::string& name) {
    return testing::runProgram("/bin/sh", {"-c", "command -v " + name}).exitCode == 0;
}

// Texts that break naive exchanges: CR LF, tabs, quotes, backslashes, commas, the device's
// control characters, characters beyond the BMP, XML's own characters, empty and blank texts.
struct Hard {
    // The ids must stay unique, because findOrInsert returns the existing record for a repeated id
    // and the later row would overwrite the earlier one. They also need room for the 100 that
    // writeNewRelease adds.
    uint16_t id;
    std::u16string defaultText, translation;
    // 0 stands for a stored but unmarked translation. The marked rows use 15, and an unchanged
    // round trip has to bring back exactly 15, not just some other value that is not 0.
    int32_t translated;
    std::u16string description;
};
// Several tests name these rows by id and repeat their texts as literals. Row 3 carries the
// control characters, row 8 a translation that is stored but unmarked, row 12 no translation at
// all. Changing one of these means changing the expectations of the import, spreadsheet, memory
// and OmegaT tests as well.
const Hard kHard[] = {
    {1, u"Line one\r\nline two", u"Zeile eins\r\nZeile zwei", 15, u"two lines\r\nof description"},
    {2, u"Tab\there, \"quoted\", back\\slash \\n", u"Tab\thier, \u201Equoted\u201C, \\n", 15, {}},
    {3, u"\u0008Inverted\u0007 text", u"\u0008Invertiert\u0007er Text", 15, u"marks"},
    {4, u"Emoji \U0001F600 and \U00010348", u"Emoji \U0001F600", 0, {}},
    {5, u"", u"", 0, u"an empty default text"},
    {6, u"<b>&amp; ]]> 'x'", u"<b>&amp; ]]> 'y'", 15, {}},
    {7, u"  blanks around  ", u"  Leerzeichen  ", 15, {}},
    {8, u"Stored, not marked", u"Gespeichert,\r\nnicht markiert", 0, {}},
    {9, u"Blank translation", u"   ", 15, {}},
    {10, u"\r\nstarts with a break", u"\r\nbeginnt mit Umbruch", 15, {}},
    {11, u"trailing CR LF\r\n", u"CR LF am Ende\r\n", 15, {}},
    {12, u"Not translated yet", u"", 0, {}},
};

// The records are built in memory and encoded by the library, so the command line program starts
// from a file it did not write itself. The ids run through two nested blocks, which gives the
// limits test a string directly under Menus and one a level deeper.
void writeHard(const std::filesystem::path& path) {
    BlockTree tree;
    StringDefTable table;
    table.ver = 0x0101;
    BlockTree::Item top = tree.insertLast(BlockTree::NONE, u"Menus");
    BlockTree::Item sub = tree.insertLast(top, u"Settings, \"advanced\"");
    for (const Hard& h : kHard) {
        StringDef& def = table.findOrInsert(h.id);
        // The name comes from the id, so id 2 becomes S_2. The limits test and the memory test
        // look for these names in the exported files.
        def.name = u"S_" + def.idText();
        def.defaultText = h.defaultText;
        def.translation = h.translation;
        def.translated = h.translated;
        def.description = h.description;
        // Odd ids go directly under Menus and even ones under the nested block. So id 1 takes the
        // limit set for the block Menus, while id 2 sits in the inner block and has a limit of its
        // own.
        tree.insertLast(h.id % 2 ? top : sub, def.name, h.id);
    }
    const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before a program is started on it. Binary mode keeps the encoded bytes from being
    // altered as line ends.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The hard texts again, under ids 100 higher, without translations: a new release.
void writeNewRelease(const std::filesystem::path& path) {
    // Nothing but the default text ties these records to the old file: the ids are shifted, the
    // names are all N and the tree is flat. A translation that turns up here must therefore have
    // been found by its source text.
    BlockTree tree;
    StringDefTable table;
    for (const Hard& h : kHard) {
        // The sum is computed as int, so it is cast back to the 16 bits of an id. Id 1 becomes 101
        // and id 12 becomes 112, the numbers the later tests look up.
        StringDef& def = table.findOrInsert(static_cast<uint16_t>(h.id + 100));
        def.name = u"N";
        def.defaultText = h.defaultText;
        tree.insertLast(BlockTree::NONE, def.name, def.id);
    }
    const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    testing::writeBytes(path, testing::Bytes(bytes.begin(), bytes.end()));
}

StringDefTable load(const std::filesystem::path& path) {
    BlockTree tree;
    StringDefTable table;
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a table. After a failed read the failure is recorded, the caller still gets
    // whatever was read, and its lookups may then find nothing.
    const LoadResult r = ReadDefinitions(path, tree, table);
    EXPECT_TRUE(r.ok()) << r.detail;
    return table;
}

// The file name must equal the one after -o in the export arguments, since the test reads that
// file and hands it to the import command.
struct Format {
    const char* name;
    std::vector<std::string> exportArgs;
    const char* importCommand;
    const char* file;
};
const Format kFormats[] = {
    {"XLIFF 1.2", {"xliff-export", "strings.strdef", "-o", "de.xlf"}, "xliff-import", "de.xlf"},
    {"XLIFF 2.1", {"xliff-export", "strings.strdef", "-o", "de.xlf", "--xliff", "2.1"}, "xliff-import", "de.xlf"},
    {"XLIFF 1.2, targets filled", {"xliff-export", "strings.strdef", "-o", "de.xlf", "--fill-targets"}, "xliff-import",
     "de.xlf"},
    {"XLIFF 2.1, targets filled", {"xliff-export", "strings.strdef", "-o", "de.xlf", "--xliff", "2.1", "--fill-targets"},
     "xliff-import", "de.xlf"},
    {"CSV", {"csv-export", "strings.strdef", "-o", "de.csv"}, "csv-import", "de.csv"},
};

TEST(ExchangeCli, HardTextsSurviveAnUnchangedRoundTripByteForByte) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        // The folder is new for each format. The XLIFF variants all write de.xlf, so in a shared
        // folder a file left by one variant could be read for the next.
        ScratchDir dir;
        writeHard(dir / "strings.strdef");
        const RunResult exported = cli(dir, format.exportArgs);
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        const std::string text = readText(dir / format.file);
        // XML 1.0 does not allow U+0008 even as a character reference, so the exchange files carry
        // the visible picture U+2408 in its place. The import has to turn it back, or the byte
        // comparison below fails.
        EXPECT_EQ(text.find('\b'), std::string::npos) << "no raw control character";
        EXPECT_NE(text.find("\u2408Inverted\u2407"), std::string::npos) << "control pictures";
        const RunResult imported = cli(dir, {format.importCommand, "strings.strdef", format.file, "-o", "back.strdef"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        // An unchanged file must not cause a single report. This holds for the awkward rows too,
        // such as the blank translation of id 9 and the empty default text of id 5.
        EXPECT_EQ(imported.err, "");
        // Comparing whole files covers what the exchange format does not carry as well as the
        // texts. With filled targets it also shows that id 12 still has an empty translation and
        // no mark afterwards.
        EXPECT_TRUE(testing::sameBytes(testing::readBytes(dir / "strings.strdef"), testing::readBytes(dir / "back.strdef")));
    }
}

TEST(ExchangeCli, ExportedXliffIsWellFormedAndCarriesTheLimits) {
    if (!haveProgram("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    ScratchDir dir;
    writeHard(dir / "strings.strdef");
    // The limits are found by the file's name next to the definitions, as no argument mentions
    // them. A line gives a width in pixels, a number of lines, and then the block's name or the
    // string's id: "string 96 3 2" limits id 2 to 96 pixels and 3 lines.
    writeText(dir / "strings.strdef.budgets", "block 120 1 Menus\nstring 96 3 2\n");
    // The language is given with an underscore on purpose: XLIFF wants a hyphen, and the check
    // below expects de-AT.
    ASSERT_EQ(cli(dir, {"xliff-export", "strings.strdef", "-o", "a.xlf", "--target-language", "de_AT"}).exitCode, 0);
    ASSERT_EQ(cli(dir, {"xliff-export", "strings.strdef", "-o", "b.xlf", "--xliff", "2.1", "--target-language", "de",
                        "--source-language", "en-GB"}).exitCode, 0);
    EXPECT_EQ(shell(dir, "xmllint --noout a.xlf b.xlf").exitCode, 0);
    const std::string a = readText(dir / "a.xlf"), b = readText(dir / "b.xlf");
    EXPECT_NE(a.find("target-language=\"de-AT\""), std::string::npos);
    // The height is the line count times 22 pixels, so 3 lines give 66. Id 1 has no limit of its
    // own and takes the block's 120 pixels and 1 line, which gives 22.
    EXPECT_NE(a.find("id=\"2\" resname=\"S_2\" maxwidth=\"96\" maxheight=\"66\" size-unit=\"pixel\""), std::string::npos);
    EXPECT_NE(a.find("id=\"1\" resname=\"S_1\" maxwidth=\"120\" maxheight=\"22\""), std::string::npos);
    EXPECT_NE(a.find("at most 1023 UTF-16 code units"), std::string::npos);
    // An XML parser turns a literal CR LF into a plain LF, so a CR written as it is would be lost
    // on the way back. Written as a reference it survives, and the LF can stay a real line break.
    EXPECT_NE(a.find("Line one&#13;\nline two"), std::string::npos) << "CR kept as a reference";
    EXPECT_NE(b.find("srcLang=\"en-GB\" trgLang=\"de\""), std::string::npos);
    EXPECT_NE(b.find("generalProfile=\"quorvel:pixels\" storageProfile=\"xliff:utf16\""), std::string::npos);
    // XLIFF 2.1 puts width and height into one attribute, "96,66" for the same limit that 1.2
    // writes as maxwidth and maxheight. The length limit of 1023 code units is an attribute here,
    // where the 1.2 file states it in words.
    EXPECT_NE(b.find("<unit id=\"2\" name=\"S_2\" slr:sizeRestriction=\"96,66\" slr:storageRestriction=\"1023\""),
              std::string::npos);
}

const char* kXliffHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
    "<file original=\"s\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\"><body>\n";

TEST(ExchangeCli, ImportChangesOnlyTranslationsAndReportsWhatItCannotPlace) {
    ScratchDir dir;
    writeHard(dir / "strings.strdef");
    writeText(dir / "de.xlf", std::string(kXliffHead) +
        // a new translation typed with LF breaks: CR LF, marked
        "<trans-unit id=\"12\"><source>Not translated yet</source><target state=\"translated\">Noch\nnicht</target></trans-unit>\n"
        // needs review: taken unmarked
        "<trans-unit id=\"7\"><source>  blanks around  </source><target state=\"needs-review-translation\">neu</target></trans-unit>\n"
        // the marks lost: taken, not marked, reported
        "<trans-unit id=\"3\"><source>\u2408Inverted\u2407 text</source><target state=\"final\">Invertiert</target></trans-unit>\n"
        // an unknown id, a repeated id, an id that is none
        "<trans-unit id=\"4711\"><source>x</source><target>y</target></trans-unit>\n"
        "<trans-unit id=\"12\"><source>Not translated yet</source><target>again</target></trans-unit>\n"
        "<trans-unit id=\"abc\"><source>x</source><target>y</target></trans-unit>\n"
        // a source that changed: not marked, reported
        "<group><trans-unit id=\"1\"><source>Old text</source><target state=\"translated\">Alt</target></trans-unit></group>\n"
        // XLIFF 2-style code point and 1.2 inline markup inside the target
        "<trans-unit id=\"6\"><source>&lt;b>&amp;amp; ]]&gt; 'x'</source><target state=\"translated\">a<g id=\"1\">b</g><ph id=\"2\">{x}</ph>c</target></trans-unit>\n"
        "</body></file></xliff>\n");
    // Without --strict a unit that cannot be placed is reported and skipped while the rest is
    // imported, so the exit code stays 0.
    const RunResult r = cli(dir, {"xliff-import", "strings.strdef", "de.xlf", "-o", "out.strdef"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("de.xlf: line 8: unit \"4711\": there is no string with id 4711; ignored"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 9: unit \"12\": id 12 was already taken from line 4; ignored"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unit \"abc\": its id is no string id"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unit \"3\": the control characters of the target differ"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unit \"1\": the source is not the current default text"), std::string::npos) << r.err;

    const StringDefTable before = load(dir / "strings.strdef"), after = load(dir / "out.strdef");
    // The first unit with an id wins, so the later "again" is not taken. The break typed as LF is
    // stored as CR LF, the form the definitions use.
    EXPECT_EQ(std::u16string(after.find(12)->translation), u"Noch\r\nnicht");
    EXPECT_NE(after.find(12)->translated, 0);
    EXPECT_EQ(std::u16string(after.find(7)->translation), u"neu");
    // Id 7 was marked with 15 before the import. Taking a target that still needs review has to
    // clear the old mark as well as replace the text.
    EXPECT_EQ(after.find(7)->translated, 0);
    EXPECT_EQ(std::u16string(after.find(3)->translation), u"Invertiert");
    // The state in the file says final, but the two control characters are missing from the
    // target. That check outweighs the state, so the text is kept and the mark withheld; a source
    // that no longer matches does the same to id 1.
    EXPECT_EQ(after.find(3)->translated, 0);
    EXPECT_EQ(std::u16string(after.find(1)->translation), u"Alt");
    EXPECT_EQ(after.find(1)->translated, 0);
    // The text inside g is part of the translation and stays. The content of ph stands for native
    // code, so {x} is dropped and a, b and c join up.
    EXPECT_EQ(std::u16string(after.find(6)->translation), u"abc");
    for (const auto& [id, def] : before) {
        // The lookup is used without a check for null, so the loop relies on the import keeping
        // each id of the original file.
        const StringDef& other = *after.find(id);
        EXPECT_EQ(std::u16string(other.defaultText), std::u16string(def.defaultText));
        EXPECT_EQ(std::u16string(other.name), std::u16string(def.name));
        EXPECT_EQ(std::u16string(other.description), std::u16string(def.description));
    }
    // The same input under --strict turns the reports into a failure. The output must not appear
    // even though several units could have been imported.
    const RunResult strict = cli(dir, {"xliff-import", "strings.strdef", "de.xlf", "-o", "strict.strdef", "--strict"});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "strict.strdef"));
}

TEST(ExchangeCli, Xliff2SegmentsStatesAndCodePointsAreRead) {
    ScratchDir dir;
    writeHard(dir / "strings.strdef");
    writeText(dir / "de.xlf",
              "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" srcLang=\"en\" trgLang=\"de\">"
              "<file id=\"f\"><group id=\"g\"><unit id=\"3\">"
              "<segment state=\"reviewed\"><source><cp hex=\"0008\"/>Inverted<cp hex=\"0007\"/></source>"
              "<target><cp hex=\"0008\"/>Invers<cp hex=\"0007\"/></target></segment>"
              "<ignorable><source> </source></ignorable>"
              "<segment state=\"final\"><source>text</source><target>Text</target></segment></unit>"
              "<unit id=\"12\"><segment state=\"initial\"><source>Not translated yet</source><target>Vorschlag</target>"
              "</segment></unit></group></file></xliff>");
    // Running with --strict makes the source comparison part of the test. The segments of unit 3
    // and the blank between them must join to exactly the current default text, or the import
    // would report the unit and fail.
    const RunResult r = cli(dir, {"xliff-import", "strings.strdef", "de.xlf", "-o", "out.strdef", "--strict"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const StringDefTable after = load(dir / "out.strdef");
    // The ignorable part has no target, so its source blank goes between the two translated
    // segments. The cp elements become the real characters U+0008 and U+0007.
    EXPECT_EQ(std::u16string(after.find(3)->translation), u"\u0008Invers\u0007 Text");
    EXPECT_NE(after.find(3)->translated, 0);
    EXPECT_EQ(std::u16string(after.find(12)->translation), u"Vorschlag");
    // A target in the state initial is taken as text but not marked, whereas the reviewed and
    // final segments of unit 3 together give a mark.
    EXPECT_EQ(after.find(12)->translated, 0);
}

// Hostile or broken XML: refused with the line at fault, nothing written, nothing fetched.
TEST(ExchangeCli, HostileAndMalformedXmlIsRefusedWithItsLine) {
    const std::string deep = [] {
        std::string s = "<xliff version=\"1.2\">\n";
        for (int i = 0; i < 100; ++i) s += "<group>";
        for (int i = 0; i < 100; ++i) s += "</group>";
        return s + "\n</xliff>";
    }();
    struct Case {
        const char* what;
        std::string xml;
        std::string error;
    };
    const Case cases[] = {
        {"entity expansion",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>\n"
         "<xliff version=\"1.2\"><file><body><trans-unit id=\"1\"><source>&b;</source></trans-unit></body></file></xliff>",
         "de.xlf:2: a document type declaration"},
        {"external entity",
         "<?xml version=\"1.0\"?>\n\n<!DOCTYPE x SYSTEM \"http://192.0.2.1/x.dtd\">\n<xliff version=\"1.2\"/>",
         "de.xlf:3: a document type declaration"},
        {"undeclared entity", "<xliff version=\"1.2\">\n<file>&passwd;</file></xliff>", "de.xlf:2: not well-formed XML"},
        {"huge attribute", "<xliff version=\"1.2\">\n\n<file original=\"" + std::string(70000, 'a') + "\"/></xliff>",
         "de.xlf:3: an attribute value longer than"},
        {"deep nesting", deep, "de.xlf:2: elements nested deeper than 64 levels"},
        {"cut short", "<xliff version=\"1.2\">\n<file>\n", "de.xlf:3: not well-formed XML"},
        {"not XLIFF", "<tmx version=\"1.4\"/>", "de.xlf:1: not an XLIFF document"},
        {"unknown version", "<xliff version=\"3.0\"/>", "an XLIFF version this program does not read"},
        {"no units", "<xliff version=\"1.2\"><file><body/></file></xliff>", "de.xlf: holds no units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        writeHard(dir / "strings.strdef");
        writeText(dir / "de.xlf", c.xml);
        const RunResult r = cli(dir, {"xliff-import", "strings.strdef", "de.xlf", "-o", "out.strdef"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // A refusal must leave no output file behind, not even an empty or partial one.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.strdef"));
    }
}

TEST(ExchangeCli, MalformedCsvIsRefusedWithItsLine) {
    const std::string header = "id,name,default text,translation,state,description\r\n";
    struct Case {
        const char* what;
        std::string csv;
        std::string error;
    };
    const Case cases[] = {
        {"unclosed quote", header + "1,a,b,c,translated,d\r\n2,\"open\r\n", "de.csv:3: a quoted field is not closed"},
        {"field count", header + "1,a,b\r\n", "de.csv:2: 3 fields where the header has 6"},
        {"stray quote", header + "1,a\"b,c,d,translated,e\r\n", "de.csv:2: a quote inside a field"},
        {"state", header + "1,a,b,c,done,e\r\n", "de.csv:2: the state \"done\" is none of"},
        {"missing column", "id,name,translation\r\n1,a,b\r\n", "de.csv:1: the header row lacks"},
        {"not UTF-8", header + "1,a,b,\xFF,translated,e\r\n", "de.csv:2: not valid UTF-8"},
        {"empty", "", "de.csv:1: holds no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        writeHard(dir / "strings.strdef");
        writeText(dir / "de.csv", c.csv);
        const RunResult r = cli(dir, {"csv-import", "strings.strdef", "de.csv", "-o", "out.strdef"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // In the first case a well-formed row for id 1 precedes the fault; even so, nothing is
        // written.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.strdef"));
    }
}

// Columns are found by their header names, and the name and description columns may be absent. In
// the text below, the byte order mark's last escape is followed by the s of state; a column name
// beginning with a hex digit such as d would be swallowed by that escape.
TEST(ExchangeCli, CsvFromASpreadsheetIsTaken) {
    ScratchDir dir;
    writeHard(dir / "strings.strdef");
    // Columns in another order, a byte order mark, LF line ends, a line break in a field.
    writeText(dir / "de.csv", "\xEF\xBB\xBFstate,id,translation,default text\n"
                              "translated,12,\"Noch\nnicht, \"\"bald\"\"\",Not translated yet\n"
                              "needs review,8,,\"Stored, not marked\"\n");
    const RunResult r = cli(dir, {"csv-import", "strings.strdef", "de.csv", "-o", "out.strdef", "--strict"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const StringDefTable after = load(dir / "out.strdef");
    // The doubled quotes inside the quoted field become single ones, and the LF within it becomes
    // CR LF. The comma belongs to the text because the field is quoted.
    EXPECT_EQ(std::u16string(after.find(12)->translation), u"Noch\r\nnicht, \"bald\"");
    EXPECT_NE(after.find(12)->translated, 0);
    // Id 8 had a stored translation before, so the empty field has to delete it. An empty cell is
    // a value here and does not mean "leave as it is".
    EXPECT_EQ(std::u16string(after.find(8)->translation), u"") << "needs review with nothing: cleared";
}

TEST(ExchangeCli, TmxMemoryFeedsPretranslate) {
    ScratchDir dir;
    writeHard(dir / "old.strdef");
    ASSERT_EQ(cli(dir, {"tm-export", "old.strdef", "-o", "de.tmx"}).exitCode, 0);
    const std::string tmx = readText(dir / "de.tmx");
    EXPECT_NE(tmx.find("<prop type=\"x-id\">1</prop>"), std::string::npos);
    EXPECT_NE(tmx.find("<prop type=\"x-name\">S_1</prop>"), std::string::npos);
    // Id 8 is the row with this text. It is stored without a mark, which is why its counterpart
    // 108 stays empty further down.
    EXPECT_EQ(tmx.find("Gespeichert"), std::string::npos) << "unmarked translations stay out";
    // A missing xmllint drops just this check, because the rest of the test needs no outside tool.
    if (haveProgram("xmllint")) EXPECT_EQ(shell(dir, "xmllint --noout de.tmx").exitCode, 0);

    // A new release without translations takes them from the memory.
    writeNewRelease(dir / "new.strdef");
    // The new file shares neither ids nor names with the memory, so each text found below was
    // matched by its default text. Id 103 also shows that control characters survive the way
    // through the memory.
    const RunResult r = cli(dir, {"pretranslate", "new.strdef", "--tm", "de.tmx", "-o", "out.strdef"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const StringDefTable after = load(dir / "out.strdef");
    EXPECT_EQ(std::u16string(after.find(101)->translation), u"Zeile eins\r\nZeile zwei");
    EXPECT_EQ(std::u16string(after.find(103)->translation), u"\u0008Invertiert\u0007er Text");
    EXPECT_EQ(std::u16string(after.find(108)->translation), u"") << "not in the memory";

    // Another language's memory is ignored; a hostile one refused.
    const RunResult other = cli(dir, {"pretranslate", "new.strdef", "--tm", "de.tmx", "--lang", "fr", "-o", "fr.strdef"});
    // The message is what counts here; the exit code is left open.
    EXPECT_NE(other.err.find("holds no translation into fr"), std::string::npos) << other.err;
    writeText(dir / "bad.tmx", "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n<tmx/>");
    const RunResult bad = cli(dir, {"pretranslate", "new.strdef", "--tm", "bad.tmx", "-o", "bad.strdef"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("bad.tmx:2: a document type declaration"), std::string::npos) << bad.err;
}

// Qt's lconvert, on the path or where Debian's qt6-l10n-tools puts it; empty when there is none.
std::string lconvert() {
    // The result goes straight into a shell command, so it is either a bare name or a full path.
    // Callers must test for the empty string first.
    if (haveProgram("lconvert")) return "lconvert";
    return std::filesystem::exists("/usr/lib/qt6/bin/lconvert") ? "/usr/lib/qt6/bin/lconvert" : "";
}

// translate-toolkit reads our XLIFF 1.2, and its po2xliff makes one from our PO file that we
// read back; Qt's lconvert reads and writes our XLIFF. Each way back gives the very same file.
TEST(ExchangeCli, RealToolsReadAndWriteTheXliff) {
    // The skip covers the lconvert part too: without translate-toolkit neither way is tried.
    if (!haveProgram("xliff2po") || !haveProgram("po2xliff")) GTEST_SKIP() << "translate-toolkit is not installed";
    ScratchDir dir;
    writeHard(dir / "strings.strdef");
    ASSERT_EQ(cli(dir, {"xliff-export", "strings.strdef", "-o", "de.xlf"}).exitCode, 0);
    const RunResult toPo = shell(dir, "xliff2po de.xlf de.po && pofilter -t printf de.xlf check.xlf");
    ASSERT_EQ(toPo.exitCode, 0) << toPo.err;
    const std::string po = readText(dir / "de.po");
    // PO writes CR LF as the escapes \r\n and begins a new quoted line after them, so the two
    // lines of id 1 appear as two adjoining strings.
    EXPECT_NE(po.find("\"Zeile eins\\r\\n\"\n\"Zeile zwei\""), std::string::npos) << po;
    EXPECT_NE(po.find("\u2408Invertiert\u2407er Text"), std::string::npos);

    std::vector<std::string> ways = {"po-export"};
    if (!lconvert().empty()) ways.push_back("lconvert");
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        // Both ways end in back.xlf. The lconvert way converts the XLIFF exported above, while the
        // other starts again from the definitions and goes through a PO file.
        const RunResult made = way == "lconvert" ? shell(dir, lconvert() + " -i de.xlf -o back.xlf")
                                                 : shell(dir, testing::commandLine({testing::cliPath().string(), "po-export",
                                                                                    "strings.strdef", "-o", "p.po"}) +
                                                                  " && po2xliff p.po back.xlf");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // The output is named after the way, so the second pass cannot be compared with the result
        // of the first. --strict makes a report about the tool's file fail the test.
        const RunResult back = cli(dir, {"xliff-import", "strings.strdef", "back.xlf", "-o", way + ".strdef", "--strict"});
        ASSERT_EQ(back.exitCode, 0) << back.err;
        EXPECT_TRUE(testing::sameBytes(testing::readBytes(dir / "strings.strdef"), testing::readBytes(dir / (way + ".strdef"))));
    }
}

// Python's csv module, an RFC 4180 reader and writer, reads the table and writes it again in its
// own quoting; the import of its table gives back the very same file.
TEST(ExchangeCli, PythonsCsvModuleReadsAndRewritesTheTable) {
    if (!haveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    ScratchDir dir;
    writeHard(dir / "strings.strdef");
    ASSERT_EQ(cli(dir, {"csv-export", "strings.strdef", "-o", "de.csv"}).exitCode, 0);
    // newline='' keeps Python from turning CR LF inside fields into LF when reading, and from
    // changing line ends when writing. Row 0 is the header, so rows[2][2] is the default text of
    // id 2 and rows[1][3] the translation of id 1. QUOTE_ALL puts quotes around ids and header
    // names too, which the import must accept.
    writeText(dir / "rewrite.py",
              "import csv\n"
              "rows = list(csv.reader(open('de.csv', newline='', encoding='utf-8')))\n"
              "assert rows[2][2] == 'Tab\\there, \"quoted\", back\\\\slash \\\\n', repr(rows[2][2])\n"
              "assert rows[1][3] == 'Zeile eins\\r\\nZeile zwei', repr(rows[1][3])\n"
              "csv.writer(open('again.csv', 'w', newline='', encoding='utf-8'), quoting=csv.QUOTE_ALL).writerows(rows)\n");
    // A failed assert in the script ends Python with an exit code other than 0, and its message
    // with the value read shows up in the error output.
    const RunResult python = shell(dir, "python3 rewrite.py");
    ASSERT_EQ(python.exitCode, 0) << python.err;
    const RunResult back = cli(dir, {"csv-import", "strings.strdef", "again.csv", "-o", "back.strdef", "--strict"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(testing::sameBytes(testing::readBytes(dir / "strings.strdef"), testing::readBytes(dir / "back.strdef")));
}

// OmegaT in console mode translates the exported XLIFF from a memory made by tm-export, and the
// import takes what it translated, unmarked: OmegaT leaves the states as they were.
TEST(ExchangeCli, OmegatTranslatesTheXliffFromTheMemory) {
    if (!haveProgram("omegat")) GTEST_SKIP() << "OmegaT is not installed";
    ScratchDir dir;
    writeHard(dir / "old.strdef");
    writeNewRelease(dir / "new.strdef");
    // OmegaT expects the folders of its project to exist. A memory placed in tm/auto is applied
    // without asking, which a console run needs because nobody is there to accept matches.
    for (const char* folder : {"p/source", "p/target", "p/tm/auto", "p/omegat", "p/glossary", "p/dictionary"})
        std::filesystem::create_directories(dir / folder);
    // The __DEFAULT__ entries stand for the standard folder names created above. Sentence
    // segmentation is off so that a string is looked up whole; split into sentences, it would no
    // longer equal the entries of the memory.
    writeText(dir / "p/omegat.project",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<omegat><project version=\"1.0\">"
              "<source_dir>__DEFAULT__</source_dir><target_dir>__DEFAULT__</target_dir><tm_dir>__DEFAULT__</tm_dir>"
              "<glossary_dir>__DEFAULT__</glossary_dir><glossary_file>__DEFAULT__</glossary_file>"
              "<dictionary_dir>__DEFAULT__</dictionary_dir><source_lang>EN</source_lang><target_lang>DE</target_lang>"
              "<source_tok>org.omegat.tokenizer.LuceneEnglishTokenizer</source_tok>"
              "<target_tok>org.omegat.tokenizer.LuceneGermanTokenizer</target_tok><sentence_seg>false</sentence_seg>"
              "<support_default_translations>true</support_default_translations><remove_tags>false</remove_tags>"
              "</project></omegat>\n");
    ASSERT_EQ(cli(dir, {"tm-export", "old.strdef", "-o", "p/tm/auto/de.tmx"}).exitCode, 0);
    // The memory and the source file must both be in place before OmegaT starts, since it reads
    // them when it loads the project. The translated file appears under the same name in p/target.
    ASSERT_EQ(cli(dir, {"xliff-export", "new.strdef", "-o", "p/source/de.xlf", "--fill-targets"}).exitCode, 0);
    // OmegaT keeps its settings in the home folder: the scratch folder stands in for it.
    const RunResult omegat = shell(dir, "HOME=\"$PWD\" omegat p --mode=console-translate");
    ASSERT_EQ(omegat.exitCode, 0) << omegat.out << omegat.err;
    // The memory's translation of 102 has fewer backslashes than its default text: reported as
    // what a tool's damage looks like, and taken unmarked as everything OmegaT gives back.
    const RunResult r = cli(dir, {"xliff-import", "new.strdef", "p/target/de.xlf", "-o", "out.strdef"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const StringDefTable after = load(dir / "out.strdef");
    EXPECT_EQ(std::u16string(after.find(103)->translation), u"\u0008Invertiert\u0007er Text");
    // Id 12 had no translation to export, so OmegaT finds nothing for 112, and the target filled
    // in by the export must not be taken for a translation.
    EXPECT_EQ(std::u16string(after.find(112)->translation), u"") << "not in the memory";
    for (const Hard& h : kHard) {
        const StringDef& def = *after.find(static_cast<uint16_t>(h.id + 100));
        EXPECT_EQ(def.translated, 0);
        // An empty translation is accepted because some rows had nothing marked to put into the
        // memory. Whatever did arrive must equal the old translation exactly, including 102, which
        // the import reports but still takes.
        if (!def.translation.empty()) EXPECT_EQ(std::u16string(def.translation), h.translation) << h.id;
    }
}

}  // namespace
}  // namespace quorvel
