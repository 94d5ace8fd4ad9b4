/*
 * Gives the items of several versions of a tree common identities, so that the same string or
 * block can be found in each. flatten turns a tree into arrays indexed by pre-order position, with
 * no identities yet. match then copies identities from a reference version to the items of another
 * that correspond to it, and newIdentities numbers what is left. The reference must have its
 * identities before match runs, since they are what is handed over. setIdent keeps the two
 * directions, position to identity and back, in step.
 */
#include "files/TreeIdentity.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace quorvel::merge3 {

namespace {

// Which occurrence of its data each string item is, in pre-order.
std::vector<uint32_t> occurrences(const TreeVersion& v) {
    std::vector<uint32_t> occurrence(v.size(), 0);
    std::unordered_map<uint32_t, uint32_t> seen;
    seen.reserve(v.size());
    for (uint32_t p = 0; p < v.size(); ++p)
        if (!v.isBlock(p)) occurrence[p] = seen[v.data(p)]++;
    return occurrence;
}

// Data in the high half, occurrence in the low half, so different pairs never collide: data 5,
// occurrence 1 gives 0x0000000500000001.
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

}  // namespace

TreeVersion flatten(const BlockTree& tree) {
    TreeVersion v;
    v.tree = &tree;
    v.item.reserve(tree.size());
    v.parent.reserve(tree.size());
    std::vector<uint32_t> posOfHandle;
    for (Item it = tree.nextInPreOrder(BlockTree::NONE); it != BlockTree::NONE; it = tree.nextInPreOrder(it)) {
        // Handles need not follow pre-order, so the map grows to whatever handle turns up;
        // doubling keeps the repeated resizing cheap.
        if (it >= posOfHandle.size()) posOfHandle.resize(std::max<size_t>(it + 1, posOfHandle.size() * 2), kNone);
        posOfHandle[it] = v.size();
        v.item.push_back(it);
        const Item p = tree.parent(it);
        // Pre-order visits a parent before its children, so its position is already known here.
        v.parent.push_back(p == BlockTree::NONE ? kRoot : posOfHandle[p]);
    }
    const uint32_t n = v.size();
    // Child lists packed into one array: the children of p lie in child from childStart[p] up to
    // childStart[p + 1], and slot n stands for the root. With parents root, 0, 0, root (n = 4),
    // the counts add up to childStart 0, 2, 2, 2, 2, 4 and child becomes 1, 2, 0, 3: items 1 and 2
    // under item 0, items 0 and 3 under the root.
    v.childStart.assign(n + 2, 0);
    for (uint32_t p = 0; p < n; ++p) ++v.childStart[(v.parent[p] == kRoot ? n : v.parent[p]) + 1];
    for (uint32_t i = 1; i < n + 2; ++i) v.childStart[i] += v.childStart[i - 1];
    v.child.resize(n);
    std::vector<uint32_t> fill(v.childStart.begin(), v.childStart.end() - 1);
    for (uint32_t p = 0; p < n; ++p) v.child[fill[v.parent[p] == kRoot ? n : v.parent[p]]++] = p;  // pre-order: sibling order
    v.ident.assign(n, kNone);
    return v;
}

void setIdent(TreeVersion& v, uint32_t p, uint32_t id) {
    v.ident[p] = id;
    if (id >= v.posOf.size()) v.posOf.resize(std::max<size_t>(id + 1, v.posOf.size() * 2), kNone);
    v.posOf[id] = p;
}

uint32_t posOf(const TreeVersion& v, uint32_t id) { return id < v.posOf.size() ? v.posOf[id] : kNone; }

void match(const TreeVersion& ref, TreeVersion& side, const std::function<bool(uint32_t)>& usable, bool full) {
    // Tracks only what this call hands out. An identity that side already holds is not marked
    // here, so usable has to refuse it if it must not be given twice.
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
            // With data 7 twice in ref and three times in side, the third has no partner and stays
            // unmatched.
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
            // The parent has no identity yet, so there is no place to look up; a later pass may
            // succeed once the parent is matched.
            if (parent == kNone) continue;
            const auto found = byPlace.find({parent, side.label(s)});
            if (found == byPlace.end()) continue;
            Candidates& c = found->second;
            while (c.next < c.at.size() && !free(c.at[c.next])) ++c.next;
            // Blocks with the same parent and label pair up in order, first with first. The cursor
            // never moves back, because a taken candidate does not become free again.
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
        // Descending positions reach children before their parent, so a block matched here already
        // votes when its own parent's turn comes.
        for (uint32_t s = side.size(); s-- > 0;) {
            if (!side.isBlock(s) || side.ident[s] != kNone) continue;
            votes.clear();
            for (auto [c, end] = side.children(s); c != end; ++c) {
                if (side.ident[*c] == kNone) continue;
                const uint32_t r = posOf(ref, side.ident[*c]);
                // A child whose counterpart sits directly under the root names no block, so it
                // casts no vote.
                if (r == kNone || ref.parent[r] == kRoot) continue;
                const uint32_t rp = ref.parent[r];
                if (ref.isBlock(rp) && free(rp) && (!sameLabel || ref.label(rp) == side.label(s))) votes.push_back(rp);
            }
            if (votes.empty()) continue;
            // Sorting puts equal votes side by side to be counted as runs: 4, 7, 7 gives 7 with
            // two votes. On a tie the lowest position wins, as only a longer run replaces the
            // best.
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
    // Runs before the pass that ignores labels, so that a block still in its old place under its
    // old label is not claimed by a renamed one.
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
        // Both sides must have the label exactly once among their unmatched blocks; with two
        // candidates the choice would be a guess. Each label concerns different blocks, so the
        // map's iteration order does not affect the result.
        if (e.first == 1 && found != refLabels.end() && found->second.first == 1) take(e.second, found->second.second);
    }
}

// The counter is the caller's and moves on with each number given, so passing the same one for
// several versions keeps their new identities distinct.
void newIdentities(TreeVersion& v, uint32_t& next) {
    for (uint32_t p = 0; p < v.size(); ++p)
        if (v.ident[p] == kNone) setIdent(v, p, next++);
}

}  // namespace quorvel::merge3
