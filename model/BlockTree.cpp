/*
 * Keeps the tree as slots of one vector linked by index; a parent's child list and each child's
 * stored parent and row must agree, as the sibling lookups and removal rest on it. Insertion takes
 * a slot, writes the label to the shared buffer, then links the item. Removal unlinks first, then
 * empties the subtree's slots for reuse. Replaced label text is only counted until compaction
 * rewrites the buffer. The copy and the moves use the public methods alone.
 */
#include "model/BlockTree.h"

#include <utility>

namespace quorvel {

BlockTree::BlockTree() {
    nodes_.emplace_back();
    nodes_[0].used = true;
}

bool BlockTree::isValid(Item item) const {
    // Tells only whether the slot is in use: a handle kept after removal passes again once its
    // slot is given out anew.
    return item != NONE && item < nodes_.size() && nodes_[item].used;
}

BlockTree::Item BlockTree::firstChild(Item item) const {
    const auto& c = nodes_[item].children;
    return c.empty() ? NONE : c.front();
}

BlockTree::Item BlockTree::lastChild(Item item) const {
    const auto& c = nodes_[item].children;
    return c.empty() ? NONE : c.back();
}

BlockTree::Item BlockTree::nextSibling(Item item) const {
    // The root's own parent and row are 0, so without this check NONE would give the second
    // top-level item.
    if (item == NONE) return NONE;
    const Node& n = nodes_[item];
    const auto& siblings = nodes_[n.parent].children;
    return n.row + 1 < siblings.size() ? siblings[n.row + 1] : NONE;
}

BlockTree::Item BlockTree::prevSibling(Item item) const {
    if (item == NONE) return NONE;
    const Node& n = nodes_[item];
    return n.row > 0 ? nodes_[n.parent].children[n.row - 1] : NONE;
}

size_t BlockTree::childCount(Item item) const { return nodes_[item].children.size(); }

BlockTree::Item BlockTree::childAt(Item parent, size_t row) const {
    const auto& c = nodes_[parent].children;
    return row < c.size() ? c[row] : NONE;
}

size_t BlockTree::rowOf(Item item) const { return nodes_[item].row; }

size_t BlockTree::depth(Item item) const {
    size_t d = 0;
    for (Item p = parent(item); p != NONE; p = parent(p)) ++d;
    return d;
}

inline BlockTree::Item BlockTree::allocate() {
    Item item;
    if (!free_.empty()) {
        // remove() left this slot as a default Node, so no old children show through.
        item = free_.back();
        free_.pop_back();
    } else {
        item = static_cast<Item>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[item].used = true;
    ++size_;
    return item;
}

// Restores the rule that a child's row is its index in the list; rows before fromRow have not
// shifted.
void BlockTree::renumber(Item parent, size_t fromRow) {
    auto& c = nodes_[parent].children;
    for (size_t i = fromRow; i < c.size(); ++i) nodes_[c[i]].row = static_cast<uint32_t>(i);
}

// Does not count the node's former label as dead: a caller that replaces one does that itself.
void BlockTree::storeLabel(Node& node, std::u16string_view label) {
    // append copes with a label that is a view of labels_ itself.
    node.labelAt = labels_.size();
    node.labelLength = label.size();
    labels_.append(label.data(), label.size());
}

void BlockTree::dropLabel(Node& node) {
    deadLabelUnits_ += node.labelLength;
    node.labelAt = 0;
    node.labelLength = 0;
}

// Copies the labels in use to a new buffer once more than half of the buffer is dead.
void BlockTree::compactLabels() {
    // With 5000 dead units of 9000 the 4000 live ones are copied; with 5000 of 12000 nothing
    // happens. A pass thus never copies more units than it drops.
    if (deadLabelUnits_ < 4096 || deadLabelUnits_ * 2 < labels_.size()) return;
    std::u16string live;
    live.reserve(labels_.size() - deadLabelUnits_);
    for (Node& n : nodes_) {
        const size_t at = live.size();
        live.append(labels_, n.labelAt, n.labelLength);
        n.labelAt = at;
    }
    labels_.swap(live);
    deadLabelUnits_ = 0;
}

void BlockTree::setLabel(Item item, std::u16string_view label) {
    Node& n = nodes_[item];
    const size_t old = n.labelLength;
    storeLabel(n, label);
    deadLabelUnits_ += old;
    // Has to come last: label may be a view of the buffer that compaction frees, and the node must
    // already hold its new position.
    compactLabels();
}

// Links a new item in as parent's last child: only its own row is new.
inline void BlockTree::appendChild(Item parent, Item item) {
    Node& n = nodes_[item];
    auto& c = nodes_[parent].children;
    n.parent = parent;
    n.row = static_cast<uint32_t>(c.size());
    c.push_back(item);
}

inline BlockTree::Item BlockTree::newItem(std::u16string_view label, uint32_t data) {
    Item item = allocate();  // may reallocate nodes_: take references only afterwards
    Node& n = nodes_[item];
    storeLabel(n, label);
    n.data = data;
    return item;
}

BlockTree::Item BlockTree::insertLast(Item parent, std::u16string_view label, uint32_t data) {
    const Item item = newItem(label, data);
    appendChild(parent, item);
    return item;
}

BlockTree::Item BlockTree::insertAt(Item parent, size_t row, std::u16string_view label, uint32_t data) {
    const Item item = newItem(label, data);
    nodes_[item].parent = parent;
    auto& c = nodes_[parent].children;
    // A row past the end means the last place.
    if (row > c.size()) row = c.size();
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(row), item);
    // Also gives the new item its own row, not set until now.
    renumber(parent, row);
    return item;
}

void BlockTree::remove(Item item) {
    if (!isValid(item)) return;
    Item p = nodes_[item].parent;
    size_t row = nodes_[item].row;
    auto& siblings = nodes_[p].children;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(row));
    renumber(p, row);

    std::vector<Item> pending{item};
    while (!pending.empty()) {
        Item i = pending.back();
        pending.pop_back();
        Node& n = nodes_[i];
        // Queued before the slot is reset, which would lose the children's handles.
        pending.insert(pending.end(), n.children.begin(), n.children.end());
        dropLabel(n);
        n = Node{};
        free_.push_back(i);
        --size_;
    }
    compactLabels();
}

void BlockTree::clear() {
    nodes_.resize(1);
    nodes_[0].children.clear();
    // These handles name slots that resize() has just cut off; reusing one would index past the
    // end.
    free_.clear();
    size_ = 0;
    labels_.clear();
    deadLabelUnits_ = 0;
}

BlockTree::Item BlockTree::nextInPreOrder(Item item) const {
    if (Item c = firstChild(item); c != NONE) return c;
    // Climbs until an ancestor has a next sibling: where A holds B, B holds C, and D follows A, C
    // leads by way of B and A to D.
    for (Item i = item; i != NONE; i = parent(i))
        if (Item s = nextSibling(i); s != NONE) return s;
    return NONE;
}

BlockTree::Item copySubtree(const BlockTree& src, BlockTree::Item srcItem,
                            BlockTree& dst, BlockTree::Item dstItem) {
    dst.setLabel(dstItem, src.label(srcItem));
    dst.setData(dstItem, src.data(srcItem));
    // Pairs of (source parent, target parent) whose children still have to be copied. The
    // children list of a source item is read before anything is inserted under its copy, so a
    // copy within one tree never walks into what it has just made.
    std::vector<std::pair<BlockTree::Item, BlockTree::Item>> pending{{srcItem, dstItem}};
    while (!pending.empty()) {
        auto [s, d] = pending.back();
        pending.pop_back();
        size_t n = src.childCount(s);
        std::vector<std::pair<BlockTree::Item, BlockTree::Item>> made;
        made.reserve(n);
        for (size_t row = 0; row < n; ++row) {
            // Looked up afresh for each row: when both trees are one, insertLast may move the
            // nodes, and a reference to the child list would dangle.
            BlockTree::Item child = src.childAt(s, row);
            BlockTree::Item copy = dst.insertLast(d, src.label(child), src.data(child));
            made.emplace_back(child, copy);
        }
        pending.insert(pending.end(), made.rbegin(), made.rend());
    }
    return dstItem;
}

namespace {

// Inserts an empty item at (parent, row), copies the item onto it and removes the original.
BlockTree::Item relocate(BlockTree& tree, BlockTree::Item item, BlockTree::Item newParent, size_t row) {
    // The row is counted with the original still in its list. Inserting may shift the original,
    // but renumbering keeps its stored row right for remove().
    BlockTree::Item fresh = tree.insertAt(newParent, row);
    copySubtree(tree, item, tree, fresh);
    tree.remove(item);
    return fresh;
}

}  // namespace

BlockTree::Item moveUp(BlockTree& tree, BlockTree::Item item) {
    if (!tree.isValid(item) || tree.prevSibling(item) == BlockTree::NONE) return BlockTree::NONE;
    // Insert before the previous sibling, i.e. at the previous sibling's row.
    return relocate(tree, item, tree.parent(item), tree.rowOf(item) - 1);
}

BlockTree::Item moveDown(BlockTree& tree, BlockTree::Item item) {
    if (!tree.isValid(item) || tree.nextSibling(item) == BlockTree::NONE) return BlockTree::NONE;
    // Two rows on, because the original still holds its place: moving A in A B C inserts at 2,
    // giving A B A C, and removing row 0 leaves B A C.
    return relocate(tree, item, tree.parent(item), tree.rowOf(item) + 2);
}

BlockTree::Item moveOut(BlockTree& tree, BlockTree::Item item) {
    if (!tree.isValid(item) || tree.parent(item) == BlockTree::NONE) return BlockTree::NONE;
    BlockTree::Item grand = tree.parent(tree.parent(item));
    // Becomes the grandparent's last child, not the neighbour of its old parent. For a
    // second-level item grand is NONE, the top level.
    return relocate(tree, item, grand, tree.childCount(grand));
}

BlockTree::Item moveIntoNext(BlockTree& tree, BlockTree::Item item) {
    if (!tree.isValid(item)) return BlockTree::NONE;
    BlockTree::Item next = tree.nextSibling(item);
    if (next == BlockTree::NONE) return BlockTree::NONE;
    // Goes behind the children next already has; next keeps its handle, but its row drops by one.
    return relocate(tree, item, next, tree.childCount(next));
}

}  // namespace quorvel
