// The translation memory: folding, scores, lookups through the index, reference files and
// pre-translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "tm/MemorySources.h"
#include "tm/Pretranslate.h"
#include "tm/Similarity.h"
#include "tm/TextFold.h"
#include "tm/TranslationMemory.h"

namespace quorvel {
namespace {

using testing::ScratchDir;
using testing::writeDefinitions;

// Texts are compared and reported as UTF-8, so that a failed check shows readable characters
// instead of UTF-16 code units.
std::string utf8(std::u16string_view text) { return toUtf8(text); }

// Folding trims the ends, turns a run of blanks, tabs and line breaks into one blank, lowers the
// case beyond ASCII too, and drops the number of a placeholder while its marks stay: "%2$s"
// becomes "%s" and "{0}" becomes "{}". What merely resembles a placeholder has to come through
// with its digits, as "{12" without a closing brace does.
TEST(TmFold, CaseSpacesAndPlaceholderNumbers) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"  Press OK\r\n to\tstart ", u"press ok to start"},
        {u"Step %1 of %2", u"step % of %"},
        {u"%2$s files, %1$d left", u"%s files, %d left"},
        {u"Wait {0} s", u"wait {} s"},
        {u"Volume 10 %", u"volume 10 %"},       // plain digits and a lone percent stay
        {u"{a} {12", u"{a} {12"},               // not placeholders
        {u"ÄÖÜ ÉÈ ŁŚŻ", u"äöü éè łśż"},
        {u"ΔΕΛΤΑ ПРИВЕТ Ёж", u"δελτα привет ёж"},
        {u"°C ►", u"°c ►"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8(foldText(c.in)), utf8(c.out)) << utf8(c.in);
}

TEST(TmFold, WordsAndTrigrams) {
    // Six words come out: back, to, the, maîn, menu and 10. The comma and the triangle belong to
    // no word, while the accented letter must not split "maîn" in two.
    const auto words = splitWords(u"back, to the ma\u00EEn menu \u25BA 10");
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[3], u"ma\u00EEn");
    EXPECT_EQ(words[5], u"10");
    // The text counts as if it had one blank at each end, which is why two units are enough for
    // two trigrams.
    EXPECT_EQ(trigramsOf(u"ok").size(), 2u);  // " ok", "ok "
    EXPECT_EQ(trigramsOf(u"aaaa").size(), 3u);  // " aa", "aaa", "aa " once each
    EXPECT_TRUE(trigramsOf(u"").empty());
    // Counted: one key per unit, repeated trigrams told apart.
    const std::vector<uint64_t> counted = countedTrigramsOf(u"aaaa");
    // "aaaa" yields " aa", "aaa", "aaa" and "aa ". The second "aaa" gets a key of its own, so the
    // set built from the keys on the next line still holds four, where trigramsOf above gives
    // three.
    EXPECT_EQ(counted.size(), 4u);
    EXPECT_EQ(std::set<uint64_t>(counted.begin(), counted.end()).size(), 4u);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
}

// Two scores are reserved: 100 for the same text unit for unit, and 99 for texts that become equal
// by folding. Other pairs have to stay below 99, however close they are, since lookups with a
// minimum of 99 or 100 rely on that border.
TEST(TmScore, OrdersTextsByLikeness) {
    EXPECT_EQ(similarityScore(u"Back", u"Back"), 100);
    EXPECT_EQ(similarityScore(u"Back", u"BACK"), 99);
    // Both sides fold to "step % of %": the case, the doubled blank and the placeholder numbers
    // all vanish.
    EXPECT_EQ(similarityScore(u"Step %1 of %2", u"step %2 of  %3"), 99);
    // Plain digits survive folding, so a text with another number in it must not pass as
    // fold-identical.
    EXPECT_LT(similarityScore(u"Volume 10", u"Volume 20"), 99);

    // These checks fix the order of the scores and rough bounds rather than exact values: one word
    // exchanged, then three words missing, then nothing in common.
    const std::u16string text = u"Temperature of the water tank is too high";
    const int close = similarityScore(text, u"Temperature of the oil tank is too high");
    const int further = similarityScore(text, u"Temperature is too high");
    const int unrelated = similarityScore(text, u"Select a program");
    EXPECT_GE(close, 80);
    EXPECT_LT(close, 99);
    EXPECT_GT(close, further);
    EXPECT_GT(further, unrelated);
    EXPECT_LT(unrelated, 40);
    EXPECT_EQ(similarityScore(u"\u25BA\u25BA", u"\u25BA\u25C4"), 50);  // no words: characters only

    // Short texts score by edit distance over the longer length, as translators' tools show it.
    const struct {
        // The score is the share of units left unedited, rounded to the nearest whole number.
        // "Door open" against "Door opened" takes 2 edits over 11 units: 9/11 is 81.8 percent,
        // hence 82. For "Cancel" and "Cancelled" it is 6/9, hence 67.
        std::u16string a, b;
        int score;
    } shortTexts[] = {
        {u"Start", u"Stert", 80},             // 1 edit in 5
        {u"Door open", u"Door opened", 82},   // 2 in 11
        {u"Water tank", u"Water tanks", 91},  // 1 in 11
        {u"Cancel", u"Cancelled", 67},        // 3 in 9
        {u"Stop", u"Start", 40},              // 3 in 5
    };
    for (const auto& c : shortTexts) {
        EXPECT_EQ(similarityScore(c.a, c.b), c.score) << utf8(c.a) << " / " << utf8(c.b);
        // The score must not depend on which text is the query, so each pair is checked in both
        // directions.
        EXPECT_EQ(similarityScore(c.b, c.a), c.score) << utf8(c.b) << " / " << utf8(c.a);
    }
    // From 64 units on, the mean of the character and the word score: words that moved keep a
    // text close (the characters alone would score it 24).
    const std::u16string moved = u"Temperature of the water tank is too high, the pump is stopped now";
    // Both texts hold the same words, so the word score is 100. With 24 for the characters the
    // mean is (24 + 100) / 2 = 62.
    EXPECT_EQ(similarityScore(moved, u"The pump is stopped now, temperature of the water tank is too high"), 62);

    // Long texts take the trigram route for characters: one word changed still scores high.
    std::u16string longA;
    // 25 repeats of 27 units make 675 units. find returns the first "water", so one word out of
    // 150 differs between the two texts.
    for (int i = 0; i < 25; ++i) longA += u"the water tank is too high ";
    std::u16string longB = longA;
    longB.replace(longB.find(u"water"), 5, u"oil");
    // Symmetry is checked again here because long texts get their character score in another way
    // than the short pairs above.
    EXPECT_EQ(similarityScore(longA, longB), similarityScore(longB, longA));
    EXPECT_GE(similarityScore(longA, longB), 90);
}

TEST(TmScore, EditDistanceAgreesWithTheTable) {
    // The plain table of the textbook, against the distance the scores use (a machine word per
    // 64 units of the pattern, carried from block to block), for units below 256 and above.
    auto table = [](std::u16string_view a, std::u16string_view b) {
        // d[i][j] is the distance between the first i units of a and the first j units of b. The
        // extra row and column stand for the empty prefix.
        std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
        // Against an empty text the distance is the length of the other one, so the borders are
        // filled before the inner cells that build on them.
        for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        // Each cell takes the cheapest of three steps: delete a unit, insert one, or go on
        // diagonally, which costs 1 when the two units differ and nothing when they match. The
        // bottom right cell is the answer.
        for (size_t i = 1; i <= a.size(); ++i)
            for (size_t j = 1; j <= b.size(); ++j)
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
        return d[a.size()][b.size()];
    };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 800; ++round) {
        auto make = [&] {
            // Lengths run up to 69, then 139, then 419 units. The early rounds stay around one
            // 64-unit block and the later ones need several, which exercises the carry between
            // blocks. A length of 0 can come up as well.
            std::u16string text(rng() % (round < 300 ? 70 : round < 600 ? 140 : 420), u'a');
            const char16_t first = round % 4 == 1 ? u'\u0430' : u'a';  // Cyrillic in a quarter of the rounds
            // Two or five different letters make chance matches frequent. With a large alphabet
            // nearly all units would differ and the distance would say little about the matching.
            for (char16_t& c : text) c = static_cast<char16_t>(first + rng() % (round % 3 == 0 ? 2 : 5));
            return text;
        };
        // In each fifth round b starts with the first half of a, so that the pair shares a long
        // run and differs after it.
        const std::u16string a = make(), b = round % 5 == 0 ? a.substr(0, a.size() / 2) + make() : make();
        ASSERT_EQ(editDistance(a, b), table(a, b)) << utf8(a) << " / " << utf8(b);
    }
    // 64 units fill one machine word exactly, the place where a shift or carry is easily off by
    // one. No unit matches, so all 64 are replaced.
    EXPECT_EQ(editDistance(std::u16string(64, u'x'), std::u16string(64, u'y')), 64u);
    EXPECT_EQ(editDistance(u"", u"abc"), 3u);
}

// Seven entries from two origins, built so that ties occur: the same pair in both origins, the
// same source with two translations, and a source that differs in case alone. Origins are numbered
// from 0 in the order they are added; a later test names the first one as 0.
TranslationMemory smallMemory() {
    TranslationMemory memory;
    const uint32_t release = memory.addOrigin("release.strdef");
    const uint32_t other = memory.addOrigin("other.po");
    memory.add({release, 1}, u"Back", u"Zurück");
    memory.add({release, 2}, u"Temperature of the water tank is too high", u"Wassertank zu heiß");
    memory.add({release, 3}, u"Temperature is too high", u"Zu heiß");
    memory.add({release, 4}, u"Select a program", u"Programm wählen");
    // Entries without an id do not replace one another: the two "Back" entries of other.po, both
    // without one, stay side by side.
    memory.add({other, std::nullopt}, u"Back", u"Zurück");    // same translation: shown once
    memory.add({other, std::nullopt}, u"BACK", u"ZURÜCK");
    memory.add({other, std::nullopt}, u"Back", u"Retour");    // identical source, other translation
    return memory;
}

// "Back" matches four entries but gives three suggestions, because "Zurück" from both origins is
// merged into one. Among equal scores the entry of the earlier origin comes first, then the
// capitals follow with 99.
TEST(TmSuggest, IdenticalFirstThenBySimilarityOnePerTranslation) {
    const TranslationMemory memory = smallMemory();
    std::vector<Suggestion> s = memory.suggest(u"Back");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].score, 100);
    EXPECT_EQ(s[0].entry->translation, u"Zurück");
    EXPECT_EQ(memory.originName(s[0].entry->place.origin), "release.strdef");  // earlier origin wins ties
    EXPECT_EQ(s[0].entry->place.id, 1);
    EXPECT_EQ(s[1].score, 100);
    EXPECT_EQ(s[1].entry->translation, u"Retour");
    EXPECT_EQ(s[2].score, 99);
    EXPECT_EQ(s[2].entry->translation, u"ZURÜCK");

    s = memory.suggest(u"Temperature of the oil tank is too high");
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0].entry->translation, u"Wassertank zu heiß");
    EXPECT_EQ(s[1].entry->translation, u"Zu heiß");
    EXPECT_GT(s[0].score, s[1].score);

    // No entry is close enough for the default minimum, and a text of blanks alone folds to
    // nothing and gets no suggestions either. An empty list is the normal answer in both cases.
    EXPECT_TRUE(memory.suggest(u"Completely different words here").empty());
    EXPECT_TRUE(memory.suggest(u"  \r\n").empty());
    // Three suggestions would qualify, as shown above; maxCount cuts the ranked list after the
    // best.
    EXPECT_EQ(memory.suggest(u"Back", {.maxCount = 1, .minScore = 50, .exclude = {}}).size(), 1u);
    // The minimum of 100 drops "BACK", which scores 99. The exclusion has to act before
    // translations are merged: otherwise the release's "Zurück" would first swallow the one of
    // other.po and then vanish, leaving just "Retour".
    s = memory.suggest(u"Back", {.maxCount = 3, .minScore = 100, .exclude = MemoryPlace{0, 1}});
    ASSERT_EQ(s.size(), 2u);  // the release's own entry left out; other.po's identical ones remain
    EXPECT_EQ(memory.originName(s[0].entry->place.origin), "other.po");
}

// An origin together with an id names one slot. Adding to a slot that is taken replaces its entry,
// so a file being edited can be put in again without leaving old translations behind. The return
// value tells whether an entry was stored.
TEST(TmSuggest, EntriesWithIdsAreReplacedAndRemoved) {
    TranslationMemory memory;
    const uint32_t file = memory.addOrigin("open.strdef");
    EXPECT_TRUE(memory.add({file, 7}, u"Cancel", u"Abbruch"));
    EXPECT_TRUE(memory.add({file, 7}, u"Cancel", u"Abbrechen"));
    EXPECT_EQ(memory.size(), 1u);
    ASSERT_EQ(memory.suggest(u"Cancel").size(), 1u);
    EXPECT_EQ(memory.suggest(u"Cancel")[0].entry->translation, u"Abbrechen");
    // The old entry goes although nothing new is stored, hence false together with a size of 0.
    EXPECT_FALSE(memory.add({file, 7}, u"Cancel", u"  "));  // a blank translation only removes
    EXPECT_EQ(memory.size(), 0u);
    EXPECT_TRUE(memory.suggest(u"Cancel").empty());
    // An empty source is refused, and so is one that is a single unit longer than the limit.
    EXPECT_FALSE(memory.add({file, 8}, u"", u"x"));
    EXPECT_FALSE(memory.add({file, 9}, std::u16string(TranslationMemory::kMaxSourceLength + 1, u'a'), u"x"));
}

// Random device-like texts from a small vocabulary, so that many entries share words and
// trigrams as real files do.
std::u16string randomText(std::mt19937& rng) {
    static const char16_t* const words[] = {u"Temperature", u"program", u"water", u"tank", u"is", u"too",
                                            u"high", u"low", u"select", u"the", u"menu", u"back", u"°C",
                                            u"door", u"open", u"closed", u"%1", u"start", u"stop", u"error"};
    std::u16string text;
    // One to eight words; the vocabulary of 20 makes repeats within a text and between texts
    // likely.
    const int count = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < count; ++i) {
        if (i) text += u' ';
        text += words[rng() % std::size(words)];
    }
    return text;
}

TEST(TmSuggest, IdenticalMatchesAreAlwaysFoundInALargeMemory) {
    std::mt19937 rng(19);
    TranslationMemory memory;
    const uint32_t origin = memory.addOrigin("big");
    std::vector<std::u16string> sources;
    for (int i = 0; i < 20000; ++i) {
        // The number at the end runs from 0 to 996, which tells most sources apart while they keep
        // sharing words. Each entry gets a translation of its own ("T0", "T1" and so on), so
        // merging by translation cannot hide a match.
        sources.push_back(randomText(rng) + u" " + fromAscii(std::to_string(i % 997)));
        memory.add({origin, std::nullopt}, sources.back(), u"T" + fromAscii(std::to_string(i)));
    }
    for (int i = 0; i < 20000; i += 7) {  // the same texts in capitals: fold-identical, 99
        std::u16string upper = sources[static_cast<size_t>(i)];
        // Just the ASCII letters a to z are raised, by the fixed distance of 32 to their capitals.
        // Other units, such as the degree sign, stay as they are.
        for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
        memory.add({origin, std::nullopt}, upper, u"U" + fromAscii(std::to_string(i)));
    }
    // Suggestions from a high minimum are those of any lower one that reach it, in the same order.
    auto reaching = [](std::vector<Suggestion> all, int minScore) {
        std::erase_if(all, [&](const Suggestion& s) { return s.score < minScore; });
        return all;
    };
    for (int probe = 0; probe < 200; ++probe) {
        const std::u16string& source = sources[rng() % sources.size()];
        const std::vector<Suggestion> s = memory.suggest(source);
        ASSERT_FALSE(s.empty()) << utf8(source);
        // A score of 100 means the same text, so the first hit has to carry the probed source
        // itself, whichever of several equal entries it is.
        EXPECT_EQ(s[0].score, 100) << utf8(source);
        EXPECT_EQ(s[0].entry->source, source);

        // The high maxCount keeps the limit on the number of results out of the comparison, which
        // is about the minimum score.
        const std::vector<Suggestion> any = memory.suggest(source, {.maxCount = 1000, .minScore = 90, .exclude = {}});
        for (const int minScore : {99, 100}) {
            const std::vector<Suggestion> high = memory.suggest(source, {.maxCount = 1000, .minScore = minScore, .exclude = {}});
            const std::vector<Suggestion> expected = reaching(any, minScore);
            // The sizes have to agree before the loop below may index both lists with the same k,
            // so this check ends the test on failure.
            ASSERT_EQ(high.size(), expected.size()) << utf8(source) << " " << minScore;
            for (size_t k = 0; k < high.size(); ++k) {
                EXPECT_EQ(high[k].entry, expected[k].entry);
                EXPECT_EQ(high[k].score, expected[k].score);
            }
        }
    }
}

// Texts whose scores fall all over the range: device phrases, typing slips, words moved, texts
// without words, repeated syllables (repeated trigrams), and a few past the edit distance's limit.
std::u16string variedText(std::mt19937& rng) {
    static const char16_t* const words[] = {u"Temperature", u"temperatur", u"program", u"programs", u"water",
                                            u"tank", u"tanks", u"is", u"too", u"high", u"low", u"the", u"back",
                                            u"°C", u"door", u"open", u"opened", u"%1", u"stop", u"error", u"lala",
                                            u"ab", u"a", u"Ölstand", u"Tür"};
    std::u16string text;
    // Out of ten kinds, 0 gives one to six marks without words, 1 gives 60 to 99 words, 2 to 4
    // give one to three words, and the rest one to 14. The long kind is rare because it costs the
    // most to score.
    const uint32_t kind = rng() % 10;
    if (kind == 0) {  // no words
        const char16_t* marks[] = {u"\u25BA", u"\u25C4", u"-", u"!", u" ", u"…"};
        for (uint32_t k = 0, n = 1 + rng() % 6; k < n; ++k) text += marks[rng() % std::size(marks)];
        return text;
    }
    const uint32_t count = kind == 1 ? 60 + rng() % 40 : kind <= 4 ? 1 + rng() % 3 : 1 + rng() % 14;
    for (uint32_t i = 0; i < count; ++i) {
        if (i) text += u' ';
        text += words[rng() % std::size(words)];
    }
    return text;
}

std::u16string slip(std::u16string text, std::mt19937& rng) {
    // Zero to three changes are made. An erasure can use up a short text, so emptiness is tested
    // before each change; the modulo below would otherwise divide by zero.
    for (uint32_t k = 0, n = rng() % 4; k < n && !text.empty(); ++k) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, static_cast<char16_t>(u'a' + rng() % 26)); break;
        case 2: text[at] = static_cast<char16_t>(u'a' + rng() % 26); break;
        // The text is cut at the position and its halves change places with a blank between them:
        // "abcd" cut at 1 becomes "bcd a".
        default: text = text.substr(at) + u" " + text.substr(0, at); break;  // words moved
        }
    }
    // A text that ended up empty or all blanks becomes "x", so that a slipped text always has
    // something to look up.
    return text.find_first_not_of(u' ') == std::u16string::npos ? u"x" : text;
}

// A plain list is kept in step with the memory and searched entry by entry, and the indexed lookup
// has to return the same scores, sources and translations in the same order. An index that skips
// candidates too eagerly shows up here as a missing result.
TEST(TmSuggest, TheIndexFindsWhatScoringEveryEntryFinds) {
    // The reference: every live entry scored, ranked and cut as suggest promises.
    struct Kept {
        std::u16string source, translation;
        MemoryPlace place;
        bool live = true;
    };
    // Entries are appended and marked dead, never erased, so their order remains the order of
    // adding. The ranking below relies on that for its last tie-break.
    std::vector<Kept> kept;
    auto scan = [&](const std::u16string& query, const SuggestOptions& options) {
        struct Scored {
            int score;
            size_t k;
        };
        std::vector<Scored> all;
        for (size_t k = 0; k < kept.size(); ++k) {
            // Dead and excluded entries leave before scoring, so they cannot take the place of
            // another entry with the same translation.
            if (!kept[k].live || (options.exclude && kept[k].place == *options.exclude)) continue;
            const int score = similarityScore(query, kept[k].source);
            if (score >= options.minScore) all.push_back({score, k});
        }
        // Higher scores come first, then earlier origins. The sort is stable, so entries equal in
        // both stay in the order they were added.
        std::stable_sort(all.begin(), all.end(), [&](const Scored& a, const Scored& b) {
            if (a.score != b.score) return a.score > b.score;
            return kept[a.k].place.origin < kept[b.k].place.origin;
        });
        std::vector<std::pair<int, size_t>> result;
        for (const Scored& s : all) {
            // The list is already ranked, so the first entry met with a translation is its best
            // one and later ones are dropped.
            if (std::any_of(result.begin(), result.end(), [&](auto& r) { return kept[r.second].translation == kept[s.k].translation; }))
                continue;
            result.push_back({s.score, s.k});
            // The count is checked after merging: repeated translations do not use up places in
            // the result.
            if (result.size() == options.maxCount) break;
        }
        return result;
    };

    std::mt19937 rng(45);
    TranslationMemory memory;
    const uint32_t file = memory.addOrigin("file"), reference = memory.addOrigin("reference");
    // Makes the same change in the memory and in the plain list; an addition that went to one of
    // them alone would make the comparison fail for no reason.
    auto put = [&](MemoryPlace place, const std::u16string& source, const std::u16string& translation) {
        // An entry with an id is retired before the new one is added, even if the memory then
        // refuses the new one, because adding to a slot clears it in any case. Entries without an
        // id just pile up.
        if (place.id)
            for (Kept& k : kept)
                if (k.place == place) k.live = false;
        // The memory may turn down a text, such as one made of blanks alone. The list takes over
        // what was accepted.
        if (memory.add(place, source, translation)) kept.push_back({source, translation, place});
    };
    std::vector<std::u16string> sources;
    for (int i = 0; i < 1000; ++i) {
        // About a third of the texts are slips of earlier ones, which yields near matches at many
        // scores; independent random texts would seldom be close. The first text has nothing to
        // derive from.
        sources.push_back(i > 0 && rng() % 3 == 0 ? slip(sources[rng() % sources.size()], rng) : variedText(rng));
        // Few distinct translations, so that one per translation matters.
        put({i % 2 ? file : reference, i % 2 ? std::optional<uint16_t>(static_cast<uint16_t>(i / 2)) : std::nullopt},
            sources.back(), u"T" + fromAscii(std::to_string(rng() % 700)));
    }
    size_t compared = 0, nonEmpty = 0;
    for (int round = 0; round < 3; ++round) {
        for (int probe = 0; probe < 120; ++probe) {
            const std::u16string query = rng() % 2 ? slip(sources[rng() % sources.size()], rng) : variedText(rng);
            // The minimums lie closer together in the upper range, with 66 next to 67 and 98 next
            // to 99, so that an error of one point in a cut-off is noticed.
            const int minScores[] = {40, 50, 60, 66, 67, 70, 75, 80, 85, 90, 95, 98, 99};
            SuggestOptions options;
            options.minScore = minScores[rng() % std::size(minScores)];
            options.maxCount = std::vector<size_t>{1, 3, 1000}[rng() % 3];
            // A quarter of the probes leave out one slot of the file, with ids from 0 to 499 as
            // they were handed out above.
            if (rng() % 4 == 0) options.exclude = MemoryPlace{file, static_cast<uint16_t>(rng() % 500)};
            const std::vector<Suggestion> found = memory.suggest(query, options);
            const auto expected = scan(query, options);
            ASSERT_EQ(found.size(), expected.size()) << utf8(query) << " min " << options.minScore;
            for (size_t k = 0; k < found.size(); ++k) {
                EXPECT_EQ(found[k].score, expected[k].first) << utf8(query);
                EXPECT_EQ(found[k].entry->source, kept[expected[k].second].source) << utf8(query);
                EXPECT_EQ(found[k].entry->translation, kept[expected[k].second].translation) << utf8(query);
            }
            ++compared;
            nonEmpty += !found.empty();
        }
        // Entries added, replaced and removed once the index is built are found as well.
        for (int i = 0; i < 150; ++i) {
            // Ids reach 549 while the first filling used 0 to 499, so that some additions open a
            // new slot and others replace an entry.
            const uint16_t id = static_cast<uint16_t>(rng() % 550);
            // One change in five is a removal. It may hit a slot that is empty already, which has
            // to leave both sides as they were.
            if (rng() % 5 == 0) {
                memory.remove({file, id});
                for (Kept& k : kept)
                    if (k.place == MemoryPlace{file, id}) k.live = false;
                continue;
            }
            sources.push_back(slip(sources[rng() % sources.size()], rng));
            put({file, id}, sources.back(), u"R" + fromAscii(std::to_string(rng() % 300)));
        }
    }
    // Two empty lists agree as well. More than half of the 360 lookups must find something, or the
    // comparison would prove little.
    EXPECT_GT(nonEmpty, compared / 2);  // the texts do meet
}

TEST(TmSuggest, AWordMatchIsFoundAtEveryMinimum) {
    // The word share a text needs is not least at the longest lengths: a pair of 39 and 42 units
    // whose words carry it (3 edits, 3 of 4 words) scores 91, and is found at every minimum up to
    // that, and from the first lookup on, where lookups raise the bar to what they find.
    TranslationMemory memory;
    const uint32_t origin = memory.addOrigin("reference");
    const std::u16string entry = u"M\u00fctzl\u00fcpeut chertflert sch\u00f6tzkli\u00dfschw\u00e4ch";
    ASSERT_TRUE(memory.add({origin, std::nullopt}, entry, u"Dungtrim"));
    // This entry shares the first word with the query but is otherwise different. It gives the
    // lookup a weaker candidate beside the right one.
    ASSERT_TRUE(memory.add({origin, std::nullopt}, u"M\u00fctzl\u00fcpeut spisgriespeur", u"Spis"));
    const std::u16string query = entry + u" Mu";
    const int score = similarityScore(query, entry);
    // The loop below takes its border from this score, so the test stops here if the pair no
    // longer scores 91.
    ASSERT_EQ(score, 91);
    for (int minScore = 50; minScore <= 95; ++minScore)
        for (size_t maxCount : {1u, 3u}) {
            // Up to a minimum of 91 the entry has to be found, and from 92 to 95 the result has to
            // be empty. A maxCount of 1 lets the bar rise after the first hit, while 3 leaves room
            // for more.
            const std::vector<Suggestion> found = memory.suggest(query, {maxCount, minScore, std::nullopt});
            ASSERT_EQ(found.empty(), minScore > score) << minScore << " " << maxCount;
            if (!found.empty()) EXPECT_EQ(found.front().score, score);
        }
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line breaks as written. The stream is a temporary, so the file is flushed
    // and closed at the end of this statement and can be read right after.
    std::ofstream(path, std::ios::binary) << text;
}

// A PO file keeps its header in the entry with the empty msgid. The Language line in it is what
// addReferenceFile compares with the wanted language.
std::string poFile(const std::string& language, const std::string& entries) {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: " + language +
           "\\n\"\n\n" + entries;
}

TEST(TmSources, DefinitionAndPoFilesGiveTheirTranslatedStrings) {
    ScratchDir dir;
    // The number after the translation is the mark. String 10 is marked and translated; 11 has a
    // translation but mark 0; 12 is marked but its translation is blank. One string out of three
    // is therefore taken over.
    writeDefinitions(dir / "ref.strdef", {{10, u"BACK", u"Back", u" Zurück\r\n", 15, {}},
                                          {11, u"STOP", u"Stop", u"Halt", 0, {}},
                                          {12, u"START", u"Start", u"  ", 1, {}}});
    // Six entries besides the header, of which "OK", "Water" and the two-line "Tank" text count.
    // The fuzzy, the untranslated and the plural entry are left out, and the plural one alone
    // causes a warning.
    writeText(dir / "de.po", poFile("de_DE", "msgctxt \"5 OK\"\nmsgid \"OK\"\nmsgstr \"OK\"\n\n"
                                             "#, fuzzy\nmsgid \"Door open\"\nmsgstr \"Tür auf\"\n\n"
                                             "msgid \"Door closed\"\nmsgstr \"\"\n\n"
                                             "msgid \"Water\"\nmsgstr \"Wasser\"\n\n"
                                             "msgid \"Tank\\nempty\"\nmsgstr \"Tank\\nleer\"\n\n"  // "\n" as other tools write it
                                             // looked up only: an entry with plural forms is left out
                                             "msgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                                             "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n"));
    writeText(dir / "fr.po", poFile("fr", "msgid \"Water\"\nmsgstr \"Eau\"\n"));
    writeText(dir / "broken.strdef", "not a definition file");
    writeText(dir / "broken.po", "msgid \"unterminated\n");

    TranslationMemory memory;
    ReferenceResult r = addReferenceFile(memory, dir / "ref.strdef", "de");
    EXPECT_EQ(r.status, ReferenceStatus::Added);
    EXPECT_EQ(r.added, 1u);  // only the marked string with a translation that is not blank
    ASSERT_EQ(memory.suggest(u"Back").size(), 1u);
    EXPECT_EQ(memory.suggest(u"Back")[0].entry->translation, u"Zurück");  // trimmed as the device uses it
    EXPECT_EQ(memory.suggest(u"Back")[0].entry->place.id, 10);

    // The header says "de_DE" and the caller asks for "de": a region on one side does not make the
    // file foreign.
    r = addReferenceFile(memory, dir / "de.po", "de");
    EXPECT_EQ(r.status, ReferenceStatus::Added);
    EXPECT_EQ(r.added, 3u);  // fuzzy and empty entries are left out
    EXPECT_TRUE(memory.suggest(u"Door open").empty());
    // A default text may break its line with LF or CR alone: the same text for the memory.
    for (const std::u16string text : {u"Tank\r\nempty", u"Tank\nempty", u"Tank\rempty"}) {
        const std::vector<Suggestion> found = memory.suggest(text, {.maxCount = 1, .minScore = 100, .exclude = {}});
        ASSERT_EQ(found.size(), 1u) << toUtf8(text);
        EXPECT_EQ(found[0].score, 100);
    }
    // r still holds the result for de.po, since the lookups in between do not touch it.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("msgid \"%d file\" has plural forms (msgid_plural), which string definitions "
                                 "cannot hold; left out"),
              std::string::npos)
        << r.warnings[0];

    // A readable file in another language is ignored, not failed, and the message names it. With
    // no language asked for, the same file is added.
    r = addReferenceFile(memory, dir / "fr.po", "de");
    EXPECT_EQ(r.status, ReferenceStatus::Ignored);
    EXPECT_NE(r.message.find("fr.po"), std::string::npos);
    EXPECT_EQ(addReferenceFile(memory, dir / "fr.po", "").status, ReferenceStatus::Added);

    // Any other file is read as a definition file; one that is none says which formats are read.
    writeText(dir / "x.xlsx", "PK\x03\x04 a spreadsheet");
    r = addReferenceFile(memory, dir / "x.xlsx", "de");
    EXPECT_EQ(r.status, ReferenceStatus::Failed);
    // rfind with position 0 looks at the start alone, so this checks that the message begins with
    // the full path and a colon.
    EXPECT_EQ(r.message.rfind(dir.path().string() + "/x.xlsx: ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find("reference files are definition files, *.strdef, gettext PO files, *.po and *.pot, "
                             "and TMX files, *.tmx"),
              std::string::npos) << r.message;

    for (const char* name : {"broken.strdef", "broken.po", "missing.strdef"}) {
        // Both counts are taken before the attempt: a file that cannot be read must leave neither
        // entries nor an origin behind.
        const size_t before = memory.size(), origins = memory.originCount();
        r = addReferenceFile(memory, dir / name, "de");
        EXPECT_EQ(r.status, ReferenceStatus::Failed) << name;
        EXPECT_NE(r.message.find(name), std::string::npos) << r.message;
        EXPECT_EQ(memory.size(), before);
        EXPECT_EQ(memory.originCount(), origins);
    }
}

TEST(TmSources, LanguageTags) {
    // The value ends at the line break and loses the blank after it. Without a Language line the
    // result is empty, which sameLanguage accepts beside any language.
    EXPECT_EQ(poHeaderLanguage("Project-Id-Version: x\nLanguage: pt_BR \nX: y\n"), "pt_BR");
    EXPECT_EQ(poHeaderLanguage("Project-Id-Version: x\n"), "");
    // Case, region and the kind of separator do not matter here: both tags come down to "de".
    EXPECT_TRUE(sameLanguage("de_AT", "DE-ch"));
    EXPECT_TRUE(sameLanguage("", "fr"));
    EXPECT_FALSE(sameLanguage("de", "fr"));
    // Another script is another language for a translator.
    EXPECT_FALSE(sameLanguage("sr", "sr@latin"));
    EXPECT_TRUE(sameLanguage("sr_RS@Latin", "sr@latin"));
    // For Chinese the region counts, as it implies the script: simplified for CN, traditional for
    // TW.
    EXPECT_FALSE(sameLanguage("zh_CN", "zh_TW"));
    // A script that is written out wins over the region, so Hans with HK is simplified and Hant
    // with HK agrees with TW. The encoding after the dot plays no part, and a bare "zh" fits
    // either script.
    EXPECT_FALSE(sameLanguage("zh-Hans-HK", "zh_TW"));
    EXPECT_TRUE(sameLanguage("zh-Hant-HK", "zh_TW.UTF-8"));
    EXPECT_TRUE(sameLanguage("zh", "zh_TW"));
}

TEST(TmPretranslate, FillsUntranslatedWithoutMarkingThem) {
    TranslationMemory memory;
    const uint32_t own = memory.addOrigin("open.strdef");
    const uint32_t ref = memory.addOrigin("ref.po");
    StringDefTable table;
    // The last argument is the mark: 15 makes a string count as translated, 0 leaves it open even
    // when it holds a text.
    auto put = [&](uint16_t id, std::u16string source, std::u16string translation, int32_t translated) {
        StringDef& def = table.findOrInsert(id);
        def.defaultText = std::move(source);
        def.translation = std::move(translation);
        def.translated = translated;
    };
    put(1, u"Back", u"Zurück", 15);
    put(2, u"Back", u"", 0);                         // identical to a translated string of the file
    put(3, u"Water tank empty", u"", 0);             // identical in the reference
    put(4, u"Water tank is empty", u"", 0);          // only similar
    put(5, u"Cancel", u"Abbrechen?", 0);             // holds an unmarked translation: kept
    put(6, u"Nothing like it", u"", 0);
    put(7, u"", u"", 0);
    put(8, u"Nothing like it", u"", 0);              // default texts met again: the same answers
    put(9, u"Water tank empty", u"", 0);
    // Of the table just string 1 enters the memory, being the one that is marked. "Abbrechen?" of
    // string 5 is not offered to others.
    putTranslatedStrings(memory, own, table);
    memory.add({ref, std::nullopt}, u"Water tank empty", u"Wassertank leer");
    // String 5 would find this match, so keeping its own text is a decision of pretranslate and
    // not a lack of suggestions.
    memory.add({ref, std::nullopt}, u"Cancel", u"Abbrechen");

    StringDefTable exact = table;
    // Without a minimum, "Water tank is empty" is not filled from its near match. Strings 2, 3 and
    // 9 are filled, 5 is kept, and 4, 6 and 8 have no match. String 1 is done already and 7 has no
    // source, so neither is counted.
    PretranslateSummary s = pretranslate(exact, memory);
    EXPECT_EQ(s.filled, 3u);
    EXPECT_EQ(s.keptUnmarked, 1u);
    EXPECT_EQ(s.withoutMatch, 3u);
    // Indexed by origin: one string was filled from the open file itself (2) and two from the
    // reference (3 and 9).
    EXPECT_EQ(s.filledFrom, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(s.filledIds, (std::vector<uint16_t>{2, 3, 9}));
    EXPECT_EQ(exact.find(2)->translation, u"Zurück");
    EXPECT_EQ(exact.find(3)->translation, u"Wassertank leer");
    EXPECT_EQ(exact.find(9)->translation, u"Wassertank leer");
    EXPECT_EQ(exact.find(8)->translation, u"");
    EXPECT_EQ(exact.find(4)->translation, u"");
    EXPECT_EQ(exact.find(5)->translation, u"Abbrechen?");
    // Filling leaves the marks alone, so a suggested text still counts as untranslated until
    // someone confirms it.
    for (const auto& [id, def] : exact) EXPECT_EQ(def.translated, table.find(id)->translated) << id;

    StringDefTable fuzzy = table;
    // With a minimum of 70 the near match is accepted as well, which adds string 4 to the three
    // from before.
    s = pretranslate(fuzzy, memory, 70);
    EXPECT_EQ(s.filled, 4u);
    EXPECT_EQ(fuzzy.find(4)->translation, u"Wassertank leer");
    EXPECT_EQ(fuzzy.find(4)->translated, 0);
}

// Stops the job at the first report past `at`.
struct StopAt : ProgressSink {
    size_t at, calls = 0;
    explicit StopAt(size_t at_) : at(at_) {}
    // Returning true lets the job go on. The comma counts the call before the comparison decides.
    bool step(size_t done, size_t) override { return ++calls, done <= at; }
};

// The work on a whole table has to give what separate lookups give, string by string, and a
// stopped job must leave the table as it was.
TEST(TmPretranslate, OnEveryCoreAsOneLookupAtATimeAndCancelledUnchanged) {
    std::mt19937 rng(8);
    TranslationMemory memory;
    const uint32_t origin = memory.addOrigin("ref");
    std::vector<std::u16string> sources;
    for (int i = 0; i < 1200; ++i) {
        sources.push_back(variedText(rng));
        memory.add({origin, std::nullopt}, sources.back(), u"T" + fromAscii(std::to_string(i)));
    }
    StringDefTable table;
    // Half of the strings are slips of stored sources, so there is plenty to fill; the others are
    // fresh texts that may find nothing.
    for (uint16_t id = 0; id < 1500; ++id)
        table.findOrInsert(id).defaultText = id % 2 ? slip(sources[rng() % sources.size()], rng) : variedText(rng);

    StringDefTable filled = table;
    const PretranslateSummary s = pretranslate(filled, memory, 75);
    EXPECT_GT(s.filled, 300u);
    EXPECT_FALSE(s.cancelled);
    for (const auto& [id, def] : filled) {
        // A single lookup with the same minimum and room for one result is the reference. If it
        // finds nothing, the translation has to stay empty.
        const std::vector<Suggestion> best = memory.suggest(def.defaultText, {.maxCount = 1, .minScore = 75, .exclude = {}});
        EXPECT_EQ(def.translation, best.empty() ? u"" : best[0].entry->translation) << utf8(def.defaultText);
    }

    StringDefTable cancelled = table;
    // Reports of up to 64 finished strings pass and the first one beyond asks the job to stop,
    // well before the 1500 strings are done.
    StopAt stop(64);
    const PretranslateSummary c = pretranslate(cancelled, memory, 75, &stop);
    EXPECT_TRUE(c.cancelled);
    // Lookups were finished by then, yet none of them may count as filled or show in the table: it
    // is changed completely or not at all.
    EXPECT_EQ(c.filled, 0u);
    EXPECT_GE(stop.calls, 2u);
    for (const auto& [id, def] : cancelled) EXPECT_TRUE(def.translation.empty()) << id;
}

}  // namespace
}  // namespace quorvel
