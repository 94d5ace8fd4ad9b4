// The three-way merge of the block tree.
//
// 1. Identities of the items across the three versions (files/TreeIdentity.h).
// 2. Each identity's presence, label and parent are merged as values of three versions.
// 3. A block removed on one side that the other put an item into stays (a conflict); a move on
//    each side that together would put a block inside itself gives way to ours.
// 4. The children of each block are put in order: ours's order, or theirs's where only theirs
//    reordered them; an item the other side placed follows the sibling it follows there.
#include <algorithm>

#include "files/Merge3.h"
#include "files/TreeIdentity.h"

namespace quorvel {

namespace {

using namespace merge3;
constexpr size_t kPathLevels = 64;  // labels a conflict shows of a path; deeper ones start with "..."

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
        TreeVersion& b = v_[kBase];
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
        const TreeVersion& v = v_[s];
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
        const TreeVersion &b = v_[kBase], &o = v_[kOurs], &t = v_[kTheirs];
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
        const TreeVersion& s = v_[only];
        if (pb == kNone) {  // added on one side
            take(x, only);
            return;
        }
        const bool changed = s.label(ps) != b.label(pb) || s.parentIdent(ps) != b.parentIdent(pb);
        if (!changed) {  // removed on the other side, untouched on this one
            const uint32_t data = s.data(ps);
            if (only == kOurs && data != 0 && data < keptIds_.size() && keptIds_[data]) take(x, kOurs);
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
        const TreeVersion& v = v_[s];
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
                const TreeVersion& v = v_[ls];
                const uint32_t p = pos(ls, x);
                stack.emplace_back(x, tree.insertLast(handle, v.label(p), v.data(p)));
            }
        }
        return tree;
    }

    TreeVersion v_[3];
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
