// Whole definition files: the worked example byte for byte, the tree section, records with
// flag subsets, the trailer, and round trips.
#include <gtest/gtest.h>

#include "files/DefinitionFile.h"
#include "files/DefinitionSections.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::hexBytes;
using testing::hexDump;
using testing::sameBytes;
using testing::treeText;

// The 150-byte file: block Main holding string HELLO (1); definition 1 HELLO/Hello.
const char* const kWorkedExample =
    "FF FE FF 09 56 00 44 00 35 00 73 00 74 00 72 00 64 00 65 00 66 00"  // magic
    "00 00 00 00"                                                         // reserved
    "00 00"                                                               // NAV_START
    "FF FE FF 04 4D 00 61 00 69 00 6E 00"                                 // Main
    "00 00 00 00"                                                         // data 0
    "01 00"                                                               // NAV_CHILD
    "FF FE FF 05 48 00 45 00 4C 00 4C 00 4F 00"                           // HELLO
    "01 00 00 00"                                                         // data 1
    "03 00"                                                               // NAV_UP
    "FF FF"                                                               // NAV_END
    "01 00"                                                               // format 1
    "01 00"                                                               // one record
    "3F 00 00 00"                                                         // flags
    "01 00"                                                               // id 1
    "FF FE FF 05 48 00 45 00 4C 00 4C 00 4F 00"                           // name
    "FF FE FF 05 48 00 65 00 6C 00 6C 00 6F 00"                           // default text
    "FF FE FF 00"                                                         // translation
    "FF FE FF 00"                                                         // description
    "00 00 00 00"                                                         // translated
    "FF FE FF 03 76 00 65 00 72 00"                                       // "ver"
    "00 01"                                                               // 0x0100
    "FF FE FF 04 66 00 6F 00 6E 00 69 00"                                 // "foni"
    "00 00 00 00"                                                         // 0
    "FF FE FF 00";                                                        // end mark

// Adds to the tree and table it is given without clearing them, so a byte-exact comparison needs
// both fresh. The translation, description, translated and foni are not set here; the empty
// strings and zeros in the expected bytes come from the defaults.
void makeWorkedExample(BlockTree& tree, StringDefTable& table) {
    BlockTree::Item main = tree.insertLast(BlockTree::NONE, u"Main", 0);
    tree.insertLast(main, u"HELLO", 1);
    // The id is not assigned afterwards: findOrInsert has already put 1 into the definition, and
    // the id bytes 01 00 of the file depend on that.
    StringDef& def = table.findOrInsert(1);
    def.name = u"HELLO";
    def.defaultText = u"Hello";
    table.format = 1;
    table.ver = 0x0100;
}

TEST(DefinitionFile, WorkedExampleIsWrittenByteForByte) {
    BlockTree tree;
    StringDefTable table;
    makeWorkedExample(tree, table);
    Bytes bytes = encodeDefinitions(tree, table);
    // The length is asserted first, so that a lost or extra part stops the test before the byte
    // comparison.
    ASSERT_EQ(bytes.size(), 150u);
    EXPECT_TRUE(sameBytes(hexBytes(kWorkedExample), bytes));
}

TEST(DefinitionFile, WorkedExampleReadsBackAndRewritesIdentically) {
    BlockTree tree;
    StringDefTable table;
    // Every value preset here, in the table and in the tree, differs from what the file holds. The
    // reader has to replace earlier content: a merge would leave "left over" in the tree and id 44
    // in the table, and the checks on treeText and count() below would fail.
    table.format = 7;
    table.ver = 0x0305;
    table.foni = 9;
    tree.insertLast(BlockTree::NONE, u"left over", 3);
    table.findOrInsert(44);
    LoadResult r = readDefinitionsFromBytes(hexBytes(kWorkedExample), tree, table);
    ASSERT_EQ(r.status, LOAD_OK) << r.detail;
    EXPECT_EQ(treeText(tree), "Main:0{HELLO:1}");
    ASSERT_EQ(table.count(), 1u);
    // find() gives a pointer, which may be dereferenced here because the file holds id 1 and the
    // count has just been asserted.
    const StringDef& def = *table.find(1);
    EXPECT_EQ(def.name, u"HELLO");
    EXPECT_EQ(def.defaultText, u"Hello");
    EXPECT_EQ(def.translated, 0);
    EXPECT_EQ(table.format, 1);
    EXPECT_EQ(table.ver, 0x0100);
    EXPECT_EQ(table.foni, 0);
    EXPECT_TRUE(sameBytes(hexBytes(kWorkedExample), encodeDefinitions(tree, table)));
}

// Bytes of the tree section alone.
Bytes treeSection(const BlockTree& tree) {
    // Without the magic, the reserved field and the table, offset 0 of the result is the first
    // navigation code.
    ArchiveWriter w;
    writeTreeSection(w, tree);
    return w.take();
}

// The codes of a tree section, with the items left out: "S C U E" for NAV_START, NAV_CHILD, ...
std::string codesOf(const Bytes& section) {
    // Walks the section just as a reader must: a 16-bit code, then, for codes that bring an item,
    // a label and a 32-bit data value. Labels have varying lengths, so the next code can be found
    // only by reading the item before it.
    ArchiveReader r(section);
    std::string out;
    for (;;) {
        uint16_t code = r.readU16("code");
        // An unknown code would also print as E, but the loop would go on after it; an E that is
        // not the last letter therefore points to a wrong code.
        out += code == NAV_START ? "S" : code == NAV_CHILD ? "C" : code == NAV_SIBLING ? "N" : code == NAV_UP ? "U" : "E";
        // Returning before the blank is added keeps the text free of a trailing space, which the
        // expected strings rely on.
        if (code == NAV_END) return out;
        // NAV_UP stands alone. Reading an item after it would swallow the next code and put every
        // later read out of step.
        if (code != NAV_UP) {
            r.readString("label");
            r.readU32("data");
        }
        out += " ";
    }
}

TEST(TreeSection, CodesFollowThePreOrderWithOneUpPerLevel) {
    BlockTree empty;
    // With no items there is no NAV_START either; the end code FF FF is the whole section.
    EXPECT_EQ(hexDump(treeSection(empty)), "FF FF ");

    BlockTree flat;
    flat.insertLast(BlockTree::NONE, u"A");
    flat.insertLast(BlockTree::NONE, u"B");
    EXPECT_EQ(codesOf(treeSection(flat)), "S N E");

    BlockTree deep;  // A{B{C}} D{E{F}}: the last item is a grandchild
    auto a = deep.insertLast(BlockTree::NONE, u"A");
    deep.insertLast(deep.insertLast(a, u"B"), u"C", 3);
    auto d = deep.insertLast(BlockTree::NONE, u"D");
    deep.insertLast(deep.insertLast(d, u"E"), u"F", 6);
    // From C the writer climbs two levels to A (U U), then goes on to D as A's sibling (N). After
    // F it climbs two levels again before E, so the climb to the top level is written even when no
    // item follows.
    EXPECT_EQ(codesOf(treeSection(deep)), "S C C U U N C C U U E");

    BlockTree stringWithChild;  // a string item may hold children
    auto s = stringWithChild.insertLast(BlockTree::NONE, u"S", 5);
    stringWithChild.insertLast(s, u"T", 6);
    stringWithChild.insertLast(BlockTree::NONE, u"Top", 0);
    // T is a child of S although S has data 5: what decides between C and N is the position in the
    // tree, not whether the item is a block or a string.
    EXPECT_EQ(codesOf(treeSection(stringWithChild)), "S C U N E");
}

TEST(TreeSection, ReadBackGivesTheSameTree) {
    BlockTree tree;
    auto menus = tree.insertLast(BlockTree::NONE, u"Menus");
    auto main = tree.insertLast(menus, u"Main");
    tree.insertLast(main, u"MENU_START", 10);
    tree.insertLast(main, u"MENU_STOP", 11);
    // A block without children followed by a new top-level item: the writer has to climb one level
    // from here, not two as it would from a string in Main.
    tree.insertLast(menus, u"Empty block");
    // The degree sign lies outside ASCII, and the data has all 32 bits set, so a narrowing to 16
    // bits on the way would show.
    tree.insertLast(tree.insertLast(BlockTree::NONE, u"Units"), u"UNIT_\u00B0C", 0xFFFFFFFF);
    BlockTree back;
    Bytes bytes = treeSection(tree);
    ArchiveReader r(bytes);
    EXPECT_FALSE(readTreeSection(r, back).badCode);
    // The reader must stop right behind NAV_END, because in a whole file the string table starts
    // there.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(treeText(back), treeText(tree));
    // The path is Menus, its sibling Units, then the first child of Units. The value is compared
    // by itself, so the check does not depend on how treeText prints large numbers.
    EXPECT_EQ(back.data(back.firstChild(back.nextSibling(back.firstTopLevel()))), 0xFFFFFFFFu);
}

TEST(TreeSection, LabelsReadBackInEveryLengthFormAndAtAnyAlignment) {
    // Labels in the short, the u16 and the u32 length forms, an empty one and one with a
    // surrogate pair.
    BlockTree tree;
    // 300 is too long for a length in one byte, and the 70000 below is too long for 16 bits, so
    // the two labels force the longer length forms.
    auto top = tree.insertLast(BlockTree::NONE, std::u16string(300, u'x'), 1);
    tree.insertLast(top, std::u16string(70000, u'\u20AC'), 2);
    tree.insertLast(top, u"", 3);
    tree.insertLast(BlockTree::NONE, u"\u00E4\U0001F600", 4);
    const Bytes section = treeSection(tree);
    for (size_t shift : {0, 1}) {  // 1: every code unit of the section at an odd address
        // One filler byte in front moves the whole section by one address. Reading code units
        // through a 16-bit pointer would then be misaligned, so the reader has to cope with
        // unaligned bytes.
        Bytes buffer(shift, 0xEE);
        buffer.insert(buffer.end(), section.begin(), section.end());
        ArchiveReader r(std::span<const uint8_t>(buffer).subspan(shift));
        BlockTree back;
        EXPECT_FALSE(readTreeSection(r, back).badCode) << shift;
        EXPECT_TRUE(r.atEnd()) << shift;
        EXPECT_EQ(back.labelUnits(), tree.labelUnits()) << shift;
        // Writing the tree again and comparing bytes covers labels, data and structure at once,
        // including the 70000-unit label.
        EXPECT_TRUE(sameBytes(section, treeSection(back))) << shift;
    }

    // Single-byte labels are Windows-1252; one of three bytes leaves the UTF-16 label after it
    // at an odd offset.
    Bytes b = hexBytes("00 00 02 41 80 00 00 00 00  02 00 FF FE FF 03 E4 00 3D D8 00 DE 05 00 00 00  FF FF");
    // The first code takes offsets 0 and 1, the label 2 to 4, its data 5 to 8, the second code 9
    // and 10, and the length prefix 11 to 14; the UTF-16 units thus begin at offset 15.
    ArchiveReader r(b);
    BlockTree back;
    EXPECT_FALSE(readTreeSection(r, back).badCode);
    EXPECT_TRUE(r.atEnd());
    // Byte 80 becomes the euro sign, which it is in Windows-1252 but not in Latin-1. The units
    // D83D DE00 form one surrogate pair, U+1F600.
    EXPECT_EQ(treeText(back), "A\u20AC:0 \u00E4\U0001F600:5");
}

TEST(TreeSection, VeryDeepTreeNeedsNoRecursion) {
    BlockTree tree;
    BlockTree::Item item = BlockTree::NONE;
    // Each item becomes the child of the one before, giving one chain of 100,000 levels. A reader
    // or writer that called itself once per level could exhaust the stack here.
    for (int i = 0; i < 100000; ++i) item = tree.insertLast(item, u"x", static_cast<uint32_t>(i));
    Bytes bytes = treeSection(tree);
    BlockTree back;
    ArchiveReader r(bytes);
    readTreeSection(r, back);
    EXPECT_EQ(back.size(), tree.size());
    // Comparing the sections checks every label, number and level of the chain.
    EXPECT_EQ(treeSection(back), bytes);
}

// A tree section made by hand: codes and items as the reader meets them.
struct HandTreeCase {
    const char* name;
    // Hex text of a complete section, with the closing FF FF.
    const char* section;
    // The expected result in the notation of treeText: label, colon, data, and children in braces.
    const char* tree;
};

TEST(TreeSection, ReaderIsLenientAboutCodeOrder) {
    // Items: "01 41 00 00 00 00" is the single-byte label A with data 0, and so on.
    const HandTreeCase cases[] = {
        {"NAV_START in the middle adds a top-level item",
         "00 00 01 41 00 00 00 00  01 00 01 42 00 00 00 00  00 00 01 43 00 00 00 00  FF FF", "A:0{B:0} C:0"},
        {"first code NAV_CHILD without a previous item: top level", "01 00 01 41 00 00 00 00  FF FF", "A:0"},
        {"first code NAV_SIBLING: top level", "02 00 01 41 00 00 00 00  02 00 01 42 00 00 00 00  FF FF", "A:0 B:0"},
        {"NAV_UP past the top stays at none", "00 00 01 41 00 00 00 00  03 00 03 00 03 00  01 00 01 42 00 00 00 00  FF FF",
         "A:0 B:0"},
        {"NAV_UP then NAV_SIBLING", "00 00 01 41 00 00 00 00  01 00 01 42 00 00 00 00  01 00 01 43 00 00 00 00  03 00"
                                    "02 00 01 44 00 00 00 00  FF FF",
         "A:0{B:0{C:0} D:0}"},
    };
    // In the last case C is the current item under B; NAV_UP makes B current, so NAV_SIBLING puts
    // D beside B under A. In the case before it, three NAV_UP codes leave no current item, and a
    // child of none is a top-level item, so B stands beside A.
    for (const auto& c : cases) {
        Bytes b = hexBytes(c.section);
        ArchiveReader r(b);
        BlockTree tree;
        // An odd order of known codes does not count as a bad code; badCode has to stay false for
        // all of these sections.
        EXPECT_FALSE(readTreeSection(r, tree).badCode) << c.name;
        EXPECT_TRUE(r.atEnd()) << c.name;
        EXPECT_EQ(treeText(tree), c.tree) << c.name;
    }
}

TEST(Record, FlagSubsetsReadOnlyTheirFields) {
    // Each field differs from its default, so a field that is read or skipped wrongly shows up.
    // The id has its top bit set to catch a signed 16-bit conversion.
    StringDef full;
    full.id = 0x8001;
    full.name = u"NAME";
    full.defaultText = u"Default";
    full.translation = u"\u00DCbersetzung";
    full.description = u"Note";
    full.translated = 15;
    // The bits are 0x01 id, 0x02 name, 0x04 default text, 0x08 translation, 0x10 description and
    // 0x20 translated. For example, 0x24 is 0x20 + 0x04, so only the default text and translated
    // are expected; the other fields keep their defaults.
    const struct {
        uint32_t flags;
        StringDef expected;
    } cases[] = {
        {0x3F, full},
        {0x03, {0x8001, u"NAME", u"", u"", 0, u""}},
        {0x00, {}},
        {0x24, {0, u"", u"Default", u"", 15, u""}},
        {0x18, {0, u"", u"", u"\u00DCbersetzung", 0, u"Note"}},
        {0xFFFFFFC1, {0x8001, u"", u"", u"", 0, u""}},  // bits above 0x20 select nothing
    };
    for (const auto& c : cases) {
        ArchiveWriter w;
        // The flags go into the record ahead of the fields, which is why readRecord needs no flags
        // argument.
        Serialize(w, full, c.flags);
        ArchiveReader r(w.bytes());
        StringDef got = readRecord(r);
        // Ending exactly at the last byte shows that writer and reader chose the same fields for
        // these flags.
        EXPECT_TRUE(r.atEnd()) << c.flags;
        EXPECT_EQ(got.id, c.expected.id) << c.flags;
        EXPECT_EQ(got.name, c.expected.name) << c.flags;
        EXPECT_EQ(got.defaultText, c.expected.defaultText) << c.flags;
        EXPECT_EQ(got.translation, c.expected.translation) << c.flags;
        EXPECT_EQ(got.description, c.expected.description) << c.flags;
        EXPECT_EQ(got.translated, c.expected.translated) << c.flags;
    }
}

// A file built from parts: header, empty tree, the given table section and trailer.
Bytes fileWith(const std::string& tableAndTrailer) {
    // The argument is hex text that starts with the format and the record count, since the header
    // and the lone NAV_END end just before them.
    return hexBytes("FF FE FF 09 56 00 44 00 35 00 73 00 74 00 72 00 64 00 65 00 66 00  00 00 00 00  FF FF" +
                    tableAndTrailer);
}
const std::string kEndMark = " FF FE FF 00";
// The value is little-endian: bytes 02 01 are 0x0102.
const std::string kVer0102 = " FF FE FF 03 76 00 65 00 72 00  02 01";

TEST(DefinitionFile, RepeatedIdKeepsTheLastRecordWhole) {
    // Two records with id 5: the first has a name and translation, the second only a default text.
    Bytes b = fileWith(
        "01 00 02 00"
        " 0B 00 00 00 05 00 01 41 01 54"  // flags 0x0B: id, name A, translation T
        " 05 00 00 00 05 00 01 44"        // flags 0x05: id, default text D
        + kVer0102 + kEndMark);
    BlockTree tree;
    StringDefTable table;
    ASSERT_EQ(readDefinitionsFromBytes(b, tree, table).status, LOAD_OK);
    ASSERT_EQ(table.count(), 1u);
    // The second record has no name and no translation. Both must come out empty, as the later
    // record replaces the earlier one and does not fill it up.
    EXPECT_EQ(table.find(5)->name, u"");
    EXPECT_EQ(table.find(5)->translation, u"");
    EXPECT_EQ(table.find(5)->defaultText, u"D");
    EXPECT_EQ(table.ver, 0x0102);
}

TEST(DefinitionFile, TrailerKeys) {
    const struct {
        const char* name;
        std::string trailer;
        uint16_t ver;
        int32_t foni;
    } cases[] = {
        {"no ver: ver 0", kEndMark, 0, 0},
        {"ver and foni", kVer0102 + " 04 66 6F 6E 69  07 00 00 00" + kEndMark, 0x0102, 7},
        {"unknown key takes no value", " 03 78 79 7A" + kVer0102 + kEndMark, 0x0102, 0},
        // After the unknown key "abc", "ver" is the next key and its value follows.
        {"single-byte keys", " 03 61 62 63  03 76 65 72 05 01  00", 0x0105, 0},
        {"bytes after the end mark are ignored", kVer0102 + kEndMark + " DE AD BE EF", 0x0102, 0},
        {"the last ver wins", kVer0102 + " 03 76 65 72 09 01" + kEndMark, 0x0109, 0},
    };
    for (const auto& c : cases) {
        BlockTree tree;
        StringDefTable table;
        // Presets that occur in none of the expected results: a key missing from the trailer has
        // to set its value to 0, not leave the old one standing.
        table.ver = 0x0777;
        table.foni = 3;
        // The prefix 01 00 00 00 is format 1 and a count of zero records, so the trailer follows
        // at once.
        LoadResult r = readDefinitionsFromBytes(fileWith("01 00 00 00" + c.trailer), tree, table);
        ASSERT_EQ(r.status, LOAD_OK) << c.name << ": " << r.detail;
        EXPECT_EQ(table.ver, c.ver) << c.name;
        EXPECT_EQ(table.foni, c.foni) << c.name;
    }
}

TEST(DefinitionFile, SingleByteStringsAreAcceptedEverywhere) {
    Bytes b = hexBytes(
        "09 56 44 35 73 74 72 64 65 66  00 00 00 00"     // magic as single-byte string
        "00 00 04 4D 65 6E FC 00 00 00 00  FF FF"        // top-level "Menü"
        "02 00 01 00 3F 00 00 00 02 00 01 4E 01 44 02 80 21 00 00 00 00 00"  // id 2, translation "€!"
        "03 76 65 72 00 02  00");
    BlockTree tree;
    StringDefTable table;
    ASSERT_EQ(readDefinitionsFromBytes(b, tree, table).status, LOAD_OK);
    // Byte FC is the u with diaeresis; the string starts with its length 04 and has no FF FE FF
    // mark, which is what makes it single-byte.
    EXPECT_EQ(tree.label(tree.firstTopLevel()), u"Men\u00FC");
    EXPECT_EQ(table.format, 2);
    EXPECT_EQ(table.find(2)->translation, u"\u20AC!");
    EXPECT_EQ(table.ver, 0x0200);
}

TEST(DefinitionFile, FormatKeepsTheLowBitsOfALongCount) {
    Bytes b = fileWith("FF FF FF FF FF FF 03 00 01 00 00 00 00 00  00 00" + kEndMark);
    BlockTree tree;
    StringDefTable table;
    ASSERT_EQ(readDefinitionsFromBytes(b, tree, table).status, LOAD_OK);
    // The count is escaped twice: FF FF leads to a 32-bit value, FF FF FF FF to a 64-bit one. That
    // value is 0x10003, and its low 16 bits give 3.
    EXPECT_EQ(table.format, 3);
}

TEST(DefinitionFile, WrittenFileCarriesFoniZeroAndReadsBackLosslessly) {
    BlockTree tree;
    StringDefTable table;
    auto block = tree.insertLast(BlockTree::NONE, u"Errors");
    // Both ends of the 16-bit range and both sides of the signed limit.
    for (uint16_t id : {0, 1, 0x7FFF, 0x8000, 0xFFFF}) {
        StringDef& d = table.findOrInsert(id);
        d.name = u"E_" + d.idText();
        // Blanks at both ends, a line break and control characters must pass unchanged; nothing
        // may trim or normalise the text.
        d.defaultText = u" Line 1\r\nLine 2\u0007\u0008 ";
        // The last unit is a low surrogate without its partner. It is not valid UTF-16 and
        // survives only if the code units are stored as they are.
        d.translation = std::u16string(300, u'\u00E4') + std::u16string(1, char16_t(0xDC00));
        // The value -1 tests that translated keeps its sign over its 32 bits.
        d.translated = id == 1 ? 15 : id == 0xFFFF ? -1 : 0;
        d.description = u"";
        tree.insertLast(block, d.name, id);
    }
    table.format = 0xABCD;
    table.ver = 0x010A;
    table.foni = 1;
    Bytes bytes = encodeDefinitions(tree, table);
    EXPECT_EQ(table.foni, 1);  // the file says 0; the table it was made from stays as it is
    const Bytes foniZero = hexBytes("FF FE FF 04 66 00 6F 00 6E 00 69 00 00 00 00 00 FF FE FF 00");
    // Compares from the back, so the position of the tail need not be known: the file must end in
    // the key foni, four zero bytes and the empty string that closes the trailer.
    EXPECT_TRUE(std::equal(foniZero.rbegin(), foniZero.rend(), bytes.rbegin()));

    BlockTree tree2;
    StringDefTable table2;
    ASSERT_EQ(readDefinitionsFromBytes(bytes, tree2, table2).status, LOAD_OK);
    EXPECT_EQ(treeText(tree2), treeText(tree));
    // The format, ver and the definitions are compared, but foni is not: table has 1, while the
    // file carries 0.
    EXPECT_EQ(table2.format, 0xABCD);
    EXPECT_EQ(table2.ver, 0x010A);
    ASSERT_EQ(table2.count(), table.count());
    for (const auto& [id, d] : table) {
        const StringDef& e = *table2.find(id);
        EXPECT_EQ(e.name, d.name);
        EXPECT_EQ(e.defaultText, d.defaultText);
        EXPECT_EQ(e.translation, d.translation);
        EXPECT_EQ(e.translated, d.translated);
        EXPECT_EQ(e.description, d.description);
    }
    // Writing what was read gives the same bytes, so opening and saving a file without a change
    // leaves it as it was.
    EXPECT_EQ(encodeDefinitions(tree2, table2), bytes);
}

TEST(DefinitionFile, EmptyTreeAndTableAtStartUp) {
    BlockTree tree;
    StringDefTable table;  // format 1, ver 0x0100
    // A new table writes ver 0x0100, unlike a file without the key, which reads as ver 0.
    Bytes bytes = encodeDefinitions(tree, table);
    EXPECT_TRUE(sameBytes(fileWith("01 00 00 00  FF FE FF 03 76 00 65 00 72 00 00 01"
                                   "  FF FE FF 04 66 00 6F 00 6E 00 69 00 00 00 00 00" +
                                   kEndMark), bytes));
}

}  // namespace
}  // namespace quorvel
