// Glossaries: the TBX and CSV readers (strict, hostile XML refused), terms found in texts by
// whole words with endings, the check "terms", adding a term, and the concordance search.
#include <gtest/gtest.h>

#include "files/GlossaryFile.h"
#include "model/TextCodec.h"
#include "quality/TableQuality.h"
#include "quality/TermIndex.h"
#include "support/FileTestSupport.h"
#include "tm/Concordance.h"

namespace quorvel {
namespace {

// The glossary of most cases: terms inside other words, inflected forms, several words, a name
// that is never translated and a forbidden translation.
constexpr std::string_view kCsv =
    "source,target,forbidden,pos,note,dnt\r\n"
    "Set,Festlegen,,verb,,\r\n"
    "File,Datei,,noun,,\r\n"
    "Main menu,Hauptmen\xC3\xBC,,noun,,\r\n"
    "menu,Men\xC3\xBC,,noun,,\r\n"
    "Settings,Einstellungen|Optionen,Setup,noun,The settings menu,\r\n"
    "Vardix,,,,Product name,yes\r\n"
    "OK,OK,,,,\r\n";

TermIndex indexOf(std::string_view csv) {
    GlossaryReadResult read = readGlossaryCsvBytes(csv, "terms.csv");
    // EXPECT is used because an ASSERT returns without a value, which does not compile in a
    // function that returns a TermIndex. The file name given above becomes the glossary's name,
    // which the findings carry.
    EXPECT_TRUE(read.ok()) << read.error;
    std::vector<Glossary> glossaries;
    glossaries.push_back(std::move(read.glossary));
    return TermIndex(std::move(glossaries));
}

std::vector<std::string> foundTerms(const TermIndex& index, std::u16string_view text) {
    std::vector<std::string> found;
    // Each match is written as the glossary's spelling, then offset and length in the searched
    // text, in UTF-16 units. "Files" therefore reads "File@0+5": the length covers the ending, the
    // name does not.
    for (const TermMatch& m : index.find(text))
        found.push_back(toUtf8(index.entry(m.entry).source) + "@" + std::to_string(m.offset) + "+" +
                        std::to_string(m.length));
    return found;
}

TEST(GlossaryTerms, FoundAsWholeWordsWithEndings) {
    const TermIndex index = indexOf(kCsv);
    // The length covers what stands in the text, not the term: "main  menu" with two spaces is 4 +
    // 2 + 4 = 10. A hyphen, extra spaces or a no-break space may stand between or around words,
    // but a full stop ends a phrase, leaving only "menu" of "Main. Menu".
    const struct {
        std::u16string text;
        std::vector<std::string> found;
    } cases[] = {
        {u"Set time", {"Set@0+3"}},
        {u"Reset the settings", {"Settings@10+8"}},        // not "Set" in "Reset" or "settings"
        {u"Setup", {}},                                     // "-up" is no ending
        {u"Files and FILE", {"File@0+5", "File@10+4"}},     // plural, any case
        {u"Open the main  menu", {"Main menu@9+10"}},       // the longer term wins
        {u"main-menu entry; menus", {"Main menu@0+9", "menu@17+5"}},
        {u"Main. Menu", {"menu@6+4"}},                      // a full stop parts the words
        {u"Vardix ready", {"Vardix@0+6"}},
        {u"OKAY", {}},                                      // a two-letter term takes no ending
        {u"Files\u00A0Settings", {"File@0+5", "Settings@6+8"}},
        {u"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(foundTerms(index, c.text), c.found) << toUtf8(c.text);
}

TEST(GlossaryTerms, TheCheckOfTranslations) {
    const TermIndex index = indexOf(kCsv);
    // A forbidden word is reported even when a right translation stands next to it, and one
    // allowed translation is enough. Endings are accepted, so "Dateien" counts as "Datei" but
    // "Dateiname" does not. Terms that are kept as they are compare with case: "VARDIX" and "Ok"
    // both fail.
    const struct {
        std::u16string source, translation;
        std::vector<std::string> messages;
    } cases[] = {
        {u"Settings", u"Einstellungen", {}},
        {u"Settings", u"Die Optionen", {}},                          // either translation
        {u"Settings", u"Einstellungen (Setup)",
         {"\"Settings\": the glossary forbids \"Setup\""}},
        {u"Settings", u"Konfiguration",
         {"\"Settings\" is translated \"Einstellungen\" or \"Optionen\" in the glossary"}},
        {u"Copy files", u"Dateien kopieren", {}},                    // an ending in the translation
        {u"Copy files", u"Dateiname", {"\"File\" is translated \"Datei\" in the glossary"}},
        {u"Vardix ready", u"Vardix bereit", {}},
        {u"Vardix ready", u"VARDIX bereit",
         {"\"Vardix\" is not translated: the translation keeps it as it is"}},
        {u"Press OK", u"OK dr\u00FCcken", {}},                       // its own translation: kept
        {u"Press OK", u"Ok dr\u00FCcken", {"\"OK\" is not translated: the translation keeps it as it is"}},
        {u"Reset all", u"Alles zur\u00FCcksetzen", {}},             // no term in the default text
        {u"Main menu", u"Hauptmen\u00FC", {}},                       // "menu" is part of the longer term
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        for (const QualityFinding& f : checkTerms(c.source, c.translation, index)) {
            EXPECT_EQ(f.check, QualityCheck::Terms);
            EXPECT_EQ(f.glossary, "terms.csv");
            messages.push_back(f.message);
        }
        // Comparing the whole list also catches surplus messages, such as one for "menu" inside
        // "Main menu".
        EXPECT_EQ(messages, c.messages) << toUtf8(c.source) << " -> " << toUtf8(c.translation);
    }
}

TEST(GlossaryTerms, InTheTableChecksOnlyWithAGlossaryAndHonoursAcceptances) {
    StringDefTable table;
    StringDef& d = table.findOrInsert(7);
    d.defaultText = u"Settings";
    d.translation = u"Konfiguration";
    d.translated = 1;
    const TermIndex index = indexOf(kCsv);
    QualityOptions options;
    EXPECT_TRUE(checkTableQuality(table, options).empty());  // no glossary: quiet
    // The options hold only a pointer, so the index must outlive every check that uses them.
    options.glossary = &index;
    std::vector<StringQuality> found = checkTableQuality(table, options);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].findings.size(), 1u);
    EXPECT_EQ(findingLine(found[0].findings[0]).substr(0, 7), "terms: ");
    // The glossary stays set here, so the silence comes from leaving out the check alone.
    options.checks = QualityCheckSet::all().remove(QualityCheck::Terms);
    EXPECT_TRUE(checkTableQuality(table, options).empty());
    AcceptedFindings accepted;
    accepted.accept(7, QualityCheck::Terms);
    // Terms has to be switched on again; otherwise the missing finding would prove nothing about
    // the acceptance.
    options.checks = QualityCheckSet::all();
    options.accepted = &accepted;
    found = checkTableQuality(table, options);
    // A string whose only finding was accepted is still returned, with no findings but with the
    // check listed under accepted. Callers cannot take a returned string for one with open
    // findings.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].findings.empty());
    EXPECT_EQ(found[0].accepted, std::vector<QualityCheck>{QualityCheck::Terms});
}

TEST(GlossaryTerms, FiveThousandTermsAndSeveralGlossaries) {
    std::string csv = "source,target\n";
    // Each term has two words and all 5000 share the second one, so an index keyed on "word" alone
    // would have to try every term.
    for (int i = 0; i < 5000; ++i) csv += "term" + std::to_string(i) + " word,T" + std::to_string(i) + "\n";
    GlossaryReadResult big = readGlossaryCsvBytes(csv, "big.csv");
    ASSERT_TRUE(big.ok()) << big.error;
    GlossaryReadResult small = readGlossaryCsvBytes("source,target\nterm42 word,Z\n", "small.csv");
    std::vector<Glossary> glossaries{std::move(big.glossary), std::move(small.glossary)};
    TermIndex index(std::move(glossaries));
    const std::vector<TermMatch> found = index.find(u"see term42 words and term4999 word");
    // "term42 words" matches in both glossaries, once each, and "term4999 word" only in the big
    // one, which makes three. Matches at the same place follow the order in which the glossaries
    // were given.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(index.glossaryOf(found[0].entry).name, "big.csv");
    EXPECT_EQ(index.glossaryOf(found[1].entry).name, "small.csv");
    EXPECT_EQ(index.entry(found[2].entry).source, u"term4999 word");
    // An added term is found at once.
    const uint32_t added = index.add(1, GlossaryEntry{u"Zone", {u"Zone"}, {}, {}, {}, false, 0});
    ASSERT_EQ(index.find(u"Zones").size(), 1u);
    EXPECT_EQ(index.find(u"Zones")[0].entry, added);
}

TEST(GlossaryFiles, CsvErrorsNameTheirLine) {
    const struct {
        std::string csv, error;
    } cases[] = {
        {"", "g.csv:1: holds no header row (source,target,forbidden,pos,note,dnt)"},
        {"source,translation\n", "g.csv:1: the column \"translation\" is none of source,target,forbidden,pos,note,dnt"},
        {"source,target,source\n", "g.csv:1: the column \"source\" is named twice"},
        {"source,note\n", "g.csv:1: the header row lacks a column of source and target (source,target,forbidden,pos,note,dnt)"},
        {"source,target\nA,B\nC\n", "g.csv:3: 1 fields where the header has 2"},
        {"source,target\n,B\n", "g.csv:2: an empty source term"},
        {"source,target,dnt\nA,B,maybe\n", "g.csv:2: dnt is \"maybe\", not yes, no or empty"},
        {"source,target\n\"A\nB\",C\n", "g.csv:2: a term holding a line break or control character; refused"},
        {"source,target\nA,\"B\n", "g.csv:2: a quoted field is not closed"},
        {"source,target\n" + std::string(1024, 'x') + ",B\n", "g.csv:2: a term longer than 1023 UTF-16 units; refused"},
    };
    for (const auto& c : cases) {
        const GlossaryReadResult read = readGlossaryCsvBytes(c.csv, "g.csv");
        EXPECT_EQ(read.error, c.error) << c.csv.substr(0, 60);
        // An error drops everything read so far: in the case of the short third line, the good row
        // "A,B" before it is not kept either.
        EXPECT_TRUE(read.glossary.entries.empty());
    }
    // The three bytes in front are the UTF-8 byte order mark. Taken as text, they would become
    // part of the first column's name and the header would be refused.
    const GlossaryReadResult good = readGlossaryCsvBytes(std::string("\xEF\xBB\xBF") + std::string(kCsv), "g.csv");
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.glossary.entries.size(), 7u);
    const GlossaryEntry& settings = good.glossary.entries[4];
    // A bar within the field parts the translations, so one CSV column can hold several.
    EXPECT_EQ(settings.translations, (std::vector<std::u16string>{u"Einstellungen", u"Optionen"}));
    EXPECT_EQ(settings.forbidden, std::vector<std::u16string>{u"Setup"});
    EXPECT_EQ(settings.partOfSpeech, u"noun");
    EXPECT_EQ(settings.note, u"The settings menu");
    EXPECT_EQ(settings.line, 6);
    EXPECT_TRUE(good.glossary.entries[5].doNotTranslate);
    // A term whose translation equals it counts as not to be translated, even with the dnt column
    // empty.
    EXPECT_TRUE(good.glossary.entries[6].doNotTranslate);  // OK -> OK
}

constexpr std::string_view kTbx = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE martif PUBLIC "ISO 12200:1999A//DTD MARTIF core (DXFcdV04)//EN" "TBXcdv04.dtd">
<martif type="TBX" xml:lang="en">
  <martifHeader><fileDesc><sourceDesc><p>hand</p></sourceDesc></fileDesc></martifHeader>
  <text><body>
    <termEntry id="c1">
      <descrip type="definition">The settings menu</descrip>
      <langSet xml:lang="en">
        <tig><term>Settings</term><termNote type="partOfSpeech">noun</termNote></tig>
        <tig><term>Preferences</term></tig>
      </langSet>
      <langSet xml:lang="de-DE">
        <ntig><termGrp><term>Einstellungen</term></termGrp></ntig>
        <tig><term>Setup</term><termNote type="administrativeStatus">deprecatedTerm-admn-sts</termNote></tig>
      </langSet>
      <langSet xml:lang="fr"><tig><term>Param&#232;tres</term></tig></langSet>
    </termEntry>
    <termEntry id="c2">
      <langSet xml:lang="en"><tig><term>Vardix</term><note>Do not translate</note></tig></langSet>
    </termEntry>
  </body></text>
</martif>
)";

TEST(GlossaryFiles, TbxTermsNotesAndLanguages) {
    // With two languages besides the source and none asked for, the reader lists them and refuses
    // instead of picking one.
    GlossaryReadResult read = readTbxBytes(kTbx, "g.tbx");
    EXPECT_EQ(read.error, "g.tbx: holds terms in several languages (de-DE, fr): choose one");
    // "de" selects the <langSet> marked de-DE, and the glossary then carries the language as it
    // was asked for.
    read = readTbxBytes(kTbx, "g.tbx", "de");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.glossary.sourceLanguage, "en");
    EXPECT_EQ(read.glossary.targetLanguage, "de");
    // The first concept gives two entries, one for each English term, and the second gives one.
    ASSERT_EQ(read.glossary.entries.size(), 3u);
    const GlossaryEntry& settings = read.glossary.entries[0];
    EXPECT_EQ(settings.source, u"Settings");
    EXPECT_EQ(settings.line, 9);
    EXPECT_EQ(settings.translations, std::vector<std::u16string>{u"Einstellungen"});
    // The term status in the file decides this: "Setup" is marked deprecated, so it lands among
    // the forbidden words and not among the translations.
    EXPECT_EQ(settings.forbidden, std::vector<std::u16string>{u"Setup"});
    EXPECT_EQ(settings.partOfSpeech, u"noun");
    EXPECT_EQ(settings.note, u"The settings menu");
    EXPECT_EQ(read.glossary.entries[1].source, u"Preferences");  // a synonym: its own entry
    EXPECT_EQ(read.glossary.entries[1].translations, settings.translations);
    // The second concept has an English term only, with the note "Do not translate", and is kept
    // without a German side.
    EXPECT_TRUE(read.glossary.entries[2].doNotTranslate);
    // Assigning read again replaces the entries that settings refers to, so settings must not be
    // used from here on.
    read = readTbxBytes(kTbx, "g.tbx", "fr");
    ASSERT_TRUE(read.ok());
    // The file writes the letter as the character reference &#232;, which has to arrive as U+00E8.
    EXPECT_EQ(read.glossary.entries[0].translations, std::vector<std::u16string>{u"Param\u00E8tres"});
}

TEST(GlossaryFiles, HostileAndWrongTbxRefused) {
    const struct {
        std::string xml, error;
    } cases[] = {
        {"<!DOCTYPE martif [<!ENTITY x \"boom\">]>\n<martif xml:lang=\"en\"><text><body/></text></martif>",
         "g.tbx:1: a declaration inside <!DOCTYPE> (where entities are declared) is not accepted; refused"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE martif SYSTEM \"file:///etc/passwd\" [\n<!ENTITY % p SYSTEM \"x\">\n]>\n"
         "<martif/>",
         "g.tbx:3: a declaration inside <!DOCTYPE> (where entities are declared) is not accepted; refused"},
        {"<xliff/>", "g.tbx:1: not a TBX file: its root is <xliff>, not <martif> or <tbx>"},
        {"<martif xml:lang=\"en\"/>", "g.tbx:1: a TBX file without <text><body>"},
        {"<martif xml:lang=\"en\"><text><body>\n<termEntry><langSet><tig><term>A</term></tig></langSet></termEntry>"
         "</body></text></martif>",
         "g.tbx:2: a <langSet> without xml:lang"},
        {"<martif xml:lang=\"en\"><text><body>\n<termEntry><langSet xml:lang=\"en\"><tig>\n<term> </term></tig>"
         "</langSet></termEntry></body></text></martif>",
         "g.tbx:3: an empty <term>"},
        {"<martif xml:lang=\"en\"><text><body>\n<termEntry><langSet xml:lang=\"en\">\n<tig><note>x</note></tig>"
         "</langSet></termEntry></body></text></martif>",
         "g.tbx:3: a term group without a <term>"},
        {"<martif xml:lang=\"en\"><text><body>\n<termEntry><langSet xml:lang=\"en\"><tig><term>A</term></tig>"
         "</langSet></termEntry>\n<termEntry><langSet xml:lang=\"en\"><tig/></langSet></termEntry></body></text></martif>",
         "g.tbx:3: a term group without a <term>"},  // after an entry that was good: nothing kept
        {"<martif><text><body><termEntry>", ""},  // not well-formed: libxml2's words
    };
    for (const auto& c : cases) {
        const GlossaryReadResult read = readTbxBytes(c.xml, "g.tbx");
        EXPECT_FALSE(read.ok()) << c.xml;
        // Only the start of the message is compared for that case, as the rest is the library's
        // own text and may differ between its versions.
        if (!c.error.empty()) EXPECT_EQ(read.error, c.error);
        else EXPECT_EQ(read.error.rfind("g.tbx:1: not well-formed XML", 0), 0u) << read.error;
    }
    // The document is balanced and well-formed, 103 elements deep with the three outer ones, so
    // the nesting limit is what must stop it. The check looks for part of the message and does not
    // pin the limit itself.
    std::string deep = "<martif xml:lang=\"en\"><text><body>";
    for (int i = 0; i < 100; ++i) deep += "<x>";
    for (int i = 0; i < 100; ++i) deep += "</x>";
    deep += "</body></text></martif>";
    EXPECT_NE(readTbxBytes(deep, "g.tbx").error.find("nested deeper"), std::string::npos);
}

TEST(GlossaryFiles, AddingATermKeepsTheFileReadable) {
    testing::ScratchDir dir;
    const std::filesystem::path file = dir / "terms.csv";
    // The comma in the term and the quotes in the note both need CSV quoting; written bare, the
    // comma would split the term into two fields.
    GlossaryEntry entry{u"Alarm, loud", {u"Alarm", u"Signal"}, {u"Wecker"}, u"noun", u"says \"beep\"", false, 0};
    // The file does not exist yet, so the first call has to create it with its header. An empty
    // string means success.
    EXPECT_EQ(addGlossaryEntry(file, entry), "");
    // The same object is used again, so the fields that should differ are cleared by hand; the
    // part of speech and the note carry over to the second entry.
    entry.source = u"Vardix";
    entry.translations = {};
    entry.forbidden = {};
    entry.doNotTranslate = true;
    EXPECT_EQ(addGlossaryEntry(file, entry), "");
    const GlossaryReadResult read = readGlossaryFile(file, "terms.csv");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.glossary.entries.size(), 2u);
    EXPECT_EQ(read.glossary.entries[0].source, u"Alarm, loud");
    EXPECT_EQ(read.glossary.entries[0].translations, (std::vector<std::u16string>{u"Alarm", u"Signal"}));
    EXPECT_EQ(read.glossary.entries[0].note, u"says \"beep\"");
    EXPECT_TRUE(read.glossary.entries[1].doNotTranslate);
    // A file it cannot read is left as it was.
    testing::writeText(file, "source\n");
    EXPECT_NE(addGlossaryEntry(file, entry), "");
    EXPECT_EQ(testing::readText(file), "source\n");
    // Terms can be added to a CSV file but not to a TBX one.
    EXPECT_NE(addGlossaryEntry(dir / "terms.tbx", entry), "");
}

TEST(ConcordanceSearch, WholeWordsInFileAndMemory) {
    StringDefTable table;
    auto def = [&](uint16_t id, const char16_t* source, const char16_t* target, int translated) {
        StringDef& d = table.findOrInsert(id);
        d.defaultText = source;
        d.translation = target;
        d.translated = translated;
    };
    // Strings 1 and 3 and the text in the memory hold "set" as a word; string 2 has it only inside
    // "Reset" and "settings". String 3 is untranslated and is searched all the same.
    def(1, u"Set time", u"Zeit einstellen", 1);
    def(2, u"Reset settings", u"Einstellungen zur\u00FCcksetzen", 1);
    def(3, u"SET-UP: set", u"", 0);
    def(4, u"   ", u"", 0);
    TranslationMemory memory;
    const uint32_t ref = memory.addOrigin("ref.po");
    memory.add(MemoryPlace{ref, std::nullopt}, u"Set the alarm", u"Alarm stellen");
    Concordance concordance;
    concordance.addTable(concordance.addOrigin("de.strdef"), table);
    concordance.addMemory(memory);
    // Three strings of the table and one text of the memory.
    EXPECT_EQ(concordance.size(), 4u);  // the blank text is left out

    const std::vector<ConcordanceHit> hits = concordance.search(u" set ");
    // Spaces around the phrase are ignored. The table's hits come first, in id order, then the
    // memory's.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(concordance.entry(hits[0].entry).id, std::optional<uint16_t>(1));
    EXPECT_EQ(concordance.entry(hits[1].entry).id, std::optional<uint16_t>(3));
    // "SET-UP: set" holds the word at 0 and again at 8, since the hyphen parts words. Both places
    // belong to a single hit.
    ASSERT_EQ(hits[1].places.size(), 2u);
    EXPECT_EQ(hits[1].places[1].offset, 8u);
    EXPECT_EQ(concordance.originName(concordance.entry(hits[2].entry).origin), "ref.po");
    // The second argument caps the number of hits, here 2 of the 3.
    EXPECT_EQ(concordance.search(u"set", 2).size(), 2u);
    // Unlike the glossary terms, a phrase gets no endings and must match whole words, so the
    // beginning of "settings" finds nothing.
    EXPECT_TRUE(concordance.search(u"sett").empty());
    EXPECT_TRUE(concordance.search(u"  ").empty());
    EXPECT_EQ(concordance.search(u"settings").size(), 1u);
    // "time" ends the default text of string 1 and "Reset" begins that of string 2. If texts were
    // joined with a NUL between them, this phrase would match across the two. The explicit length
    // of 4 + 1 + 5 keeps the NUL in the view, which would otherwise end at "time".
    EXPECT_EQ(concordance.search(std::u16string_view(u"time\0Reset", 10)).size(), 0u);
    // The scan without an index finds the same.
    EXPECT_EQ(findPhrase(u"SET-UP: set", u"set").size(), 2u);
    EXPECT_TRUE(findPhrase(u"Reset", u"set").empty());
}

}  // namespace
}  // namespace quorvel
