#pragma once
// The compact search table: a balanced binary search tree from u16 keys to 31-bit values,
// flattened into 12-byte records that link to their children by relative byte distances, so the
// table can be searched where it lies (in texts.bin, in the export file, in the device).
//
// SearchNode, 12 bytes, little-endian:
//
//   offset 0  u32 entry 0 (left)   bit 31 set:   leaf, bits 0-30 hold its value
//                                  bit 31 clear: link, byte distance from this record to the child
//   offset 4  u32 entry 1 (right)  the same for the right child
//   offset 8  u16 key 0            leaf: its key; link: this node's separator key
//   offset 10 u16 key 1            leaf: its key; link: this node's separator key
//
// Records come in pre-order (node, left subtree, right subtree), record 0 is the root; links are
// therefore positive multiples of 12. n keys give n - 1 records. A single key gives one record
// whose two entries are both the leaf of that key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel {

struct SearchNode {
    uint32_t entry[2] = {0, 0};
    uint16_t key[2] = {0, 0};

    friend bool operator==(const SearchNode&, const SearchNode&) = default;
};
static_assert(sizeof(SearchNode) == 12);

constexpr size_t SEARCH_NODE_SIZE = 12;
constexpr uint32_t SEARCH_LEAF_BIT = 0x80000000u;
constexpr int SEARCH_MAX_DEPTH = 20;      // records examined at most by one search
constexpr int32_t SEARCH_NOT_FOUND = -1;
constexpr int32_t SEARCH_BAD_LINK = -2;   // a link leaves the table or is no multiple of 12
constexpr int32_t SEARCH_TOO_DEEP = -9;
constexpr int SEARCH_TABLE_FULL = -1;     // Flatten: the destination has too few records

// The tree in memory, between building and flattening. Nodes live in one array; node 0 is the
// root. A leaf has no children; an inner node's key is its separator, the smallest key of its
// right subtree.
class SearchTree {
public:
    struct Node {
        int32_t left = -1;
        int32_t right = -1;
        uint16_t key = 0;
        uint32_t value = 0;
        bool isLeaf() const { return left < 0; }
    };

    // Builds the tree of keys[i] -> values[i]. The left part of each node gets floor(n/2)
    // entries, the right part the rest. Returns nothing when there are no keys, the two arrays
    // differ in length, the keys are not strictly ascending or a value is outside 0 to 2^31 - 1.
    static std::optional<SearchTree> Build(std::span<const uint16_t> keys,
                                           std::span<const int32_t> values);

    const std::vector<Node>& nodes() const { return nodes_; }
    size_t keyCount() const { return keyCount_; }
    // Records that flattening writes: n - 1, or 1 for a single key.
    size_t recordCount() const { return keyCount_ < 2 ? keyCount_ : keyCount_ - 1; }

private:
    std::vector<Node> nodes_;
    size_t keyCount_ = 0;
};

struct SearchTable {
    // Writes the records of the tree into dest from index 0 and returns their number, or
    // SEARCH_TABLE_FULL (dest left untouched) when dest holds fewer records than the tree needs.
    static int Flatten(const SearchTree& tree, std::span<SearchNode> dest);
    // The records of the tree in a table of exactly the size it needs.
    static std::vector<SearchNode> Flatten(const SearchTree& tree);

    // The value of key, or SEARCH_NOT_FOUND, SEARCH_TOO_DEEP (more than SEARCH_MAX_DEPTH records
    // would be needed), or SEARCH_BAD_LINK. Reads at most SEARCH_MAX_DEPTH records, never outside
    // the table; an empty table finds nothing. Callers need only test for a negative result.
    static int32_t Find(std::span<const SearchNode> table, uint16_t key);
};

// Byte form of records, as they are stored in files.
void encodeSearchNodes(std::span<const SearchNode> nodes, std::vector<uint8_t>& out);
// Reads count records from bytes; the caller has checked that 12 * count bytes are there.
std::vector<SearchNode> decodeSearchNodes(const uint8_t* bytes, size_t count);

}  // namespace quorvel
