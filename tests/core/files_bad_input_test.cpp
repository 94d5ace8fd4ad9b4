// Files the reader must refuse: cut short anywhere, lengths and counts beyond the file, bad
// magic, header and navigation codes. None of them may allocate more than the file's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "files/DefinitionFile.h"
#include "files/DefinitionTableReader.h"
#include "support/FileTestSupport.h"

// The largest single allocation made while tracking is on.
namespace {
std::atomic<bool> g_tracking{false};
std::atomic<size_t> g_largest{0};

void* trackedAlloc(size_t size) {
    if (g_tracking.load(std::memory_order_relaxed) && size > g_largest.load(std::memory_order_relaxed))
        g_largest.store(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) { return trackedAlloc(size); }
void* operator new[](size_t size) { return trackedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace quorvel {
namespace {

using testing::Bytes;
using testing::hexBytes;

// What reading `size` bytes may allocate at most in one piece: the nodes of the tree and the
// table are larger than the bytes they come from (an item takes 7 bytes at least), and their
// arrays grow by doubling, but no length or count read from the data decides a size.
size_t allocationBound(size_t size) { return 1024 + 32 * size; }

// Reads the bytes and returns the result and the largest allocation made meanwhile.
LoadResult readTracked(const Bytes& bytes, size_t& largest, BlockTree& tree, StringDefTable& table) {
    g_largest = 0;
    g_tracking = true;
    LoadResult r = readDefinitionsFromBytes(bytes, tree, table);
    g_tracking = false;
    largest = g_largest;
    return r;
}

// A small file with a nested tree, three records and the full trailer.
Bytes smallFile() {
    BlockTree tree;
    StringDefTable table;
    auto menus = tree.insertLast(BlockTree::NONE, u"Menus");
    auto sub = tree.insertLast(menus, u"Sub");
    tree.insertLast(sub, u"START", 1);
    tree.insertLast(menus, u"STOP", 2);
    tree.insertLast(BlockTree::NONE, u"Units", 0);
    for (uint16_t id : {1, 2, 300}) {
        StringDef& d = table.findOrInsert(id);
        d.name = u"N" + d.idText();
        d.defaultText = u"Default text";
        d.translation = u"\u00DCbersetzung";
        d.translated = 15;
        d.description = u"desc";
    }
    table.ver = 0x0102;
    return encodeDefinitions(tree, table);
}

TEST(BadInput, FileCutAtEveryOffsetIsRefusedAsCutShort) {
    const Bytes full = smallFile();
    for (size_t cut = 0; cut < full.size(); ++cut) {
        Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        BlockTree tree;
        StringDefTable table;
        size_t largest = 0;
        LoadResult r = readTracked(part, largest, tree, table);
        ASSERT_EQ(r.status, LOAD_READ_ERROR) << "cut at " << cut;
        EXPECT_EQ(r.cause, LoadCause::CutShort) << "cut at " << cut;
        EXPECT_LE(r.offset, cut) << "cut at " << cut;
        EXPECT_NE(r.detail.find("cut short"), std::string::npos) << r.detail;
        EXPECT_LE(largest, allocationBound(cut)) << "cut at " << cut;
    }
    BlockTree tree;
    StringDefTable table;
    EXPECT_EQ(readDefinitionsFromBytes(full, tree, table).status, LOAD_OK);
}

TEST(BadInput, RefusalKeepsWhatWasReadSoFar) {
    const Bytes full = smallFile();
    // Cut inside the table section, after the whole tree: the tree is complete, the table partial.
    BlockTree whole;
    StringDefTable wholeTable;
    ASSERT_TRUE(readDefinitionsFromBytes(full, whole, wholeTable).ok());
    Bytes part(full.begin(), full.end() - 40);
    BlockTree tree;
    StringDefTable table;
    EXPECT_EQ(readDefinitionsFromBytes(part, tree, table).status, LOAD_READ_ERROR);
    EXPECT_EQ(testing::treeText(tree), testing::treeText(whole));
    EXPECT_EQ(table.count(), 2u);
}

TEST(BadInput, RecordCutShortLeavesAnEarlierRecordOfItsIdWhole) {
    // The third record (id 300) given id 1: read whole, it replaces the first; cut short
    // anywhere, the first stays as it was and nothing of the third is kept.
    Bytes file = smallFile();
    const Bytes id300 = hexBytes("3F 00 00 00 2C 01");
    auto at = std::search(file.begin(), file.end(), id300.begin(), id300.end());
    ASSERT_NE(at, file.end());
    at[4] = 0x01;
    at[5] = 0x00;
    const size_t recordStart = static_cast<size_t>(at - file.begin());
    const Bytes ver = hexBytes("FF FE FF 03 76 00 65 00 72 00");  // the trailer's first key
    const size_t recordEnd = static_cast<size_t>(std::search(at, file.end(), ver.begin(), ver.end()) - file.begin());
    ASSERT_LT(recordEnd, file.size());
    {
        BlockTree tree;
        StringDefTable table;
        ASSERT_TRUE(readDefinitionsFromBytes(file, tree, table).ok());
        EXPECT_EQ(table.count(), 2u);
        EXPECT_EQ(table.find(1)->name, u"N300");
    }
    for (size_t cut = recordStart; cut < recordEnd; ++cut) {
        Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        BlockTree tree;
        StringDefTable table;
        ASSERT_EQ(readDefinitionsFromBytes(part, tree, table).status, LOAD_READ_ERROR) << "cut at " << cut;
        ASSERT_EQ(table.count(), 2u) << "cut at " << cut;
        const StringDef* first = table.find(1);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->name, u"N1") << "cut at " << cut;
        EXPECT_EQ(first->description, u"desc") << "cut at " << cut;
        EXPECT_EQ(first->translated, 15) << "cut at " << cut;
    }
}

const std::string kHeader = "FF FE FF 09 56 00 44 00 35 00 73 00 74 00 72 00 64 00 65 00 66 00  00 00 00 00";

struct RefusalCase {
    const char* name;
    std::string bytes;
    LoadStatus status;
    uint64_t offset;
    const char* detailPart;
};

TEST(BadInput, EachRefusalWithItsPlaceAndCause) {
    const RefusalCase cases[] = {
        {"other magic", "FF FE FF 03 41 00 42 00 43 00 00 00 00 00", LOAD_BAD_MAGIC, 0, "VD5strdef"},
        {"magic in other case", "09 76 64 35 73 74 72 64 65 66 00 00 00 00 FF FF", LOAD_BAD_MAGIC, 0, "VD5strdef"},
        {"magic with more after it", "0A 56 44 35 73 74 72 64 65 66 58 00 00 00 00", LOAD_BAD_MAGIC, 0, "VD5strdef"},
        {"not a definition file at all", "50 4B 03 04 14 00", LOAD_READ_ERROR, 0, "magic"},
        {"reserved word not 0", "09 56 44 35 73 74 72 64 65 66 01 00 00 00 FF FF", LOAD_BAD_HEADER, 10, "0x00000001"},
        {"navigation code 4", kHeader + " 00 00 01 41 00 00 00 00  04 00 01 42 02 00 00 00  FF FF", LOAD_BAD_CODE, 34,
         "0x0004"},
        {"navigation code 0xFFFE", kHeader + " FE FF 00 00 00 00 00", LOAD_BAD_CODE, 26, "0xFFFE"},
        {"bad code whose item is cut short", kHeader + " 07 00 05 41 42", LOAD_READ_ERROR, 28, "tree item"},
        {"2^40-unit name",
         kHeader + " FF FF 01 00 01 00  03 00 00 00 01 00  FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 01 00 00"
                   " 41 00 42 00",
         LOAD_READ_ERROR, 38, "the name of a record (record 1 of 1)"},
        {"record count 2^40 in the 14-byte form",
         kHeader + " FF FF 01 00  FF FF FF FF FF FF 00 00 00 00 00 01 00 00  00 00 00 00", LOAD_READ_ERROR, 30,
         "record count"},
        {"record count beyond the rest", kHeader + " FF FF 01 00  03 00  00 00 00 00  00 00 00 00", LOAD_READ_ERROR, 30,
         "record count"},
        {"no trailer after the last record", kHeader + " FF FF 01 00 01 00 01 00 00 00 07 00", LOAD_READ_ERROR, 38,
         "trailer key"},
        {"ver value cut short", kHeader + " FF FF 01 00 00 00  03 76 65 72 01", LOAD_READ_ERROR, 36, "ver"},
        {"empty file", "", LOAD_READ_ERROR, 0, "magic"},
    };
    for (const auto& c : cases) {
        BlockTree tree;
        StringDefTable table;
        size_t largest = 0;
        Bytes bytes = hexBytes(c.bytes);
        LoadResult r = readTracked(bytes, largest, tree, table);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.detail;
        EXPECT_EQ(r.offset, c.offset) << c.name;
        EXPECT_NE(r.detail.find(c.detailPart), std::string::npos) << c.name << ": " << r.detail;
        EXPECT_LE(largest, allocationBound(bytes.size())) << c.name;
    }
}

TEST(BadInput, BadCodeRefusesAfterTheItemsBeforeIt) {
    BlockTree tree;
    StringDefTable table;
    Bytes b = hexBytes(kHeader + " 00 00 01 41 00 00 00 00  01 00 01 42 02 00 00 00  09 00 01 43 03 00 00 00 FF FF");
    EXPECT_EQ(readDefinitionsFromBytes(b, tree, table).status, LOAD_BAD_CODE);
    EXPECT_EQ(testing::treeText(tree), "A:0{B:2}");  // the item after the bad code is not inserted
}

TEST(BadInput, MissingFileDirectoryOrDeviceChangesNothing) {
    testing::ScratchDir dir;
    BlockTree tree;
    StringDefTable table;
    tree.insertLast(BlockTree::NONE, u"kept", 0);
    table.findOrInsert(3);
    table.ver = 0x0203;
    for (const auto& path : {dir / "missing.strdef", dir.path(), std::filesystem::path("/dev/zero")}) {
        LoadResult r = ReadDefinitions(path, tree, table);
        EXPECT_EQ(r.status, LOAD_OPEN_ERROR) << path;
        EXPECT_FALSE(r.detail.empty());
        EXPECT_EQ(testing::treeText(tree), "kept:0");
        EXPECT_EQ(table.count(), 1u);
        EXPECT_EQ(table.ver, 0x0203);
    }
}

TEST(BadInput, ReadFromFileMatchesReadFromBytes) {
    testing::ScratchDir dir;
    const Bytes full = smallFile();
    testing::writeBytes(dir / "a.strdef", Bytes(full.begin(), full.end() - 3));
    BlockTree tree;
    StringDefTable table;
    table.findOrInsert(77);
    LoadResult r = ReadDefinitions(dir / "a.strdef", tree, table);
    EXPECT_EQ(r.status, LOAD_READ_ERROR);
    EXPECT_EQ(r.offset, full.size() - 4);
    EXPECT_EQ(table.find(77), nullptr);  // opened, so the table was emptied first
}

// The small file in full and cut at each offset, and refusals in the tree section.
std::vector<Bytes> tableOnlyCases() {
    const Bytes full = smallFile();
    std::vector<Bytes> files;
    for (size_t cut = 0; cut <= full.size(); ++cut) files.emplace_back(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    for (const std::string& hex : {kHeader + " 00 00 01 41 00 00 00 00  04 00 01 42 02 00 00 00  FF FF",
                                   kHeader + " 07 00 05 41 42", kHeader + " 03 00 03 00 FF FF 01 00 00 00 00 00 00 00"})
        files.push_back(hexBytes(hex));
    return files;
}

TEST(BadInput, TableOnlyReadGivesWhatTheFullReadGives) {
    // Stepping over the tree must refuse exactly what building it refuses, at the same place.
    testing::ScratchDir dir;
    for (const Bytes& bytes : tableOnlyCases()) {
        testing::writeBytes(dir / "t.strdef", bytes);
        BlockTree tree;
        StringDefTable full, only;
        only.findOrInsert(77);
        const LoadResult a = ReadDefinitions(dir / "t.strdef", tree, full);
        const LoadResult b = readDefinitionTable(dir / "t.strdef", only);
        const std::string name = "a file of " + std::to_string(bytes.size()) + " bytes";
        EXPECT_EQ(a.status, b.status) << name;
        EXPECT_EQ(a.offset, b.offset) << name;
        EXPECT_EQ(a.detail, b.detail) << name;
        EXPECT_TRUE(full == only) << name;

        // Texts only: the same checks, names and descriptions left empty.
        StringDefTable texts;
        const LoadResult c = readDefinitionTable(dir / "t.strdef", texts, RecordFields::Texts);
        EXPECT_EQ(a.status, c.status) << name;
        EXPECT_EQ(a.offset, c.offset) << name;
        EXPECT_EQ(a.detail, c.detail) << name;
        for (auto [id, def] : full) {
            def.name.clear();
            def.description.clear();
            const StringDef* got = texts.find(id);
            EXPECT_TRUE(got && *got == def) << name << ", id " << id;
        }
        EXPECT_EQ(full.count(), texts.count()) << name;
    }
}

}  // namespace
}  // namespace quorvel
