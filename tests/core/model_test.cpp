/*
 * Checks the model held in memory: string definitions kept by 16-bit id, a tree of labelled items
 * with a number each, and the conversions between UTF-16 and byte text. The table tests insert in
 * awkward orders, then look at order, addresses and equality. The tree tests change a small known
 * tree and compare its shape as text, or build a large one and compare sizes and labels with a
 * separate record. Table and tree meet in clearAll, which resets both. Each test makes its own
 * objects, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <map>

#include <utility>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"
#include "model/TextCodec.h"

using namespace quorvel;
using Item = BlockTree::Item;

TEST(StringDef, EffectiveTextLeavesTheTranslationAndTrimTranslationTrimsIt) {
    struct Case { int32_t translated; std::u16string translation, defaultText, expected, storedAfter; };
    // A translation counts when translated is not 0 (15 does as well as 1) and something is left
    // after trimming. " \t\r\n " trims to nothing, so "Def" is shown. The default text is shown
    // with its spaces, and a translation with translated 0 is not trimmed even in storage.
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
        EXPECT_EQ(d.translation, c.translation);  // a const look changes nothing
        d.trimTranslation();
        EXPECT_EQ(d.translation, c.storedAfter);
        // Trimming must not alter what the user sees, so the effective text is the same before and
        // after.
        EXPECT_EQ(d.effectiveText(), c.expected);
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
    // This reference is held across the insertions below, which must not move the definition.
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
    // As signed 16-bit numbers 0x8000 would be -32768 and come first; unsigned, it follows 0x7FFF.
    EXPECT_EQ(ids, (std::vector<uint16_t>{5, 6, 0x7FFF, 0x8000}));
}

TEST(StringDefTable, PutReplacesWholeDefinitionsInAnyOrder) {
    // Ascending ids, a smaller id and repeated ids each land in their place.
    StringDefTable t;
    auto def = [](uint16_t id, const char16_t* name) {
        StringDef d;
        d.id = id;
        d.name = name;
        return d;
    };
    t.put(def(7, u"SEVEN"));
    t.put(def(0x8000, u"HIGH"));
    t.put(def(3, u"THREE"));
    // The empty name shows that put replaces and does not merge: a merge would keep the old name
    // and give "7=SEVENseven" below.
    StringDef replacement = def(7, u"");
    replacement.defaultText = u"seven";
    EXPECT_EQ(&t.put(std::move(replacement)), t.find(7));
    t.put(def(0x8000, u"HIGHER"));
    // Five puts with three different ids: 7 and 0x8000 came twice.
    EXPECT_EQ(t.count(), 3u);
    std::vector<std::u16string> names;
    for (auto& [id, d] : t) names.push_back(d.idText() + u"=" + d.name + d.defaultText);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"3=THREE", u"7=seven", u"32768=HIGHER"}));
}

TEST(StringDefTable, EveryIdInAnyOrderKeepsItsPlaceAndItsAddress) {
    // All 65,536 ids inserted in a scattered order: references taken on the way stay valid,
    // lookups find them, and the walk is ascending and complete; a copy is equal and separate.
    StringDefTable t;
    std::vector<StringDef*> made(65536);
    for (uint32_t i = 0; i < 65536; ++i) {
        // The product is cut to 16 bits: i = 1 gives 40503, i = 2 gives 81006 - 65536 = 15470.
        const auto id = static_cast<uint16_t>(i * 40503u);  // odd factor: a permutation of all ids
        made[id] = &t.findOrInsert(id);
        made[id]->name = u"name of a definition " + made[id]->idText();
    }
    EXPECT_EQ(t.count(), 65536u);
    uint32_t expected = 0;
    for (const auto& [id, d] : t) {
        ASSERT_EQ(id, expected);
        // Compares addresses, not just contents: a definition moved by a later insertion would
        // leave the earlier pointer stale.
        ASSERT_EQ(&d, made[id]);
        ASSERT_EQ(d.name, u"name of a definition " + d.idText());
        ++expected;
    }
    EXPECT_EQ(expected, 65536u);
    EXPECT_EQ(t.find(0xFFFF), made[0xFFFF]);

    StringDefTable copy = t;
    // Changed in the copy, then read in the original: the two must not share definitions. Clearing
    // the original below tests the same the other way round.
    copy.findOrInsert(5).name = u"changed";
    EXPECT_EQ(t.find(5)->name, u"name of a definition 5");
    EXPECT_EQ(copy.count(), 65536u);
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.begin(), t.end());
    EXPECT_EQ(t.find(5), nullptr);
    EXPECT_EQ(copy.find(0xFFFF)->name, u"name of a definition 65535");
}

TEST(StringDefTable, SparseIdsWalkInUnsignedOrder) {
    StringDefTable t;
    // 0x00FF and 0x0100 are neighbours with different high bytes, so an order that looked at the
    // low byte first would show here.
    for (uint16_t id : {0xFFFF, 0x0100, 0, 0x00FF, 0x8001}) t.findOrInsert(id);
    std::vector<uint16_t> ids;
    for (auto it = t.begin(); it != t.end(); ++it) ids.push_back(it->first);
    EXPECT_EQ(ids, (std::vector<uint16_t>{0, 0x00FF, 0x0100, 0x8001, 0xFFFF}));
    EXPECT_EQ(t.find(1), nullptr);
    EXPECT_EQ(std::as_const(t).find(0x8001)->id, 0x8001);
    StringDefTable moved = std::move(t);
    EXPECT_EQ(moved.count(), 5u);
    // A moved-from table is empty, which is more than the standard library promises for its own
    // types in general.
    EXPECT_TRUE(t.empty());
}

TEST(StringDefTable, EqualWhenDefinitionsAndHeaderAreEqual) {
    StringDefTable a;
    a.findOrInsert(300).name = u"X";
    a.findOrInsert(2);
    StringDefTable b;  // the same ids made in another order
    b.findOrInsert(2);
    b.findOrInsert(300).name = u"X";
    EXPECT_TRUE(a == b);
    b.findOrInsert(300).translated = 1;
    EXPECT_FALSE(a == b);
    // Assigning a again removes the previous difference, so each check below rests on a single
    // one.
    b = a;
    b.ver = 0x0101;
    EXPECT_FALSE(a == b);
    b = a;
    b.findOrInsert(7);
    // Asked from both sides, since a comparison that walked one table and looked ids up in the
    // other could miss the extra id 7 one way round.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
}

TEST(StringDefTable, SwapExchangesDefinitionsAndHeader) {
    StringDefTable a, b;
    a.findOrInsert(1);
    a.findOrInsert(2);
    a.ver = 0x0102;
    a.format = 3;
    a.foni = 1;
    a.swap(b);
    // b was never touched, so a now holds the values of a new table: no definitions, ver 0x0100,
    // format 1 and foni 0.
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
        // Recurses once per level, so it suits small trees; the test with 100,000 levels compares
        // sizes instead.
        if (t.firstChild(i) != BlockTree::NONE) out += "[" + shape(t, i) + "]";
    }
    return out;
}

// The starting tree, "A[a1 a2[x] a3] B C", seven items in all. x has no member of its own and is
// reached as the first child of a2.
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
    // The item is given as a pointer to a member because each case runs on a new Fixture, whose
    // items do not exist yet when the table is written.
    struct Case { const char* what; Move move; Item Fixture::*item; bool moved; std::string after; };
    // Up and down trade places with a neighbour. Out appends to the end of the parent's level, so
    // a1 lands after C and not beside A. Into next appends after the children the next sibling
    // has, so a1 follows x. A move that is not possible returns NONE and leaves the tree as it
    // was.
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
    // Still seven: nothing of the old place is left behind and nothing was copied twice.
    EXPECT_EQ(f.t.size(), 7u);
}

TEST(BlockTree, CopySubtreeAppendsAfterExistingChildrenAcrossTrees) {
    Fixture f;
    BlockTree other;
    Item target = other.insertLast(BlockTree::NONE, u"old");
    other.insertLast(target, u"kept");
    copySubtree(f.t, f.A, other, target);
    // The target takes over the label of the copied item, "old" becoming "A", and keeps its own
    // child in front of the copied ones.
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
    // Each item hangs under the one before, a chain deep enough that code recursing per level
    // could run out of stack.
    for (int d = 0; d < 100000; ++d) i = t.insertLast(i, u"n", static_cast<uint32_t>(d + 1));
    Item sibling = t.insertLast(BlockTree::NONE, u"next");
    Item moved = moveIntoNext(t, top);
    ASSERT_NE(moved, BlockTree::NONE);
    EXPECT_EQ(t.parent(moved), sibling);
    // The chain of 100,000, plus "top" and "next".
    EXPECT_EQ(t.size(), 100002u);
    BlockTree copy;
    copySubtree(t, sibling, copy, copy.insertLast(BlockTree::NONE));
    EXPECT_EQ(copy.size(), 100002u);
    // After the move "next" holds everything else, so removing it empties the tree.
    t.remove(sibling);
    EXPECT_TRUE(t.empty());
}

// Labels share one buffer; renaming, removing and moving leave old labels behind there until
// the buffer is compacted. Every label must read the same across many compactions, including a
// label set from a view of the tree's own labels.
TEST(BlockTree, LabelsSurviveRenamesRemovalsMovesAndCompaction) {
    BlockTree t;
    // Keyed by item, so an item must stay valid and keep its meaning while others are renamed or
    // removed.
    std::map<Item, std::u16string> expected;
    std::vector<Item> blocks;
    for (int b = 0; b < 20; ++b) {
        const Item block = t.insertLast(BlockTree::NONE, u"block " + fromAscii(std::to_string(b)));
        blocks.push_back(block);
        expected[block] = u"block " + fromAscii(std::to_string(b));
        for (int s = 0; s < 100; ++s) {
            const std::u16string label = u"TEXT_" + fromAscii(std::to_string(b * 100 + s)) + u" \u00FC";
            expected[t.insertLast(block, label, static_cast<uint32_t>(b * 100 + s + 1))] = label;
        }
    }
    auto check = [&](const char* when) {
        size_t units = 0;
        for (const auto& [item, label] : expected) {
            ASSERT_TRUE(t.isValid(item)) << when;
            EXPECT_EQ(t.label(item), label) << when;
            units += label.size();
        }
        // The total can be compared only while the record covers the whole tree; after the move
        // below, the 101 moved items are missing from it.
        if (t.size() == expected.size()) {
            EXPECT_EQ(t.labelUnits(), units) << when;
        }
    };
    for (int round = 0; round < 6; ++round) {  // each round leaves ~30,000 dead code units
        for (auto& [item, label] : expected) {
            // The label is a reference into the record, so record and tree grow together, by one
            // unit each round.
            label += u"+";
            t.setLabel(item, label);
        }
        check("after renaming");
    }
    // A label taken from the tree itself, while the buffer may move.
    const Item first = t.firstChild(blocks[0]);
    t.setLabel(blocks[1], t.label(first));
    expected[blocks[1]] = expected[first];
    check("after a label copied from the tree");

    for (int b = 10; b < 20; ++b) {  // half the tree goes
        // The record is cleared first, as this walk needs the children that remove takes away with
        // their block.
        for (Item i = t.firstChild(blocks[b]); i != BlockTree::NONE; i = t.nextSibling(i)) expected.erase(i);
        expected.erase(blocks[b]);
        t.remove(blocks[b]);
    }
    check("after removals");

    // Copied out before the record's entry goes. A move makes new items, so the old block and its
    // strings may no longer be looked up.
    const std::u16string movedLabel = expected[blocks[0]];
    for (Item i = t.firstChild(blocks[0]); i != BlockTree::NONE; i = t.nextSibling(i)) expected.erase(i);
    expected.erase(blocks[0]);
    const Item moved = moveIntoNext(t, blocks[0]);  // a copy of 101 labels, then the removal
    ASSERT_NE(moved, BlockTree::NONE);
    check("after a move");
    EXPECT_EQ(t.label(moved), movedLabel);
    EXPECT_EQ(t.childCount(moved), 100u);
    // 909 recorded items and the moved block with its 100 strings make 1010.
    EXPECT_EQ(t.size(), expected.size() + 101);
    t.remove(moved);
    // Tree and record are both at 909 again, so the label total is compared once more.
    check("after removing the moved block");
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
    // The format outlives the clearing, while ver goes back to 0x0100.
    EXPECT_EQ(table.format, 4);
    // Clearing what is already empty is allowed.
    clearAll(f.t, table);
    EXPECT_TRUE(f.t.empty());
}

TEST(TextCodec, RoundTripsAndReplacesMalformedInput) {
    // Covers UTF-8 sequences of one to four bytes; the last character is a surrogate pair in
    // UTF-16.
    std::u16string text = u"Grüße \u25A1 \U0001F600";
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    // A sequence cut off by the end of the input becomes one U+FFFD.
    EXPECT_EQ(fromUtf8("a\xC3"), u"a\uFFFD");
    // 0x80 may not follow 0xE0, so no sequence forms and each of the three bytes is replaced on
    // its own.
    EXPECT_EQ(fromUtf8("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");
    // A surrogate without its partner has no UTF-8 form; U+FFFD, EF BF BD, is written for it.
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    // Windows-1252 assigns no character to 0x81, which passes through as U+0081 and not as U+FFFD.
    EXPECT_EQ(fromWindows1252("\x80\xE4\x81"), u"\u20AC\u00E4\u0081");
}
