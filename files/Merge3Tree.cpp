// The three-way merge of the block tree.
//
// 1. Identities: every item of base is one identity; an item of ours or theirs is the base item
//    it was: a string item by its data and which occurrence of that data it is; a block by the
//    base block of its label that most of its children came from, else by its parent and label
//    (the first unused block of that label there), else, renamed, by the base block most of its
//    children came from, else by a label no other block has. An item
//    of theirs that is none of base's may be one ours added (the same string, or a block of the
//    same label in the same parent); what is left is new.
// 2. Each identity's presence, label and parent are merged as values of three versions.
// 3. A block removed on one side that the other put an item into stays (a conflict); a move on
//    each side that together would put a block inside itself gives way to ours.
// 4. The children of each block are put in order: ours's order, or theirs's where only theirs
//    reordered them; an item the other side placed follows the sibling it follows there.
#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "files/Merge3.h"

namespace quorvel {

namespace {

using Item = BlockTree::Item;
constexpr uint32_t kRoot = 0xFFFFFFFFu;  // the top level, as a parent
constexpr uint32_t kNone = 0xFFFFFFFEu;  // no identity, no position
constexpr size_t kPathLevels = 64;       // labels a conflict shows of a path; deeper ones start with "..."

// One version's tree in pre-order; items are addressed by their position in it.
struct Version {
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

Version flatten(const BlockTree& tree) {
    Version v;
    v.tree = &tree;
    v.item.reserve(tree.size());
    v.parent.reserve(tree.size());
    std::vector<uint32_t> posOfHandle;
    for (Item it = tree.nextInPreOrder(BlockTree::NONE); it != BlockTree::NONE; it = tree.nextInPreOrder(it)) {
        if (it >= posOfHandle.size()) posOfHandle.resize(std::max<size_t>(it + 1, posOfHandle.size() * 2), kNone);
        posOfHandle[it] = v.size();
        v.item.push_back(it);
        const Item p = tree.parent(it);
        v.parent.push_back(p == BlockTree::NONE ? kRoot : posOfHandle[p]);
    }
    const uint32_t n = v.size();
    v.childStart.assign(n + 2, 0);
    for (uint32_t p = 0; p < n; ++p) ++v.childStart[(v.parent[p] == kRoot ? n : v.parent[p]) + 1];
    for (uint32_t i = 1; i < n + 2; ++i) v.childStart[i] += v.childStart[i - 1];
    v.child.resize(n);
    std::vector<uint32_t> fill(v.childStart.begin(), v.childStart.end() - 1);
    for (uint32_t p = 0; p < n; ++p) v.child[fill[v.parent[p] == kRoot ? n : v.parent[p]]++] = p;  // pre-order: sibling order
    v.ident.assign(n, kNone);
    return v;
}

void setIdent(Version& v, uint32_t p, uint32_t id) {
    v.ident[p] = id;
    if (id >= v.posOf.size()) v.posOf.resize(std::max<size_t>(id + 1, v.posOf.size() * 2), kNone);
    v.posOf[id] = p;
}

uint32_t posOf(const Version& v, uint32_t id) { return id < v.posOf.size() ? v.posOf[id] : kNone; }

// Which occurrence of its data each string item is, in pre-order.
std::vector<uint32_t> occurrences(const Version& v) {
    std::vector<uint32_t> occurrence(v.size(), 0);
    std::unordered_map<uint32_t, uint32_t> seen;
    seen.reserve(v.size());
    for (uint32_t p = 0; p < v.size(); ++p)
        if (!v.isBlock(p)) occurrence[p] = seen[v.data(p)]++;
    return occurrence;
}

uint64_t stringKey(uint32_t data, uint32_t occurrence) { return (uint64_t{data} << 32) | occurrence; }

struct PlaceKey {
    uint32_t parent;
    std::u16string_view label;
    bool operator==(const PlaceKey&) const = default;
};
struct PlaceKeyHash {
    size_t operator()(const PlaceKey& k) const { return std::hash<std::u16string_view>{}(k.label) * 31 + k.parent; }
};
// Candidates of one key in their order, the used ones skipped from the front.
struct Candidates {
    std::vector<uint32_t> at;
    size_t next = 0;
};

// Gives items of `side` the identities of the items of `ref` they are. Only ref's items whose
// identity passes `usable` are candidates, each taken once. `full`: also by content and by a
// unique label (against base); otherwise only by key and place (against what ours added).
void match(const Version& ref, Version& side, const std::function<bool(uint32_t)>& usable, bool full) {
    std::vector<bool> taken(ref.size(), false);
    auto free = [&](uint32_t r) { return !taken[r] && usable(ref.ident[r]); };
    auto take = [&](uint32_t s, uint32_t r) {
        taken[r] = true;
        setIdent(side, s, ref.ident[r]);
    };

    // Strings by data and occurrence.
    {
        const std::vector<uint32_t> refOccurrence = occurrences(ref);
        const std::vector<uint32_t> sideOccurrence = occurrences(side);
        std::unordered_map<uint64_t, uint32_t> byKey;
        byKey.reserve(ref.size());
        for (uint32_t r = 0; r < ref.size(); ++r)
            if (!ref.isBlock(r) && free(r)) byKey.emplace(stringKey(ref.data(r), refOccurrence[r]), r);
        for (uint32_t s = 0; s < side.size(); ++s) {
            if (side.isBlock(s) || side.ident[s] != kNone) continue;
            const auto found = byKey.find(stringKey(side.data(s), sideOccurrence[s]));
            if (found != byKey.end() && free(found->second)) take(s, found->second);
        }
    }

    // Blocks by parent and label, top down so that a parent is matched before its children.
    std::unordered_map<PlaceKey, Candidates, PlaceKeyHash> byPlace;
    for (uint32_t r = 0; r < ref.size(); ++r)
        if (ref.isBlock(r) && free(r)) byPlace[{ref.parentIdent(r), ref.label(r)}].at.push_back(r);
    auto byParentAndLabel = [&] {
        for (uint32_t s = 0; s < side.size(); ++s) {
            if (!side.isBlock(s) || side.ident[s] != kNone) continue;
            const uint32_t parent = side.parentIdent(s);
            if (parent == kNone) continue;
            const auto found = byPlace.find({parent, side.label(s)});
            if (found == byPlace.end()) continue;
            Candidates& c = found->second;
            while (c.next < c.at.size() && !free(c.at[c.next])) ++c.next;
            if (c.next < c.at.size()) take(s, c.at[c.next++]);
        }
    };
    if (!full) {
        byParentAndLabel();
        return;
    }

    // A block by the base block most of its matched children came from, bottom up so that a
    // block's child blocks count too: first among blocks of its own label (so that like blocks
    // side by side are told apart by what they hold), then any (a renamed block).
    std::vector<uint32_t> votes;
    auto byContent = [&](bool sameLabel) {
        for (uint32_t s = side.size(); s-- > 0;) {
            if (!side.isBlock(s) || side.ident[s] != kNone) continue;
            votes.clear();
            for (auto [c, end] = side.children(s); c != end; ++c) {
                if (side.ident[*c] == kNone) continue;
                const uint32_t r = posOf(ref, side.ident[*c]);
                if (r == kNone || ref.parent[r] == kRoot) continue;
                const uint32_t rp = ref.parent[r];
                if (ref.isBlock(rp) && free(rp) && (!sameLabel || ref.label(rp) == side.label(s))) votes.push_back(rp);
            }
            if (votes.empty()) continue;
            std::sort(votes.begin(), votes.end());
            uint32_t best = votes[0];
            size_t bestCount = 0;
            for (size_t i = 0; i < votes.size();) {
                size_t j = i;
                while (j < votes.size() && votes[j] == votes[i]) ++j;
                if (j - i > bestCount) {
                    bestCount = j - i;
                    best = votes[i];
                }
                i = j;
            }
            take(s, best);
        }
    };
    byContent(true);
    byParentAndLabel();
    byContent(false);
    byParentAndLabel();  // the children of blocks matched by content

    // An empty block moved elsewhere: its label, when no other unmatched block has it.
    std::unordered_map<std::u16string_view, std::pair<uint32_t, uint32_t>> refLabels, sideLabels;  // count, position
    for (uint32_t r = 0; r < ref.size(); ++r)
        if (ref.isBlock(r) && free(r)) {
            auto& e = refLabels[ref.label(r)];
            ++e.first;
            e.second = r;
        }
    for (uint32_t s = 0; s < side.size(); ++s)
        if (side.isBlock(s) && side.ident[s] == kNone) {
            auto& e = sideLabels[side.label(s)];
            ++e.first;
            e.second = s;
        }
    for (const auto& [label, e] : sideLabels) {
        const auto found = refLabels.find(label);
        if (e.first == 1 && found != refLabels.end() && found->second.first == 1) take(e.second, found->second.second);
    }
}

void newIdentities(Version& v, uint32_t& next) {
    for (uint32_t p = 0; p < v.size(); ++p)
        if (v.ident[p] == kNone) setIdent(v, p, next++);
}

enum Source : uint8_t { kBase = 0, kOurs = 1, kTheirs = 2 };

class TreeMerge {
public:
    TreeMerge(const BlockTree& base, const BlockTree& ours, const BlockTree& theirs, const std::vector<bool>& keptIds,
              std::vector<MergeConflict>& conflicts)
        : v_{flatten(base), flatten(ours), flatten(theirs)}, keptIds_(keptIds), conflicts_(conflicts) {}

    BlockTree run() {
        identify();
        for (uint32_t x = 0; x < count_; ++x) decide(x);
        keepParents();
        breakCycles();
        return build();
    }

private:
    void identify() {
        Version& b = v_[kBase];
        for (uint32_t p = 0; p < b.size(); ++p) setIdent(b, p, p);
        count_ = b.size();
        const uint32_t baseCount = count_;
        auto any = [](uint32_t) { return true; };
        match(b, v_[kOurs], any, true);
        newIdentities(v_[kOurs], count_);
        match(b, v_[kTheirs], any, true);
        match(v_[kOurs], v_[kTheirs], [baseCount](uint32_t id) { return id >= baseCount; }, false);
        newIdentities(v_[kTheirs], count_);
        present_.assign(count_, false);
        parent_.assign(count_, kRoot);
        labelFrom_.assign(count_, kOurs);
        parentFrom_.assign(count_, kOurs);
    }

    uint32_t pos(Source s, uint32_t x) const { return posOf(v_[s], x); }

    // The labels from the top level down to position p of version s, at most kPathLevels.
    std::vector<std::u16string> path(Source s, uint32_t p) const {
        std::vector<std::u16string> labels;
        const Version& v = v_[s];
        for (; p != kRoot; p = v.parent[p]) {
            if (labels.size() == kPathLevels) {
                labels.emplace_back(u"...");
                break;
            }
            labels.emplace_back(v.label(p));
        }
        std::reverse(labels.begin(), labels.end());
        return labels;
    }
    // The path of identity x's parent in version s (empty list: the top level).
    ConflictValue placeIn(Source s, uint32_t x) const {
        ConflictValue value;
        const uint32_t p = pos(s, x);
        value.present = p != kNone;
        if (value.present && v_[s].parent[p] != kRoot) value.list = path(s, v_[s].parent[p]);
        return value;
    }
    ConflictValue itemIn(Source s, uint32_t x) const {
        ConflictValue value;
        const uint32_t p = pos(s, x);
        value.present = p != kNone;
        if (value.present) value.list = path(s, p);
        return value;
    }
    ConflictValue labelIn(Source s, uint32_t x) const {
        ConflictValue value;
        const uint32_t p = pos(s, x);
        value.present = p != kNone;
        if (value.present) value.text = std::u16string(v_[s].label(p));
        return value;
    }
    void conflict(ConflictField field, uint32_t x, ConflictValue b, ConflictValue o, ConflictValue t,
                  MergeSide kept = MergeSide::Ours) {
        const Source where = pos(kOurs, x) != kNone ? kOurs : pos(kTheirs, x) != kNone ? kTheirs : kBase;
        const uint32_t p = pos(where, x);
        conflicts_.push_back({ConflictSubject::Tree, field, v_[where].data(p), path(where, p), std::move(b),
                              std::move(o), std::move(t), kept});
    }

    void take(uint32_t x, Source s) {
        present_[x] = true;
        labelFrom_[x] = s;
        parentFrom_[x] = s;
        parent_[x] = v_[s].parentIdent(pos(s, x));
    }

    // Presence, label and parent of one identity.
    void decide(uint32_t x) {
        const uint32_t pb = pos(kBase, x), po = pos(kOurs, x), pt = pos(kTheirs, x);
        const Version &b = v_[kBase], &o = v_[kOurs], &t = v_[kTheirs];
        if (po == kNone && pt == kNone) return;
        if (po != kNone && pt != kNone) {
            take(x, kOurs);
            const bool hasBase = pb != kNone;
            if (o.label(po) != t.label(pt)) {
                if (hasBase && o.label(po) == b.label(pb))
                    labelFrom_[x] = kTheirs;
                else if (!hasBase || t.label(pt) != b.label(pb))
                    conflict(ConflictField::Label, x, labelIn(kBase, x), labelIn(kOurs, x), labelIn(kTheirs, x));
            }
            const uint32_t op = o.parentIdent(po), tp = t.parentIdent(pt);
            if (op != tp) {
                if (hasBase && op == b.parentIdent(pb)) {
                    parent_[x] = tp;
                    parentFrom_[x] = kTheirs;
                } else if (!hasBase || tp != b.parentIdent(pb)) {
                    conflict(ConflictField::Place, x, placeIn(kBase, x), placeIn(kOurs, x), placeIn(kTheirs, x));
                }
            }
            return;
        }
        const Source only = po != kNone ? kOurs : kTheirs;
        const uint32_t ps = po != kNone ? po : pt;
        const Version& s = v_[only];
        if (pb == kNone) {  // added on one side
            take(x, only);
            return;
        }
        const bool changed = s.label(ps) != b.label(pb) || s.parentIdent(ps) != b.parentIdent(pb);
        if (!changed) {  // removed on the other side, untouched on this one
            const uint32_t data = s.data(ps);
            if (only == kOurs && data <= 0xFFFF && data < keptIds_.size() && keptIds_[data] && data != 0) take(x, kOurs);
            return;
        }
        conflict(ConflictField::Presence, x, itemIn(kBase, x), itemIn(kOurs, x), itemIn(kTheirs, x));
        if (only == kOurs) take(x, kOurs);
    }

    // A parent that the merge would drop while a child stays: kept, from the side the child's
    // place came from, and so on upwards.
    void keepParents() {
        std::vector<uint32_t> work;
        for (uint32_t x = 0; x < count_; ++x)
            if (present_[x]) work.push_back(x);
        while (!work.empty()) {
            const uint32_t x = work.back();
            work.pop_back();
            const uint32_t p = parent_[x];
            if (p == kRoot || present_[p]) continue;
            const Source from = static_cast<Source>(parentFrom_[x]);
            take(p, from);
            conflict(ConflictField::Presence, p, itemIn(kBase, p), itemIn(kOurs, p), itemIn(kTheirs, p),
                     from == kOurs ? MergeSide::Ours : MergeSide::Theirs);
            work.push_back(p);
        }
    }

    // Moves on the two sides that together put a block inside itself: the first item of such a
    // loop whose place came from theirs goes back where ours has it (or to the top level).
    void breakCycles() {
        std::vector<uint8_t> state(count_, 0);  // 0 not seen, 1 on the walk, 2 leads to the top level
        std::vector<uint32_t> walk, walkAt(count_, 0);
        for (uint32_t start = 0; start < count_; ++start) {
            if (!present_[start] || state[start] == 2) continue;
            walk.clear();
            uint32_t x = start;
            while (x != kRoot && state[x] != 2) {
                if (state[x] == 1) {  // a loop through x
                    uint32_t y = x;
                    uint32_t chosen = kNone;
                    do {
                        if (parentFrom_[y] == kTheirs && (chosen == kNone || pos(kOurs, y) != kNone)) chosen = y;
                        y = parent_[y];
                    } while (y != x);
                    if (chosen == kNone) chosen = x;  // cannot happen: ours alone is a tree
                    const uint32_t po = pos(kOurs, chosen);
                    const uint32_t oursParent = po == kNone ? kRoot : v_[kOurs].parentIdent(po);
                    conflict(ConflictField::Place, chosen, placeIn(kBase, chosen), placeIn(kOurs, chosen),
                             placeIn(kTheirs, chosen));
                    parent_[chosen] = oursParent != kRoot && present_[oursParent] ? oursParent : kRoot;
                    parentFrom_[chosen] = kOurs;
                    // The walk up to the chosen item still holds; from there on it goes again.
                    for (size_t w = walkAt[chosen]; w < walk.size(); ++w) state[walk[w]] = 0;
                    walk.resize(walkAt[chosen]);
                    x = chosen;
                    continue;
                }
                state[x] = 1;
                walkAt[x] = static_cast<uint32_t>(walk.size());
                walk.push_back(x);
                x = parent_[x];
            }
            for (uint32_t w : walk) state[w] = 2;
        }
    }

    // The merged children of parent P (identity, or kRoot) as version s has them, in its order.
    void sequence(Source s, uint32_t parent, std::vector<uint32_t>& out) const {
        out.clear();
        const Version& v = v_[s];
        uint32_t p = kRoot;
        if (parent != kRoot) {
            p = pos(s, parent);
            if (p == kNone) return;
        }
        for (auto [c, end] = v.children(p); c != end; ++c) {
            const uint32_t x = v.ident[*c];
            if (present_[x] && parent_[x] == parent) out.push_back(x);
        }
    }

    // Whether a and b hold their common items in the same order.
    bool sameOrder(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        ++stamp_;
        for (uint32_t x : b) mark_[x] = stamp_;
        commonA_.clear();
        for (uint32_t x : a)
            if (mark_[x] == stamp_) commonA_.push_back(x);
        ++stamp_;
        for (uint32_t x : a) mark_[x] = stamp_;
        size_t i = 0;
        for (uint32_t x : b) {
            if (mark_[x] != stamp_) continue;
            if (i >= commonA_.size() || commonA_[i] != x) return false;
            ++i;
        }
        return i == commonA_.size();
    }

    ConflictValue orderIn(Source s, const std::vector<uint32_t>& seq) const {
        ConflictValue value;
        for (uint32_t x : seq) value.list.emplace_back(v_[s].label(pos(s, x)));
        return value;
    }

    // The children of `parent` in their merged order into `out`; `all` are all of them.
    void order(uint32_t parent, const std::vector<uint32_t>& all, std::vector<uint32_t>& out) {
        sequence(kBase, parent, seqB_);
        sequence(kOurs, parent, seqO_);
        sequence(kTheirs, parent, seqT_);
        const bool oursReordered = !sameOrder(seqB_, seqO_);
        const bool theirsReordered = !sameOrder(seqB_, seqT_);
        const bool theirsFirst = theirsReordered && !oursReordered;
        if (oursReordered && theirsReordered && !sameOrder(seqO_, seqT_)) {
            const uint32_t at = parent == kRoot ? kNone : parent;
            ConflictValue b = orderIn(kBase, seqB_), o = orderIn(kOurs, seqO_), t = orderIn(kTheirs, seqT_);
            if (at == kNone) {
                conflicts_.push_back({ConflictSubject::Tree, ConflictField::Order, 0, {}, std::move(b), std::move(o),
                                      std::move(t), MergeSide::Ours});
            } else {
                conflict(ConflictField::Order, at, std::move(b), std::move(o), std::move(t));
            }
        }
        const std::vector<uint32_t>& primary = theirsFirst ? seqT_ : seqO_;
        const std::vector<uint32_t>& secondary = theirsFirst ? seqO_ : seqT_;
        ++stamp_;
        for (size_t i = 0; i < primary.size(); ++i) {
            mark_[primary[i]] = stamp_;
            index_[primary[i]] = static_cast<uint32_t>(i + 1);
        }
        // An item only the other side has here follows the last of its preceding siblings there
        // that the first side has too.
        inserts_.clear();
        uint32_t anchor = 0;
        for (uint32_t x : secondary) {
            if (mark_[x] == stamp_)
                anchor = index_[x];
            else
                inserts_.emplace_back(anchor, x);
        }
        std::stable_sort(inserts_.begin(), inserts_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        out.clear();
        size_t k = 0;
        for (uint32_t i = 0; i <= primary.size(); ++i) {
            if (i > 0) out.push_back(primary[i - 1]);
            for (; k < inserts_.size() && inserts_[k].first == i; ++k) out.push_back(inserts_[k].second);
        }
        // Any other (kept by a conflict in a place neither side has it in this order): last.
        ++stamp_;
        for (uint32_t x : out) mark_[x] = stamp_;
        for (uint32_t x : all)
            if (mark_[x] != stamp_) out.push_back(x);
    }

    BlockTree build() {
        mark_.assign(count_, 0);
        index_.assign(count_, 0);
        // The merged children of each parent, gathered by counting (kRoot at the end).
        std::vector<uint32_t> start(count_ + 2, 0);
        auto slot = [this](uint32_t x) { return parent_[x] == kRoot ? count_ : parent_[x]; };
        for (uint32_t x = 0; x < count_; ++x)
            if (present_[x]) ++start[slot(x) + 1];
        for (uint32_t i = 1; i < count_ + 2; ++i) start[i] += start[i - 1];
        std::vector<uint32_t> kids(start[count_ + 1]);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (uint32_t x = 0; x < count_; ++x)
            if (present_[x]) kids[fill[slot(x)]++] = x;

        BlockTree tree;
        tree.reserve(kids.size());
        std::vector<std::pair<uint32_t, Item>> stack{{kRoot, BlockTree::NONE}};
        std::vector<uint32_t> all, ordered;
        while (!stack.empty()) {
            const auto [parent, handle] = stack.back();
            stack.pop_back();
            const uint32_t at = parent == kRoot ? count_ : parent;
            all.assign(kids.begin() + start[at], kids.begin() + start[at + 1]);
            if (all.empty()) continue;
            order(parent, all, ordered);
            for (uint32_t x : ordered) {
                const Source ls = static_cast<Source>(labelFrom_[x]);
                const Version& v = v_[ls];
                const uint32_t p = pos(ls, x);
                stack.emplace_back(x, tree.insertLast(handle, v.label(p), v.data(p)));
            }
        }
        return tree;
    }

    Version v_[3];
    const std::vector<bool>& keptIds_;
    std::vector<MergeConflict>& conflicts_;
    uint32_t count_ = 0;
    std::vector<bool> present_;
    std::vector<uint32_t> parent_;
    std::vector<uint8_t> labelFrom_, parentFrom_;
    // Scratch of order(): marks by stamp, positions in the first order, the three sequences.
    std::vector<uint32_t> mark_, index_, commonA_, seqB_, seqO_, seqT_;
    std::vector<std::pair<uint32_t, uint32_t>> inserts_;
    uint32_t stamp_ = 0;
};

}  // namespace

BlockTree mergeTrees(const BlockTree& base, const BlockTree& ours, const BlockTree& theirs,
                     const std::vector<bool>& keptIds, std::vector<MergeConflict>& conflicts) {
    return TreeMerge(base, ours, theirs, keptIds, conflicts).run();
}

}  // namespace quorvel
