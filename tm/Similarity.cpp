/*
 * Scores how alike two texts are from 0 to 100 by blending a character score with a word score.
 * similarityScore settles identical raw texts, folds the others and passes them to
 * foldedSimilarityScore, which settles equal folded texts before it blends. The characters are
 * compared by editDistance, or by trigrams where the longer text is above the limit. editDistance
 * prepares an EditDistanceTo for the shorter text and runs the longer one through it. That object
 * keeps a view of its pattern, so the pattern's units must outlive it; calls only read its tables,
 * so one object serves many texts.
 */
#include "tm/Similarity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tm/TextFold.h"

namespace quorvel {

namespace {

// After round i, row[j] is the distance between the first i units of a and the first j of b, so
// one row stands in for the whole table. Time grows with the product of the lengths, which is why
// shorter patterns go through the bit masks instead.
size_t tableDistance(std::u16string_view a, std::u16string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Kept before row[j] is overwritten, because the next column needs the old value as
            // its diagonal.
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
    // Two empty texts would divide zero by zero, so they count as equal. "start" and "stert" have
    // five trigrams each and share " st" and "rt ": 2 * 2 / 10 = 0.4.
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
    // Told apart from a score of 0: with no words on either side the caller goes by the characters
    // alone, while words on one side only share nothing and do score 0.
    noWords = wa.empty() && wb.empty();
    if (noWords) return 0.0;
    // set_intersection needs both lists sorted; it then keeps a repeated word as many times as the
    // list with fewer of it.
    std::sort(wa.begin(), wa.end());
    std::sort(wb.begin(), wb.end());
    std::vector<std::u16string_view> shared;
    std::set_intersection(wa.begin(), wa.end(), wb.begin(), wb.end(), std::back_inserter(shared));
    return 2.0 * shared.size() / (wa.size() + wb.size());
}

}  // namespace

// One machine word per 64 rows of the table, each unit of the text updating all the vertical
// differences of a block at once; the horizontal difference at a block's last row carries into
// the next block (the blocks of Hyyro's bit-vector algorithm).
EditDistanceTo::EditDistanceTo(std::u16string_view pattern) : pattern_(pattern) {
    // Leaves blocks_ at 0 and the masks unmade: operator() answers for such patterns before it
    // would read them.
    if (pattern.empty() || pattern.size() > kMaxPattern) return;
    blocks_ = (pattern.size() + 63) / 64;
    if (blocks_ > 1) latin_.assign(256 * blocks_, 0);
    for (char16_t c : pattern)
        if (c >= 256) others_.push_back(c);
    std::sort(others_.begin(), others_.end());
    others_.erase(std::unique(others_.begin(), others_.end()), others_.end());
    otherMasks_.assign(others_.size() * blocks_, 0);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Unit i of the pattern is bit i % 64 of block i / 64: unit 70 is bit 6 of block 1.
        const uint64_t bit = uint64_t{1} << (i % 64);
        const char16_t c = pattern[i];
        const size_t row = c < 256 ? c : static_cast<size_t>(std::lower_bound(others_.begin(), others_.end(), c) - others_.begin());
        if (c >= 256) otherMasks_[row * blocks_ + i / 64] |= bit;
        else if (blocks_ == 1) latinOne_[row] |= bit;
        else latin_[row * blocks_ + i / 64] |= bit;
    }
}

// A unit below 256 always gets a pointer, to zero words where the pattern lacks it; nullptr comes
// back only for higher units, and callers must take it as no match.
const uint64_t* EditDistanceTo::masksOf(char16_t c) const {
    if (c < 256) return blocks_ == 1 ? &latinOne_[c] : &latin_[c * blocks_];
    auto it = std::lower_bound(others_.begin(), others_.end(), c);
    if (it == others_.end() || *it != c) return nullptr;
    return &otherMasks_[static_cast<size_t>(it - others_.begin()) * blocks_];
}

size_t EditDistanceTo::operator()(std::u16string_view text) const {
    const size_t m = pattern_.size();
    if (m == 0) return text.size();
    if (text.empty()) return m;
    if (m > kMaxPattern) return tableDistance(text, pattern_);
    const uint64_t last = uint64_t{1} << ((m - 1) % 64), top = uint64_t{1} << 63;
    if (blocks_ == 1) {
        // A bit in plus means the distance rises by one from the row above to this one, a bit in
        // minus that it falls. Before any text the column reads 0, 1, 2... m, so all m bits of
        // plus are set: 31 for five units.
        uint64_t plus = m == 64 ? ~uint64_t{0} : (last << 1) - 1, minus = 0;
        size_t distance = m;
        for (char16_t c : text) {
            const uint64_t* masks = masksOf(c);
            const uint64_t equal = masks ? *masks : 0;
            const uint64_t xv = equal | minus;
            // The carry of the addition takes a match down through a run of rising rows in one
            // step, which spares a loop over them.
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
    std::array<uint64_t, kMaxPattern / 64> plus, minus;
    // Bits past the pattern's end in the last block do no harm: carries and shifts only move
    // upwards, and the distance is read at the pattern's last row.
    plus.fill(~uint64_t{0});
    minus.fill(0);
    size_t distance = m;
    for (char16_t c : text) {
        const uint64_t* masks = masksOf(c);
        int carry = 1;  // the first row grows by one per unit
        for (size_t b = 0; b < blocks_; ++b) {
            uint64_t equal = masks ? masks[b] : 0;
            const uint64_t pv = plus[b], mv = minus[b];
            // Taken before equal receives the carry: a fall coming in from the block before counts
            // as a match for the horizontal differences, not for the vertical ones.
            const uint64_t xv = equal | mv;
            if (carry < 0) equal |= 1;
            const uint64_t xh = (((equal & pv) + pv) ^ pv) | equal;
            uint64_t hPlus = mv | ~(xh | pv);
            uint64_t hMinus = pv & xh;
            const uint64_t high = b + 1 == blocks_ ? last : top;
            // Read before the shifts below, which would push bit 63 out.
            const int out = (hPlus & high) ? 1 : (hMinus & high) ? -1 : 0;
            hPlus <<= 1;
            hMinus <<= 1;
            if (carry < 0) hMinus |= 1;
            else if (carry > 0) hPlus |= 1;
            plus[b] = hMinus | ~(xv | hPlus);
            minus[b] = hPlus & xv;
            carry = out;
        }
        // After the last block, carry is the change at the pattern's last row: -1, 0 or 1.
        distance = static_cast<size_t>(static_cast<long>(distance) + carry);
    }
    return distance;
}

size_t editDistance(std::u16string_view a, std::u16string_view b) {
    // The distance is the same either way round, and the shorter text as the pattern needs fewer
    // blocks.
    if (a.size() < b.size()) std::swap(a, b);
    return EditDistanceTo(b)(a);
}

int foldedSimilarityScore(std::u16string_view foldedA, std::u16string_view foldedB) {
    if (foldedA == foldedB) return 99;
    const double chars = characterScore(foldedA, foldedB);
    bool noWords = false;
    const double words = wordScore(foldedA, foldedB, noWords);
    const double score = blendedScore(chars, words, noWords, std::max(foldedA.size(), foldedB.size()));
    // The cap keeps 99 and 100 for texts that are equal once folded, as 0.996 would round to 100.
    // "open file" and "open files": characters 0.9, words 2 * 1 / 4 = 0.5, mean 0.7, raised to 0.9
    // at this length, so 90.
    return std::min(98, static_cast<int>(std::lround(score * 100.0)));
}

int similarityScore(std::u16string_view a, std::u16string_view b) {
    if (a == b) return 100;
    return foldedSimilarityScore(foldText(a), foldText(b));
}

}  // namespace quorvel
