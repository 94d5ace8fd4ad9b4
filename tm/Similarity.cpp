#include "tm/Similarity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tm/TextFold.h"

namespace quorvel {

namespace {

size_t tableDistance(std::u16string_view a, std::u16string_view b) {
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
    const std::vector<uint64_t> ta = countedTrigramsOf(a), tb = countedTrigramsOf(b);
    std::vector<uint64_t> shared;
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

// One machine word per column of the pattern: each unit of the text updates all the vertical
// differences of the table at once.
EditDistanceTo::EditDistanceTo(std::u16string_view pattern) : pattern_(pattern) {
    if (pattern.empty() || pattern.size() > kMaxPattern) return;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const uint64_t bit = uint64_t{1} << i;
        const char16_t c = pattern[i];
        if (c < 256) {
            latin_[c] |= bit;
            continue;
        }
        size_t k = 0;
        while (k < otherCount_ && others_[k].first != c) ++k;
        if (k == otherCount_) others_[otherCount_++] = {c, 0};
        others_[k].second |= bit;
    }
}

uint64_t EditDistanceTo::maskOf(char16_t c) const {
    if (c < 256) return latin_[c];
    for (size_t k = 0; k < otherCount_; ++k)
        if (others_[k].first == c) return others_[k].second;
    return 0;
}

size_t EditDistanceTo::operator()(std::u16string_view text) const {
    const size_t m = pattern_.size();
    if (m == 0) return text.size();
    if (text.empty()) return m;
    if (m > kMaxPattern) return tableDistance(text, pattern_);
    const uint64_t last = uint64_t{1} << (m - 1);
    uint64_t plus = m == 64 ? ~uint64_t{0} : (last << 1) - 1, minus = 0;
    size_t distance = m;
    for (char16_t c : text) {
        const uint64_t equal = maskOf(c);
        const uint64_t xv = equal | minus;
        const uint64_t xh = (((equal & plus) + plus) ^ plus) | equal;
        uint64_t hPlus = minus | ~(xh | plus);
        uint64_t hMinus = plus & xh;
        if (hPlus & last) ++distance;
        else if (hMinus & last) --distance;
        hPlus = (hPlus << 1) | 1;  // the first row grows by one per unit: the whole texts align
        hMinus <<= 1;
        plus = hMinus | ~(xv | hPlus);
        minus = hPlus & xv;
    }
    return distance;
}

size_t editDistance(std::u16string_view a, std::u16string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    return EditDistanceTo(b)(a);
}

double shortness(size_t longerLength) {
    if (longerLength <= 16) return 1.0;
    if (longerLength >= 64) return 0.0;
    return static_cast<double>(64 - longerLength) / 48.0;
}

double blendedScore(double chars, double words, bool noWords, size_t longerLength) {
    const double mean = noWords ? chars : (chars + words) / 2.0;
    return mean + shortness(longerLength) * std::max(0.0, chars - mean);
}

int foldedSimilarityScore(std::u16string_view foldedA, std::u16string_view foldedB) {
    if (foldedA == foldedB) return 99;
    const double chars = characterScore(foldedA, foldedB);
    bool noWords = false;
    const double words = wordScore(foldedA, foldedB, noWords);
    const double score = blendedScore(chars, words, noWords, std::max(foldedA.size(), foldedB.size()));
    return std::min(98, static_cast<int>(std::lround(score * 100.0)));
}

int similarityScore(std::u16string_view a, std::u16string_view b) {
    if (a == b) return 100;
    return foldedSimilarityScore(foldText(a), foldText(b));
}

}  // namespace quorvel
