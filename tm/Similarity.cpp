#include "tm/Similarity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tm/TextFold.h"

namespace quorvel {

namespace {

// Edit distance with one machine word per column of the shorter text (at most 64 units): each
// unit of the longer text updates all the vertical differences of the table at once.
size_t bitParallelDistance(std::u16string_view longer, std::u16string_view shorter) {
    const size_t m = shorter.size();
    // The positions of each unit of the shorter text, as a bit mask, looked up by binary search.
    std::vector<std::pair<char16_t, uint64_t>> masks;
    masks.reserve(m);
    for (size_t i = 0; i < m; ++i) masks.push_back({shorter[i], uint64_t{1} << i});
    std::sort(masks.begin(), masks.end());
    size_t distinct = 0;
    for (size_t i = 0; i < masks.size(); ++i) {
        if (distinct > 0 && masks[distinct - 1].first == masks[i].first)
            masks[distinct - 1].second |= masks[i].second;
        else
            masks[distinct++] = masks[i];
    }
    masks.resize(distinct);
    const uint64_t last = uint64_t{1} << (m - 1);
    uint64_t plus = m == 64 ? ~uint64_t{0} : (last << 1) - 1, minus = 0;
    size_t distance = m;
    for (char16_t c : longer) {
        auto it = std::lower_bound(masks.begin(), masks.end(), std::pair<char16_t, uint64_t>{c, 0});
        const uint64_t equal = (it != masks.end() && it->first == c) ? it->second : 0;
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

size_t editDistance(std::u16string_view a, std::u16string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (b.empty()) return a.size();
    if (b.size() <= 64) return bitParallelDistance(a, b);
    return tableDistance(a, b);
}

double wordWeight(size_t longerLength) {
    if (longerLength <= 16) return 0.0;
    if (longerLength >= 64) return 0.5;
    return 0.5 * static_cast<double>(longerLength - 16) / 48.0;
}

int foldedSimilarityScore(std::u16string_view foldedA, std::u16string_view foldedB) {
    if (foldedA == foldedB) return 99;
    bool noWords = false;
    const double words = wordScore(foldedA, foldedB, noWords);
    const double chars = characterScore(foldedA, foldedB);
    const double w = wordWeight(std::max(foldedA.size(), foldedB.size()));
    const double mean = noWords ? chars : (1.0 - w) * chars + w * words;
    return std::min(98, static_cast<int>(std::lround(mean * 100.0)));
}

int similarityScore(std::u16string_view a, std::u16string_view b) {
    if (a == b) return 100;
    return foldedSimilarityScore(foldText(a), foldText(b));
}

}  // namespace quorvel
