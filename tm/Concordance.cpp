/*
 * Keeps all source texts folded in one buffer and maps matches in it back to entries. addTable and
 * addMemory pass their strings through add, which extends folded_, starts_ and entries_ together,
 * so one number indexes both the starts and the entries. search scans the buffer, finds the entry
 * of a match by binary search over the starts, and tests word boundaries inside that entry's text
 * alone.
 */
#include "tm/Concordance.h"

#include <algorithm>
#include <functional>
#include <map>

#include "model/Trim.h"

namespace quorvel {

namespace {

// The phrase as searched: trimmed and folded.
std::u16string searchForm(std::u16string_view phrase) { return foldUnits(trimmedView(phrase)); }

// Whether the match at [at, at + length) of `text` starts and ends at word boundaries; an end
// of the phrase that is no word character needs no boundary there.
bool onBoundaries(std::u16string_view text, size_t at, size_t length, std::u16string_view phrase) {
    // front() and back() need a phrase that is not empty; both callers return early on a blank
    // one.
    if (isWordChar(phrase.front()) && at > 0 && isWordChar(text[at - 1])) return false;
    if (isWordChar(phrase.back()) && at + length < text.size() && isWordChar(text[at + length])) return false;
    return true;
}

}  // namespace

uint32_t Concordance::addOrigin(std::string name) {
    origins_.push_back(std::move(name));
    return static_cast<uint32_t>(origins_.size() - 1);
}

void Concordance::add(ConcordanceEntry entry) {
    // Such an entry is dropped silently, so size() may be less than the number of entries handed
    // in.
    if (entry.source.find(u'\0') != std::u16string::npos) return;  // the buffer's separator
    // The start is taken before the text is appended: "Set" and then "Reset" give starts 0 and 4
    // in a buffer of 10 units.
    starts_.push_back(static_cast<uint32_t>(folded_.size()));
    folded_ += foldUnits(entry.source);
    folded_ += u'\0';
    // Moved last, because the source is still read above.
    entries_.push_back(std::move(entry));
}

void Concordance::addTable(uint32_t origin, const StringDefTable& table) {
    for (const auto& [id, def] : table) {
        if (trimmedView(def.defaultText).empty()) continue;
        add(ConcordanceEntry{std::u16string(def.defaultText), std::u16string(def.translation), def.translated != 0,
                             origin, id, std::u16string(def.name)});
    }
}

void Concordance::addMemory(const TranslationMemory& memory) {
    std::map<uint32_t, uint32_t> origins;  // the memory's origin to ours
    // Origins may already exist here, so the memory's numbers are mapped to new ones before any
    // entry is added.
    for (uint32_t o = 0; o < memory.originCount(); ++o) origins[o] = addOrigin(memory.originName(o));
    memory.forEachEntry([&](const MemoryEntry& e) {
        add(ConcordanceEntry{e.source, e.translation, true, origins[e.place.origin], e.place.id, {}});
    });
}

std::vector<ConcordanceHit> Concordance::search(std::u16string_view phrase, size_t limit) const {
    std::vector<ConcordanceHit> hits;
    const std::u16string wanted = searchForm(phrase);
    // A phrase holding NUL could match across a separator, which would break the rule that a match
    // lies in one entry.
    if (wanted.empty() || wanted.find(u'\0') != std::u16string::npos || limit == 0) return hits;
    // The searcher keeps iterators into wanted, which must therefore stay unchanged until the scan
    // ends.
    const std::boyer_moore_horspool_searcher searcher(wanted.begin(), wanted.end());
    const std::u16string_view all(folded_);
    auto from = folded_.begin();
    while (true) {
        const auto found = std::search(from, folded_.end(), searcher);
        if (found == folded_.end()) break;
        const size_t at = static_cast<size_t>(found - folded_.begin());
        // The entry holding it: sources never span the separator, so one entry holds it all.
        const size_t number = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin()) - 1;
        const size_t start = starts_[number];
        // The end leaves out the separator. With starts 0 and 4 and 10 units in all, a match at 6
        // belongs to entry 1, whose text is [4, 9), and its place is 2.
        const size_t end = number + 1 < starts_.size() ? starts_[number + 1] - 1 : folded_.size() - 1;
        const std::u16string_view text = all.substr(start, end - start);
        if (onBoundaries(text, at - start, wanted.size(), wanted)) {
            if (hits.empty() || hits.back().entry != number) {
                // The limit counts entries, not places. Stopping only when a further entry matches
                // leaves the last hit with all its places.
                if (hits.size() == limit) break;
                hits.push_back(ConcordanceHit{static_cast<uint32_t>(number), {}});
            }
            hits.back().places.push_back(WordSpan{at - start, wanted.size()});
            from = found + static_cast<std::ptrdiff_t>(wanted.size());
        } else {
            // A refused match may overlap a good one, so the scan moves on by one unit only: "a a"
            // in "ba a a" is refused at 1 but accepted at 3.
            from = found + 1;
        }
    }
    return hits;
}

std::vector<WordSpan> findPhrase(std::u16string_view text, std::u16string_view phrase) {
    std::vector<WordSpan> places;
    const std::u16string wanted = searchForm(phrase);
    if (wanted.empty()) return places;
    const std::u16string folded = foldUnits(text);
    for (size_t at = folded.find(wanted); at != std::u16string::npos; at = folded.find(wanted, at + 1)) {
        if (!onBoundaries(folded, at, wanted.size(), wanted)) continue;
        places.push_back(WordSpan{at, wanted.size()});
        // Together with the loop's at + 1 this resumes right behind the match: 3 units found at 4
        // make the next search start at 7.
        at += wanted.size() - 1;
    }
    return places;
}

}  // namespace quorvel
