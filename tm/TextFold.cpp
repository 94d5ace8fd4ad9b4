/*
 * Brings texts into a form that can be compared and cuts that form into words or trigram keys.
 * foldText comes first; splitWords and the trigram functions take its result as it is and do not
 * fold again. Both trigram functions start from sortedTrigrams: trigramsOf drops repeated keys,
 * countedTrigramsOf has numberRepeats make them distinct. The words are views into the folded
 * text, which must outlive them.
 */
#include "tm/TextFold.h"

#include <algorithm>

namespace quorvel {

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Copies a placeholder that starts at text[i] without its digits and returns the index after
// it, or returns i when no placeholder starts there. "%1", "%2$s", "%02d" and "{0}" count;
// "%d" has no digits and is copied as it stands.
size_t copyPlaceholder(std::u16string_view text, size_t i, std::u16string& out) {
    if (text[i] == u'%') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) ++j;
        // Nothing has been written to out yet, so the caller can still copy the sign as an
        // ordinary unit.
        if (j == i + 1) return i;
        if (j < text.size() && text[j] == u'$') ++j;
        // The letter after the number is left to the caller: "%2$s" becomes "%s" and "%02d"
        // becomes "%d".
        out += u'%';
        return j;
    }
    if (text[i] == u'{') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) ++j;
        // Digits without a closing brace are plain text. "{}" is turned down too, but copied unit
        // by unit it equals a folded "{0}".
        if (j == i + 1 || j >= text.size() || text[j] != u'}') return i;
        out += u"{}";
        return j + 1;
    }
    return i;
}

}  // namespace

std::u16string foldText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (size_t i = 0; i < text.size();) {
        if (isSpace(text[i])) {
            // The space is only noted here and written when another unit follows, so none lands at
            // either end: " a \t b " gives "a b".
            pendingSpace = !out.empty();
            ++i;
            continue;
        }
        if (pendingSpace) out += u' ';
        pendingSpace = false;
        size_t next = copyPlaceholder(text, i, out);
        if (next != i) {
            i = next;
            continue;
        }
        out += foldCase(text[i]);
        ++i;
    }
    return out;
}

std::vector<std::u16string_view> splitWords(std::u16string_view folded) {
    std::vector<std::u16string_view> words;
    size_t start = 0;
    // Runs one step past the end so that a word reaching the end of the text is closed too.
    for (size_t i = 0; i <= folded.size(); ++i) {
        if (i < folded.size() && isWordChar(folded[i])) continue;
        if (i > start) words.push_back(folded.substr(start, i - start));
        start = i + 1;
    }
    return words;
}

namespace {

std::vector<uint64_t> sortedTrigrams(std::u16string_view folded) {
    std::vector<uint64_t> keys;
    if (folded.empty()) return keys;
    const size_t n = folded.size() + 2;
    auto at = [&](size_t k) -> uint64_t { return (k == 0 || k == n - 1) ? u' ' : folded[k - 1]; };
    keys.reserve(n - 2);
    // Three units of 16 bits fill the low 48 bits; the 16 above stay zero, and countedTrigramsOf
    // numbers repeats there. "ok" gives " ok" and "ok ".
    for (size_t k = 0; k + 2 < n; ++k) keys.push_back(at(k) << 32 | at(k + 1) << 16 | at(k + 2));
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

std::vector<uint64_t> trigramsOf(std::u16string_view folded) {
    std::vector<uint64_t> keys = sortedTrigrams(folded);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void numberRepeats(std::vector<uint64_t>& sortedKeys, int shift) {
    uint64_t occurrence = 0;
    for (size_t k = 1; k < sortedKeys.size(); ++k) {
        // Compares the key as it was: earlier keys of the run already carry their occurrence.
        const uint64_t previous = sortedKeys[k - 1] & ((uint64_t{1} << shift) - 1);
        // Counts along a run of equal keys, so the input must be sorted. Keys 7, 7, 9 get
        // occurrences 0, 1, 0; the second 7 then exceeds 9, hence the sort at the end.
        occurrence = sortedKeys[k] == previous ? occurrence + 1 : 0;
        sortedKeys[k] |= occurrence << shift;
    }
    std::sort(sortedKeys.begin(), sortedKeys.end());
}

std::vector<uint64_t> countedTrigramsOf(std::u16string_view folded) {
    std::vector<uint64_t> keys = sortedTrigrams(folded);
    numberRepeats(keys, 48);
    return keys;
}

}  // namespace quorvel
