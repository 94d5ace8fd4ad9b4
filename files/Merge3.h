#pragma once
// The three-way merge of two branches of one definition file against the version they both
// started from: header values, definitions and the block tree, string by string.
//
// Each definition is merged field by field by its id, each tree item by its identity (a string
// item by its id, a block by its place and label, or, when renamed or moved, by the strings it
// holds): a change made on one side only is taken, the same change made on both is taken once,
// and an item added, removed, moved or renamed on one side follows that side. Where both sides
// changed one thing differently, or one side removed what the other changed, the merge keeps
// OURS and records a conflict with all three versions, so that neither side is lost.
#include <cstdint>
#include <string>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDef.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The one version the merged file holds where the sides disagree.
enum class MergeSide { Ours, Theirs };

// What a conflict is about. The names are those of the conflict file (files/ConflictFile.h).
enum class ConflictSubject {
    Header,  // a header value: field Format or Ver
    String,  // a definition, by id
    Tree,    // a tree item (a block, or a string's place in the tree)
};

enum class ConflictField {
    Format,
    Ver,
    Name,
    DefaultText,
    Translation,
    Translated,
    Description,
    Presence,  // removed on one side and changed on the other: the whole definition or item
    Label,     // a tree item renamed differently
    Place,     // a tree item moved to different blocks, or a move that would make a block its own child
    Order,     // the children of one block put in different orders
};

// One side's version of what a conflict is about; which member holds it follows the field:
// text for the texts and the label, number for the flag and header values, list for a place
// (the labels of the block from the top level down), an item's own path (Presence of a tree
// item) and an order (the children's labels), def for the Presence of a definition.
struct ConflictValue {
    bool present = true;  // false: this side does not have it (removed, or never added)
    std::u16string text;
    int64_t number = 0;
    std::vector<std::u16string> list;
    StringDef def;
    bool operator==(const ConflictValue&) const = default;
};

struct MergeConflict {
    ConflictSubject subject = ConflictSubject::String;
    ConflictField field = ConflictField::Translation;
    uint32_t id = 0;                   // the definition's id; a tree item's data (0 for a block)
    std::vector<std::u16string> path;  // a tree item: its labels from the top level, where ours has it (else theirs)
    ConflictValue base, ours, theirs;
    MergeSide kept = MergeSide::Ours;  // whose version the merged file holds
    bool operator==(const MergeConflict&) const = default;
};

struct Merge3Result {
    BlockTree tree;
    StringDefTable table;
    std::vector<MergeConflict> conflicts;  // header, definitions by id, tree; then definitions kept for the tree
    bool clean() const { return conflicts.empty(); }
};

// Merges ours and theirs, both descendants of base. Nothing of the inputs changes. foni of the
// result is 0, as every file this program writes carries it. Linear in the size of the files
// but for sorting.
Merge3Result mergeThreeWay(const BlockTree& baseTree, const StringDefTable& base, const BlockTree& oursTree,
                           const StringDefTable& ours, const BlockTree& theirsTree, const StringDefTable& theirs);

// The tree part alone: the merged tree of three versions, conflicts appended. A string item that
// one side removed unchanged is still kept where `keptIds` (indexed by id, may be empty) says its
// definition was kept in a conflict, so a definition never loses its place in the tree that way.
BlockTree mergeTrees(const BlockTree& base, const BlockTree& ours, const BlockTree& theirs,
                     const std::vector<bool>& keptIds, std::vector<MergeConflict>& conflicts);

}  // namespace quorvel
