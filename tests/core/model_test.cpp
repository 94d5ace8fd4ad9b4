#include <gtest/gtest.h>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"
#include "model/TextCodec.h"

using namespace quorvel;
using Item = BlockTree::Item;

TEST(StringDef, EffectiveTextTrimsTranslationInPlace) {
    struct Case { int32_t translated; std::u16string translation, defaultText, expected, storedAfter; };
    const Case cases[] = {
        {1, u" Hello\r\n", u"Def", u"Hello", u"Hello"},
        {1, u" \t\r\n ", u"Def", u"Def", u""},
        {0, u"  kept  ", u"Def", u"Def", u"  kept  "},
        {0, u"", u"  padded  ", u"  padded  ", u""},
        {15, u"x", u" d ", u"x", u"x"},
    };
    for (const Case& c : cases) {
        StringDef d;
        d.translated = c.translated;
        d.translation = c.translation;
        d.defaultText = c.defaultText;
        EXPECT_EQ(d.effectiveText(), c.expected);
        EXPECT_EQ(d.translation, c.storedAfter);
    }
}

TEST(StringDef, IdText) {
    StringDef d;
    EXPECT_EQ(d.idText(), u"0");
    d.id = 7;
    EXPECT_EQ(d.idText(), u"7");
    d.id = 65535;
    EXPECT_EQ(d.idText(), u"65535");
}

TEST(StringDefTable, FindOrInsertKeepsReferencesAndUnsignedOrder) {
    StringDefTable t;
    StringDef& five = t.findOrInsert(5);
    five.name = u"FIVE";
    t.findOrInsert(6);
    t.findOrInsert(0x8000);
    t.findOrInsert(0x7FFF);
    EXPECT_EQ(&t.findOrInsert(5), &five);
    EXPECT_EQ(five.name, u"FIVE");
    EXPECT_EQ(t.findOrInsert(6).id, 6);
    std::vector<uint16_t> ids;
    for (auto& [id, def] : t) ids.push_back(def.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{5, 6, 0x7FFF, 0x8000}));
}

TEST(StringDefTable, SwapExchangesDefinitionsAndHeader) {
    StringDefTable a, b;
    a.findOrInsert(1);
    a.findOrInsert(2);
    a.ver = 0x0102;
    a.format = 3;
    a.foni = 1;
    a.swap(b);
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(a.ver, 0x0100);
    EXPECT_EQ(a.format, 1);
    EXPECT_EQ(a.foni, 0);
    EXPECT_EQ(b.count(), 2u);
    EXPECT_EQ(b.ver, 0x0102);
    EXPECT_EQ(b.format, 3);
    EXPECT_EQ(b.foni, 1);
}

namespace {

// The tree as text: labels in pre-order, children in brackets, e.g. "A[a1 a2] B".
std::string shape(const BlockTree& t, Item parent = BlockTree::NONE) {
    std::string out;
    for (Item i = t.firstChild(parent); i != BlockTree::NONE; i = t.nextSibling(i)) {
        if (!out.empty()) out += ' ';
        out += toUtf8(t.label(i));
        if (t.firstChild(i) != BlockTree::NONE) out += "[" + shape(t, i) + "]";
    }
    return out;
}

struct Fixture {
    BlockTree t;
    Item A, a1, a2, a3, B, C;
    Fixture() {
        A = t.insertLast(BlockTree::NONE, u"A");
        a1 = t.insertLast(A, u"a1", 1);
        a2 = t.insertLast(A, u"a2", 2);
        t.insertLast(a2, u"x", 9);
        a3 = t.insertLast(A, u"a3", 3);
        B = t.insertLast(BlockTree::NONE, u"B");
        C = t.insertLast(BlockTree::NONE, u"C");
    }
};

}  // namespace

TEST(BlockTree, MovesFollowTheirPreconditions) {
    using Move = Item (*)(BlockTree&, Item);
    struct Case { const char* what; Move move; Item Fixture::*item; bool moved; std::string after; };
    const Case cases[] = {
        {"up first child", moveUp, &Fixture::a1, false, "A[a1 a2[x] a3] B C"},
        {"up second child", moveUp, &Fixture::a2, true, "A[a2[x] a1 a3] B C"},
        {"down last child", moveDown, &Fixture::a3, false, "A[a1 a2[x] a3] B C"},
        {"down with subtree", moveDown, &Fixture::a2, true, "A[a1 a3 a2[x]] B C"},
        {"out of top level", moveOut, &Fixture::A, false, "A[a1 a2[x] a3] B C"},
        {"out to end of top level", moveOut, &Fixture::a1, true, "A[a2[x] a3] B C a1"},
        {"into next last", moveIntoNext, &Fixture::a3, false, "A[a1 a2[x] a3] B C"},
        {"into next string", moveIntoNext, &Fixture::a1, true, "A[a2[x a1] a3] B C"},
        {"into next block", moveIntoNext, &Fixture::A, true, "B[A[a1 a2[x] a3]] C"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Item moved = c.move(f.t, f.*(c.item));
        EXPECT_EQ(moved != BlockTree::NONE, c.moved) << c.what;
        EXPECT_EQ(shape(f.t), c.after) << c.what;
    }
    BlockTree empty;
    EXPECT_EQ(moveUp(empty, BlockTree::NONE), BlockTree::NONE);
    EXPECT_EQ(moveOut(empty, BlockTree::NONE), BlockTree::NONE);
}

TEST(BlockTree, MoveKeepsDataAndReturnsTheNewItem) {
    Fixture f;
    Item moved = moveDown(f.t, f.a2);
    EXPECT_EQ(f.t.label(moved), u"a2");
    EXPECT_EQ(f.t.data(moved), 2u);
    EXPECT_EQ(f.t.data(f.t.firstChild(moved)), 9u);
    EXPECT_EQ(f.t.size(), 7u);
}

TEST(BlockTree, CopySubtreeAppendsAfterExistingChildrenAcrossTrees) {
    Fixture f;
    BlockTree other;
    Item target = other.insertLast(BlockTree::NONE, u"old");
    other.insertLast(target, u"kept");
    copySubtree(f.t, f.A, other, target);
    EXPECT_EQ(shape(other), "A[kept a1 a2[x] a3]");
    EXPECT_EQ(shape(f.t), "A[a1 a2[x] a3] B C");
    Item leafCopy = other.insertLast(BlockTree::NONE);
    copySubtree(f.t, f.a1, other, leafCopy);
    EXPECT_EQ(other.data(leafCopy), 1u);
    EXPECT_EQ(other.childCount(leafCopy), 0u);
}

TEST(BlockTree, DeepAndWideTreesNeedNoRecursion) {
    BlockTree t;
    Item top = t.insertLast(BlockTree::NONE, u"top");
    Item i = top;
    for (int d = 0; d < 100000; ++d) i = t.insertLast(i, u"n", static_cast<uint32_t>(d + 1));
    Item sibling = t.insertLast(BlockTree::NONE, u"next");
    Item moved = moveIntoNext(t, top);
    ASSERT_NE(moved, BlockTree::NONE);
    EXPECT_EQ(t.parent(moved), sibling);
    EXPECT_EQ(t.size(), 100002u);
    BlockTree copy;
    copySubtree(t, sibling, copy, copy.insertLast(BlockTree::NONE));
    EXPECT_EQ(copy.size(), 100002u);
    t.remove(sibling);
    EXPECT_TRUE(t.empty());
}

TEST(BlockTree, ClearAllEmptiesTreeAndTable) {
    Fixture f;
    StringDefTable table;
    table.findOrInsert(1);
    table.ver = 0x0203;
    table.format = 4;
    clearAll(f.t, table);
    EXPECT_TRUE(f.t.empty());
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.ver, 0x0100);
    EXPECT_EQ(table.format, 4);
    clearAll(f.t, table);
    EXPECT_TRUE(f.t.empty());
}

TEST(TextCodec, RoundTripsAndReplacesMalformedInput) {
    std::u16string text = u"Grüße \u25A1 \U0001F600";
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    EXPECT_EQ(fromUtf8("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(fromUtf8("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(fromWindows1252("\x80\xE4\x81"), u"\u20AC\u00E4\u0081");
}
