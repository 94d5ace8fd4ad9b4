#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The tree of blocks and strings. An item has a UTF-16 label, a 32-bit data value (0 for a block,
// otherwise the id of a string's definition) and ordered children. Items are addressed by handles
// that stay valid until the item is removed; a removed handle may be reused later.
//
// Nothing here recurses: files decide the depth, and a tree may be 100,000 levels deep.
//
// The labels stand one after the other in one buffer, not each in an allocation of its own:
// a file of 65,535 strings has as many items. A view from label() holds until the tree changes.
class BlockTree {
public:
    using Item = uint32_t;
    // "No item". As a parent it stands for the top level.
    static constexpr Item NONE = 0;

    BlockTree();

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }  // number of items
    size_t labelUnits() const { return labels_.size() - deadLabelUnits_; }  // of all labels together
    bool isValid(Item item) const;

    Item firstTopLevel() const { return firstChild(NONE); }
    Item firstChild(Item item) const;       // NONE: first top-level item
    Item lastChild(Item item) const;
    Item nextSibling(Item item) const;
    Item prevSibling(Item item) const;
    // NONE for a top-level item; inline, as reading a file asks it for nearly every item.
    Item parent(Item item) const { return item == NONE ? NONE : nodes_[item].parent; }
    size_t childCount(Item item) const;     // NONE: number of top-level items
    Item childAt(Item parent, size_t row) const;
    size_t rowOf(Item item) const;          // position among its parent's children
    size_t depth(Item item) const;          // 0 for a top-level item

    std::u16string_view label(Item item) const {
        const Node& n = nodes_[item];
        return std::u16string_view(labels_).substr(n.labelAt, n.labelLength);
    }
    uint32_t data(Item item) const { return nodes_[item].data; }
    // The label may be a view of this tree's own labels.
    void setLabel(Item item, std::u16string_view label);
    void setData(Item item, uint32_t data) { nodes_[item].data = data; }

    // Inserts a new item under parent (NONE: top level) at the last place.
    Item insertLast(Item parent, std::u16string_view label = {}, uint32_t data = 0);
    // Inserts a new item under parent at position row (0 = first place).
    Item insertAt(Item parent, size_t row, std::u16string_view label = {}, uint32_t data = 0);
    // Removes the item and its whole subtree.
    void remove(Item item);
    void clear();
    // Makes room for this many items in all, and for labels of this many code units, so that
    // inserting them moves nothing.
    void reserve(size_t items, size_t labelUnits = 0) {
        nodes_.reserve(items + 1);
        labels_.reserve(labels_.size() + labelUnits);
    }

    // Pre-order walk: the item after `item` (NONE: the first item), NONE at the end.
    Item nextInPreOrder(Item item) const;

private:
    struct Node {
        size_t labelAt = 0;  // in labels_
        size_t labelLength = 0;
        uint32_t data = 0;
        Item parent = NONE;
        uint32_t row = 0;            // index in the parent's children
        std::vector<Item> children;
        bool used = false;
    };
    Item allocate();
    // A new item with its label and data, not yet linked in.
    Item newItem(std::u16string_view label, uint32_t data);
    void appendChild(Item parent, Item item);
    void renumber(Item parent, size_t fromRow);
    void storeLabel(Node& node, std::u16string_view label);
    void dropLabel(Node& node);
    void compactLabels();

    std::vector<Node> nodes_;  // nodes_[0] is the invisible root holding the top level
    std::vector<Item> free_;
    size_t size_ = 0;
    std::u16string labels_;      // every item's label; replaced and removed ones stay until compacted
    size_t deadLabelUnits_ = 0;  // code units of labels_ no item uses
};

// Copies label, data and all descendants of srcItem onto dstItem; copied children are appended
// after any children dstItem already has. The trees may be the same one. Returns dstItem.
BlockTree::Item copySubtree(const BlockTree& src, BlockTree::Item srcItem,
                            BlockTree& dst, BlockTree::Item dstItem);

// The four moves: each builds a copy of the item at its new place, removes the original and
// returns the new item; NONE (nothing changed) when the item is NONE or the move is not possible.
BlockTree::Item moveUp(BlockTree& tree, BlockTree::Item item);        // needs a previous sibling
BlockTree::Item moveDown(BlockTree& tree, BlockTree::Item item);      // needs a next sibling
BlockTree::Item moveOut(BlockTree& tree, BlockTree::Item item);       // needs a parent
BlockTree::Item moveIntoNext(BlockTree& tree, BlockTree::Item item);  // needs a next sibling

class StringDefTable;
// Empties the tree and the table together and sets the table's ver back to 0x0100.
void clearAll(BlockTree& tree, StringDefTable& table);

}  // namespace quorvel
