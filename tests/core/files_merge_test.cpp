// Merging a newer release into the loaded definitions: every outcome of the rules, the tree and
// header values taken over, and the two refusals.
#include <gtest/gtest.h>

#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/SaveDefinitions.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

using testing::treeText;

// The id is set before the name and description because both are built from idText(). The
// remaining fields come straight from the arguments, so a table row spells out just what the merge
// rules look at: default text, translation and the translated value.
StringDef def(uint16_t id, std::u16string defaultText, std::u16string translation, int32_t translated) {
    StringDef d;
    d.id = id;
    d.name = u"N" + d.idText();
    d.defaultText = std::move(defaultText);
    d.translation = std::move(translation);
    d.translated = translated;
    d.description = u"about " + d.idText();
    return d;
}

// One row holds the incoming definition (N), the one already loaded (O) and the expected
// translation and value. previous is read only when hasPrevious is true; the rows without an O
// leave it as {}. The expected default text, name and description need no field, since they are
// compared with incoming.
struct RuleCase {
    const char* row;
    StringDef incoming;
    bool hasPrevious;
    StringDef previous;
    std::u16string translation;
    int32_t translated;
};

// Zero means not translated, and 15 and 7 both count as translated. The row with 7 shows that O's
// own value is carried over rather than replaced by 15, and its text " Los\r\n" shows that a kept
// translation is not trimmed.
TEST(MergeRules, EveryOutcome) {
    const RuleCase cases[] = {
        {"N translated, same default: N's translation, translated", def(1, u"Start", u"Starten", 15), true,
         def(1, u"Start", u"Los", 15), u"Starten", 15},
        {"N translated, other default: N's translation, not translated", def(1, u"Start now", u"Starten", 15), true,
         def(1, u"Start", u"Los", 15), u"Starten", 0},
        {"N translated, no O, default not empty: not translated", def(1, u"Start", u"Starten", 15), false, {},
         u"Starten", 0},
        {"N translated, no O, default empty: translated", def(1, u"", u"Starten", 15), false, {}, u"Starten", 15},
        {"N not translated, O translated, same default: O's translation and value", def(1, u"Start", u"Neu", 0), true,
         def(1, u"Start", u" Los\r\n", 7), u" Los\r\n", 7},
        {"N translation blank, O translated, same default", def(1, u"Start", u" \t\r\n", 15), true,
         def(1, u"Start", u"Los", 15), u"Los", 15},
        {"N not translated, O translated, other default: O's translation, not translated",
         def(1, u"Start now", u"", 0), true, def(1, u"Start", u"Los", 15), u"Los", 0},
        {"N not translated, O not translated: N's translation", def(1, u"Start", u"Neu", 0), true,
         def(1, u"Start", u"Los", 0), u"Neu", 0},
        {"N blank translated, O not translated: N's translation, not translated", def(1, u"Start", u"  ", 15), true,
         def(1, u"Start", u"Los", 0), u"  ", 0},
        {"N not translated, no O", def(1, u"Start", u"Neu", 0), false, {}, u"Neu", 0},
    };
    // Tables and trees are built anew for each row, because a successful merge overwrites the
    // current ones and would leak into the next row.
    for (const auto& c : cases) {
        StringDefTable current;
        current.ver = 0x0100;
        // Without a previous definition, id 1 must be absent from the table; inserting an empty
        // one would test the rules for an untranslated O instead.
        if (c.hasPrevious) current.findOrInsert(1) = c.previous;
        // Id 99 exists only on the loaded side, so a merge that joined both tables would leave a
        // count of 2.
        current.findOrInsert(99) = def(99, u"only before", u"nur vorher", 15);
        StringDefTable incoming;
        // The incoming version is one step above the loaded 0x0100, so the merge is accepted, and
        // the new version and format can be checked afterwards.
        incoming.ver = 0x0101;
        incoming.format = 4;
        incoming.findOrInsert(1) = c.incoming;
        BlockTree tree, incomingTree;
        tree.insertLast(BlockTree::NONE, u"old", 0);
        // The inner call runs first and returns the block that becomes the parent of "Start",
        // which gives the nested text "Block:0{Start:1}" expected below.
        incomingTree.insertLast(incomingTree.insertLast(BlockTree::NONE, u"Block", 0), u"Start", 1);

        MergeResult r = mergeDefinitions(tree, current, incomingTree, incoming);
        ASSERT_EQ(r.status, MERGE_OK) << c.row;
        ASSERT_EQ(current.count(), 1u) << c.row;  // definitions only the previous table held are dropped
        const StringDef& n = *current.find(1);
        EXPECT_EQ(n.translation, c.translation) << c.row;
        EXPECT_EQ(n.translated, c.translated) << c.row;
        EXPECT_EQ(n.defaultText, c.incoming.defaultText) << c.row;
        EXPECT_EQ(n.name, c.incoming.name) << c.row;
        EXPECT_EQ(n.description, c.incoming.description) << c.row;
        EXPECT_EQ(treeText(tree), "Block:0{Start:1}") << c.row;
        EXPECT_EQ(current.ver, 0x0101) << c.row;
        EXPECT_EQ(current.format, 4) << c.row;
    }
}

// The same four objects serve all three merges: the refused one must leave tree and table as they
// were, and the later ones show that only the versions stood in the way.
TEST(Merge, OlderVersionIsRefusedAndChangesNothing) {
    StringDefTable current;
    current.ver = 0x0102;
    current.findOrInsert(1) = def(1, u"A", u"B", 15);
    BlockTree tree;
    tree.insertLast(BlockTree::NONE, u"kept", 0);
    StringDefTable incoming;
    incoming.ver = 0x0101;
    incoming.findOrInsert(2);
    BlockTree incomingTree;
    incomingTree.insertLast(BlockTree::NONE, u"new", 0);
    MergeResult r = mergeDefinitions(tree, current, incomingTree, incoming);
    EXPECT_EQ(r.status, MERGE_OLDER_VERSION);
    // The result carries both versions on a refusal, so a caller can name them without going back
    // to the tables.
    EXPECT_EQ(r.incomingVer, 0x0101);
    EXPECT_EQ(r.currentVer, 0x0102);
    EXPECT_EQ(treeText(tree), "kept:0");
    EXPECT_EQ(current.count(), 1u);
    EXPECT_EQ(current.ver, 0x0102);

    incoming.ver = 0x0102;  // equal versions merge
    EXPECT_EQ(mergeDefinitions(tree, current, incomingTree, incoming).status, MERGE_OK);
    EXPECT_EQ(treeText(tree), "new:0");

    // Versions compare as unsigned 16-bit numbers.
    current.ver = 0x7FFF;
    // Read as signed 16-bit numbers, 0x8000 would be -32768 and lie below 0x7FFF (32767), so this
    // merge would be refused as older.
    incoming.ver = 0x8000;
    EXPECT_EQ(mergeDefinitions(tree, current, incomingTree, incoming).status, MERGE_OK);
}

TEST(mergeFile, SameFileLoadFailureAndSuccess) {
    testing::ScratchDir dir;
    const auto work = dir / "work.strdef";
    const auto next = dir / "next.strdef";
    {
        // Both files come from one tree and table: the second adds a definition and renames the
        // top block, so the label alone tells which file's tree is loaded.
        BlockTree t;
        StringDefTable s;
        s.ver = 0x0100;
        t.insertLast(BlockTree::NONE, u"v1", 0);
        s.findOrInsert(1) = def(1, u"Hello", u"", 0);
        ASSERT_TRUE(SaveDefinitions(t, s, work).ok());
        t.setLabel(t.firstTopLevel(), u"v2");
        s.ver = 0x0200;
        s.findOrInsert(2) = def(2, u"New", u"", 0);
        ASSERT_TRUE(SaveDefinitions(t, s, next).ok());
    }
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(ReadDefinitions(work, tree, table).ok());
    // The translation is set in memory only, and the file on disk still holds an empty one. The
    // merge must therefore work from the table passed in, not from the loaded file.
    table.find(1)->translation = u"Hallo";
    table.find(1)->translated = 15;

    EXPECT_EQ(mergeFile(work, work, tree, table).status, MERGE_SAME_FILE);
    // Letter case makes another path: the file is read (and here not found).
    MergeResult other = mergeFile(dir / "WORK.strdef", work, tree, table);
    EXPECT_EQ(other.status, MERGE_LOAD_FAILED);
    // The reader's own result is passed on inside the merge result, so the cause of the failure
    // stays available.
    EXPECT_EQ(other.load.status, LOAD_OPEN_ERROR);
    EXPECT_EQ(treeText(tree), "v1:0");

    MergeResult r = mergeFile(next, work, tree, table);
    ASSERT_EQ(r.status, MERGE_OK);
    EXPECT_EQ(treeText(tree), "v2:0");
    EXPECT_EQ(table.ver, 0x0200);
    EXPECT_EQ(table.count(), 2u);
    // Definition 1 arrives untranslated with the same default "Hello", so the loaded "Hallo" and
    // its 15 survive. Definition 2 has no loaded counterpart and stays at 0.
    EXPECT_EQ(table.find(1)->translation, u"Hallo");
    EXPECT_EQ(table.find(1)->translated, 15);
    EXPECT_EQ(table.find(2)->translated, 0);
}

}  // namespace
}  // namespace quorvel
