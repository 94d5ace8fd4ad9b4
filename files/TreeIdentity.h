#pragma once
// The identities of tree items across three versions of a tree, for the three-way merge
// (files/Merge3Tree.cpp): every item of base is one identity; an item of ours or theirs is the
// base item it was, or a new one.
//
// A string item is the item of the same data, by which occurrence of that data it is in
// pre-order. A block is the base block of its own label that most of its matched children came
// from (like blocks side by side are told apart by what they hold), else the first unused block
// of its label in the same parent, else, renamed, the base block most of its children came
// from, else the one block of its label when neither side has another. An item of theirs that
// is none of base's may be one ours added: the same string, or a block of the same label in the
// same parent.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/BlockTree.h"

namespace quorvel::merge3 {

using Item = BlockTree::Item;
constexpr uint32_t kRoot = 0xFFFFFFFFu;  // the top level, as a parent
constexpr uint32_t kNone = 0xFFFFFFFEu;  // no identity, no position

// One version's tree in pre-order; items are addressed by their position in it.
struct TreeVersion {
    const BlockTree* tree = nullptr;
    std::vector<Item> item;
    std::vector<uint32_t> parent;      // position of the parent; kRoot at the top level
    std::vector<uint32_t> childStart;  // children of p: child[childStart[p] .. childStart[p + 1]); p == size(): top level
    std::vector<uint32_t> child;
    std::vector<uint32_t> ident;       // identity by position; kNone until matched
    std::vector<uint32_t> posOf;       // position by identity; kNone where this version lacks it

    uint32_t size() const { return static_cast<uint32_t>(item.size()); }
    std::u16string_view label(uint32_t p) const { return tree->label(item[p]); }
    uint32_t data(uint32_t p) const { return tree->data(item[p]); }
    bool isBlock(uint32_t p) const { return data(p) == 0; }
    uint32_t parentIdent(uint32_t p) const { return parent[p] == kRoot ? kRoot : ident[parent[p]]; }
    // Children of a position, or of the top level for kRoot.
    std::pair<const uint32_t*, const uint32_t*> children(uint32_t p) const {
        const uint32_t at = p == kRoot ? size() : p;
        return {child.data() + childStart[at], child.data() + childStart[at + 1]};
    }
};

// The tree in pre-order, no identities given yet.
TreeVersion flatten(const BlockTree& tree);

// Gives position p of v identity id.
void setIdent(TreeVersion& v, uint32_t p, uint32_t id);

// Where v has identity id, or kNone.
uint32_t posOf(const TreeVersion& v, uint32_t id);

// Gives items of `side` the identities of the items of `ref` they are. Only ref's items whose
// identity passes `usable` are candidates, each taken once. `full`: by content and by a unique
// label as well (against base); otherwise only by data and by place (against what ours added).
void match(const TreeVersion& ref, TreeVersion& side, const std::function<bool(uint32_t)>& usable, bool full);

// Gives every item of v still without an identity a new one, counting on from `next`.
void newIdentities(TreeVersion& v, uint32_t& next);

}  // namespace quorvel::merge3
