/*
 * Follows a search table along its whole path: SearchTree::Build takes ascending keys with their
 * values, SearchTable::Flatten lays the tree out as 12-byte records, and SearchTable::Find walks
 * them. A record has two entries and two keys; an entry is a leaf value marked by SEARCH_LEAF_BIT
 * or a link, given as a byte distance from its own record. The tests pin the bytes first, then
 * compare searches with known answers, and last give Find tables written by hand, where a status
 * code must come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "device/SearchTable.h"

using namespace quorvel;

namespace {

// Uses EXPECT because ASSERT needs a function returning void. After a refused build the empty
// table is returned, so the missing tree is not dereferenced and callers that assert the size stop
// before indexing.
std::vector<SearchNode> flatten(const std::vector<uint16_t>& keys, const std::vector<int32_t>& values) {
    auto tree = SearchTree::Build(keys, values);
    EXPECT_TRUE(tree.has_value());
    return tree ? SearchTable::Flatten(*tree) : std::vector<SearchNode>{};
}

std::vector<uint8_t> bytesOf(const std::vector<SearchNode>& table) {
    std::vector<uint8_t> out;
    encodeSearchNodes(table, out);
    return out;
}

}  // namespace

TEST(SearchTable, WorkedExampleBytesAndSearches) {
    auto table = flatten({10, 20, 30, 40, 50}, {0, 5, 11, 19, 30});
    // Each record is two 32-bit entries and two 16-bit keys, low byte first. The third record, at
    // byte 24, links by 0x0C to the fourth at 36. The root holds 30 twice: keys below 30 take its
    // first link, keys from 30 up its second.
    const std::vector<uint8_t> expected = {
        0x0C, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x1E, 0x00,
        0x00, 0x00, 0x00, 0x80, 0x05, 0x00, 0x00, 0x80, 0x0A, 0x00, 0x14, 0x00,
        0x0B, 0x00, 0x00, 0x80, 0x0C, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x28, 0x00,
        0x13, 0x00, 0x00, 0x80, 0x1E, 0x00, 0x00, 0x80, 0x28, 0x00, 0x32, 0x00,
    };
    EXPECT_EQ(bytesOf(table), expected);
    EXPECT_EQ(decodeSearchNodes(expected.data(), 4), table);

    EXPECT_EQ(SearchTable::Find(table, 30), 11);
    // 25 goes left at the root to the leaves 10 and 20 and equals neither. 35 goes right to a
    // record with leaf 30 and a link for keys from 40 up, and falls between the two.
    EXPECT_EQ(SearchTable::Find(table, 25), SEARCH_NOT_FOUND);
    EXPECT_EQ(SearchTable::Find(table, 35), SEARCH_NOT_FOUND);
    // Below the smallest, above the largest, and each key.
    EXPECT_EQ(SearchTable::Find(table, 0), SEARCH_NOT_FOUND);
    EXPECT_EQ(SearchTable::Find(table, 9), SEARCH_NOT_FOUND);
    EXPECT_EQ(SearchTable::Find(table, 51), SEARCH_NOT_FOUND);
    EXPECT_EQ(SearchTable::Find(table, 0xFFFF), SEARCH_NOT_FOUND);
    EXPECT_EQ(SearchTable::Find(table, 10), 0);
    EXPECT_EQ(SearchTable::Find(table, 20), 5);
    EXPECT_EQ(SearchTable::Find(table, 40), 19);
    EXPECT_EQ(SearchTable::Find(table, 50), 30);
}

TEST(SearchTable, SmallTables) {
    // Two keys: one record of two leaves.
    auto two = flatten({1, 2}, {7, 8});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0], (SearchNode{{0x80000007u, 0x80000008u}, {1, 2}}));

    // Three keys: the root holds the first leaf and a link to the record of the other two.
    auto three = flatten({1, 2, 5}, {0, 3, 4});
    ASSERT_EQ(three.size(), 2u);
    // The link 12 leads one record on; its key 2 is the smallest key reached through it.
    EXPECT_EQ(three[0], (SearchNode{{0x80000000u, 12}, {1, 2}}));
    EXPECT_EQ(three[1], (SearchNode{{0x80000003u, 0x80000004u}, {2, 5}}));

    // One key: both entries are its leaf; the ordinary search finds it and nothing else.
    auto one = flatten({300}, {42});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (SearchNode{{0x8000002Au, 0x8000002Au}, {300, 300}}));
    EXPECT_EQ(SearchTable::Find(one, 300), 42);
    EXPECT_EQ(SearchTable::Find(one, 299), SEARCH_NOT_FOUND);
    EXPECT_EQ(SearchTable::Find(one, 301), SEARCH_NOT_FOUND);

    // Values use all 31 bits.
    auto wide = flatten({0, 0xFFFF}, {0x7FFFFFFF, 0});
    // Stored as 0xFFFFFFFF, so the leaf bit must be cleared to get the value back instead of -1.
    // The 0 below is the bare leaf bit.
    EXPECT_EQ(SearchTable::Find(wide, 0), 0x7FFFFFFF);
    EXPECT_EQ(SearchTable::Find(wide, 0xFFFF), 0);
}

// Refused in turn: no keys, fewer values than keys, equal keys, descending keys and a negative
// value, whose sign bit is the one that marks a leaf.
TEST(SearchTable, BuildRefusesWhatTheFormatCannotHold) {
    const std::vector<uint16_t> none;
    const std::vector<int32_t> noValues;
    EXPECT_FALSE(SearchTree::Build(none, noValues));
    EXPECT_FALSE(SearchTree::Build(std::vector<uint16_t>{1, 2}, std::vector<int32_t>{1}));
    EXPECT_FALSE(SearchTree::Build(std::vector<uint16_t>{2, 2}, std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(SearchTree::Build(std::vector<uint16_t>{3, 2}, std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(SearchTree::Build(std::vector<uint16_t>{1, 2}, std::vector<int32_t>{1, -1}));
}

TEST(SearchTable, RandomKeySetsAreFoundExactly) {
    std::mt19937 rng(1234);
    for (size_t n : {2u, 3u, 4u, 5u, 7u, 8u, 9u, 31u, 100u, 1000u, 4097u, 20000u}) {
        std::vector<uint16_t> all(65536);
        for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i);
        std::shuffle(all.begin(), all.end(), rng);
        // Taking the first n of all shuffled keys gives distinct ones, which Build requires; the
        // sort then gives it the ascending order.
        std::vector<uint16_t> keys(all.begin(), all.begin() + n);
        std::sort(keys.begin(), keys.end());
        std::vector<int32_t> values(n);
        std::map<uint16_t, int32_t> oracle;
        for (size_t i = 0; i < n; ++i) {
            // The mask clears bit 31, as Build refuses negative values.
            values[i] = static_cast<int32_t>(rng() & 0x7FFFFFFF);
            oracle[keys[i]] = values[i];
        }
        auto table = flatten(keys, values);
        ASSERT_EQ(table.size(), n - 1) << n;
        // Tries all 65,536 possible keys, so a wrong hit on an absent key shows up as well as a
        // miss on a present one.
        for (uint32_t k = 0; k <= 0xFFFF; ++k) {
            auto it = oracle.find(static_cast<uint16_t>(k));
            const int32_t expected = it == oracle.end() ? SEARCH_NOT_FOUND : it->second;
            ASSERT_EQ(SearchTable::Find(table, static_cast<uint16_t>(k)), expected) << "n " << n << " key " << k;
        }
    }
}

// The largest possible key set. A balanced tree over 65,536 keys is 16 records deep, which stays
// under the 20 that a search may visit.
TEST(SearchTable, AllKeysFitTheDepthLimit) {
    std::vector<uint16_t> keys(65536);
    std::vector<int32_t> values(65536);
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<uint16_t>(i);
        values[i] = static_cast<int32_t>(3 * i);
    }
    auto table = flatten(keys, values);
    ASSERT_EQ(table.size(), 65535u);
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(SearchTable::Find(table, keys[i]), values[i]);
}

TEST(SearchTable, DepthLimitOnAChainOfRecords) {
    // Record r holds the leaf 2r (value 1000 + r) and a link to record r + 1 with key 2r + 2.
    std::vector<SearchNode> chain(22);
    // The chain is longer than the limit of 20 records, so the depth stops the search before the
    // last record's link, which points past the end, is reached.
    for (size_t r = 0; r < chain.size(); ++r) {
        chain[r] = SearchNode{{SEARCH_LEAF_BIT | static_cast<uint32_t>(1000 + r), 12},
                              {static_cast<uint16_t>(2 * r), static_cast<uint16_t>(2 * r + 2)}};
    }
    EXPECT_EQ(SearchTable::Find(chain, 38), 1019);              // leaf in the 20th record
    EXPECT_EQ(SearchTable::Find(chain, 39), SEARCH_TOO_DEEP);   // misses in the 20th record
    EXPECT_EQ(SearchTable::Find(chain, 40), SEARCH_TOO_DEEP);   // would go on to a 21st
    EXPECT_EQ(SearchTable::Find(chain, 37), SEARCH_NOT_FOUND);  // misses in the 19th record
    EXPECT_EQ(SearchTable::Find(chain, 0), 1000);
}

TEST(SearchTable, DamagedTablesFailWithoutLeavingTheTable) {
    // An all-zero table links every record to itself: the search gives up at its depth limit.
    std::array<SearchNode, 4096> zero{};
    // Both keys are 0, so each of these keys takes the second link, whose distance 0 leads back to
    // the same record.
    for (uint16_t key : {0, 1, 0x41, 0xFFFF}) EXPECT_EQ(SearchTable::Find(zero, key), SEARCH_TOO_DEEP);
    EXPECT_EQ(SearchTable::Find(std::span<const SearchNode>{}, 5), SEARCH_NOT_FOUND);

    std::vector<SearchNode> pastEnd = {SearchNode{{12, 24}, {10, 10}}};
    // The table is one record of 12 bytes, so both links land past it: 5 takes the first link, 11
    // the second.
    EXPECT_EQ(SearchTable::Find(pastEnd, 5), SEARCH_BAD_LINK);
    EXPECT_EQ(SearchTable::Find(pastEnd, 11), SEARCH_BAD_LINK);
    // The distance 5 stays inside the two records but is no multiple of 12, so it meets no record
    // start.
    std::vector<SearchNode> crooked = {SearchNode{{5, 0}, {10, 10}}, SearchNode{}};
    EXPECT_EQ(SearchTable::Find(crooked, 5), SEARCH_BAD_LINK);
}

TEST(SearchTable, FixedCapacity) {
    std::vector<SearchNode> glyphTable(4096);
    auto build = [](size_t n) {
        std::vector<uint16_t> keys(n);
        std::vector<int32_t> values(n);
        for (size_t i = 0; i < n; ++i) {
            // Steps of 7 keep the keys ascending and within 16 bits: the largest, for 4098 keys,
            // is 4097 * 7 = 28,679.
            keys[i] = static_cast<uint16_t>(i * 7);
            values[i] = static_cast<int32_t>(i);
        }
        return *SearchTree::Build(keys, values);
    };
    // 4097 keys need one record fewer, 4096, which fills the table exactly; the return value is
    // the number of records.
    EXPECT_EQ(SearchTable::Flatten(build(4097), glyphTable), 4096);
    EXPECT_EQ(SearchTable::Find(glyphTable, 7 * 4096), 4096);

    std::vector<SearchNode> before = glyphTable;
    // One key more needs 4097 records. The refusal has to come before the first write, so the
    // previous table stays usable.
    EXPECT_EQ(SearchTable::Flatten(build(4098), glyphTable), SEARCH_TABLE_FULL);
    EXPECT_EQ(glyphTable, before);
}
