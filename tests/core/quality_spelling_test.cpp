// Spelling with Hunspell and the Debian dictionaries (hunspell-de-de, hunspell-fr): which words
// are looked at, German and French texts, the personal word list and the language of a file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/TextCodec.h"
#include "quality/Spelling.h"
#include "quality/TableQuality.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

// Cuts words out of texts and looks them up with Speller objects opened on the dictionaries
// installed on the machine, so the results depend on those packages. wordsToCheck returns ranges
// counted in UTF-16 units, unknownWords keeps those the speller and the SpellingContext do not
// know, and checkTableQuality turns them into findings. The fixture redirects XDG_CONFIG_HOME,
// which has to happen before a test adds a personal word or opens a speller.
std::vector<std::string> wordTexts(std::u16string_view text, const std::vector<WordRange>& words) {
    std::vector<std::string> out;
    for (const WordRange& w : words) out.push_back(toUtf8(text.substr(w.offset, w.length)));
    return out;
}

// Each test gets its own, empty personal word lists.
class Spelling : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so config_ is a new directory each
    // time. setenv copies the path.
    void SetUp() override { setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // A missing dictionary fails the test with the speller's own note, but null is still returned
    // and the test goes on.
    std::unique_ptr<Speller> open(const char* language) {
        std::string note;
        auto speller = Speller::open(language, note);
        EXPECT_TRUE(speller) << note;
        return speller;
    }

    testing::ScratchDir config_;
};

TEST(SpellingWords, OnlyRealWordsAreLookedAt) {
    // Hyphens and both kinds of apostrophe hold a word together inside it but are cut off at its
    // ends. Single letters, words in capitals, words with digits and placeholders are passed over.
    const struct {
        const char16_t* text;
        std::vector<std::string> words;
    } cases[] = {
        {u"E-Mail-Adresse \u00E4ndern", {"E-Mail-Adresse", "\u00E4ndern"}},
        {u"l'\u00E9cran d\u2019accueil", {"l'\u00E9cran", "d\u2019accueil"}},
        {u"USB x MENU_SETTINGS abc123 5V", {}},
        {u"{name} und %s oder %1$d", {"und", "oder"}},
        {u"-Ende- 'zitiert'", {"Ende", "zitiert"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wordTexts(c.text, wordsToCheck(c.text)), c.words) << toUtf8(c.text);
}

TEST(SpellingWords, LanguageFromTheFileName) {
    // Only the end of the name before the extension counts, and it must follow a separator:
    // "de.strdef" has nothing before the language, "menu" is no language, and in
    // "strings_de.backup" the language is not last.
    const std::pair<const char*, const char*> cases[] = {
        {"vd5_txtdefs_de.strdef", "de"},   {"dir/strings-fr.strdef", "fr"}, {"menu_fr_CA.strdef", "fr_CA"},
        {"demo.strdef", ""},               {"de.strdef", ""},               {"my_menu.strdef", ""},
        {"strings_de.backup.strdef", ""},
    };
    for (const auto& [file, language] : cases) EXPECT_EQ(guessLanguage(file), language) << file;
}

TEST_F(Spelling, DictionariesAreFoundByLanguageAndNeverByPath) {
    // findDictionary returns an optional-like result that is dereferenced below, so a missing
    // package must stop the test here.
    ASSERT_TRUE(findDictionary("de"));
    EXPECT_EQ(findDictionary("de")->language, "de_DE");
    // Case and a hyphen in place of the underscore make no difference.
    EXPECT_EQ(findDictionary("de-de")->language, "de_DE");
    EXPECT_EQ(findDictionary("fr")->language, "fr");
    for (const char* bad : {"xx", "../hunspell/de_DE", "de_DE/", "", "d"}) EXPECT_FALSE(findDictionary(bad)) << bad;
    std::string note;
    EXPECT_FALSE(Speller::open("xx_YY", note));
    EXPECT_EQ(note, "no dictionary for \"xx_YY\": spelling is off");
}

TEST_F(Spelling, GermanAndFrenchTexts) {
    auto de = open("de_DE");
    auto fr = open("fr");
    ASSERT_TRUE(de && fr);
    // An empty context excuses no words, so the dictionary alone decides.
    SpellingContext none;
    const struct {
        Speller* speller;
        const char16_t* text;
        std::vector<std::string> unknown;
    } cases[] = {
        {de.get(), u"Die Datei wurde gespeichert.", {}},
        {de.get(), u"Die Datai wurde gespeichrt.", {"Datai", "gespeichrt"}},
        {de.get(), u"Stra\u00DFe, \u00D6l und M\u00FCller-Thurgau", {}},
        {fr.get(), u"Le fichier a \u00E9t\u00E9 enregistr\u00E9 sur l'\u00E9cran.", {}},
        {fr.get(), u"Le ficheir est pr\u00EAt", {"ficheir"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wordTexts(c.text, unknownWords(*c.speller, c.text, none)), c.unknown) << toUtf8(c.text);
    }
    // Only the presence of the right word is tested, because the other suggestions and their order
    // depend on the dictionary.
    const auto suggestions = de->suggestions(u"Datai");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"Datei"), suggestions.end());
}

TEST_F(Spelling, DefaultTextWordsNamesAndPersonalWordsAreNeverFlagged) {
    StringDefTable table;
    StringDef& def = table.findOrInsert(7);
    // "Vardlink" is excused by the string's name and "Quorbox" by its default text; "Zentralix"
    // stands in neither and is the one word left to report.
    def.name = u"Vardlink";
    def.defaultText = u"Connect Quorbox";
    def.translation = u"Quorbox mit Vardlink und Zentralix verbinden";
    def.translated = 1;
    {
        // This speller is gone before the words are added, so the one opened further down has to
        // find them in the stored list.
        auto de = open("de_DE");
        QualityOptions options;
        options.speller = de.get();
        const auto found = checkTableQuality(table, options);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0].findings.size(), 1u);
        EXPECT_EQ(findingLine(found[0].findings[0]), "spelling: unknown word: Zentralix");
    }
    ASSERT_EQ(addPersonalWord("de_DE", u"Zentralix"), "");
    ASSERT_EQ(addPersonalWord("de", u"Nurdeutsch"), "");  // "de" is a list of its own
    auto de = open("de_DE");
    EXPECT_TRUE(de->knows(u"Zentralix"));
    EXPECT_FALSE(de->knows(u"Nurdeutsch"));
    QualityOptions options;
    options.speller = de.get();
    // A string without findings is left out of the result, so knowing this one word empties it.
    EXPECT_TRUE(checkTableQuality(table, options).empty());
}

}  // namespace
}  // namespace quorvel
