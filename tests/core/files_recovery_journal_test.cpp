// The recovery journal: what a reader makes of it after a crash at any byte, and after records
// that were damaged or written by something else.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/RecoveryJournal.h"

namespace quorvel {
namespace {

struct Fixture {
    BlockTree tree;
    StringDefTable table;
    Fixture() {
        const BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"Menu", 0);
        for (uint16_t id : {1, 2, 3}) {
            StringDef& d = table.findOrInsert(id);
            d.name = u"S" + d.idText();
            d.defaultText = u"Text " + d.idText();
            tree.insertLast(block, d.name, id);
        }
        table.ver = 0x0102;
    }
};

StringDef translated(uint16_t id, std::u16string_view text) {
    return StringDef(id, u"S" + std::u16string(1, char16_t(u'0' + id)), u"Text " + std::u16string(1, char16_t(u'0' + id)),
                     text, 1, u"");
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A journal of a state and three commits, and the boundaries of its records.
struct Journal {
    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;  // where each record ends
    Journal() {
        Fixture f;
        bytes = journal::magic();
        for (const std::vector<uint8_t>& record :
             {journal::stateRecord(f.tree, f.table), journal::stringRecord(translated(1, u"Eins")),
              journal::stringRecord(translated(2, u"Zwei")),
              journal::stringRecord(translated(1, u"Eins!"), journal::RecordKind::Typed)}) {
            bytes = bytes + record;
            ends.push_back(bytes.size());
        }
    }
};

std::u16string translationOf(const StringDefTable& table, uint16_t id) {
    const StringDef* def = table.find(id);
    return def ? std::u16string(def->translation) : u"<missing>";
}

TEST(RecoveryJournal, ReplaysTheStateAndEveryRecordAfterIt) {
    const Journal j;
    BlockTree tree;
    StringDefTable table;
    const journal::Replay r = journal::replay(j.bytes, tree, table);
    ASSERT_TRUE(r.load.ok());
    EXPECT_EQ(r.records, 4u);
    EXPECT_FALSE(r.tornTail);
    EXPECT_EQ(translationOf(table, 1), u"Eins!");  // the typed text, the latest
    EXPECT_EQ(translationOf(table, 2), u"Zwei");
    EXPECT_EQ(translationOf(table, 3), u"");
    EXPECT_EQ(table.ver, 0x0102);
    EXPECT_EQ(tree.size(), 4u);
}

// A crash may cut the file at any byte: what was synced before the cut is read, the torn record
// is dropped, and nothing is made up.
TEST(RecoveryJournal, ACutAtEveryByteKeepsTheWholeRecordsBeforeIt) {
    const Journal j;
    const std::u16string expected1[] = {u"", u"Eins", u"Eins", u"Eins!"};
    const std::u16string expected2[] = {u"", u"", u"Zwei", u"Zwei"};
    for (size_t cut = 0; cut < j.bytes.size(); ++cut) {
        const std::span<const uint8_t> torn(j.bytes.data(), cut);
        BlockTree tree;
        StringDefTable table;
        const journal::Replay r = journal::replay(torn, tree, table);
        size_t whole = 0;
        while (whole < j.ends.size() && j.ends[whole] <= cut) ++whole;
        if (whole == 0) {
            EXPECT_FALSE(r.load.ok()) << "cut at " << cut;
            continue;
        }
        ASSERT_TRUE(r.load.ok()) << "cut at " << cut;
        EXPECT_EQ(r.records, whole) << "cut at " << cut;
        EXPECT_EQ(r.tornTail, cut != j.ends[whole - 1]) << "cut at " << cut;
        EXPECT_EQ(r.goodBytes, j.ends[whole - 1]);
        EXPECT_EQ(translationOf(table, 1), expected1[whole - 1]) << "cut at " << cut;
        EXPECT_EQ(translationOf(table, 2), expected2[whole - 1]) << "cut at " << cut;
    }
}

TEST(RecoveryJournal, ADamagedRecordEndsTheReplayThere) {
    const Journal j;
    // A flipped byte inside the third record: its checksum fails; the two before it hold.
    std::vector<uint8_t> bytes = j.bytes;
    bytes[j.ends[1] + 10] ^= 0x40;
    BlockTree tree;
    StringDefTable table;
    const journal::Replay r = journal::replay(bytes, tree, table);
    ASSERT_TRUE(r.load.ok());
    EXPECT_EQ(r.records, 2u);
    EXPECT_TRUE(r.tornTail);
    EXPECT_EQ(translationOf(table, 1), u"Eins");
    EXPECT_EQ(translationOf(table, 2), u"");
}

TEST(RecoveryJournal, ALaterStateReplacesEverythingBeforeIt) {
    Fixture f;
    f.table.find(3)->translation = u"Drei";
    f.table.find(3)->translated = 1;
    f.table.ver = 0x0103;
    const std::vector<uint8_t> bytes = Journal().bytes + journal::stateRecord(f.tree, f.table);
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(journal::replay(bytes, tree, table).load.ok());
    EXPECT_EQ(translationOf(table, 1), u"");
    EXPECT_EQ(translationOf(table, 3), u"Drei");
    EXPECT_EQ(table.ver, 0x0103);
}

// Records that are not a journal's own: nothing before a state, a huge length, another file.
TEST(RecoveryJournal, RefusesWhatIsNotAJournal) {
    BlockTree tree;
    StringDefTable table;
    // A string record with no state before it.
    EXPECT_FALSE(journal::replay(journal::magic() + journal::stringRecord(translated(1, u"x")), tree, table).load.ok());
    // A length far beyond the end: dropped, nothing allocated.
    std::vector<uint8_t> huge = Journal().bytes;
    const std::vector<uint8_t> lie = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 2};
    const journal::Replay r = journal::replay(huge + lie, tree, table);
    EXPECT_TRUE(r.load.ok());
    EXPECT_TRUE(r.tornTail);
    EXPECT_EQ(r.records, 4u);
    // A definition file is no journal.
    Fixture f;
    EXPECT_FALSE(journal::startsAsJournal(encodeDefinitions(f.tree, f.table)));
    EXPECT_EQ(journal::replay(encodeDefinitions(f.tree, f.table), tree, table).load.status, LOAD_BAD_MAGIC);
}

}  // namespace
}  // namespace quorvel
