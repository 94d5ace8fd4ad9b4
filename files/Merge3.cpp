// The three-way merge of header values and definitions; the tree's is in Merge3Tree.cpp.
#include "files/Merge3.h"

#include <utility>

namespace quorvel {

namespace {

ConflictValue textValue(std::u16string_view text) {
    ConflictValue v;
    v.text = std::u16string(text);
    return v;
}

ConflictValue numberValue(int64_t number) {
    ConflictValue v;
    v.number = number;
    return v;
}

ConflictValue defValue(const StringDef* def) {
    ConflictValue v;
    v.present = def != nullptr;
    if (def) v.def = *def;
    return v;
}

// One value of three: a change on one side is taken, the same change on both sides once; two
// different changes keep ours and are a conflict (true).
template <class T>
bool mergeValue(const T& base, T& ours, const T& theirs) {
    if (ours == theirs || theirs == base) return false;
    if (ours == base) {
        ours = theirs;
        return false;
    }
    return true;
}

// The fields of a definition in the order of the file's record, with their conflict names.
struct TextField {
    ConflictField field;
    TableText StringDef::*member;
};
constexpr TextField kTextFields[] = {
    {ConflictField::Name, &StringDef::name},
    {ConflictField::DefaultText, &StringDef::defaultText},
    {ConflictField::Translation, &StringDef::translation},
    {ConflictField::Description, &StringDef::description},
};

// `merged` starts as ours; each field takes theirs's change or records a conflict.
void mergeFields(const StringDef& base, StringDef& merged, const StringDef& theirs,
                 std::vector<MergeConflict>& conflicts) {
    const StringDef ours = merged;
    auto conflict = [&](ConflictField field, ConflictValue b, ConflictValue o, ConflictValue t) {
        conflicts.push_back({ConflictSubject::String, field, merged.id, {}, std::move(b),
                             std::move(o), std::move(t), MergeSide::Ours});
    };
    for (const TextField& f : kTextFields) {
        if (mergeValue(base.*f.member, merged.*f.member, theirs.*f.member))
            conflict(f.field, textValue(base.*f.member), textValue(ours.*f.member), textValue(theirs.*f.member));
    }
    if (mergeValue(base.translated, merged.translated, theirs.translated))
        conflict(ConflictField::Translated, numberValue(base.translated), numberValue(ours.translated),
                 numberValue(theirs.translated));
}

void mergeHeader(const StringDefTable& base, const StringDefTable& ours, const StringDefTable& theirs,
                 StringDefTable& merged, std::vector<MergeConflict>& conflicts) {
    merged.format = ours.format;
    merged.ver = ours.ver;
    merged.foni = 0;
    if (mergeValue(base.format, merged.format, theirs.format))
        conflicts.push_back({ConflictSubject::Header, ConflictField::Format, 0, {}, numberValue(base.format),
                             numberValue(ours.format), numberValue(theirs.format), MergeSide::Ours});
    if (mergeValue(base.ver, merged.ver, theirs.ver))
        conflicts.push_back({ConflictSubject::Header, ConflictField::Ver, 0, {}, numberValue(base.ver),
                             numberValue(ours.ver), numberValue(theirs.ver), MergeSide::Ours});
}

// Every id of the three tables, ascending: each definition decided by its three versions.
// keptIds marks the definitions that one side removed and the merge keeps (ours changed them).
void mergeTables(const StringDefTable& base, const StringDefTable& ours, const StringDefTable& theirs,
                 StringDefTable& merged, std::vector<bool>& keptIds, std::vector<MergeConflict>& conflicts) {
    const StringDef none;
    for (uint32_t i = 0; i <= 0xFFFF; ++i) {
        const uint16_t id = static_cast<uint16_t>(i);
        const StringDef* b = base.find(id);
        const StringDef* o = ours.find(id);
        const StringDef* t = theirs.find(id);
        if (!o && !t) continue;
        if (o && t) {
            StringDef& m = merged.put(StringDef(*o, merged.texts()));
            if (!(*o == *t) && !(b && *t == *b)) {
                StringDef added = b ? *b : none;  // added on both sides: each field against nothing
                added.id = id;
                mergeFields(added, m, *t, conflicts);
            }
            continue;
        }
        const StringDef* only = o ? o : t;
        if (!b) {  // added on one side
            merged.put(StringDef(*only, merged.texts()));
            continue;
        }
        if (*only == *b) continue;  // removed on the other side, unchanged on this one
        // Removed on one side and changed on the other: ours is kept, with or without it.
        conflicts.push_back({ConflictSubject::String, ConflictField::Presence, id, {}, defValue(b), defValue(o),
                             defValue(t), MergeSide::Ours});
        if (o) {
            merged.put(StringDef(*o, merged.texts()));
            keptIds[id] = true;
        }
    }
}

// Which ids have a string item in the tree.
std::vector<bool> idsInTree(const BlockTree& tree) {
    std::vector<bool> ids(0x10000, false);
    for (BlockTree::Item item = tree.nextInPreOrder(BlockTree::NONE); item != BlockTree::NONE;
         item = tree.nextInPreOrder(item))
        if (const uint32_t data = tree.data(item); data != 0 && data <= 0xFFFF) ids[data] = true;
    return ids;
}

}  // namespace

Merge3Result mergeThreeWay(const BlockTree& baseTree, const StringDefTable& base, const BlockTree& oursTree,
                           const StringDefTable& ours, const BlockTree& theirsTree, const StringDefTable& theirs) {
    Merge3Result result;
    mergeHeader(base, ours, theirs, result.table, result.conflicts);
    std::vector<bool> keptIds(0x10000, false);
    mergeTables(base, ours, theirs, result.table, keptIds, result.conflicts);
    result.tree = mergeTrees(baseTree, oursTree, theirsTree, keptIds, result.conflicts);

    // A string item the tree kept (one side moved or renamed it) whose definition the other side
    // removed unchanged, together with all its items: the definition stays with it, as the side
    // that kept it has it, and the removal is a conflict. A side that removed a definition and
    // kept its item left it so on purpose.
    const std::vector<bool> inOurs = idsInTree(oursTree), inTheirs = idsInTree(theirsTree);
    std::vector<bool> seen(0x10000, false);
    for (BlockTree::Item item = result.tree.nextInPreOrder(BlockTree::NONE); item != BlockTree::NONE;
         item = result.tree.nextInPreOrder(item)) {
        const uint32_t data = result.tree.data(item);
        if (data == 0 || data > 0xFFFF || seen[data]) continue;
        seen[data] = true;
        const uint16_t id = static_cast<uint16_t>(data);
        if (result.table.find(id) || !base.find(id)) continue;
        const StringDef* o = ours.find(id);
        const StringDef* t = theirs.find(id);
        const StringDef* kept = o && !t && !inTheirs[id] ? o : t && !o && !inOurs[id] ? t : nullptr;
        if (!kept) continue;
        result.table.put(StringDef(*kept, result.table.texts()));
        result.conflicts.push_back({ConflictSubject::String, ConflictField::Presence, id, {}, defValue(base.find(id)),
                                    defValue(o), defValue(t), kept == o ? MergeSide::Ours : MergeSide::Theirs});
    }
    return result;
}

}  // namespace quorvel
