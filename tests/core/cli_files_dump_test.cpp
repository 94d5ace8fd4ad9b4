// quorvel-cli info and dump, run as built: exact outputs for hand-made files, escapes that keep
// every code unit, and a rebuild of the file from its dump that gives the same bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::runCli;
using testing::sameText;

// Built from the source directory set at compile time, so tests can pass it without choosing a
// working directory. The tests only read this file.
const std::filesystem::path kDemo = std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef";

// The 150-byte file: block Main holding HELLO (1), definition 1 HELLO/Hello, ver 0x0100.
void writeWorkedExample(const std::filesystem::path& file) {
    BlockTree tree;
    StringDefTable table;
    // The inner call returns the new item Main, which becomes the parent of HELLO. Data 0 makes
    // Main a block item in the counts of info; data 1 ties HELLO to definition 1.
    tree.insertLast(tree.insertLast(BlockTree::NONE, u"Main", 0), u"HELLO", 1);
    table.findOrInsert(1).name = u"HELLO";
    table.findOrInsert(1).defaultText = u"Hello";
    testing::writeBytes(file, encodeDefinitions(tree, table));
}

TEST(CliInfo, WorkedExample) {
    testing::ScratchDir dir;
    writeWorkedExample(dir / "w.strdef");
    auto r = runCli({"info", "w.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The whole output is compared, so column widths count too. The version 0x0100 prints as 1.00,
    // and the single untranslated definition gives 0 of 1.
    const std::string expected =
        "file:          w.strdef\n"
        "version:       1.00\n"
        "format:        1\n"
        "foni:          0\n"
        "definitions:   1\n"
        "block items:   1\n"
        "string items:  1\n"
        "translated:    0\n"
        "progress:      0 of 1 translated (0%)\n";
    EXPECT_TRUE(sameText(expected, r.out));
}

TEST(CliInfo, DemoCounts) {
    auto r = runCli({"info", kDemo.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only these lines are checked, not the full output. The newline in each pattern closes the
    // number, so 300 would not match 3000.
    EXPECT_NE(r.out.find("version:       1.02\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("definitions:   300\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("string items:  300\n"), std::string::npos) << r.out;
}

TEST(CliDump, WorkedExampleExactly) {
    testing::ScratchDir dir;
    writeWorkedExample(dir / "w.strdef");
    auto r = runCli({"dump", "w.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The raw string starts right at the brace and ends after a newline, both of which belong to
    // the output. ver is printed as a plain decimal number here, so 0x0100 is 256.
    const std::string expected = R"({
  "format": 1,
  "ver": 256,
  "foni": 0,
  "tree": [
    {"label": "Main", "data": 0, "children": [
      {"label": "HELLO", "data": 1, "children": []}
    ]}
  ],
  "strings": [
    {"id": 1, "name": "HELLO", "defaultText": "Hello", "translation": "", "translated": 0, "description": ""}
  ]
}
)";
    EXPECT_TRUE(sameText(expected, r.out));
}

// Puts the edge values of each field into one file and compares the dump exactly, then does the
// same for a file with neither items nor strings.
TEST(CliDump, EveryCodeUnitOutsidePrintableAsciiIsEscaped) {
    testing::ScratchDir dir;
    BlockTree tree;
    StringDefTable table;
    // Quote and backslash are escaped with a backslash, while the slash stays as it is.
    auto a = tree.insertLast(BlockTree::NONE, u"A \"q\" \\ /", 0);
    // The largest 32-bit value has to print as 4294967295; treated as signed it would come out as
    // -1.
    tree.insertLast(tree.insertLast(a, u"B", 0), u"\u00B0C", 0xFFFFFFFF);
    // An empty label is kept, and so is data 2 although the table has no definition 2: the dump
    // shows the tree as stored.
    tree.insertLast(BlockTree::NONE, u"", 2);
    StringDef& d = table.findOrInsert(65535);
    // "~" is 0x7E, the last character printed as itself; 0x7F in the next text is the first one
    // above it to be escaped.
    d.name = u"N~";
    d.defaultText = u"\u0007x\u0008\r\n\t\u007F";
    d.translation = std::u16string(1, char16_t(0xD800)) + u"z" + std::u16string(1, char16_t(0xDC01));
    d.translated = -1;
    // U+1F600 lies above 0xFFFF and is stored as two units: 0xF600 remains after taking off
    // 0x10000, which gives D83D and DE00. The dump escapes the two units one by one.
    d.description = u"\U0001F600\u266A";
    table.ver = 0xABCD;
    table.format = 7;
    testing::writeBytes(dir / "x.strdef", encodeDefinitions(tree, table));
    BlockTree emptyTree;
    StringDefTable emptyTable;
    testing::writeBytes(dir / "empty.strdef", encodeDefinitions(emptyTree, emptyTable));

    auto r = runCli({"dump", "x.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected = R"({
  "format": 7,
  "ver": 43981,
  "foni": 0,
  "tree": [
    {"label": "A \"q\" \\ /", "data": 0, "children": [
      {"label": "B", "data": 0, "children": [
        {"label": "\u00b0C", "data": 4294967295, "children": []}
      ]}
    ]},
    {"label": "", "data": 2, "children": []}
  ],
  "strings": [
    {"id": 65535, "name": "N~", "defaultText": "\u0007x\u0008\u000d\u000a\u0009\u007f", "translation": "\ud800z\udc01", "translated": -1, "description": "\ud83d\ude00\u266a"}
  ]
}
)";
    EXPECT_TRUE(sameText(expected, r.out));

    // With nothing to list, both arrays close on the same line. Format 1 and ver 256 are the
    // values of a table nobody has changed.
    auto e = runCli({"dump", "empty.strdef"}, {.workingDir = dir.path()});
    const std::string expectedEmpty = "{\n  \"format\": 1,\n  \"ver\": 256,\n  \"foni\": 0,\n  \"tree\": [],\n"
                                      "  \"strings\": []\n}\n";
    EXPECT_TRUE(sameText(expectedEmpty, e.out));
}

// Builds tree and table back from a dump.
void fromDump(const nlohmann::json& doc, BlockTree& tree, StringDefTable& table) {
    table.format = doc.at("format").get<uint16_t>();
    table.ver = doc.at("ver").get<uint16_t>();
    table.foni = doc.at("foni").get<int32_t>();
    // Pending (json array, parent item), without recursion.
    std::vector<std::pair<const nlohmann::json*, BlockTree::Item>> pending{{&doc.at("tree"), BlockTree::NONE}};
    // Arrays are taken from the end of the list, so the branches are visited out of order. That
    // does no harm: the items of one array are added in a single pass, which keeps siblings in
    // order.
    while (!pending.empty()) {
        // Copies the pair before it is popped, so both names stay usable while the loop adds to
        // pending.
        auto [items, parent] = pending.back();
        pending.pop_back();
        for (const auto& item : *items) {
            auto made = tree.insertLast(parent, fromUtf8(item.at("label").get<std::string>()),
                                        item.at("data").get<uint32_t>());
            // Points into doc, which must outlive the loop and stay unchanged.
            pending.emplace_back(&item.at("children"), made);
        }
    }
    for (const auto& s : doc.at("strings")) {
        StringDef& d = table.findOrInsert(s.at("id").get<uint16_t>());
        // The parser delivers UTF-8, which has no form for a lone surrogate. This way back thus
        // fits dumps such as the demo's, but not the one with split surrogates above.
        d.name = fromUtf8(s.at("name").get<std::string>());
        d.defaultText = fromUtf8(s.at("defaultText").get<std::string>());
        d.translation = fromUtf8(s.at("translation").get<std::string>());
        d.translated = s.at("translated").get<int32_t>();
        d.description = fromUtf8(s.at("description").get<std::string>());
    }
}

TEST(CliDump, DemoDumpIsAsciiJsonThatRebuildsTheSameFile) {
    auto r = runCli({"dump", kDemo.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Stops at the first byte that is neither a newline nor printable ASCII, and shows it as a
    // number.
    for (unsigned char c : r.out) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(c);
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    // Keys in the documented order.
    std::vector<std::string> keys;
    // nlohmann::json keeps object keys sorted by name, so this loop can count them but not show
    // their order. The positions in the raw output do that below.
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.size(), 5u);
    EXPECT_LT(r.out.find("\"format\""), r.out.find("\"ver\""));
    EXPECT_LT(r.out.find("\"foni\""), r.out.find("\"tree\""));
    EXPECT_LT(r.out.find("\"tree\""), r.out.find("\"strings\""));

    BlockTree tree;
    StringDefTable table;
    fromDump(doc, tree, table);
    // Equal bytes mean that the dump left out nothing the file stores, the order of tree items
    // included.
    EXPECT_EQ(encodeDefinitions(tree, table), testing::readBytes(kDemo));
}

TEST(CliDump, DeepTreeNeedsNoRecursion) {
    testing::ScratchDir dir;
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item item = BlockTree::NONE;
    // Each item becomes the child of the one before, giving a chain 50000 levels deep. Code that
    // called itself once per level could run out of stack on it.
    for (int i = 0; i < 50000; ++i) item = tree.insertLast(item, u"x", 1);
    testing::writeBytes(dir / "deep.strdef", encodeDefinitions(tree, table));
    auto r = runCli({"dump", "deep.strdef"}, {.workingDir = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One brace for each of the 50000 items and one for the document. Brackets come to one
    // children array per item plus "tree" and "strings", so 50002, and as many closing ones show
    // that each level was closed.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '{'), 50001);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '['), 50002);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), ']'), 50002);
}

}  // namespace
}  // namespace quorvel
