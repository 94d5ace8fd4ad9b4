// A tree nested 100,000 levels deep and a tree with 65,535 items on one level: loading, saving,
// copying, moving and merging. Everything runs on a thread with a 1 MiB stack, far too small for
// any recursion as deep as the tree, so an overflow shows up here and not only in the editor.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/SaveDefinitions.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::ScratchDir;
using Item = BlockTree::Item;

constexpr size_t kDeep = 100000;
constexpr size_t kWide = 65535;

// Runs body on a thread with a small stack and waits for it.
void onSmallStack(const std::function<void()>& body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// The tree section alone, as bytes: equal bytes mean equal trees.
Bytes treeBytes(const BlockTree& tree) {
    StringDefTable none;
    return encodeDefinitions(tree, none);
}

// Blocks nested kDeep levels deep, each holding the next one as its last child; every
// thousandth also holds a string item before it.
void makeDeep(BlockTree& tree, StringDefTable& table) {
    Item parent = BlockTree::NONE;
    for (size_t level = 0; level < kDeep; ++level) {
        parent = tree.insertLast(parent, u"B", 0);
        if (level % 1000 == 0) {
            const auto id = static_cast<uint16_t>(level / 1000 + 1);
            tree.insertLast(parent, u"S", id);
            table.findOrInsert(id).defaultText = u"level";
        }
    }
}

// kWide string items on the top level, one definition each (ids 1 to 65535).
void makeWide(BlockTree& tree, StringDefTable& table) {
    for (size_t i = 1; i <= kWide; ++i) {
        const auto id = static_cast<uint16_t>(i);
        tree.insertLast(BlockTree::NONE, u"S", id);
        StringDef& def = table.findOrInsert(id);
        def.name = u"N" + def.idText();
        def.defaultText = u"Text " + def.idText();
    }
}

// The block at `depth` of the chain.
Item blockAt(const BlockTree& tree, size_t depth) {
    Item item = tree.firstTopLevel();
    for (size_t d = 0; d < depth; ++d) item = tree.lastChild(item);
    return item;
}

TEST(DeepTree, LoadsSavesCopiesMovesAndMerges) {
    onSmallStack([] {
        ScratchDir dir;
        BlockTree tree;
        StringDefTable table;
        makeDeep(tree, table);
        const Bytes written = encodeDefinitions(tree, table);

        // Save to disk and load it back.
        const auto file = dir / "deep.strdef";
        ASSERT_TRUE(SaveDefinitions(tree, table, file).ok());
        BlockTree loaded;
        StringDefTable loadedTable;
        const LoadResult load = ReadDefinitions(file, loaded, loadedTable);
        ASSERT_TRUE(load.ok()) << load.detail;
        EXPECT_EQ(loaded.size(), tree.size());
        EXPECT_EQ(loaded.depth(blockAt(loaded, kDeep - 1)), kDeep - 1);
        EXPECT_EQ(encodeDefinitions(loaded, loadedTable), written);

        // Copy the whole chain under a new top-level item.
        BlockTree copy;
        copySubtree(loaded, loaded.firstTopLevel(), copy, copy.insertLast(BlockTree::NONE));
        EXPECT_EQ(treeBytes(copy), treeBytes(loaded));

        // Move the lower half of the chain out one level, up, down, up again and into its old
        // parent: the tree is as before.
        const Item out = moveOut(loaded, blockAt(loaded, kDeep / 2));
        ASSERT_NE(out, BlockTree::NONE);
        EXPECT_EQ(loaded.depth(out), kDeep / 2 - 1);
        const Item up = moveUp(loaded, out);
        ASSERT_NE(up, BlockTree::NONE);
        const Item down = moveDown(loaded, up);
        ASSERT_NE(down, BlockTree::NONE);
        const Item upAgain = moveUp(loaded, down);
        ASSERT_NE(upAgain, BlockTree::NONE);
        ASSERT_NE(moveIntoNext(loaded, upAgain), BlockTree::NONE);
        EXPECT_EQ(treeBytes(loaded), treeBytes(tree));

        // Merge the deep file into the deep tree, then the other way round.
        const MergeResult merged = mergeFile(file, dir / "other.strdef", loaded, loadedTable);
        ASSERT_TRUE(merged.ok()) << merged.load.detail;
        EXPECT_EQ(treeBytes(loaded), treeBytes(tree));
        BlockTree small;
        StringDefTable smallTable;
        small.insertLast(BlockTree::NONE, u"Main", 0);
        BlockTree incoming = tree;
        StringDefTable incomingTable = table;
        ASSERT_TRUE(mergeDefinitions(small, smallTable, incoming, incomingTable).ok());
        EXPECT_EQ(treeBytes(small), treeBytes(tree));

        // Removing the chain and letting the trees go also walk it without recursion.
        loaded.remove(loaded.firstTopLevel());
        EXPECT_TRUE(loaded.empty());
    });
}

TEST(WideTree, LoadsSavesCopiesMovesAndMerges) {
    onSmallStack([] {
        ScratchDir dir;
        BlockTree tree;
        StringDefTable table;
        makeWide(tree, table);
        ASSERT_EQ(table.count(), kWide);
        const Bytes written = encodeDefinitions(tree, table);

        const auto file = dir / "wide.strdef";
        ASSERT_TRUE(SaveDefinitions(tree, table, file).ok());
        BlockTree loaded;
        StringDefTable loadedTable;
        const LoadResult load = ReadDefinitions(file, loaded, loadedTable);
        ASSERT_TRUE(load.ok()) << load.detail;
        EXPECT_EQ(loaded.childCount(BlockTree::NONE), kWide);
        EXPECT_EQ(loadedTable.count(), kWide);
        EXPECT_EQ(encodeDefinitions(loaded, loadedTable), written);

        // Copy all of them under one block.
        BlockTree copy;
        const Item block = copy.insertLast(BlockTree::NONE, u"All", 0);
        for (Item i = loaded.firstTopLevel(); i != BlockTree::NONE; i = loaded.nextSibling(i))
            copySubtree(loaded, i, copy, copy.insertLast(block));
        EXPECT_EQ(copy.childCount(block), kWide);
        EXPECT_EQ(loaded.data(loaded.childAt(BlockTree::NONE, kWide - 1)), kWide);

        // The last item to the front and the first to the end, one step at a time for a stretch.
        Item last = loaded.lastChild(BlockTree::NONE);
        for (int step = 0; step < 50; ++step) last = moveUp(loaded, last);
        EXPECT_EQ(loaded.rowOf(last), kWide - 51);
        EXPECT_EQ(loaded.data(last), kWide);
        Item first = loaded.firstTopLevel();
        first = moveIntoNext(loaded, first);
        ASSERT_NE(first, BlockTree::NONE);
        first = moveOut(loaded, first);
        EXPECT_EQ(loaded.rowOf(first), kWide - 1);
        EXPECT_EQ(loaded.data(first), 1u);
        EXPECT_EQ(loaded.size(), kWide);

        // Merge the saved file over the reordered tree: it takes the file's order and keeps all.
        loadedTable.findOrInsert(77).translation = u"kept";
        loadedTable.findOrInsert(77).translated = 15;
        const MergeResult merged = mergeFile(file, dir / "other.strdef", loaded, loadedTable);
        ASSERT_TRUE(merged.ok()) << merged.load.detail;
        EXPECT_EQ(treeBytes(loaded), treeBytes(tree));
        EXPECT_EQ(loadedTable.count(), kWide);
        EXPECT_EQ(loadedTable.find(77)->translation, u"kept");
    });
}

// Refused files of both shapes: cut short anywhere in their deep or wide part they are refused
// with an error, never a crash.
TEST(DeepAndWideTrees, CutShortFilesAreRefused) {
    onSmallStack([] {
        for (bool deep : {true, false}) {
            BlockTree tree;
            StringDefTable table;
            deep ? makeDeep(tree, table) : makeWide(tree, table);
            const Bytes bytes = encodeDefinitions(tree, table);
            for (size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
                BlockTree t;
                StringDefTable d;
                const LoadResult r = readDefinitionsFromBytes(std::span(bytes).first(cut), t, d);
                EXPECT_EQ(r.status, LOAD_READ_ERROR) << (deep ? "deep" : "wide") << " cut at " << cut;
            }
        }
    });
}

}  // namespace
}  // namespace quorvel
