#include "device/SearchTable.h"

#include "device/ByteOrder.h"

namespace quorvel {

namespace {

constexpr uint32_t kValueMask = 0x7FFFFFFFu;

}  // namespace

std::optional<SearchTree> SearchTree::Build(std::span<const uint16_t> keys,
                                            std::span<const int32_t> values) {
    const size_t n = keys.size();
    if (n == 0 || values.size() != n) return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
        if (values[i] < 0) return std::nullopt;
        if (i > 0 && keys[i] <= keys[i - 1]) return std::nullopt;
    }

    SearchTree tree;
    tree.keyCount_ = n;
    tree.nodes_.reserve(2 * n - 1);
    tree.nodes_.push_back(Node{});

    // Each pending node covers the entries [lo, hi). An explicit stack keeps the depth of the
    // machine stack independent of the input.
    struct Pending {
        size_t node, lo, hi;
    };
    std::vector<Pending> stack{{0, 0, n}};
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        const size_t count = p.hi - p.lo;
        if (count == 1) {
            tree.nodes_[p.node].key = keys[p.lo];
            tree.nodes_[p.node].value = static_cast<uint32_t>(values[p.lo]);
            continue;
        }
        const size_t half = count / 2;  // the extra entry of an odd count goes right
        const auto left = static_cast<int32_t>(tree.nodes_.size());
        tree.nodes_.push_back(Node{});
        const auto right = static_cast<int32_t>(tree.nodes_.size());
        tree.nodes_.push_back(Node{});
        Node& node = tree.nodes_[p.node];
        node.left = left;
        node.right = right;
        node.key = keys[p.lo + half];
        stack.push_back({static_cast<size_t>(right), p.lo + half, p.hi});
        stack.push_back({static_cast<size_t>(left), p.lo, p.lo + half});
    }
    return tree;
}

int SearchTable::Flatten(const SearchTree& tree, std::span<SearchNode> dest) {
    const auto& nodes = tree.nodes();
    const size_t needed = tree.recordCount();
    if (needed > dest.size()) return SEARCH_TABLE_FULL;
    if (needed == 0) return 0;

    if (nodes[0].isLeaf()) {
        // A single key: both entries hold its leaf, so Find works by the ordinary rules.
        const uint32_t leaf = nodes[0].value | SEARCH_LEAF_BIT;
        dest[0] = SearchNode{{leaf, leaf}, {nodes[0].key, nodes[0].key}};
        return 1;
    }

    // Pre-order placement: a node takes the next record before its descendants, its left subtree
    // follows, then its right subtree. Leaves are written into their parent's entries.
    struct Pending {
        int32_t node;
        size_t parentRecord;
        int side;
    };
    std::vector<Pending> stack{{0, 0, -1}};
    size_t next = 0;
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        const size_t record = next++;
        const SearchTree::Node& node = nodes[p.node];
        if (p.side >= 0) {
            SearchNode& parent = dest[p.parentRecord];
            parent.entry[p.side] = static_cast<uint32_t>(SEARCH_NODE_SIZE * (record - p.parentRecord));
        }
        SearchNode& out = dest[record];
        const int32_t children[2] = {node.left, node.right};
        for (int side = 0; side < 2; ++side) {
            const SearchTree::Node& child = nodes[children[side]];
            if (child.isLeaf()) {
                out.entry[side] = child.value | SEARCH_LEAF_BIT;
                out.key[side] = child.key;
            } else {
                out.key[side] = node.key;
            }
        }
        // Right pushed first so the whole left subtree is placed before it.
        for (int side = 1; side >= 0; --side) {
            if (!nodes[children[side]].isLeaf()) stack.push_back({children[side], record, side});
        }
    }
    return static_cast<int>(next);
}

std::vector<SearchNode> SearchTable::Flatten(const SearchTree& tree) {
    std::vector<SearchNode> table(tree.recordCount());
    Flatten(tree, std::span<SearchNode>(table));
    return table;
}

int32_t SearchTable::Find(std::span<const SearchNode> table, uint16_t key) {
    if (table.empty()) return SEARCH_NOT_FOUND;
    size_t at = 0;
    int level = 1;
    auto failure = [&level] { return level >= SEARCH_MAX_DEPTH ? SEARCH_TOO_DEEP : SEARCH_NOT_FOUND; };
    // Moves along a link: 0 when done, else the failure. The depth is checked first, as a
    // search that has run out of depth reads nothing more.
    auto follow = [&](uint32_t distance) -> int32_t {
        if (++level > SEARCH_MAX_DEPTH) return SEARCH_TOO_DEEP;
        if (distance % SEARCH_NODE_SIZE != 0) return SEARCH_BAD_LINK;
        const size_t step = distance / SEARCH_NODE_SIZE;
        if (step >= table.size() - at) return SEARCH_BAD_LINK;
        at += step;
        return 0;
    };

    for (;;) {
        const SearchNode& node = table[at];
        const uint32_t left = node.entry[0];
        if (left & SEARCH_LEAF_BIT) {
            if (key == node.key[0]) return static_cast<int32_t>(left & kValueMask);
        } else if (key < node.key[0]) {
            if (int32_t failed = follow(left)) return failed;
            continue;
        }

        const uint32_t right = node.entry[1];
        if (right & SEARCH_LEAF_BIT) {
            if (key == node.key[1]) return static_cast<int32_t>(right & kValueMask);
            return failure();
        }
        if (key < node.key[1]) return failure();
        if (int32_t failed = follow(right)) return failed;
    }
}

void encodeSearchNodes(std::span<const SearchNode> nodes, std::vector<uint8_t>& out) {
    // The room made at once and filled in place: a table of 65,535 strings has 786 KB of records.
    const size_t start = out.size();
    out.resize(start + SEARCH_NODE_SIZE * nodes.size());
    uint8_t* at = out.data() + start;
    for (const SearchNode& node : nodes) {
        storeU32(at, node.entry[0]);
        storeU32(at + 4, node.entry[1]);
        storeU16(at + 8, node.key[0]);
        storeU16(at + 10, node.key[1]);
        at += SEARCH_NODE_SIZE;
    }
}

std::vector<SearchNode> decodeSearchNodes(const uint8_t* bytes, size_t count) {
    std::vector<SearchNode> nodes(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* at = bytes + SEARCH_NODE_SIZE * i;
        nodes[i] = SearchNode{{loadU32(at), loadU32(at + 4)}, {loadU16(at + 8), loadU16(at + 10)}};
    }
    return nodes;
}

}  // namespace quorvel
