// The merge report: what a merge changed, worked out from the definitions before and after it,
// and in agreement with what the merge rules did.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/Merge.h"
#include "files/MergeReport.h"
#include "files/MergeReportFile.h"

namespace quorvel {
namespace {

// Checks how a merge is reported, in three stages that share small hand-built tables of string
// definitions. The first compares two tables with compareForMerge and expects exact entries in
// ascending id order. The second runs mergeDefinitions, which changes its table in place, so a
// copy taken beforehand serves as the "before" side of the comparison. The last sends a kept
// report through encodeMergeReport and decodeMergeReport, then feeds the decoder damaged text. The
// helper at the top finds or inserts an id and overwrites name, texts and mark, so omitted
// arguments leave a string untranslated.
void put(StringDefTable& table, uint16_t id, std::u16string name, std::u16string text, std::u16string translation = {},
         int32_t translated = 0) {
    StringDef& d = table.findOrInsert(id);
    d.name = std::move(name);
    d.defaultText = std::move(text);
    d.translation = std::move(translation);
    d.translated = translated;
}

TEST(MergeReport, NewRemovedAndChangedDefaultsInIdOrder) {
    StringDefTable before;
    // This string loses its translation in the second table but keeps its default text, and no
    // entry is expected for it: a translation that is merely missing afterwards does not count as
    // a change here.
    put(before, 1, u"KEEP", u"Start", u"Starten", 15);
    // A mark of 1 is enough for wasTranslated, just as 15 is for id 5; the 0 of id 6 gives false.
    put(before, 2, u"GONE", u"Old text", u"Alter Text", 1);
    put(before, 5, u"CHANGED", u"Stop", u"Stopp", 15);
    put(before, 6, u"BLANKS", u"Pause", u"", 0);
    put(before, 0x8000, u"HIGH", u"High");
    StringDefTable after;
    put(after, 1, u"KEEP", u"Start");
    put(after, 3, u"NEW", u"Fresh");
    // Name and default text both change. The entry is expected to carry the new name, while a
    // removed string such as id 2 can only show its old one.
    put(after, 5, u"CHANGED2", u"Stop now");
    put(after, 6, u"BLANKS", u"Pause ");  // compared exactly, as the merge rules compare
    put(after, 0x8000, u"HIGH", u"High");
    // The highest id must come last; ordered as a signed 16-bit number it would be -1 and come
    // first. Its empty default text still makes it an added string.
    put(after, 0xFFFF, u"LAST", u"");

    const MergeReport report = compareForMerge(before, after);
    struct Expected {
        MergeChange change;
        uint16_t id;
        std::u16string name, oldDefault, newDefault;
        bool wasTranslated;
    };
    const Expected expected[] = {
        {MergeChange::Removed, 2, u"GONE", u"Old text", u"", true},
        {MergeChange::Added, 3, u"NEW", u"", u"Fresh", false},
        {MergeChange::DefaultChanged, 5, u"CHANGED2", u"Stop", u"Stop now", true},
        {MergeChange::DefaultChanged, 6, u"BLANKS", u"Pause", u"Pause ", false},
        {MergeChange::Added, 0xFFFF, u"LAST", u"", u"", false},
    };
    // Stops the test on a wrong size, because the loop below indexes both lists with the same i.
    ASSERT_EQ(report.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const MergeReportEntry& e = report.entries[i];
        EXPECT_EQ(e.change, expected[i].change);
        EXPECT_EQ(e.id, expected[i].id);
        EXPECT_EQ(e.name, expected[i].name);
        EXPECT_EQ(e.oldDefault, expected[i].oldDefault);
        EXPECT_EQ(e.newDefault, expected[i].newDefault);
        EXPECT_EQ(e.wasTranslated, expected[i].wasTranslated);
    }
    EXPECT_EQ(report.count(MergeChange::Added), 2u);
    EXPECT_EQ(report.count(MergeChange::Removed), 1u);
    EXPECT_EQ(report.count(MergeChange::DefaultChanged), 2u);

    EXPECT_TRUE(compareForMerge(before, before).empty());
    // Against an empty table every string on the other side is reported once: six added here, five
    // removed in the next check.
    EXPECT_EQ(compareForMerge(StringDefTable{}, after).count(MergeChange::Added), after.count());
    EXPECT_EQ(compareForMerge(before, StringDefTable{}).count(MergeChange::Removed), before.count());
}

TEST(MergeReport, AgreesWithTheMerge) {
    BlockTree tree;
    StringDefTable table;
    put(table, 1, u"A", u"One", u"Eins", 15);
    put(table, 2, u"B", u"Two", u"Zwei", 15);
    put(table, 3, u"C", u"Three", u"Drei", 15);
    put(table, 5, u"E", u"Five", u"F\u00FCnf?", 0);  // a draft: only marked translations go over
    put(table, 6, u"F", u"Six", u"Sechs?", 0);        // the same draft in the merged file: kept
    put(table, 7, u"G", u"Seven", u"Sieben?", 0);     // a draft of a text that changed: gone too
    put(table, 8, u"H", u"Eight", u"Acht", 15);        // the merged file's own translation wins
    BlockTree incomingTree;
    const BlockTree::Item block = incomingTree.insertLast(BlockTree::NONE, u"Strings", 0);
    StringDefTable incoming;
    put(incoming, 1, u"A", u"One");
    put(incoming, 2, u"B", u"Two!");
    // The incoming file brings a marked translation for a new string, yet the loop below expects
    // the merged string to have mark 0.
    put(incoming, 4, u"D", u"Four", u"Vier", 15);
    put(incoming, 5, u"E", u"Five");
    put(incoming, 6, u"F", u"Six", u"Sechs?", 0);
    put(incoming, 7, u"G", u"Seven!");
    put(incoming, 8, u"H", u"Eight", u"Achte", 15);
    // Every incoming string is also hung under the one block, so the incoming tree and table name
    // the same ids.
    for (auto& [id, d] : incoming) incomingTree.insertLast(block, d.name, id);
    // Equal versions keep the merge from being refused because the incoming file is older.
    incoming.ver = table.ver;

    // Must be copied before the merge, which writes its result into table.
    const StringDefTable before = table;
    ASSERT_TRUE(mergeDefinitions(tree, table, incomingTree, incoming).ok());
    const MergeReport report = compareForMerge(before, table);
    // Every string the report calls changed or new with a default text is untranslated now;
    // every string it does not name kept its translation.
    for (auto& [id, d] : table) {
        // The init capture copies the id, since a structured binding cannot be captured directly
        // before C++20. Id 3 is not visited, as the merge has removed it from the table.
        const auto entry = std::find_if(report.entries.begin(), report.entries.end(),
                                        [id = id](const MergeReportEntry& e) { return e.id == id; });
        if (entry == report.entries.end() || entry->change == MergeChange::TranslationReplaced) {
            // Looking the id up in the old table relies on new strings having an Added entry,
            // which sends them to the other branch. For id 8 the text differs but the mark is 15
            // on both sides.
            EXPECT_EQ(d.translated, before.find(id)->translated) << id;
        } else {
            EXPECT_EQ(d.translated, 0) << id;
        }
    }
    // The entries stand for ids 2, 3, 4, 5, 7 and 8 in that order; 1 and 6 came through unchanged
    // and have none. The fixed indexes below depend on this size.
    ASSERT_EQ(report.entries.size(), 6u);
    EXPECT_EQ(report.entries[0].change, MergeChange::DefaultChanged);
    EXPECT_EQ(report.entries[1].change, MergeChange::Removed);
    EXPECT_EQ(report.entries[1].oldDefault, u"Three");
    EXPECT_EQ(report.entries[2].change, MergeChange::Added);
    EXPECT_EQ(report.entries[3].change, MergeChange::DraftDropped);
    EXPECT_EQ(report.entries[3].id, 5);
    EXPECT_EQ(report.entries[3].oldTranslation, u"F\u00FCnf?");
    // The draft is gone from the merged table, so the report entry is what still holds its text.
    EXPECT_EQ(table.find(5)->translation, u"");
    EXPECT_EQ(report.entries[4].change, MergeChange::DefaultChanged);
    EXPECT_EQ(report.entries[4].oldTranslation, u"Sieben?");
    EXPECT_EQ(table.find(7)->translation, u"");
    // Counts ids 5 and 7, whose old translations had mark 0. Ids 2, 3 and 8 had marked ones, which
    // are not drafts.
    EXPECT_EQ(report.draftsDropped(), 2u);
    EXPECT_FALSE(report.entries[0].draftDropped());  // a marked translation goes over
    EXPECT_EQ(report.entries[5].change, MergeChange::TranslationReplaced);
    EXPECT_EQ(report.entries[5].oldTranslation, u"Acht");
    EXPECT_EQ(report.entries[5].newTranslation, u"Achte");
    EXPECT_FALSE(report.entries[5].draftDropped());
    // Lists the changed, removed and added strings. Ids 5 and 8 have entries too but are left out,
    // because their default text stayed the same.
    EXPECT_EQ(report.otherStrings(), (std::vector<uint16_t>{2, 3, 4, 7}));  // the same strings keep theirs
}

TEST(MergeReportFile, KeepsEveryFieldAndRefusesWhatItDidNotWrite) {
    KeptMergeReport kept;
    kept.previousVer = 0x0103;
    kept.mergedVer = 0x0104;
    kept.keptIn = "/state/x \xC3\xA4.before-merge.strdef";
    MergeReportEntry e;
    e.change = MergeChange::DefaultChanged;
    e.id = 0xFFFF;
    // The quote and the backslash would break the encoded text if they were written without
    // escaping.
    e.name = u"N\"A\\ME";
    e.oldDefault = u"Old\r\ntext \xD800";  // a lone surrogate comes back as it was
    e.newDefault = u"New";
    e.wasTranslated = true;
    e.oldTranslation = u"Alt";
    kept.report.entries = {e};
    // Settling 9, 3 and 9 must leave 3 and 9: the list stays sorted and a repeated id is not added
    // twice.
    kept.settle(9);
    kept.settle(3);
    kept.settle(9);
    EXPECT_EQ(kept.settled, (std::vector<uint16_t>{3, 9}));

    KeptMergeReport back;
    std::string error;
    ASSERT_TRUE(decodeMergeReport(encodeMergeReport(kept), back, error)) << error;
    EXPECT_EQ(back.previousVer, kept.previousVer);
    EXPECT_EQ(back.mergedVer, kept.mergedVer);
    EXPECT_EQ(back.keptIn, kept.keptIn);
    EXPECT_EQ(back.settled, kept.settled);
    ASSERT_EQ(back.report.entries.size(), 1u);
    const MergeReportEntry& b = back.report.entries[0];
    EXPECT_EQ(b.change, e.change);
    EXPECT_EQ(b.id, e.id);
    EXPECT_EQ(b.name, e.name);
    EXPECT_EQ(b.oldDefault, e.oldDefault);
    EXPECT_EQ(b.newDefault, e.newDefault);
    EXPECT_TRUE(b.wasTranslated);
    EXPECT_EQ(b.oldTranslation, e.oldTranslation);

    const std::string good = encodeMergeReport(kept);
    std::string wrongChange = good, bigId = good;
    // Swaps one letter of the change's name and keeps the length, so the unknown name is the sole
    // difference from the good text.
    wrongChange.replace(wrongChange.find("default-changed"), 15, "default-chan9ed");
    // 65536 is one more than a 16-bit id can hold; cut down to 16 bits it would pass as id 0.
    bigId.replace(bigId.find("65535"), 5, "65536");
    for (const std::string& bad : {std::string(), std::string("{}"), good.substr(0, good.size() / 2), wrongChange, bigId,
                                   std::string("{\"format\": \"quorvel merge report 2\"}")}) {
        // A fresh copy for each bad text, so that what one failed decode does to it cannot show up
        // in the next round.
        KeptMergeReport untouched = kept;
        EXPECT_FALSE(decodeMergeReport(bad, untouched, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(untouched.settled, kept.settled);  // left as it was
    }
}

}  // namespace
}  // namespace quorvel
