#include "tm/TranslationMemory.h"

#include <algorithm>

#include "model/LineBreaks.h"
#include "model/Trim.h"
#include "tm/Similarity.h"
#include "tm/TextFold.h"

namespace quorvel {

namespace {

// How many candidates, best by shared trigrams, are scored in full. Far more than are shown,
// so that the word score can still reorder them.
constexpr size_t kCandidates = 48;
// Candidates share at least this Dice coefficient of trigrams with the text (in 1/65536: 0.2).
constexpr uint32_t kMinDice = 65536 / 5;

}  // namespace

uint32_t TranslationMemory::addOrigin(std::string name) {
    origins_.push_back(std::move(name));
    return static_cast<uint32_t>(origins_.size() - 1);
}

uint64_t TranslationMemory::placeKey(const MemoryPlace& place) {
    return static_cast<uint64_t>(place.origin) << 16 | *place.id;
}

bool TranslationMemory::add(MemoryPlace place, std::u16string source, std::u16string translation) {
    // Sources are kept, and looked up, with the device's line breaks: a default text or another
    // tool's PO file may break a line with LF or CR alone, and is the same text all the same.
    if (hasOtherBreaks(source)) source = withCrLfBreaks(source);
    if (place.id) {
        // Committing a string again without a change leaves its entry as it is.
        auto it = byPlace_.find(placeKey(place));
        if (it != byPlace_.end()) {
            const MemoryEntry& old = slots_[it->second].entry;
            if (old.source == source && old.translation == translation) return true;
        }
        remove(place);
    }
    if (isBlank(source) || isBlank(translation) || source.size() > kMaxSourceLength) return false;

    const uint32_t index = static_cast<uint32_t>(slots_.size());
    Slot slot;
    slot.folded = foldText(source);
    slot.entry = MemoryEntry{std::move(source), std::move(translation), place};
    const std::vector<uint64_t> trigrams = trigramsOf(slot.folded);
    trigramCounts_.push_back(static_cast<uint16_t>(trigrams.size()));  // at most kMaxSourceLength
    for (uint64_t key : trigrams) postings_[key].push_back(index);
    byFolded_[slot.folded].push_back(index);
    if (place.id) byPlace_[placeKey(place)] = index;
    slots_.push_back(std::move(slot));
    ++liveCount_;
    return true;
}

void TranslationMemory::remove(MemoryPlace place) {
    if (!place.id) return;
    auto it = byPlace_.find(placeKey(place));
    if (it == byPlace_.end()) return;
    kill(it->second);
    byPlace_.erase(it);
}

// A removed entry stays in the postings, marked dead, and lookups skip it; entries are only
// replaced when the translator commits a string, so few ever pile up.
void TranslationMemory::kill(uint32_t index) {
    if (!slots_[index].live) return;
    slots_[index].live = false;
    trigramCounts_[index] = 0;
    --liveCount_;
}

std::vector<Suggestion> TranslationMemory::suggest(std::u16string_view source,
                                                   const SuggestOptions& options) const {
    if (hasOtherBreaks(source)) return suggest(withCrLfBreaks(source), options);
    std::vector<Suggestion> result;
    if (options.maxCount == 0 || isBlank(std::u16string(source)) || source.size() > kMaxSourceLength)
        return result;
    const std::u16string folded = foldText(source);
    auto usable = [&](uint32_t index) {
        const Slot& slot = slots_[index];
        return slot.live && !(options.exclude && slot.entry.place == *options.exclude);
    };

    // Candidates: the fold-identical entries, then the best by shared trigrams.
    std::vector<uint32_t> candidates;
    if (auto it = byFolded_.find(folded); it != byFolded_.end())
        for (uint32_t index : it->second)
            if (usable(index)) candidates.push_back(index);

    // Count the trigrams each entry shares with the text. Only entries sharing enough of them to
    // reach a Dice coefficient of kMinDice are kept, best first. Any entry that is not
    // fold-identical scores 98 at most (foldedSimilarityScore): for a higher minimum, as
    // pre-translation asks by default, the fold-identical entries are all there can be.
    if (options.minScore <= 98) {
        const std::vector<uint64_t> trigrams = trigramsOf(folded);
        std::vector<uint16_t> shared(slots_.size(), 0);
        std::vector<uint32_t> touched;
        for (uint64_t key : trigrams) {
            auto it = postings_.find(key);
            if (it == postings_.end()) continue;
            for (uint32_t index : it->second) {
                if (shared[index]++ == 0) touched.push_back(index);
            }
        }
        struct Ranked {
            uint32_t dice;  // the Dice coefficient in 1/65536
            uint32_t index;
        };
        std::vector<Ranked> ranked;
        const uint32_t queryCount = static_cast<uint32_t>(trigrams.size());
        for (uint32_t index : touched) {
            const uint32_t count = trigramCounts_[index];
            if (count == 0) continue;  // removed
            const uint32_t dice = (uint32_t{shared[index]} << 17) / (queryCount + count);
            if (dice >= kMinDice) ranked.push_back({dice, index});
        }
        auto better = [](const Ranked& a, const Ranked& b) { return a.dice != b.dice ? a.dice > b.dice : a.index < b.index; };
        const size_t keep = std::min(ranked.size(), kCandidates);
        std::nth_element(ranked.begin(), ranked.begin() + keep, ranked.end(), better);
        for (size_t k = 0; k < keep; ++k)
            if (usable(ranked[k].index)) candidates.push_back(ranked[k].index);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    struct Scored {
        int score;
        uint32_t index;
    };
    std::vector<Scored> scored;
    for (uint32_t index : candidates) {
        const Slot& slot = slots_[index];
        const int score = slot.entry.source == source ? 100 : foldedSimilarityScore(folded, slot.folded);
        if (score >= options.minScore) scored.push_back({score, index});
    }
    std::sort(scored.begin(), scored.end(), [&](const Scored& a, const Scored& b) {
        if (a.score != b.score) return a.score > b.score;
        const uint32_t oa = slots_[a.index].entry.place.origin, ob = slots_[b.index].entry.place.origin;
        return oa != ob ? oa < ob : a.index < b.index;
    });
    for (const Scored& s : scored) {
        const MemoryEntry& entry = slots_[s.index].entry;
        const bool seen = std::any_of(result.begin(), result.end(), [&](const Suggestion& r) {
            return r.entry->translation == entry.translation;
        });
        if (seen) continue;
        result.push_back({s.score, &entry});
        if (result.size() == options.maxCount) break;
    }
    return result;
}

}  // namespace quorvel
