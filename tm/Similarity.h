#pragma once
// The fuzzy score of the translation memory: how alike two source texts are, in percent.
//
// 100: the texts are identical. 99: they differ only in case, white space or the numbers of
// placeholders (see foldText). Otherwise, for the folded texts a and b, L the longer length:
//
//   C  the character score: 1 - editDistance(a, b) / L, the share of units a translator keeps
//      (insertions, deletions and substitutions of UTF-16 units counted); above
//      kEditDistanceLimit units the share of trigrams instead, 2 * shared / (|a| + |b|), with
//      trigrams counted as often as both texts hold them (see countedTrigramsOf)
//   W  the word score: 2 * shared words / (words of a + words of b), repeated words counted
//      as often as both texts hold them
//   M  the mean (C + W) / 2; C alone when neither text has a word
//   s  shortness(L): 1 up to 16 units, falling evenly to 0 at 64
//
//   score = min(98, round(100 * (M + s * max(0, C - M))))
//
// So a short text never scores below its edit distance over its length, as translators know
// it from their tools ("Start" and "Stert" score 80, not 40), and keeps the mean where its words
// agree better than its letters ("Bye" and "Bye now" 55); from 64 units on the score is the
// mean of the character and the word score, which keeps a text whose words moved close to its
// original.
//
// The memory's index relies on one property of this formula: for any C < c and W < w, with
// c >= w, the score is below c * (1 - h) + w * h, h = (1 - s) / 2 (see blendedScore).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

inline constexpr size_t kEditDistanceLimit = 400;

int similarityScore(std::u16string_view a, std::u16string_view b);

// The same for texts already folded with foldText, when the raw texts are known to differ.
int foldedSimilarityScore(std::u16string_view foldedA, std::u16string_view foldedB);

// How short a pair of texts is whose longer one has `longerLength` units: s above. Inline, as
// the memory's lookups bound every entry they consider with it.
inline double shortness(size_t longerLength) {
    if (longerLength <= 16) return 1.0;
    if (longerLength >= 64) return 0.0;
    return static_cast<double>(64 - longerLength) / 48.0;
}

// The score before rounding from the character and the word score (see above).
inline double blendedScore(double chars, double words, bool noWords, size_t longerLength) {
    const double mean = noWords ? chars : (chars + words) / 2.0;
    return mean + shortness(longerLength) * std::max(0.0, chars - mean);
}

// The least number of insertions, deletions and substitutions of units that make a into b.
size_t editDistance(std::u16string_view a, std::u16string_view b);

// The edit distance of many texts to one pattern, for a lookup that compares one text with many:
// the pattern's tables are made once. A machine word per 64 units of the pattern; patterns
// longer than kMaxPattern units take the plain table.
class EditDistanceTo {
public:
    explicit EditDistanceTo(std::u16string_view pattern);
    size_t operator()(std::u16string_view text) const;

private:
    static constexpr size_t kMaxPattern = 4096;
    // The pattern's masks for unit c, one word per block; nullptr where it does not hold c.
    const uint64_t* masksOf(char16_t c) const;
    std::u16string_view pattern_;
    size_t blocks_ = 0;
    // Per unit below 256, blocks_ words: where the pattern holds it; in the object for one block,
    // as most patterns are that short and a lookup makes one per score it computes.
    std::array<uint64_t, 256> latinOne_{};
    std::vector<uint64_t> latin_;
    std::vector<char16_t> others_;  // the other units the pattern holds, sorted
    std::vector<uint64_t> otherMasks_;  // blocks_ words for each of them
};

}  // namespace quorvel
