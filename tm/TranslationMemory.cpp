#include "tm/TranslationMemory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include "model/LineBreaks.h"
#include "model/Trim.h"
#include "tm/Similarity.h"
#include "tm/TextFold.h"

namespace quorvel {

namespace {

constexpr uint32_t kNoId = UINT32_MAX;
// Rounding a computed share can land a hair either side of the exact value: every bound below
// is widened by this, so that the index never drops an entry the score would keep.
constexpr double kSlack = 1e-9;
// Words are told from trigrams in the index's keys by this bit.
constexpr uint64_t kWordKey = uint64_t{1} << 62;
// The thresholds a fuzzy lookup tries before the minimum it was asked for, highest first.
constexpr int kFirstThresholds[] = {95, 85, 75};

// Ids for the index's keys: an open-addressing table, as there are millions of keys to number
// when a large reference is indexed and a node per key would cost more than the rest.
class KeyIds {
public:
    uint32_t find(uint64_t key) const {
        if (ids_.empty()) return kNoId;
        for (size_t at = slotOf(key);; at = (at + 1) & (ids_.size() - 1)) {
            if (ids_[at] == kNoId) return kNoId;
            if (keys_[at] == key) return ids_[at];
        }
    }
    uint32_t findOrAdd(uint64_t key) {
        if ((count_ + 1) * 2 > ids_.size()) grow();
        for (size_t at = slotOf(key);; at = (at + 1) & (ids_.size() - 1)) {
            if (ids_[at] == kNoId) {
                keys_[at] = key;
                ids_[at] = static_cast<uint32_t>(count_++);
                return ids_[at];
            }
            if (keys_[at] == key) return ids_[at];
        }
    }
    size_t size() const { return count_; }

private:
    size_t slotOf(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key) & (ids_.size() - 1);
    }
    void grow() {
        std::vector<uint64_t> keys = std::move(keys_);
        std::vector<uint32_t> ids = std::move(ids_);
        const size_t size = ids.empty() ? 1024 : ids.size() * 2;
        keys_.assign(size, 0);
        ids_.assign(size, kNoId);
        for (size_t k = 0; k < ids.size(); ++k) {
            if (ids[k] == kNoId) continue;
            size_t at = slotOf(keys[k]);
            while (ids_[at] != kNoId) at = (at + 1) & (size - 1);
            keys_[at] = keys[k];
            ids_[at] = ids[k];
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> ids_;
    size_t count_ = 0;
};

struct WordHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>{}(word); }
};

// Per thread: which entries a lookup has already looked at, by the lookup's stamp.
struct Seen {
    std::vector<uint32_t> stamps;
    uint32_t current = 0;
    uint32_t begin(size_t entries) {
        if (stamps.size() < entries) stamps.resize(entries, 0);
        if (++current == 0) {
            std::fill(stamps.begin(), stamps.end(), 0);
            current = 1;
        }
        return current;
    }
};
thread_local Seen seen;

size_t sharedCount(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t shared = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) ++i;
        else if (b[j] < a[i]) ++j;
        else ++shared, ++i, ++j;
    }
    return shared;
}

}  // namespace

struct TranslationMemory::FuzzyIndex {
    KeyIds keyIds;
    std::unordered_map<std::u16string, uint32_t, WordHash, std::equal_to<>> wordIds;
    std::vector<std::vector<uint32_t>> postings;  // per key id: the entries holding it
    // Per entry: its key ids, sorted, its folded length and its number of words.
    std::vector<std::vector<uint32_t>> trigramKeys, wordKeys;
    std::vector<uint16_t> lengths, wordCounts;
    std::vector<std::vector<uint32_t>> byLength;  // the entries of each folded length

    // The keys of a folded text: key ids, sorted, of those the index has; `absent` counts the rest.
    struct Keys {
        std::vector<uint32_t> ids;
        size_t absent = 0;
        size_t count() const { return ids.size() + absent; }
    };
    struct Query {
        std::u16string_view source, folded;
        Keys trigrams, words;
    };

    // Word keys: the word's number, its occurrence from bit 32 (at most 4096 words), a mark.
    static void finishWordKeys(std::vector<uint64_t>& keys) {
        std::sort(keys.begin(), keys.end());
        numberRepeats(keys, 32);
        for (uint64_t& key : keys) key |= kWordKey;
    }

    std::vector<uint64_t> wordKeysAdding(std::u16string_view folded) {
        std::vector<uint64_t> keys;
        for (std::u16string_view word : splitWords(folded)) {
            auto it = wordIds.find(word);
            if (it == wordIds.end()) it = wordIds.emplace(std::u16string(word), static_cast<uint32_t>(wordIds.size())).first;
            keys.push_back(it->second);
        }
        finishWordKeys(keys);
        return keys;
    }

    std::vector<uint32_t> idsAdding(const std::vector<uint64_t>& keys, uint32_t entry) {
        std::vector<uint32_t> ids;
        ids.reserve(keys.size());
        for (uint64_t key : keys) {
            const uint32_t id = keyIds.findOrAdd(key);
            if (id == postings.size()) postings.emplace_back();
            postings[id].push_back(entry);
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void add(uint32_t entry, std::u16string_view folded) {
        const std::vector<uint64_t> words = wordKeysAdding(folded);
        trigramKeys.push_back(idsAdding(countedTrigramsOf(folded), entry));
        wordKeys.push_back(idsAdding(words, entry));
        lengths.push_back(static_cast<uint16_t>(folded.size()));  // at most kMaxSourceLength
        wordCounts.push_back(static_cast<uint16_t>(words.size()));
        if (byLength.size() <= folded.size()) byLength.resize(folded.size() + 1);
        byLength[folded.size()].push_back(entry);
    }

    Keys lookUp(const std::vector<uint64_t>& keys) const {
        Keys found;
        for (uint64_t key : keys) {
            const uint32_t id = keyIds.find(key);
            if (id == kNoId) ++found.absent;
            else found.ids.push_back(id);
        }
        std::sort(found.ids.begin(), found.ids.end());
        return found;
    }

    Query query(std::u16string_view source, std::u16string_view folded) const {
        Query q{source, folded, lookUp(countedTrigramsOf(folded)), {}};
        std::vector<uint64_t> words;
        size_t unknown = 0;  // words no entry has
        for (std::u16string_view word : splitWords(folded)) {
            auto it = wordIds.find(word);
            if (it == wordIds.end()) ++unknown;
            else words.push_back(it->second);
        }
        finishWordKeys(words);
        q.words = lookUp(words);
        q.words.absent += unknown;
        return q;
    }

    // The entries named by the `probes` keys of `keys` with the fewest entries, when the keys a
    // match must share are `need` at least: any count() - need + 1 of them hold one it shares.
    template <class Visit>
    void probe(const Keys& keys, size_t need, Visit visit) const {
        const size_t probes = keys.count() - need + 1;
        if (keys.absent >= probes) return;  // keys no entry holds are the cheapest to look at
        std::vector<uint32_t> ids = keys.ids;
        const size_t take = std::min(ids.size(), probes - keys.absent);
        auto fewer = [&](uint32_t a, uint32_t b) { return postings[a].size() < postings[b].size(); };
        std::nth_element(ids.begin(), ids.begin() + (take - 1), ids.end(), fewer);
        for (size_t k = 0; k < take; ++k)
            for (uint32_t entry : postings[ids[k]]) visit(entry);
    }
};

TranslationMemory::TranslationMemory() = default;
TranslationMemory::~TranslationMemory() = default;

TranslationMemory::TranslationMemory(TranslationMemory&& other) noexcept
    : origins_(std::move(other.origins_)),
      slots_(std::move(other.slots_)),
      liveCount_(other.liveCount_),
      byFolded_(std::move(other.byFolded_)),
      byPlace_(std::move(other.byPlace_)),
      fuzzy_(std::move(other.fuzzy_)),
      fuzzyReady_(other.fuzzyReady_.load()) {
    other.liveCount_ = 0;
    other.fuzzyReady_ = false;
}

TranslationMemory& TranslationMemory::operator=(TranslationMemory&& other) noexcept {
    origins_ = std::move(other.origins_);
    slots_ = std::move(other.slots_);
    liveCount_ = other.liveCount_;
    byFolded_ = std::move(other.byFolded_);
    byPlace_ = std::move(other.byPlace_);
    fuzzy_ = std::move(other.fuzzy_);
    fuzzyReady_ = other.fuzzyReady_.load();
    other.liveCount_ = 0;
    other.fuzzyReady_ = false;
    return *this;
}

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
    if (fuzzyReady_.load(std::memory_order_relaxed)) fuzzy_->add(index, slot.folded);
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

// A removed entry stays in the index, marked dead, and lookups skip it; entries are only
// replaced when the translator commits a string, so few ever pile up.
void TranslationMemory::kill(uint32_t index) {
    if (!slots_[index].live) return;
    slots_[index].live = false;
    --liveCount_;
}

const TranslationMemory::FuzzyIndex& TranslationMemory::fuzzyIndex() const {
    if (!fuzzyReady_.load(std::memory_order_acquire)) {
        std::lock_guard lock(fuzzyBuild_);
        if (!fuzzyReady_.load(std::memory_order_relaxed)) {
            auto index = std::make_unique<FuzzyIndex>();
            for (uint32_t k = 0; k < slots_.size(); ++k) index->add(k, slots_[k].folded);
            fuzzy_ = std::move(index);
            fuzzyReady_.store(true, std::memory_order_release);
        }
    }
    return *fuzzy_;
}

void TranslationMemory::prepareLookups(int minScore) const {
    if (minScore <= 98) fuzzyIndex();
}

std::vector<Suggestion> TranslationMemory::suggest(std::u16string_view source,
                                                   const SuggestOptions& options) const {
    if (hasOtherBreaks(source)) return suggest(withCrLfBreaks(source), options);
    if (options.maxCount == 0 || isBlank(std::u16string(source)) || source.size() > kMaxSourceLength) return {};
    const std::u16string folded = foldText(source);
    auto usable = [&](uint32_t index) {
        const Slot& slot = slots_[index];
        return slot.live && !(options.exclude && slot.entry.place == *options.exclude);
    };

    struct Scored {
        int score;
        uint32_t index;
    };
    std::vector<Scored> scored;
    // The best, highest score first, at most one per distinct translation.
    auto ranked = [&] {
        std::sort(scored.begin(), scored.end(), [&](const Scored& a, const Scored& b) {
            if (a.score != b.score) return a.score > b.score;
            const uint32_t oa = slots_[a.index].entry.place.origin, ob = slots_[b.index].entry.place.origin;
            return oa != ob ? oa < ob : a.index < b.index;
        });
        std::vector<Suggestion> result;
        for (const Scored& s : scored) {
            const MemoryEntry& entry = slots_[s.index].entry;
            const bool seenBefore = std::any_of(result.begin(), result.end(), [&](const Suggestion& r) {
                return r.entry->translation == entry.translation;
            });
            if (seenBefore) continue;
            result.push_back({s.score, &entry});
            if (result.size() == options.maxCount) break;
        }
        return result;
    };

    // Fold-identical entries score 100 or 99, and any other at most 98: when they fill the
    // suggestions, or nothing less is asked for, the fuzzy index is not needed.
    size_t identical = 0;
    if (auto it = byFolded_.find(folded); it != byFolded_.end())
        for (uint32_t index : it->second) {
            if (!usable(index)) continue;
            const int score = slots_[index].entry.source == source ? 100 : 99;
            if (score >= options.minScore) scored.push_back({score, index});
        }
    identical = scored.size();
    if (options.minScore > 98) return ranked();
    {
        std::vector<Suggestion> best = ranked();
        if (best.size() == options.maxCount) return best;
    }

    const FuzzyIndex& index = fuzzyIndex();
    const FuzzyIndex::Query query = index.query(source, folded);
    const size_t n = folded.size(), words = query.words.count();
    std::vector<int> thresholds;
    for (const int threshold : kFirstThresholds)
        if (threshold > options.minScore) thresholds.push_back(threshold);
    thresholds.push_back(options.minScore);

    for (const int threshold : thresholds) {
        scored.resize(identical);
        // The score is rounded to a whole percent: it reaches `threshold` from threshold - 0.5 up.
        const double t = (threshold - 0.5) / 100.0 - kSlack;
        const uint32_t stamp = seen.begin(slots_.size());
        auto consider = [&](uint32_t entry) {
            uint32_t& mark = seen.stamps[entry];
            if (mark == stamp) return;
            mark = stamp;
            const size_t m = index.lengths[entry], entryWords = index.wordCounts[entry];
            const size_t longer = std::max(n, m), shorter = std::min(n, m);
            const bool noWords = words == 0 && entryWords == 0;
            const double w = wordWeight(longer);
            auto bound = [&](double chars, double wordShare) {
                return noWords ? chars : (1.0 - w) * chars + w * wordShare;
            };
            // From the lengths alone: the edit distance is at least their difference, and the
            // shared trigrams and words at most the fewer of them.
            const double lengthChars = longer > kEditDistanceLimit ? 2.0 * shorter / (n + m)
                                                                   : 1.0 - static_cast<double>(longer - shorter) / longer;
            const double lengthWords = noWords ? 0.0 : 2.0 * std::min(words, entryWords) / (words + entryWords);
            if (bound(lengthChars, lengthWords) < t) return;
            if (!usable(entry)) return;
            if (m == n && slots_[entry].folded == folded) return;  // fold-identical: scored above
            // From the shared keys: k edits leave at least longer - 3k trigrams shared.
            const size_t sharedTrigrams = sharedCount(query.trigrams.ids, index.trigramKeys[entry]);
            const size_t sharedWords = sharedCount(query.words.ids, index.wordKeys[entry]);
            const double keyWords = noWords ? 0.0 : 2.0 * sharedWords / (words + entryWords);
            double keyChars;
            if (longer > kEditDistanceLimit) {
                keyChars = 2.0 * sharedTrigrams / (n + m);
            } else {
                const size_t leastEdits = std::max(longer - shorter, (longer - sharedTrigrams + 2) / 3);
                keyChars = 1.0 - static_cast<double>(leastEdits) / longer;
            }
            if (bound(keyChars, keyWords) < t) return;
            const int score = foldedSimilarityScore(folded, slots_[entry].folded);
            if (score >= threshold) scored.push_back({score, entry});
        };

        // Characters: the lengths that can reach t, and the least trigrams they must share.
        const size_t lowest = static_cast<size_t>(std::floor(t * n / (2.0 - t)));
        const size_t highest = std::min<size_t>(kMaxSourceLength, static_cast<size_t>(std::ceil(n * (2.0 - t) / t)));
        size_t fromLength = SIZE_MAX, toLength = 0;
        long leastShared = LONG_MAX;
        for (size_t m = std::max<size_t>(1, lowest); m <= highest; ++m) {
            const size_t longer = std::max(n, m), shorter = std::min(n, m);
            long need;
            if (longer > kEditDistanceLimit) {
                if (2.0 * shorter < t * (n + m)) continue;
                need = static_cast<long>(std::ceil(t * (n + m) / 2.0 - kSlack));
            } else {
                const size_t edits = static_cast<size_t>(std::floor((1.0 - t) * longer + kSlack));
                if (longer - shorter > edits) continue;
                need = static_cast<long>(longer) - 3 * static_cast<long>(edits);
            }
            fromLength = std::min(fromLength, m);
            toLength = std::max(toLength, m);
            leastShared = std::min(leastShared, need);
        }
        if (fromLength <= toLength) {
            if (leastShared >= 1) {
                index.probe(query.trigrams, static_cast<size_t>(leastShared), [&](uint32_t entry) {
                    const size_t m = index.lengths[entry];
                    if (m >= fromLength && m <= toLength) consider(entry);
                });
            } else {
                for (size_t m = fromLength; m <= toLength && m < index.byLength.size(); ++m)
                    for (uint32_t entry : index.byLength[m]) consider(entry);
            }
        }
        // Words: at least t * (words + its words) / 2 shared, so at least that for the fewest
        // words an entry can have and still reach t.
        if (words > 0) {
            const size_t fewest = std::max<size_t>(1, static_cast<size_t>(std::floor(t * words / (2.0 - t))));
            const size_t most = static_cast<size_t>(std::ceil(words * (2.0 - t) / t));
            const double need = std::ceil(t * static_cast<double>(words + fewest) / 2.0 - kSlack);
            index.probe(query.words, std::max<size_t>(1, static_cast<size_t>(need)), [&](uint32_t entry) {
                const size_t mw = index.wordCounts[entry];
                if (mw >= fewest && mw <= most) consider(entry);
            });
        }
        std::vector<Suggestion> best = ranked();
        if (best.size() == options.maxCount || threshold == options.minScore) return best;
    }
    return ranked();
}

}  // namespace quorvel
