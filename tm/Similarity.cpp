/*
 * Rates how alike two texts are, in percent, by averaging a comparison of characters with one of
 * words. Raw texts are checked for exact equality, then folded and passed to the folded variant,
 * which callers holding folded texts can use directly.
 */
#include "tm/Similarity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tm/TextFold.h"

namespace quorvel {

namespace {

// Above this length the character score comes from shared trigrams rather than the quadratic
// edit distance, which keeps one comparison cheap whatever a reference file holds.
constexpr size_t kEditDistanceLimit = 400;

// Keeps a single row of the distance table, sized by the shorter text because of the swap;
// diagonal saves the previous row's value at j - 1 before it is lost.
size_t editDistance(std::u16string_view a, std::u16string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

double trigramDice(std::u16string_view a, std::u16string_view b) {
    const std::vector<uint64_t> ta = trigramsOf(a), tb = trigramsOf(b);
    std::vector<uint64_t> shared;
    // set_intersection needs sorted input, which trigramsOf returns.
    std::set_intersection(ta.begin(), ta.end(), tb.begin(), tb.end(), std::back_inserter(shared));
    return ta.empty() && tb.empty() ? 1.0 : 2.0 * shared.size() / (ta.size() + tb.size());
}

double characterScore(std::u16string_view a, std::u16string_view b) {
    const size_t longer = std::max(a.size(), b.size());
    if (longer == 0) return 1.0;
    if (longer > kEditDistanceLimit) return trigramDice(a, b);
    return 1.0 - static_cast<double>(editDistance(a, b)) / longer;
}

// Shared words over all words, counting repeated words as often as both texts hold them.
double wordScore(std::u16string_view a, std::u16string_view b, bool& noWords) {
    std::vector<std::u16string_view> wa = splitWords(a), wb = splitWords(b);
    noWords = wa.empty() && wb.empty();
    if (noWords) return 0.0;
    std::sort(wa.begin(), wa.end());
    std::sort(wb.begin(), wb.end());
    std::vector<std::u16string_view> shared;
    std::set_intersection(wa.begin(), wa.end(), wb.begin(), wb.end(), std::back_inserter(shared));
    return 2.0 * shared.size() / (wa.size() + wb.size());
}

}  // namespace

int foldedSimilarityScore(std::u16string_view foldedA, std::u16string_view foldedB) {
    if (foldedA == foldedB) return 99;
    bool noWords = false;
    const double words = wordScore(foldedA, foldedB, noWords);
    const double chars = characterScore(foldedA, foldedB);
    // With no words on either side, a word score of 0 would halve the result. "save file" against
    // "save files" has chars 0.9 and words 0.5, giving 70.
    const double mean = noWords ? chars : (chars + words) / 2.0;
    // The cap reserves 99 for equal folds: two 200-unit texts differing in one comma would
    // otherwise round to 100. TranslationMemory::suggest relies on this bound to skip its trigram
    // search.
    return std::min(98, static_cast<int>(std::lround(mean * 100.0)));
}

int similarityScore(std::u16string_view a, std::u16string_view b) {
    if (a == b) return 100;
    return foldedSimilarityScore(foldText(a), foldText(b));
}

}  // namespace quorvel
