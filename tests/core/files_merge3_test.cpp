// The three-way merge: every combination of changes on the two sides to one string (each field,
// its place and label in the tree, removal and addition) loses nothing: each side's change is in
// the result or in a conflict with its version, and compatible changes merge without one. Then
// the tree's own cases: orders, renamed and moved blocks, loops, removed blocks, header values,
// and the conflict file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ConflictFile.h"
#include "files/Merge3.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

using testing::findBlock;
using testing::findData;
using testing::treeText;
using Item = BlockTree::Item;

// The base definitions use ids 1 to 4, so 5 is free for the string under test.
constexpr uint16_t kTarget = 5;

// One side of a merge. The tree and the table are linked only by numbers: an item's data is the id
// of its definition, and blocks have data 0, so a test that adds or removes a string has to change
// both.
struct Version {
    BlockTree tree;
    StringDefTable table;
};

StringDef def(uint16_t id, std::u16string name, std::u16string text) {
    // Leaves the translation and description empty and translated at 0.
    return StringDef(id, name, text, u"", 0, u"");
}

// Blocks A {S1 S2 TARGET S3}, B {S4}, C {}; TARGET (id 5) only when `withTarget`.
Version makeBase(bool withTarget) {
    Version v;
    const Item a = v.tree.insertLast(BlockTree::NONE, u"A");
    const Item b = v.tree.insertLast(BlockTree::NONE, u"B");
    v.tree.insertLast(BlockTree::NONE, u"C");
    for (uint16_t id = 1; id <= 4; ++id) {
        const std::u16string name = u"S" + fromAscii(std::to_string(id));
        v.table.put(def(id, name, u"Text " + name));
        // Inserted just before S3, so that TARGET has a neighbour on both sides and its removal or
        // move must leave the order of the others alone.
        if (id == 3 && withTarget) v.tree.insertLast(a, u"TARGET", kTarget);
        v.tree.insertLast(id == 4 ? b : a, name, id);
    }
    // Each text field has its own non-empty value, and translated is 0, so every change made by
    // makeSide really differs from base.
    if (withTarget) v.table.put(StringDef(kTarget, u"TARGET", u"Target", u"Ziel", 0, u"the target"));
    return v;
}

// What one side does to TARGET.
enum class Aspect { None, Name, DefaultText, Translation, Translated, Description, Place, Label, Removed };
struct Change {
    Aspect aspect = Aspect::None;
    // Two sides with the same aspect and the same value have made the same change; with 0 on one
    // side and 1 on the other they disagree.
    int value = 0;  // 0 or 1: two different values of the aspect
    // Equality over both members is what expectConflict uses to recognise the same change made
    // twice.
    bool operator==(const Change&) const = default;
};

// The aspects that take two values. None and Removed are left out because sideCases adds those
// itself.
constexpr Aspect kFields[] = {Aspect::Name,        Aspect::DefaultText, Aspect::Translation, Aspect::Translated,
                              Aspect::Description, Aspect::Place,       Aspect::Label};

std::u16string textValue(Aspect aspect, int value) {
    // The number of the aspect is part of the text, as in A-1 for the name and A-3 for the
    // translation, so a value that ends up in the wrong field is not mistaken for the right one.
    return fromAscii(std::string(value ? "B-" : "A-") + std::to_string(static_cast<int>(aspect)));
}
// Both values differ from each other and from the 0 in base.
int32_t flagValue(int value) { return value ? 7 : 15; }
std::u16string placeValue(int value) { return value ? u"C" : u"B"; }
std::u16string labelValue(int value) { return value ? u"LB" : u"LA"; }

TableText StringDef::*textMember(Aspect aspect) {
    // Gives a pointer to the member, so one expression serves all four text fields. For the other
    // aspects it is null and must not be applied; the switches that use it handle those aspects in
    // cases of their own.
    switch (aspect) {
        case Aspect::Name: return &StringDef::name;
        case Aspect::DefaultText: return &StringDef::defaultText;
        case Aspect::Translation: return &StringDef::translation;
        case Aspect::Description: return &StringDef::description;
        default: return nullptr;
    }
}

ConflictField fieldOf(Aspect aspect) {
    switch (aspect) {
        case Aspect::Name: return ConflictField::Name;
        case Aspect::DefaultText: return ConflictField::DefaultText;
        case Aspect::Translation: return ConflictField::Translation;
        case Aspect::Translated: return ConflictField::Translated;
        case Aspect::Description: return ConflictField::Description;
        case Aspect::Place: return ConflictField::Place;
        case Aspect::Label: return ConflictField::Label;
        // A removal is reported as a conflict about presence.
        default: return ConflictField::Presence;
    }
}

// A side: base with the change made, or, without TARGET in base, with TARGET added (its fields
// empty, labelled NEW at the end of A) carrying the change.
Version makeSide(bool baseHasTarget, bool added, Change c) {
    // With TARGET in base, `added` plays no part. Without it, `added` false returns the plain
    // base, and `c` is then ignored.
    Version v = makeBase(baseHasTarget);
    if (!baseHasTarget) {
        if (!added) return v;
        // All fields start empty so that, when both sides add the string, a field filled on one
        // side can be told from one the other side left alone.
        v.table.put(StringDef(kTarget, u"", u"", u"", 0, u""));
        v.tree.insertLast(findBlock(v.tree, u"A"), u"NEW", kTarget);
    }
    // The reference points into v.table and is not used after the Removed case assigns a new
    // table.
    StringDef& d = *v.table.find(kTarget);
    const Item item = findData(v.tree, kTarget);
    switch (c.aspect) {
        case Aspect::None: break;
        case Aspect::Translated: d.translated = flagValue(c.value); break;
        case Aspect::Place: {
            // The label is copied into its own string first, because the item it belongs to is
            // removed before the new one is inserted.
            const std::u16string label(v.tree.label(item));
            // A move is a removal and a new insertion under another block. TARGET has no children,
            // so nothing else has to be carried over.
            v.tree.remove(item);
            v.tree.insertLast(findBlock(v.tree, placeValue(c.value)), label, kTarget);
            break;
        }
        case Aspect::Label: v.tree.setLabel(item, labelValue(c.value)); break;
        case Aspect::Removed: {
            v.tree.remove(item);
            // The table is rebuilt from the other definitions; together with the item removed
            // above, this leaves no trace of id 5.
            StringDefTable rest;
            for (const auto& [id, each] : v.table)
                if (id != kTarget) rest.put(StringDef(each));
            v.table = rest;
            break;
        }
        // What remains are the four text fields, for which textMember gives a real pointer.
        default: d.*textMember(c.aspect) = textValue(c.aspect, c.value); break;
    }
    return v;
}

// Whether the merged file holds the change.
bool holds(const Merge3Result& r, Change c) {
    const StringDef* d = r.table.find(kTarget);
    const Item item = findData(r.tree, kTarget);
    switch (c.aspect) {
        case Aspect::None: return true;
        // A removal holds only when both the definition and the tree item are gone; one without
        // the other would be a half-done merge.
        case Aspect::Removed: return !d && item == BlockTree::NONE;
        case Aspect::Translated: return d && d->translated == flagValue(c.value);
        case Aspect::Place:
            // Place is judged by the label of the parent block, which works because the block
            // labels in base are distinct.
            return item != BlockTree::NONE && r.tree.label(r.tree.parent(item)) == placeValue(c.value);
        case Aspect::Label: return item != BlockTree::NONE && r.tree.label(item) == labelValue(c.value);
        default: return d && d->*textMember(c.aspect) == textValue(c.aspect, c.value);
    }
}

// Whether a conflict keeps this side's change: the side's value of the field, or the whole
// side's definition or item when it is about presence.
bool reported(const Merge3Result& r, Change c, bool ours) {
    // A change can be kept in a conflict about its own field or in one about presence, which
    // carries the side's whole string. A conflict that does not match is passed over and the
    // search goes on. The change must be a real one: for None there is no text member to compare.
    for (const MergeConflict& k : r.conflicts) {
        if (k.id != kTarget) continue;
        const ConflictValue& v = ours ? k.ours : k.theirs;
        const bool presence = k.field == ConflictField::Presence;
        if (!presence && k.field != fieldOf(c.aspect)) continue;
        switch (c.aspect) {
            case Aspect::Removed:
                // A removal has no value to show; the side's entry being absent is the evidence.
                if (presence && !v.present) return true;
                break;
            case Aspect::Translated:
                // A conflict about the field has the value in `number`, one about presence has it
                // inside the whole definition.
                if (presence ? v.present && v.def.translated == flagValue(c.value) : v.number == flagValue(c.value))
                    return true;
                break;
            case Aspect::Place:
                // A place conflict lists the parent blocks, such as ["C"], so the parent is last.
                // A presence conflict lists the item's own label too, as in ["C", "TARGET"], so
                // the parent is last but one. The size is checked first because the subtraction
                // would wrap around on a shorter list.
                if (v.present && v.list.size() >= (presence ? 2u : 1u) &&
                    v.list[v.list.size() - (presence ? 2 : 1)] == placeValue(c.value))
                    return true;
                break;
            case Aspect::Label:
                // In a presence conflict the label is the last entry of the path; in a label
                // conflict it is the text.
                if (presence ? v.present && !v.list.empty() && v.list.back() == labelValue(c.value)
                             : v.text == labelValue(c.value))
                    return true;
                break;
            default:
                if (presence ? v.present && v.def.*textMember(c.aspect) == textValue(c.aspect, c.value)
                             : v.text == textValue(c.aspect, c.value))
                    return true;
                break;
        }
    }
    return false;
}

bool isTreeAspect(Aspect a) { return a == Aspect::Place || a == Aspect::Label; }

// An independent statement of when two changes cannot both be taken.
bool expectConflict(bool baseHasTarget, bool oursAdded, Change o, bool theirsAdded, Change t) {
    // With TARGET in base, a side that did nothing or the same change on both sides gives no
    // conflict. A removal conflicts with any other change, and otherwise only the same aspect with
    // different values does: name against name conflicts, name against place merges.
    if (baseHasTarget) {
        if (o.aspect == Aspect::None || t.aspect == Aspect::None || o == t) return false;
        if (o.aspect == Aspect::Removed || t.aspect == Aspect::Removed) return true;
        return o.aspect == t.aspect;
    }
    // With the string added on one side only there is nothing to disagree about.
    if (!oursAdded || !theirsAdded || o == t) return false;
    // Added on both sides: a field one side left empty takes the other's; a place or a label
    // is never empty.
    if (o.aspect == t.aspect) return true;
    // For example, a plain addition stands as NEW in A, while the other side's addition stands in
    // B: one item cannot be in both blocks, so this is a conflict. A name against an empty name is
    // not.
    return isTreeAspect(o.aspect) || isTreeAspect(t.aspect);
}

// The tree without TARGET's item, and the other definitions: what no change may touch.
std::string untouched(const Version& v) {
    // Works on a copy, since the version is const and TARGET's item has to be taken out before the
    // tree is printed.
    BlockTree tree;
    // The copy is made one top-level item at a time: insertLast creates an empty item, and
    // copySubtree fills it.
    for (Item top = v.tree.firstTopLevel(); top != BlockTree::NONE; top = v.tree.nextSibling(top))
        copySubtree(v.tree, top, tree, tree.insertLast(BlockTree::NONE));
    if (Item item = findData(tree, kTarget); item != BlockTree::NONE) tree.remove(item);
    std::string text = treeText(tree);
    // The ids and texts of the other strings must come through as well, so name and default text
    // are appended for each of them.
    for (const auto& [id, d] : v.table)
        if (id != kTarget) text += " " + toUtf8(d.name) + "=" + toUtf8(d.defaultText);
    return text;
}

// `added` says whether this side has or had TARGET at all; it is false only for a side without the
// string when base has none.
struct SideCase {
    bool added;
    Change change;
};

// With TARGET in base: unchanged, removed, or each field changed to each of two values; without:
// not added, added, or added with each field at each of two values.
std::vector<SideCase> sideCases(bool baseHasTarget) {
    std::vector<SideCase> cases;
    // The first case is the side that did nothing: TARGET unchanged when base has it, absent when
    // base does not.
    cases.push_back({baseHasTarget, {}});
    cases.push_back(baseHasTarget ? SideCase{true, {Aspect::Removed, 0}} : SideCase{true, {}});
    // Seven aspects with two values each plus the two cases above make 16 per side, so 256 pairs
    // for each of the two bases.
    for (Aspect a : kFields)
        for (int value = 0; value < 2; ++value) cases.push_back({true, {a, value}});
    return cases;
}

std::string describe(const SideCase& s) {
    // Indexed by the numeric value of Aspect, so the names must stay in the order of the enum.
    static const char* const names[] = {"none", "name", "defaultText", "translation", "translated",
                                        "description", "place", "label", "removed"};
    return std::string(s.added ? "" : "(absent) ") + names[static_cast<int>(s.change.aspect)] + "=" +
           std::to_string(s.change.value);
}

TEST(Merge3, EveryCombinationOfChangesLosesNothing) {
    for (bool baseHasTarget : {true, false}) {
        const Version base = makeBase(baseHasTarget);
        // Computed once from base: no pair of changes touches anything but TARGET, so each merge
        // must give this same text.
        const std::string expectedRest = untouched(base);
        for (const SideCase& o : sideCases(baseHasTarget)) {
            for (const SideCase& t : sideCases(baseHasTarget)) {
                // Names the pair in each failure message; without it a failure among the 512
                // merges could not be traced to its changes.
                SCOPED_TRACE((baseHasTarget ? "in base; ours " : "not in base; ours ") + describe(o) + ", theirs " +
                             describe(t));
                const Version ours = makeSide(baseHasTarget, o.added, o.change);
                const Version theirs = makeSide(baseHasTarget, t.added, t.change);
                const Merge3Result r =
                    mergeThreeWay(base.tree, base.table, ours.tree, ours.table, theirs.tree, theirs.table);
                const Version merged{r.tree, r.table};
                // Neither the blocks, nor the order of the other strings, nor their definitions
                // may be disturbed by what happened to TARGET.
                EXPECT_EQ(untouched(merged), expectedRest);

                // The conflict file gives back every conflict as it was.
                const ConflictFileRead reread = readConflictFile(conflictFileText(r.conflicts));
                EXPECT_TRUE(reread.ok()) << reread.error;
                EXPECT_EQ(reread.conflicts, r.conflicts);

                const bool conflict = expectConflict(baseHasTarget, o.added, o.change, t.added, t.change);
                // Checked in both directions: a missing conflict would hide a lost change, and a
                // needless one would bother the user with changes that fit together.
                EXPECT_EQ(!r.clean(), conflict);
                // Every conflict keeps ours's version in the file.
                for (const MergeConflict& k : r.conflicts) {
                    // This holds for changes to a single string. A block that one side removed and
                    // the other filled is kept as theirs, as a later test shows.
                    EXPECT_EQ(k.kept, MergeSide::Ours);
                    const StringDef* d = r.table.find(kTarget);
                    if (k.subject == ConflictSubject::String && k.field == ConflictField::Presence) {
                        // When presence is in dispute, the definition is in the merged table
                        // exactly if ours had it.
                        EXPECT_EQ(d != nullptr, k.ours.present);
                    } else if (k.field == ConflictField::Translated) {
                        // A conflict about a field means that both sides have the string, so the
                        // definition exists and can be dereferenced.
                        EXPECT_EQ(d->translated, k.ours.number);
                    } else if (k.subject == ConflictSubject::String) {
                        // The conflict's text only has to be in one of the four text fields. That
                        // is enough here, as the changed texts carry the number of their field;
                        // conflicts about the tree are covered by holds().
                        EXPECT_EQ(d->name == k.ours.text || d->defaultText == k.ours.text ||
                                      d->translation == k.ours.text || d->description == k.ours.text,
                                  true);
                    }
                }
                // Ours is kept; theirs's change is in the file or in a conflict with its version.
                if (o.added || o.change.aspect == Aspect::Removed) {
                    // Ours must be in the merged file even when there is a conflict; being
                    // reported is not enough for this side.
                    EXPECT_TRUE(holds(r, o.change));
                }
                if (t.added || t.change.aspect == Aspect::Removed) {
                    // reported() runs only when holds() is false. For a side without a change
                    // holds() is true, so None never reaches the search.
                    EXPECT_TRUE(holds(r, t.change) || reported(r, t.change, false));
                    if (!conflict) {
                        EXPECT_TRUE(holds(r, t.change));
                    }
                }
                // Added on one side only: that side's string, whole.
                if (!baseHasTarget && o.added != t.added) {
                    // The other side equals base in this case, so the result must be the adding
                    // side itself, in the whole tree as well as in the definition.
                    const Version& side = o.added ? ours : theirs;
                    ASSERT_NE(r.table.find(kTarget), nullptr);
                    EXPECT_EQ(*r.table.find(kTarget), *side.table.find(kTarget));
                    EXPECT_EQ(treeText(r.tree), treeText(side.tree));
                }
            }
        }
    }
}

Version copyOf(const Version& v) { return {v.tree, v.table}; }

Merge3Result merge(const Version& base, const Version& ours, const Version& theirs) {
    // The order of the arguments matters: base, ours, theirs. In a disagreement about a value,
    // ours is the one that stays in the file.
    return mergeThreeWay(base.tree, base.table, ours.tree, ours.table, theirs.tree, theirs.table);
}

TEST(Merge3Tree, OrdersCombine) {
    const Version base = makeBase(false);  // A {S1 S2 S3}
    // Ours moves S3 to the front of A; theirs adds S9 after S2 and S8 at the front of B.
    Version ours = copyOf(base);
    // Items are looked up again in each copied tree, not carried over from base.
    const Item a = findBlock(ours.tree, u"A");
    ours.tree.remove(findData(ours.tree, 3));
    // Ours now has A {S3 S1 S2}. The old item is removed first, so that id 3 is in the tree once.
    ours.tree.insertAt(a, 0, u"S3", 3);
    Version theirs = copyOf(base);
    // Index 2 lies between S2 and S3, so theirs has A {S1 S2 S9 S3}.
    theirs.tree.insertAt(findBlock(theirs.tree, u"A"), 2, u"S9", 9);
    theirs.tree.insertAt(findBlock(theirs.tree, u"B"), 0, u"S8", 8);
    theirs.table.put(def(9, u"S9", u"Nine"));
    theirs.table.put(def(8, u"S8", u"Eight"));
    const Merge3Result r = merge(base, ours, theirs);
    EXPECT_TRUE(r.clean());
    // S9 keeps its place behind S2 although S3, its other neighbour, has moved to the front. S8
    // stays at the front of B.
    EXPECT_EQ(treeText(r.tree), "A:0{S3:3 S1:1 S2:2 S9:9} B:0{S8:8 S4:4} C:0");
    // The four definitions of base and the two new ones.
    EXPECT_EQ(r.table.count(), 6u);

    // Both reorder A differently: ours kept, the orders reported.
    Version other = copyOf(base);
    // S1 goes to the end, which gives S2 S3 S1, against S3 S1 S2 in ours. Both differ from the S1
    // S2 S3 of base, so neither order can be taken as the only change.
    other.tree.remove(findData(other.tree, 1));
    other.tree.insertLast(findBlock(other.tree, u"A"), u"S1", 1);
    const Merge3Result both = merge(base, ours, other);
    EXPECT_EQ(treeText(both.tree), "A:0{S3:3 S1:1 S2:2} B:0{S4:4} C:0");
    ASSERT_EQ(both.conflicts.size(), 1u);
    EXPECT_EQ(both.conflicts[0].field, ConflictField::Order);
    // An order conflict lists the labels of the children in the order the side has them.
    EXPECT_EQ(both.conflicts[0].theirs.list, (std::vector<std::u16string>{u"S2", u"S3", u"S1"}));
}

TEST(Merge3Tree, RenamedAndMovedBlocksKeepTheOtherSidesChanges) {
    const Version base = makeBase(false);
    // Ours renames A to Menus and moves B into C; theirs adds a string to A and to B and renames S4.
    Version ours = copyOf(base);
    ours.tree.setLabel(findBlock(ours.tree, u"A"), u"Menus");
    const Item b = findBlock(ours.tree, u"B");
    // The move is made by copying: a new item under C is filled from B, and the old B is removed
    // afterwards. Removing it first would leave nothing to copy.
    copySubtree(ours.tree, b, ours.tree, ours.tree.insertLast(findBlock(ours.tree, u"C")));
    ours.tree.remove(b);
    Version theirs = copyOf(base);
    theirs.tree.insertLast(findBlock(theirs.tree, u"A"), u"S7", 7);
    theirs.tree.insertLast(findBlock(theirs.tree, u"B"), u"S6", 6);
    theirs.tree.setLabel(findData(theirs.tree, 4), u"FOUR");
    theirs.table.put(def(7, u"S7", u"Seven"));
    theirs.table.put(def(6, u"S6", u"Six"));
    const Merge3Result r = merge(base, ours, theirs);
    EXPECT_TRUE(r.clean());
    // A is found again under its new label, so S7 lands in Menus. S6 and the new label of S4
    // follow B into C, though theirs still had B at the top level.
    EXPECT_EQ(treeText(r.tree), "Menus:0{S1:1 S2:2 S3:3 S7:7} C:0{B:0{FOUR:4 S6:6}}");

    // A block renamed on both sides to different labels, and an empty block moved.
    Version one = copyOf(base), two = copyOf(base);
    one.tree.setLabel(findBlock(one.tree, u"A"), u"Menus");
    two.tree.setLabel(findBlock(two.tree, u"A"), u"Menu");
    const Item c = findBlock(two.tree, u"C");
    // C has no children, so removing it and inserting an empty block does for the move.
    two.tree.remove(c);
    two.tree.insertLast(findBlock(two.tree, u"B"), u"C");
    const Merge3Result renamed = merge(base, one, two);
    // The two changes are independent: ours's label stays for A with a conflict, and the move of C
    // into B is taken without one.
    EXPECT_EQ(treeText(renamed.tree), "Menus:0{S1:1 S2:2 S3:3} B:0{S4:4 C:0}");
    ASSERT_EQ(renamed.conflicts.size(), 1u);
    EXPECT_EQ(renamed.conflicts[0].field, ConflictField::Label);
    EXPECT_EQ(renamed.conflicts[0].theirs.text, u"Menu");
}

TEST(Merge3Tree, MovesThatWouldLoopGiveWayToOurs) {
    const Version base = makeBase(false);
    Version ours = copyOf(base), theirs = copyOf(base);
    // Ours: B into C; theirs: C into B.
    auto moveInto = [](Version& v, std::u16string_view what, std::u16string_view where) {
        // `what` is found before its copy is inserted, as two blocks with the same label exist
        // until the old one is removed.
        const Item item = findBlock(v.tree, what);
        copySubtree(v.tree, item, v.tree, v.tree.insertLast(findBlock(v.tree, where)));
        v.tree.remove(item);
    };
    moveInto(ours, u"B", u"C");
    moveInto(theirs, u"C", u"B");
    const Merge3Result r = merge(base, ours, theirs);
    // Taking both moves would put B in C and C in B, with neither reachable from the top level. B
    // goes into C as in ours, and C stays where it was.
    EXPECT_EQ(treeText(r.tree), "A:0{S1:1 S2:2 S3:3} C:0{B:0{S4:4}}");
    ASSERT_EQ(r.conflicts.size(), 1u);
    EXPECT_EQ(r.conflicts[0].field, ConflictField::Place);
    EXPECT_EQ(r.conflicts[0].path, (std::vector<std::u16string>{u"C"}));
    // The move that was not taken is kept in the conflict: theirs wanted C inside B.
    EXPECT_EQ(r.conflicts[0].theirs.list, (std::vector<std::u16string>{u"B"}));
}

TEST(Merge3Tree, ABlockRemovedOnOneSideStaysForWhatTheOtherPutInIt) {
    const Version base = makeBase(false);
    Version ours = copyOf(base), theirs = copyOf(base);
    // Removing the block takes S4's item with it, but not its definition; the table has to be
    // rebuilt separately.
    ours.tree.remove(findBlock(ours.tree, u"B"));
    StringDefTable rest;
    for (const auto& [id, d] : ours.table)
        if (id != 4) rest.put(StringDef(d));
    ours.table = rest;
    theirs.tree.insertLast(findBlock(theirs.tree, u"B"), u"S6", 6);
    theirs.table.put(def(6, u"S6", u"Six"));
    const Merge3Result r = merge(base, ours, theirs);
    // B comes back for S6 alone. S4 stays out, since theirs did not change it and so nothing
    // speaks against its removal.
    EXPECT_EQ(treeText(r.tree), "A:0{S1:1 S2:2 S3:3} B:0{S6:6} C:0");
    EXPECT_EQ(r.table.find(4), nullptr);
    ASSERT_NE(r.table.find(6), nullptr);
    ASSERT_EQ(r.conflicts.size(), 1u);
    EXPECT_EQ(r.conflicts[0].field, ConflictField::Presence);
    // Here the version in the file is theirs, because the block exists; ours is recorded as
    // absent.
    EXPECT_EQ(r.conflicts[0].kept, MergeSide::Theirs);
    EXPECT_FALSE(r.conflicts[0].ours.present);
}

// Files decide the depth and the number of like blocks: 100,000 levels, and 20,000 blocks of
// one label side by side, merge without recursion and without comparing each with each.
TEST(Merge3Tree, DeepTreesAndManyLikeBlocks) {
    Version base;
    Item deepest = BlockTree::NONE;
    // Every block has the same label, so the levels differ only in where they stand and, at the
    // bottom, in the string they hold.
    for (int level = 0; level < 100000; ++level) deepest = base.tree.insertLast(deepest, u"L");
    base.tree.insertLast(deepest, u"S1", 1);
    base.table.put(def(1, u"S1", u"One"));
    Version ours = copyOf(base), theirs = copyOf(base);
    // Ours renames the deepest block while theirs adds a string to it. The merge must recognise
    // the two as one block although their labels differ.
    ours.tree.setLabel(ours.tree.parent(findData(ours.tree, 1)), u"Bottom");
    theirs.tree.insertLast(theirs.tree.parent(findData(theirs.tree, 1)), u"S2", 2);
    theirs.table.put(def(2, u"S2", u"Two"));
    const Merge3Result deep = merge(base, ours, theirs);
    EXPECT_TRUE(deep.clean());
    // 100,000 blocks and the strings S1 and S2.
    EXPECT_EQ(deep.tree.size(), 100002u);
    const Item bottom = deep.tree.parent(findData(deep.tree, 2));
    EXPECT_EQ(deep.tree.label(bottom), u"Bottom");
    // Top-level items have depth 0, so the block on level 100,000 has depth 99,999.
    EXPECT_EQ(deep.tree.depth(bottom), 99999u);

    Version wide;
    for (uint16_t id = 1; id <= 20000; ++id) {
        // All blocks are called X and all strings S; only the id inside tells one block from the
        // next.
        wide.tree.insertLast(wide.tree.insertLast(BlockTree::NONE, u"X"), u"S", id);
        wide.table.put(def(id, u"S", u"Text"));
    }
    Version fewer = copyOf(wide), renamed = copyOf(wide);
    // Takes out the block with id 1 and its item. The definition stays in the table, as this test
    // is about the tree.
    fewer.tree.remove(fewer.tree.firstTopLevel());
    renamed.tree.setLabel(renamed.tree.lastChild(BlockTree::NONE), u"Last");
    const Merge3Result r = merge(wide, fewer, renamed);
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.tree.childCount(BlockTree::NONE), 19999u);
    // The first block left must be the one with id 2. Matching like blocks by position would
    // instead pair each of them with its neighbour.
    EXPECT_EQ(r.tree.data(r.tree.firstChild(r.tree.firstTopLevel())), 2u);
    EXPECT_EQ(r.tree.label(r.tree.lastChild(BlockTree::NONE)), u"Last");
}

TEST(Merge3, SameAdditionsOnBothSidesAreTakenOnce) {
    const Version base = makeBase(false);
    Version ours = copyOf(base);
    // A new block has no id and no counterpart in base; the two sides' blocks can be matched only
    // with each other. Taking each as an addition of its own would give "New" twice.
    const Item block = ours.tree.insertLast(BlockTree::NONE, u"New");
    ours.tree.insertLast(block, u"S9", 9);
    ours.table.put(def(9, u"S9", u"Nine"));
    const Version theirs = copyOf(ours);
    const Merge3Result r = merge(base, ours, theirs);
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(treeText(r.tree), treeText(ours.tree));
    EXPECT_EQ(r.table, ours.table);
}

TEST(Merge3, HeaderValues) {
    Version base = makeBase(false);
    Version ours = copyOf(base), theirs = copyOf(base);
    // Only theirs changes ver, so its value is taken without a conflict.
    theirs.table.ver = 0x0102;
    theirs.table.foni = 3;
    Merge3Result r = merge(base, ours, theirs);
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.table.ver, 0x0102);
    // The changed foni of theirs is neither taken nor reported: the merged table has 0.
    EXPECT_EQ(r.table.foni, 0);
    // Now both sides differ from the 0x0100 of base and from each other, which makes ver a
    // conflict. The format was changed by ours alone and merges without one.
    ours.table.ver = 0x0101;
    ours.table.format = 2;
    r = merge(base, ours, theirs);
    EXPECT_EQ(r.table.ver, 0x0101);
    EXPECT_EQ(r.table.format, 2);
    ASSERT_EQ(r.conflicts.size(), 1u);
    EXPECT_EQ(r.conflicts[0].subject, ConflictSubject::Header);
    EXPECT_EQ(r.conflicts[0].theirs.number, 0x0102);
}

TEST(ConflictFile, OneConflictPerLineWithAllThreeVersions) {
    const Version base = makeBase(true);
    Version ours = makeSide(true, true, {Aspect::Translation, 0});
    Version theirs = makeSide(true, true, {Aspect::Translation, 1});
    theirs.table.find(kTarget)->translation = u"\u00c4\"\\\n";
    // The second argument has no effect here, because TARGET is in base.
    Version removed = makeSide(true, false, {Aspect::Removed, 0});
    const Merge3Result changed = merge(base, ours, theirs);
    EXPECT_EQ(conflictFileText(changed.conflicts),
              "{\"quorvelConflicts\": 1,\n \"conflicts\": [\n"
              "  {\"subject\": \"string\", \"id\": 5, \"field\": \"translation\", \"kept\": \"ours\", "
              "\"base\": \"Ziel\", \"ours\": \"A-3\", \"theirs\": \"\\u00c4\\\"\\\\\\u000a\"}\n ]}\n");
    // Ours removed the string and theirs changed its translation. A presence conflict writes whole
    // definitions, not a single field, and null for the side that no longer has the string.
    const Merge3Result gone = merge(base, removed, ours);
    EXPECT_EQ(conflictFileText(gone.conflicts),
              "{\"quorvelConflicts\": 1,\n \"conflicts\": [\n"
              "  {\"subject\": \"string\", \"id\": 5, \"field\": \"presence\", \"kept\": \"ours\", \"base\": "
              "{\"id\": 5, \"name\": \"TARGET\", \"defaultText\": \"Target\", \"translation\": \"Ziel\", "
              "\"translated\": 0, \"description\": \"the target\"}, \"ours\": null, \"theirs\": "
              "{\"id\": 5, \"name\": \"TARGET\", \"defaultText\": \"Target\", \"translation\": \"A-3\", "
              "\"translated\": 0, \"description\": \"the target\"}}\n ]}\n");
    // The path names the item as it stands in the merged tree, [B, TARGET], while the three
    // versions name the parent blocks only.
    Version moved = makeSide(true, true, {Aspect::Place, 0}), movedOther = makeSide(true, true, {Aspect::Place, 1});
    EXPECT_EQ(conflictFileText(merge(base, moved, movedOther).conflicts),
              "{\"quorvelConflicts\": 1,\n \"conflicts\": [\n"
              "  {\"subject\": \"tree\", \"id\": 5, \"path\": [\"B\", \"TARGET\"], \"field\": \"place\", \"kept\": "
              "\"ours\", \"base\": [\"A\"], \"ours\": [\"B\"], \"theirs\": [\"C\"]}\n ]}\n");
    // An empty list is still a complete document with its version number.
    EXPECT_EQ(conflictFileText({}), "{\"quorvelConflicts\": 1,\n \"conflicts\": []}\n");
}

TEST(ConflictFile, ReadsBackWhatItWroteAndWhatAPersonEdited) {
    std::vector<MergeConflict> conflicts;
    // The members are given in the order subject, field, id, path, base, ours, theirs, kept.
    MergeConflict header{ConflictSubject::Header, ConflictField::Ver, 0, {}, {}, {}, {}, MergeSide::Ours};
    header.base.number = 256;
    header.ours.number = 257;
    // An absent version is different from a value of 0 and has to come back as absent.
    header.theirs.present = false;
    conflicts.push_back(header);
    // The path holds a high surrogate without a partner, which comes back intact only if such a
    // unit is written as an escape and not converted to UTF-8.
    MergeConflict order{ConflictSubject::Tree, ConflictField::Order, 0, {u"Menus", u"\xd800 lone"}, {}, {}, {},
                        MergeSide::Theirs};
    order.base.list = {u"a", u"b"};
    order.ours.list = {u"b", u"a"};
    // An empty list that is present: it must not be read back as an absent version.
    order.theirs.list = {};
    conflicts.push_back(order);
    // 65535 is the highest id that fits into 16 bits; the refused 70000 in the next test lies
    // beyond it.
    MergeConflict text{ConflictSubject::String, ConflictField::Description, 65535, {}, {}, {}, {}, MergeSide::Ours};
    text.base.text = u"\"\\\t\u00e4\U0001F600";
    conflicts.push_back(text);
    const ConflictFileRead read = readConflictFile(conflictFileText(conflicts));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.conflicts, conflicts);

    // Another layout, members in another order, UTF-8 and the short escapes.
    const ConflictFileRead edited = readConflictFile(
        "{ \"conflicts\" : [ { \"theirs\": \"T\\/\", \"ours\": \"\u00c4\", \"base\": null, \"kept\": \"ours\",\n"
        "  \"field\": \"name\", \"id\": 7, \"subject\": \"string\" } ],\r\n\t\"quorvelConflicts\": 1 }");
    // The values come before "field" and "subject" here, so the reader cannot rely on knowing the
    // kind of a value when it meets it. The version number also comes after the list.
    ASSERT_TRUE(edited.ok()) << edited.error;
    ASSERT_EQ(edited.conflicts.size(), 1u);
    EXPECT_EQ(edited.conflicts[0].field, ConflictField::Name);
    EXPECT_EQ(edited.conflicts[0].id, 7u);
    // null stands for a version that does not exist, not for an empty text.
    EXPECT_FALSE(edited.conflicts[0].base.present);
    EXPECT_EQ(edited.conflicts[0].ours.text, u"\u00c4");
    EXPECT_EQ(edited.conflicts[0].theirs.text, u"T/");
}

TEST(ConflictFile, RefusesWhatItIsNot) {
    // This text is 38 characters long, so the first conflict's opening brace is at offset 38, the
    // position given for a missing member or an unknown field.
    const std::string head = "{\"quorvelConflicts\": 1, \"conflicts\": [";
    // Valid members shared by several cases, so that what each case adds is the one thing wrong
    // with it.
    const std::string good = "\"subject\": \"string\", \"id\": 1, \"field\": \"name\", \"kept\": \"ours\", ";
    struct Case {
        std::string text;
        // The complete message. Conflicts are counted from 1 in it.
        const char* error;
        // Counted from 0 into the text. In "12.5" it is 2, the position of the point; for a string
        // that is not closed it is the length of the text, 5 for the last case.
        size_t offset;
    };
    const Case cases[] = {
        {"", "the text ends where a value was due", 0},
        {"{\"quorvelConflicts\": 2, \"conflicts\": []}", "not a conflict file of this version (\"quorvelConflicts\": 1)", 0},
        {"{\"quorvelConflicts\": 1}", "no list of conflicts", 0},
        {head + "{" + good + "\"base\": \"a\", \"ours\": \"b\"}]}", "conflict 1: no theirs", 38},
        {head + "{\"subject\": \"string\", \"id\": 70000, \"field\": \"name\", \"kept\": \"ours\"}]}",
         "conflict 1: a number out of range", 66},
        {head + "{\"subject\": \"string\", \"id\": 1, \"field\": \"colour\", \"kept\": \"ours\"}]}",
         "conflict 1: an unknown field", 38},
        {head + "{" + good + "\"base\": 1, \"ours\": \"b\", \"theirs\": \"c\"}]}", "conflict 1: a text was due", 110},
        {head + "]} x", "text after the end of the document", 41},
        {"[[[[[[[[[[1]]]]]]]]]]", "nested too deeply", 6},
        {"\"a\\x\"", "an unknown escape", 3},
        {"\"a\\u12g4\"", "a \\u escape that is not hexadecimal", 6},
        {"\"a\nb\"", "a control character inside a string", 2},
        {"12.5", "a number that is not whole", 2},
        {"123456789012345678901234567890", "a number out of range", 13},
        {"\"open", "a string without its closing quote", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ConflictFileRead read = readConflictFile(c.text);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.offset, c.offset);
        // A refused file gives no conflicts at all, so a caller cannot take part of a list for the
        // whole.
        EXPECT_TRUE(read.conflicts.empty());
    }
}

}  // namespace
}  // namespace quorvel
