// The quality checks of a translation against its default text: true findings and the look-alikes
// that must not fire, consistency across a file, acceptances and their file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/TextCodec.h"
#include "model/Trim.h"
#include "quality/AcceptedFindings.h"
#include "quality/QualityChecks.h"
#include "quality/TableQuality.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

// Compares the quality checks' findings with exact expected lines, so a change of wording in
// findingLine breaks these tests as well. Single pairs go straight to compareWithDefault; the
// table tests build a StringDefTable and run checkTableQuality over it. Consistency is also asked
// string by string through checkStringQuality, with and without a DefaultTextIndex, and has to
// name the same ids each way. The last tests set accepted findings apart from the open ones and
// carry the acceptances through parse, text and a file on disk.
std::vector<std::string> linesOf(const std::vector<QualityFinding>& findings) {
    std::vector<std::string> lines;
    for (const QualityFinding& f : findings) lines.push_back(findingLine(f));
    return lines;
}

// One row: the expected lines must match in number and order, and an empty list means that no
// check may report anything.
struct PairCase {
    const char16_t* defaultText;
    const char16_t* translation;
    std::vector<std::string> expected;  // every finding of every check
};

TEST(QualityChecks, PairsOfDefaultTextAndTranslation) {
    // Every row runs under all checks, so a row placed under one heading must also stay clean
    // under the others. Numbered placeholders are matched by position and type: for "%s: %d"
    // number 1 is the string and number 2 the integer, so "%2$d: %1$s" passes, while "%2$s: %1$d"
    // swaps the types and is reported.
    const PairCase cases[] = {
        // placeholders
        {u"%d files", u"%d Dateien", {}},
        {u"%d files", u"Dateien", {"placeholders: lacks %d"}},
        {u"%5.1f V", u"%.1f V", {"placeholders: lacks %5.1f; has %.1f the default text does not"}},
        {u"%-08lu of %s", u"%-08lu von %s", {}},
        {u"%s of %d", u"%d von %s", {"placeholders: %d, %s in another order than %s, %d (use %1$s to reorder)"}},
        {u"%1$s of %2$d", u"%2$d von %1$s", {}},
        {u"{0} of {1}", u"{1} von {0}", {}},
        {u"Copy %1 to %2", u"%2 aus %1 kopieren", {}},
        {u"Copy %1 to %2", u"Kopieren", {"placeholders: lacks %1, %2"}},
        {u"Program %1 of %2", u"Programm %1 von %1", {"placeholders: lacks %2; has %1 the default text does not"}},
        {u"Level 100%10", u"Stufe 100%10", {}},
        {u"{name} saved", u"{Name} gespeichert",
         {"placeholders: lacks {name}; has {Name} the default text does not"}},
        {u"Level 100%", u"Stufe 100 %", {}},
        {u"100% sure", u"100% sicher", {}},
        {u"50%% off", u"50%% Rabatt", {}},
        {u"50%% off", u"50 % Rabatt", {"placeholders: lacks %%"}},
        {u"%%d left", u"%d \u00FCbrig", {"placeholders: lacks %%; has %d the default text does not"}},
        {u"Press {", u"Dr\u00FCcke {", {}},
        {u"Set {{x}}", u"Setze {{x}}", {}},
        {u"a { b } c", u"x { y } z", {}},
        // symbols
        {u"\u25B2 Up", u"\u25B2 Hoch", {}},
        {u"\u25B2 Up", u"Hoch", {"symbols: lacks \u25B2 (U+25B2)"}},
        {u"Up \u25B2\u25B2", u"Hoch \u25B2", {"symbols: \u25B2 (U+25B2) 1 times, the default text 2"}},
        {u"Temp", u"Temp \u00B0C", {"symbols: has \u00B0 (U+00B0), the default text does not"}},
        {u"\bMenu", u"Men\u00FC", {"symbols: lacks U+0008"}},
        {u"Quote", u"\u00AB Citation \u00BB", {}},
        {u"\u00ABA\u00BB", u"A", {"symbols: lacks \u00AB (U+00AB); lacks \u00BB (U+00BB)"}},
        // lines
        {u"One\r\nTwo", u"Eins\r\nZwei", {}},
        {u"One\r\nTwo", u"Eins Zwei", {"lines: 0 line breaks, the default text 1 line break"}},
        {u"One\r\nTwo", u"Eins\nZwei", {}},
        {u"One", u"Eins\r\n", {}},
        // numbered in the translation, in order in the default text
        {u"%s: %d", u"%2$d: %1$s", {}},
        {u"File %s: %d", u"%2$d: Datei %1$s", {}},
        {u"%s: %d", u"%2$s: %1$d", {"placeholders: lacks %d, %s; has %1$d, %2$s the default text does not"}},
        {u"%s: %d", u"%1$s: %1$s", {"placeholders: lacks %d; has %s the default text does not"}},
        // punctuation
        {u"Name:", u"Nom :", {}},
        {u"Please wait...", u"Bitte warten\u2026", {}},
        {u"Delete?", u"L\u00F6schen", {"punctuation: does not end with \"?\""}},
        {u"Saved.", u"Gespeichert!", {"punctuation: ends with \"!\", the default text with \".\""}},
        {u"Settings", u"Einstellungen.", {"punctuation: ends with \".\", the default text does not"}},
        {u"h", u"Std.", {}},
        {u"%rh", u"% r.F.", {}},
        {u"Reset min./max.", u"Min./Max. zur\u00FCcksetzen", {}},
        {u"Serial no.", u"Seriennr.", {}},
        {u"Serial no.", u"Seriennummer?", {"punctuation: ends with \"?\", the default text with \".\""}},
        {u"Reset all values.", u"Alle Werte zur\u00FCcksetzen", {"punctuation: does not end with \".\""}},
        {u"Please wait.", u"Bitte warten", {"punctuation: does not end with \".\""}},
        {u"Press OK.", u"OK dr\u00FCcken", {"punctuation: does not end with \".\""}},
        {u"Time in h.", u"Zeit in Std.", {}},
        // The device trims a translation: spaces at its ends are never a finding.
        {u" Name", u"Name", {}},
        {u"Total: ", u"Summe:", {}},
        {u"Total", u"Summe ", {}},
        // Full-width endings of Chinese and Japanese.
        {u"Value:", u"\u503C\uFF1A", {}},
        {u"Error!", u"\u30A8\u30E9\u30FC\uFF01", {}},
        {u"Really delete?", u"\u672C\u5F53\u306B\u524A\u9664\u3057\u307E\u3059\u304B\uFF1F", {}},
        {u"Saved.", u"\u4FDD\u5B58\u3057\u307E\u3057\u305F\u3002", {}},
        {u"Delete?", u"\u524A\u9664\u3002", {"punctuation: ends with \".\", the default text with \"?\""}},
        // spaces
        {u"Open file", u"Datei  \u00F6ffnen", {"spaces: doubled space after \"Datei\""}},
        {u"A  B", u"X  Y", {}},
        {u"Open file", u"Datei \u00F6ffnen  ", {}},
        {u"Wait\r\n3 s", u"Warte\r\n3  s", {"spaces: doubled space after \"Warte\\r\\n3\""}},  // one line
        // same
        {u"Save file", u"Save file", {"same: the same as the default text: not translated?"}},
        {u"%d mV", u"%d mV", {}},
        {u"%s: %s", u"%s: %s", {}},
        {u"OK", u"OK", {}},
        {u"Bluetooth", u"Bluetooth", {}},
        {u"Service \u25BA", u"Service \u25BA", {}},
    };
    for (const PairCase& c : cases) {
        // Only the two texts go in, without a table or a speller, so consistency and spelling need
        // tests of their own.
        const auto found = linesOf(compareWithDefault(c.defaultText, c.translation, QualityCheckSet::all()));
        EXPECT_EQ(found, c.expected) << toUtf8(c.defaultText) << " -> " << toUtf8(c.translation);
    }
}

TEST(QualityChecks, OnlyTheChosenChecksRun) {
    QualityCheckSet lines = QualityCheckSet::none();
    lines.add(QualityCheck::Lines);
    // The translation also lacks %d, which the placeholder check would report. Exactly one finding
    // therefore shows that the set limits what runs.
    EXPECT_TRUE(compareWithDefault(u"%d\r\nx.", u"y", lines).size() == 1);
    std::string unknown;
    const auto set = parseQualityCheckList("lines, spaces", unknown);
    // The next line dereferences the result, so the test has to stop here if the list was refused.
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->has(QualityCheck::Spaces) && !set->has(QualityCheck::Same));
    // One unknown name refuses the whole list, although "lines" before it is valid, and the name
    // at fault comes back in `unknown`.
    EXPECT_FALSE(parseQualityCheckList("lines,typo", unknown));
    EXPECT_EQ(unknown, "typo");
    // An empty list is refused too, rather than read as a choice of no checks.
    EXPECT_FALSE(parseQualityCheckList("", unknown));
}

// Builds a table from rows of id, default text, translation and translated mark, where 0 means not
// marked. The name is made from the id, so id 3 becomes S3.
StringDefTable tableOf(std::initializer_list<std::tuple<uint16_t, const char16_t*, const char16_t*, int>> rows) {
    StringDefTable table;
    for (const auto& [id, source, target, translated] : rows) {
        StringDef& def = table.findOrInsert(id);
        def.name = u"S" + fromAscii(std::to_string(id));
        def.defaultText = source;
        def.translation = target;
        def.translated = translated;
    }
    return table;
}

TEST(QualityChecks, ConsistencyNamesTheOtherIdsAndSkipsUntranslatedStrings) {
    // Ids 1 to 3 form the only group that is compared. Id 4 has yet another translation and id 5
    // lacks its %d, so either would add to the results if it were not skipped.
    const StringDefTable table = tableOf({
        {1, u"Off", u"Aus", 1},
        {2, u"Off", u"Ausgeschaltet", 1},
        {3, u"Off", u"Aus ", 1},          // the same once trimmed
        {4, u"Off", u"Abgeschaltet", 0},  // not marked translated: not looked at
        {5, u"On %d", u"", 1},            // blank: not looked at
    });
    const auto all = checkTableQuality(table, {});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(linesOf(all[0].findings),
              std::vector<std::string>{"consistency: the same default text is translated differently in id 2"});
    // Ids 1 and 3 agree with each other but not with id 2, so id 2 gets one finding that names
    // both.
    EXPECT_EQ(all[1].findings[0].otherIds, (std::vector<uint16_t>{1, 3}));
    // Id 3 is reported for its difference from id 2 only; its trailing space does not set it
    // against id 1.
    EXPECT_EQ(all[2].id, 3);

    // One edited string against the table gives what the whole-file check gives.
    StringDef edited = *table.find(2);
    // Only the copy changes; the table still holds "Ausgeschaltet" for id 2.
    edited.translation = u"Aus";
    SpellingContext context;
    // An empty result shows that the edited string is compared with ids 1 and 3 and not with its
    // own older entry in the table.
    EXPECT_TRUE(checkStringQuality(edited, table, {}, context).findings.empty());

    // Thousands of strings may share a default text ("Reserved"): a finding names the first ten
    // others and counts the rest, so that findings do not grow with the square of their number.
    StringDefTable reserved;
    for (uint16_t id = 1; id <= 25; ++id) {
        StringDef& def = reserved.findOrInsert(id);
        def.defaultText = u"Reserved";
        // The 13 odd ids get one translation and the 12 even ids the other, so id 1 differs from
        // 12 strings and id 2 from 13.
        def.translation = id % 2 ? u"Reserviert" : u"Frei";
        def.translated = 1;
    }
    const auto many = checkTableQuality(reserved, {});
    ASSERT_EQ(many.size(), 25u);
    EXPECT_EQ(linesOf(many[0].findings), std::vector<std::string>{"consistency: the same default text is translated "
                                                                  "differently in ids 2, 4, 6, 8, 10, 12, 14, 16, 18, "
                                                                  "20 and 2 more"});
    // The list of ids is cut at the limit while otherCount keeps the full number: for id 1 that is
    // 10 named out of 12, hence "and 2 more" in the line.
    EXPECT_EQ(many[0].findings[0].otherIds.size(), kShownOtherIds);
    EXPECT_EQ(many[0].findings[0].otherCount, 12u);
    EXPECT_EQ(many[1].findings[0].otherCount, 13u);
}

// The whole-file check groups the strings by their default text; checking each string alone
// against the table scans it. Both must name the same other strings, also where default texts
// differ only in the spaces around them and groups interleave by id.
TEST(QualityChecks, ConsistencyOfTheWholeFileAgreesWithEachStringChecked) {
    // Trimmed, these are three default texts: "Off" in three spellings, "On" in two, and
    // "Offline", which begins like "Off" but must stay a group of its own.
    const std::u16string sources[] = {u"Off", u" Off", u"Off\n", u"On", u"\tOn ", u"Offline"};
    // "Aus" and "Aus " count as the same translation, which leaves three that differ.
    const std::u16string targets[] = {u"Aus", u"Aus ", u"Ausgeschaltet", u"An"};
    StringDefTable table;
    unsigned seed = 7;
    for (uint16_t id = 1; id <= 300; ++id) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same table on
        // every run. The picks below use higher bits because the low bits of such a generator
        // repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        // The largest id is 300 * 97 = 29100, which still fits in 16 bits, and no id occurs twice.
        StringDef& def = table.findOrInsert(static_cast<uint16_t>(id * 97));  // ids out of order of texts
        def.name = u"S" + fromAscii(std::to_string(id));
        def.defaultText = sources[(seed >> 8) % std::size(sources)];
        def.translation = targets[(seed >> 16) % std::size(targets)];
        // Leaves about one string in five unmarked, so both ways of checking also have to skip the
        // same strings.
        def.translated = (seed >> 24) % 5 != 0;
    }
    using Others = std::pair<std::vector<uint16_t>, size_t>;  // the first ones named, how many in all
    std::map<uint16_t, Others> whole;
    for (const StringQuality& s : checkTableQuality(table, {}))
        for (const QualityFinding& f : s.findings)
            if (f.check == QualityCheck::Consistency) whole[s.id] = {f.otherIds, f.otherCount};
    // Each string alone, reading the whole table or looking where the index says.
    const DefaultTextIndex index(table);
    // The cast gives both list elements one type; a plain nullptr beside &index would not let the
    // compiler deduce the list.
    for (const DefaultTextIndex* defaultTexts : {static_cast<const DefaultTextIndex*>(nullptr), &index}) {
        QualityOptions options;
        options.defaultTexts = defaultTexts;
        std::map<uint16_t, Others> each;
        SpellingContext context;
        // Unmarked strings are passed in as well. The maps can be equal only if checkStringQuality
        // reports no consistency finding for them, as the whole-file check does.
        for (const auto& [id, def] : table)
            for (const QualityFinding& f : checkStringQuality(def, table, options, context).findings)
                if (f.check == QualityCheck::Consistency) each[id] = {f.otherIds, f.otherCount};
        // Two empty maps would be equal too, so the comparison means something only if there are
        // findings.
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(whole, each) << (defaultTexts ? "index" : "whole table");
    }

    // A string given another default text since the index was made is not named.
    StringDefTable changed = table;
    std::vector<uint16_t> sameAsFirst;
    const StringDef& first = *changed.find(97);
    for (const auto& [id, def] : changed)
        if (id != 97 && isQualityChecked(def) && trimmed(def.defaultText) == trimmed(first.defaultText))
            sameAsFirst.push_back(id);
    // The first two entries are used by index below: one gets another default text, the other
    // stays as it was.
    ASSERT_GE(sameAsFirst.size(), 2u);
    // The index was built from `table` and still lists this id under its old text, so a lookup has
    // to be checked against the string's present default text.
    changed.find(sameAsFirst[0])->defaultText = u"Something else";
    StringDef edited = *changed.find(97);
    // No string in the table has this translation, so every checked string with the same default
    // text differs from it.
    edited.translation = u"Neu";
    // The generated table may have left id 97 unmarked, and an unmarked string would give no
    // finding at all.
    edited.translated = 1;
    QualityOptions options;
    options.defaultTexts = &index;
    SpellingContext context;
    std::vector<uint16_t> named;
    for (const QualityFinding& f : checkStringQuality(edited, changed, options, context).findings)
        if (f.check == QualityCheck::Consistency) named = f.otherIds;
    EXPECT_EQ(std::count(named.begin(), named.end(), sameAsFirst[0]), 0);
    // The unchanged string must still be named; without this, an empty list would satisfy the line
    // above.
    EXPECT_EQ(std::count(named.begin(), named.end(), sameAsFirst[1]), 1);
}

TEST(QualityChecks, AcceptedFindingsAreSetApartPerStringAndCheck) {
    // Both strings lack %d and the closing colon. They share their translation too, so consistency
    // adds nothing to the counts.
    const StringDefTable table = tableOf({{1, u"%d files:", u"Dateien", 1}, {2, u"%d files:", u"Dateien", 1}});
    AcceptedFindings accepted;
    accepted.accept(1, QualityCheck::Placeholders);
    QualityOptions options;
    options.accepted = &accepted;
    const auto all = checkTableQuality(table, options);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(linesOf(all[0].findings), std::vector<std::string>{"punctuation: does not end with \":\""});
    // The accepted check is still listed, apart from the open findings, so it can be shown as
    // accepted.
    EXPECT_EQ(all[0].accepted, std::vector<QualityCheck>{QualityCheck::Placeholders});
    // The acceptance belongs to id 1 alone; id 2 keeps both findings.
    EXPECT_EQ(all[1].findings.size(), 2u);
}

// The input mixes CR LF and LF line ends, a comment, a blank line and lines that cannot be read.
// The byte order mark below is a literal of its own because "\xBF7" would be taken as one longer
// hex escape.
TEST(AcceptedFindingsFile, ReadsKeepsWhatItCannotReadAndWritesBack) {
    std::vector<std::string> unreadable;
    const AcceptedFindings a =
        AcceptedFindings::parse("# reviewed\r\n12 lines\r\n\n3 placeholders\nfuture-check 1\n70000 same\n3 newcheck\n", &unreadable);
    EXPECT_TRUE(a.accepts(12, QualityCheck::Lines));
    EXPECT_TRUE(a.accepts(3, QualityCheck::Placeholders));
    EXPECT_FALSE(a.accepts(3, QualityCheck::Lines));
    // Line numbers count the comment and the blank line. The first entry has a word where the id
    // belongs, and 70000 is above 65535, the largest 16-bit id. In the text below both lines are
    // kept, and the entries follow by number, so 3 comes before 12.
    EXPECT_EQ(unreadable, (std::vector<std::string>{"line 5: future-check 1", "line 6: 70000 same"}));
    // A check this version does not know is kept as an entry.
    EXPECT_EQ(a.text(), "# reviewed\nfuture-check 1\n70000 same\n3 newcheck\n3 placeholders\n12 lines\n");
    // A byte order mark before the first line, as some editors write one, is no part of it.
    EXPECT_TRUE(AcceptedFindings::parse("\xEF\xBB\xBF" "7 same\n", &unreadable).accepts(7, QualityCheck::Same));

    testing::ScratchDir dir;
    const auto file = acceptedFindingsPath(dir / "x.strdef");
    EXPECT_EQ(file.filename(), "x.strdef.accepted");
    // A file that does not exist reads as an empty list and not as an error.
    AcceptedFindingsFile missing = readAcceptedFindings(file);
    EXPECT_TRUE(missing.error.empty() && missing.accepted.empty());
    EXPECT_EQ(writeAcceptedFindings(file, AcceptedFindings{}), "");
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing accepted, no file made

    // The copy brings along the comment and the unreadable lines, so comparing the texts after
    // reading back shows that these survive the file too.
    AcceptedFindings b = a;
    b.accept(7, QualityCheck::Spelling);
    ASSERT_EQ(writeAcceptedFindings(file, b), "");
    const AcceptedFindingsFile back = readAcceptedFindings(file);
    EXPECT_TRUE(back.error.empty());
    EXPECT_EQ(back.accepted.text(), b.text());

    // One byte more than 4 MiB, the smallest size that has to be refused.
    testing::writeBytes(file, testing::Bytes(4 * 1024 * 1024 + 1, 'x'));
    EXPECT_NE(readAcceptedFindings(file).error.find("larger than 4 MiB"), std::string::npos);
    EXPECT_NE(readAcceptedFindings(dir.path()).error.find("not a regular file"), std::string::npos);
    // The folder "none" does not exist, so the write fails whatever rights the user has. The list
    // must hold something, since an empty one makes no file and succeeds.
    const auto unwritable = dir / "none" / "x.accepted";
    EXPECT_NE(writeAcceptedFindings(unwritable, b).find("Cannot write \"" + unwritable.string()), std::string::npos);
}

}  // namespace
}  // namespace quorvel
