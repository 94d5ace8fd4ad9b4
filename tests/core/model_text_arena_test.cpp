// The texts of a table live in the table's arena; definitions taken out of it do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/StringDefTable.h"
#include "model/TextArena.h"
#include "model/TextCodec.h"

namespace quorvel {
namespace {

// Longer than a string holds in itself, so every text is memory of the arena or the heap.
std::u16string longText(int n) {
    return u"a text too long to stand inside the string, number " + fromAscii(std::to_string(n));
}

void fill(StringDefTable& table, int count) {
    for (int i = 0; i < count; ++i) {
        StringDef& d = table.findOrInsert(static_cast<uint16_t>(i));
        d.name = longText(i);
        d.defaultText = longText(i + 1);
        d.translation = longText(i + 2);
        d.description = longText(i + 3);
    }
}

bool onTheHeap(const StringDef& d) {
    for (const StringDef::Text* t : {&d.name, &d.defaultText, &d.translation, &d.description})
        if (t->get_allocator().resource() != std::pmr::get_default_resource()) return false;
    return true;
}

TEST(TableTexts, DefinitionsTakenOutOfATableOutliveIt) {
    std::vector<StringDef> taken;
    StringDef assigned;
    {
        StringDefTable table;
        fill(table, 300);
        taken.push_back(std::move(*table.find(1)));
        taken.push_back(*table.find(2));
        taken.emplace_back(std::move(*table.find(3)), std::pmr::get_default_resource());
        assigned = *table.find(4);
        table.clear();  // gives the arena's memory back ...
        fill(table, 300);  // ... and takes it again for other texts
    }
    ASSERT_EQ(taken.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(onTheHeap(taken[i])) << i;
        EXPECT_EQ(taken[i].defaultText, longText(i + 2)) << i;
    }
    EXPECT_EQ(assigned.description, longText(7));
    EXPECT_TRUE(onTheHeap(assigned));
}

TEST(TableTexts, TextsFollowTheirTableThroughMovesSwapsAndCopies) {
    StringDefTable moved;
    {
        StringDefTable a;
        fill(a, 200);
        moved = std::move(a);
        fill(a, 10);  // the emptied table still works, with an arena of its own
        EXPECT_EQ(a.find(9)->translation, longText(11));
    }
    EXPECT_EQ(moved.find(150)->name, longText(150));

    StringDefTable b;
    fill(b, 5);
    {
        StringDefTable c = moved;  // a copy of the texts, in the copy's arena
        c.swap(b);
        EXPECT_EQ(c.count(), 5u);
    }
    EXPECT_EQ(b.count(), 200u);
    EXPECT_EQ(b.find(199)->translation, longText(201));
    EXPECT_EQ(b.find(199)->translation.get_allocator().resource(), b.texts());

    // A definition from another table's arena is copied into this one's when put.
    StringDefTable target;
    target.put(std::move(*b.find(7)));
    b.clear();
    EXPECT_EQ(target.find(7)->description, longText(10));
    EXPECT_EQ(target.find(7)->name.get_allocator().resource(), target.texts());
}

TEST(TableTexts, EditingReusesTheRoomOfReplacedTexts) {
    StringDefTable table;
    fill(table, 100);
    auto& arena = static_cast<TextArena&>(*table.texts());
    const size_t before = arena.chunkBytes();
    // A translator typing: the text grows and shrinks, a new string each time.
    for (int round = 0; round < 20000; ++round) {
        StringDef& d = table.findOrInsert(static_cast<uint16_t>(round % 100));
        d.translation = StringDef::Text(longText(round) + std::u16string(static_cast<size_t>(round % 300), u'x'));
        d.translation.shrink_to_fit();
    }
    EXPECT_LE(arena.chunkBytes(), before + (size_t{512} << 10));
    EXPECT_EQ(table.find(99)->translation, longText(19999) + std::u16string(19999 % 300, u'x'));
}

// The writer sizes its buffer from textBytes(): it must cover every text that does not sit in
// its string object, through edits that grow, shrink and replace texts, however long.
TEST(TableTexts, TextBytesCoverEveryLongText) {
    StringDefTable table;
    const size_t inlineUnits = StringDef::Text().capacity();
    auto check = [&] {
        size_t outside = 0;
        for (const auto& [id, d] : table)
            for (const StringDef::Text* t : {&d.name, &d.defaultText, &d.translation, &d.description})
                if (t->size() > inlineUnits) outside += 2 * t->size();
        EXPECT_GE(table.textBytes(), outside);
    };
    for (size_t length : {size_t{0}, inlineUnits, inlineUnits + 1, size_t{511}, size_t{513}, size_t{5000}}) {
        StringDef& d = table.findOrInsert(static_cast<uint16_t>(length));
        d.name = std::u16string(length, u'n');
        d.translation = std::u16string(length * 2, u't');
    }
    check();
    table.findOrInsert(5000).translation = u"short";
    table.findOrInsert(511).name += std::u16string(3000, u'+');
    table.put(StringDef(1, u"one", std::u16string(700, u'd'), u"", 0, u""));
    check();
    table.clear();
    EXPECT_EQ(table.textBytes(), 0u);
}

TEST(TextArena, PiecesOfAnySizeAndAlignment) {
    TextArena arena;
    std::vector<std::pair<void*, size_t>> pieces;
    for (size_t bytes : {size_t{0}, size_t{1}, size_t{16}, size_t{17}, size_t{1024}, size_t{1025}, size_t{3} << 20}) {
        void* p = arena.allocate(bytes, 2);
        std::memset(p, 0x5A, bytes);
        pieces.emplace_back(p, bytes);
    }
    void* aligned = arena.allocate(64, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    arena.deallocate(aligned, 64, 64);
    for (auto [p, bytes] : pieces) arena.deallocate(p, bytes, 2);
    EXPECT_EQ(arena.bytesTaken(), 0u);
    void* again = arena.allocate(17, 2);  // the piece of 17 bytes given back above
    EXPECT_EQ(again, pieces[3].first);
}

TEST(TextArena, TablesMadeAndDroppedOnTwoThreads) {
    auto work = [] {
        for (int i = 0; i < 40; ++i) {
            StringDefTable table;
            fill(table, 3000);  // several full chunks, kept and taken again across the threads
            ASSERT_EQ(table.find(2999)->name, longText(2999));
        }
    };
    std::thread other(work);
    work();
    other.join();
}

}  // namespace
}  // namespace quorvel
