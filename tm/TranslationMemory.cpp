#include "tm/TranslationMemory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <system_error>
#include <thread>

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
// when a large reference is indexed and a node per key would cost more than the rest. A key and
// its id share a slot, so that finding one reads one line of the cache; a lookup that finds
// many asks for their lines first (prefetch), so that the reads overlap.
class KeyIds {
public:
    uint32_t find(uint64_t key) const {
        if (slots_.empty()) return kNoId;
        for (size_t at = slotOf(key);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].id == kNoId) return kNoId;
            if (slots_[at].key == key) return slots_[at].id;
        }
    }
    void prefetch(uint64_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[slotOf(key)]);
    }
    uint32_t findOrAdd(uint64_t key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (size_t at = slotOf(key);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].id == kNoId) {
                slots_[at] = {key, static_cast<uint32_t>(count_++)};
                return slots_[at].id;
            }
            if (slots_[at].key == key) return slots_[at].id;
        }
    }
    size_t size() const { return count_; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t id = kNoId;
    };
    size_t slotOf(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (slot.id == kNoId) continue;
            size_t at = slotOf(slot.key);
            while (slots_[at].id != kNoId) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
    }
    std::vector<Slot> slots_;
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
// `seen`: the entries a lookup has scored or ruled out; `met`: those the trigram probe has met,
// with the keys found shared so far and those that could still be, after the last found.
thread_local Seen seen, met;
thread_local std::vector<uint16_t> sharedSoFar, sharedAfter;

// How a lookup at share t, for a text with words, splits it between the two scores: an entry
// below charsShare(t, L) in the character score and below wordsShare(t, L) in the word score
// misses t, as charsShare * (1 - h) + wordsShare * h = t for h = (1 - shortness(L)) / 2 (see
// Similarity.h; the bound needs charsShare >= wordsShare). Short texts (h = 0) need t in one
// of them; longer ones may rest more on words, which leaves a stricter share (at most 0.95) to
// the characters, whose filters are the weaker. Without words in the text the score is at most
// the character score: it must reach t.
double wordsWeight(size_t longer) { return (1.0 - shortness(longer)) / 2.0; }
double wordsShare(double t, size_t longer) {
    const double h = wordsWeight(longer);
    if (h == 0.0) return t;
    return std::min(t, std::max(t - 0.3 * h, (t - 0.95 * (1.0 - h)) / h));
}
double charsShare(double t, size_t longer, bool words) {
    if (!words) return t;
    const double h = wordsWeight(longer);
    return (t - h * wordsShare(t, longer)) / (1.0 - h) - kSlack;
}
// The most edits a pair whose longer text has `longer` units (at most kEditDistanceLimit) can
// have and still reach charsShare, for a text with words.
size_t editsAllowed(double t, size_t longer, bool words = true) {
    return static_cast<size_t>(std::floor((1.0 - charsShare(t, longer, words)) * longer + kSlack));
}
// The thresholds a fuzzy lookup for minScore tries, highest first; a score of 0 is no suggestion.
std::vector<int> thresholdsFor(int minScore) {
    std::vector<int> thresholds;
    for (const int threshold : kFirstThresholds)
        if (threshold > minScore) thresholds.push_back(threshold);
    thresholds.push_back(std::max(1, minScore));
    return thresholds;
}
// The share a lookup asks for at a whole-percent threshold: scores are rounded.
double shareOf(int threshold) { return (threshold - 0.5) / 100.0 - kSlack; }

// Piece i of a text of `length` units cut into `count` pieces as even as they go, the longer
// ones last.
struct Piece {
    size_t at, length;
};
Piece pieceOf(size_t length, size_t count, size_t i) {
    const size_t base = length / count, first = count - length % count;
    return {i * base + (i > first ? i - first : 0), base + (i >= first ? 1 : 0)};
}
uint64_t pieceKey(size_t length, size_t i, std::u16string_view piece) {
    uint64_t h = 0xcbf29ce484222325ULL ^ (uint64_t{length} << 24 | i);
    for (char16_t c : piece) h = (h ^ c) * 0x100000001b3ULL;
    return h ^ (h >> 31);
}

// The units a folded text holds, each as one of 64 bits (units that share a bit are not told
// apart). A unit of one text that the other lacks takes an edit of its own: so the edit distance
// of two texts is at least the bits either holds and the other does not.
uint64_t unitsOf(std::u16string_view folded) {
    uint64_t bits = 0;
    for (char16_t c : folded) bits |= uint64_t{1} << ((static_cast<uint32_t>(c) * 0x9E3779B1u) >> 26);
    return bits;
}
size_t unitsEditsAtLeast(uint64_t a, uint64_t b) {
    return static_cast<size_t>(std::max(std::popcount(a & ~b), std::popcount(b & ~a)));
}

size_t sharedCount(const std::vector<uint32_t>& a, std::span<const uint32_t> b) {
    size_t shared = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) ++i;
        else if (b[j] < a[i]) ++j;
        else ++shared, ++i, ++j;
    }
    return shared;
}

}  // namespace

// The index follows the prefix filter of set-similarity joins. All keys are ranked, rarest
// first, by how many entries held them when the index was built (a key first met later counts as
// rarer than any, and keeps its rank). If two key sets must share at least a keys, the first
// |X| - a + 1 of X and the first |Y| - a + 1 of Y in that ranking have a key in common: so a
// posting records, for its entry, how many of the entry's keys rank from it to the last
// (`rest`), and a lookup only follows a posting whose rest is at least the a it needs. Postings
// are sorted by rest, highest first, so following a key stops at the first too low.
// For one threshold and texts up to kEditDistanceLimit units, the pigeonhole filter of
// edit distance: an entry of m units is cut into most[m] + 1 pieces, most[m] the most edits
// any text may have from it at the threshold. k edits, no more than most[m], leave at least
// one piece whole, and shifted by at most k: a text is looked up by its substrings at those
// places. (Keys are hashes: a collision only brings an entry more to score.)
struct TranslationMemory::FuzzyPieces {
    std::vector<uint16_t> most;  // per length
    KeyIds ids;
    std::vector<std::vector<uint32_t>> entries;  // per key id
    explicit FuzzyPieces(double t) : most(kEditDistanceLimit + 1, 0) {
        for (size_t m = 1; m <= kEditDistanceLimit; ++m)
            for (size_t n = 1; n <= kEditDistanceLimit; ++n) {
                const size_t edits = editsAllowed(t, std::max(n, m));
                if (std::max(n, m) - std::min(n, m) <= edits) most[m] = static_cast<uint16_t>(std::max<size_t>(most[m], edits));
            }
    }
    // Entries with more pieces than units are not cut: lookups take all of their length.
    bool cut(size_t m) const { return m <= kEditDistanceLimit && most[m] + 1u <= m; }
    void add(uint32_t entry, std::u16string_view folded) {
        const size_t m = folded.size();
        if (!cut(m)) return;
        for (size_t i = 0, count = most[m] + 1u; i < count; ++i) {
            const Piece piece = pieceOf(m, count, i);
            const uint32_t id = ids.findOrAdd(pieceKey(m, i, folded.substr(piece.at, piece.length)));
            if (id == entries.size()) entries.emplace_back();
            entries[id].push_back(entry);
        }
    }
};

struct TranslationMemory::FuzzyIndex {
    // By whole-percent threshold, made by the first lookup at it.
    std::array<std::unique_ptr<FuzzyPieces>, 99> pieces;
    std::array<std::atomic<bool>, 99> piecesReady{};

    struct Posting {
        uint32_t entry;
        uint16_t rest;
    };
    struct Postings {
        std::vector<Posting> items;
        size_t sorted = 0;  // items[0, sorted) are sorted by rest; later ones came with add
    };
    KeyIds keyIds;
    std::unordered_map<std::u16string, uint32_t, WordHash, std::equal_to<>> wordIds;
    std::vector<Postings> postings;  // per key id
    std::vector<uint64_t> rank;      // per key id: lower is rarer
    // Lists of key ids one after the other in one vector, as a lookup reads those of many
    // entries and one place per list would cost a second miss of the cache for each.
    struct KeyLists {
        std::vector<uint32_t> items;
        std::vector<uint32_t> ends{0};
        void push(const std::vector<uint32_t>& ids) {
            items.insert(items.end(), ids.begin(), ids.end());
            ends.push_back(static_cast<uint32_t>(items.size()));
        }
        std::span<const uint32_t> operator[](size_t k) const { return {items.data() + ends[k], items.data() + ends[k + 1]}; }
        size_t size() const { return ends.size() - 1; }
    };
    // What a lookup reads of an entry before it compares texts, in one place: unitsOf its
    // folded source, where that source lies in `texts`, its length and its number of words.
    struct Facts {
        uint64_t units;
        uint32_t textAt;
        uint16_t length, words;
    };
    // Per entry: its key ids, sorted, and its facts; the folded sources one after the other.
    KeyLists trigramKeys, wordKeys;
    std::vector<Facts> facts;
    std::u16string texts;
    std::vector<std::vector<uint32_t>> byLength;  // the entries of each folded length

    std::u16string_view textOf(uint32_t entry) const {
        return std::u16string_view(texts).substr(facts[entry].textAt, facts[entry].length);
    }

    // The keys of a folded text that the index has, by id, and how many it has not.
    struct Keys {
        std::vector<uint32_t> ids;  // sorted
        size_t absent = 0;
        size_t count() const { return ids.size() + absent; }
    };
    struct Query {
        Keys trigrams, words;
    };

    // Word keys: the word's number, its occurrence from bit 32 (at most 4096 words), a mark.
    static void finishWordKeys(std::vector<uint64_t>& keys) {
        std::sort(keys.begin(), keys.end());
        numberRepeats(keys, 32);
        for (uint64_t& key : keys) key |= kWordKey;
    }

    std::vector<uint32_t> idsAdding(const std::vector<uint64_t>& keys) {
        std::vector<uint32_t> ids;
        ids.reserve(keys.size());
        for (uint64_t key : keys) {
            const uint32_t id = keyIds.findOrAdd(key);
            if (id == postings.size()) {
                postings.emplace_back();
                rank.push_back(id);  // rarer than any key the build counted
            }
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void addKeys(uint32_t entry, std::u16string_view folded) {
        std::vector<uint64_t> words;
        for (std::u16string_view word : splitWords(folded)) {
            auto it = wordIds.find(word);
            if (it == wordIds.end()) it = wordIds.emplace(std::u16string(word), static_cast<uint32_t>(wordIds.size())).first;
            words.push_back(it->second);
        }
        finishWordKeys(words);
        trigramKeys.push(idsAdding(countedTrigramsOf(folded)));
        wordKeys.push(idsAdding(words));
        // Lengths are at most kMaxSourceLength, and so are the words.
        facts.push_back({unitsOf(folded), static_cast<uint32_t>(texts.size()), static_cast<uint16_t>(folded.size()),
                         static_cast<uint16_t>(words.size())});
        texts += folded;
        if (byLength.size() <= folded.size()) byLength.resize(folded.size() + 1);
        byLength[folded.size()].push_back(entry);
    }

    void post(uint32_t entry, std::span<const uint32_t> ids) {
        std::vector<uint32_t> ranked(ids.begin(), ids.end());
        std::sort(ranked.begin(), ranked.end(), [&](uint32_t a, uint32_t b) { return rank[a] < rank[b]; });
        for (size_t k = 0; k < ranked.size(); ++k)
            postings[ranked[k]].items.push_back({entry, static_cast<uint16_t>(ranked.size() - k)});
    }

    // The whole index at once: keys are ranked by the entries holding them before any is posted.
    void build(const std::vector<std::u16string_view>& folded) {
        for (uint32_t entry = 0; entry < folded.size(); ++entry) addKeys(entry, folded[entry]);
        std::vector<uint32_t> holders(postings.size(), 0);
        for (const auto* keys : {&trigramKeys, &wordKeys})
            for (uint32_t id : keys->items) ++holders[id];
        for (uint32_t id = 0; id < rank.size(); ++id) rank[id] = uint64_t{holders[id]} << 32 | id;
        for (uint32_t id = 0; id < postings.size(); ++id) postings[id].items.reserve(holders[id]);
        for (uint32_t entry = 0; entry < folded.size(); ++entry) {
            post(entry, trigramKeys[entry]);
            post(entry, wordKeys[entry]);
        }
        for (Postings& p : postings) {
            std::stable_sort(p.items.begin(), p.items.end(), [](const Posting& a, const Posting& b) { return a.rest > b.rest; });
            p.sorted = p.items.size();
        }
    }

    void add(uint32_t entry, std::u16string_view folded) {
        addKeys(entry, folded);
        post(entry, trigramKeys[entry]);
        post(entry, wordKeys[entry]);
        for (size_t k = 0; k < pieces.size(); ++k)
            if (piecesReady[k].load(std::memory_order_relaxed)) pieces[k]->add(entry, folded);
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

    Query query(std::u16string_view folded) const {
        Query q{lookUp(countedTrigramsOf(folded)), {}};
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

    // The postings probe(keys, least) walks at most.
    size_t probeCost(const Keys& keys, size_t least) const {
        const size_t probes = keys.count() - std::min(least, keys.count()) + 1;
        if (keys.absent >= probes) return 0;
        std::vector<uint32_t> ids = keys.ids;
        const size_t take = std::min(ids.size(), probes - keys.absent);
        auto rarer = [&](uint32_t a, uint32_t b) { return rank[a] < rank[b]; };
        std::partial_sort(ids.begin(), ids.begin() + take, ids.end(), rarer);
        size_t cost = 0;
        for (size_t k = 0; k < take; ++k) cost += postings[ids[k]].items.size();
        return cost;
    }

    // Calls visit(entry, left) for the postings a match sharing at least `least` keys with
    // `keys` can come through: those of the first count() - least + 1 keys in the ranking
    // (keys the index has not count as the rarest), with a rest of at least `least`, in the
    // order of the ranking. `left`: this key and those after it, in the text and in the entry,
    // whichever are fewer; the keys they share from this one on are at most that many.
    template <class Visit>
    void probe(const Keys& keys, size_t least, Visit visit) const {
        const size_t probes = keys.count() - least + 1;
        if (keys.absent >= probes) return;
        std::vector<uint32_t> ids = keys.ids;
        const size_t take = std::min(ids.size(), probes - keys.absent);
        auto rarer = [&](uint32_t a, uint32_t b) { return rank[a] < rank[b]; };
        std::partial_sort(ids.begin(), ids.begin() + take, ids.end(), rarer);
        for (size_t k = 0; k < take; ++k) {
            const Postings& p = postings[ids[k]];
            const size_t inText = keys.count() - keys.absent - k;
            for (size_t i = 0; i < p.sorted && p.items[i].rest >= least; ++i)
                visit(p.items[i].entry, std::min<size_t>(inText, p.items[i].rest));
            for (size_t i = p.sorted; i < p.items.size(); ++i)
                if (p.items[i].rest >= least) visit(p.items[i].entry, std::min<size_t>(inText, p.items[i].rest));
        }
    }
};

namespace {

// Probes `keys` for the entries sharing at least need(entry) of them (LONG_MIN: the entry
// cannot match at all; `least` the smallest need of any) and passes those that still can to
// `pass`. The first key an entry shares comes first in both rankings, so it is met there first:
// an entry met with too few keys left cannot share enough, and where it is met again later it
// has fewer still. An entry met in time shares at most the keys met so far and those left after
// the last one.
template <class Need, class Pass>
void probeCounting(const auto& index, const auto& keys, size_t least, Need need, Pass pass) {
    const uint32_t stamp = met.begin(index.facts.size());
    if (sharedSoFar.size() < index.facts.size()) {
        sharedSoFar.resize(index.facts.size());
        sharedAfter.resize(index.facts.size());
    }
    std::vector<uint32_t> metEntries;
    index.probe(keys, least, [&](uint32_t entry, size_t left) {
        if (met.stamps[entry] != stamp) {
            const long needed = need(entry);
            if (needed == LONG_MIN || static_cast<long>(left) < needed) return;
            met.stamps[entry] = stamp;
            sharedSoFar[entry] = 0;
            metEntries.push_back(entry);
        }
        ++sharedSoFar[entry];
        sharedAfter[entry] = static_cast<uint16_t>(left - 1);
    });
    for (uint32_t entry : metEntries)
        if (static_cast<long>(sharedSoFar[entry]) + sharedAfter[entry] >= need(entry)) pass(entry);
}

}  // namespace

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
            std::vector<std::u16string_view> folded;
            folded.reserve(slots_.size());
            for (const Slot& slot : slots_) folded.push_back(slot.folded);
            index->build(folded);
            fuzzy_ = std::move(index);
            fuzzyReady_.store(true, std::memory_order_release);
        }
    }
    return *fuzzy_;
}

std::unique_ptr<TranslationMemory::FuzzyPieces> TranslationMemory::cutPieces(int threshold) const {
    auto made = std::make_unique<FuzzyPieces>(shareOf(threshold));
    for (uint32_t k = 0; k < slots_.size(); ++k) made->add(k, slots_[k].folded);
    return made;
}

const TranslationMemory::FuzzyPieces& TranslationMemory::piecesFor(int threshold) const {
    auto& ready = fuzzy_->piecesReady[static_cast<size_t>(threshold)];
    if (!ready.load(std::memory_order_acquire)) {
        std::lock_guard lock(fuzzyBuild_);
        if (!ready.load(std::memory_order_relaxed)) {
            fuzzy_->pieces[static_cast<size_t>(threshold)] = cutPieces(threshold);
            ready.store(true, std::memory_order_release);
        }
    }
    return *fuzzy_->pieces[static_cast<size_t>(threshold)];
}

void TranslationMemory::prepareLookups(int minScore) const {
    if (minScore > 98) return;
    // Where the index is still to be built, the pieces of each threshold are cut on threads of
    // their own meanwhile: they read the entries only. A thread that fails leaves its pieces to
    // piecesFor below.
    const std::vector<int> thresholds = thresholdsFor(minScore);
    std::vector<std::unique_ptr<FuzzyPieces>> cut(thresholds.size());
    {
        std::vector<std::jthread> cutters;
        if (!fuzzyReady_.load(std::memory_order_acquire)) {
            try {
                for (size_t k = 0; k < thresholds.size(); ++k)
                    cutters.emplace_back([&, k] {
                        try {
                            cut[k] = cutPieces(thresholds[k]);
                        } catch (const std::bad_alloc&) {
                        }
                    });
            } catch (const std::system_error&) {  // no thread to be had: this one cuts them
            }
        }
        fuzzyIndex();
    }
    {
        std::lock_guard lock(fuzzyBuild_);
        for (size_t k = 0; k < thresholds.size(); ++k) {
            auto& ready = fuzzy_->piecesReady[static_cast<size_t>(thresholds[k])];
            if (!cut[k] || ready.load(std::memory_order_relaxed)) continue;
            fuzzy_->pieces[static_cast<size_t>(thresholds[k])] = std::move(cut[k]);
            ready.store(true, std::memory_order_release);
        }
    }
    for (const int threshold : thresholds) piecesFor(threshold);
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
    const FuzzyIndex::Query query = index.query(folded);
    // Both lists of word keys are sorted and short: counting what they share by walking both
    // reads nothing else.
    auto sharedWords = [&](uint32_t entry) { return sharedCount(query.words.ids, index.wordKeys[entry]); };
    const size_t n = folded.size(), words = query.words.count();
    const EditDistanceTo distanceTo(folded);
    const uint64_t textUnits = unitsOf(folded);
    const std::vector<int> thresholds = thresholdsFor(options.minScore);
    const int lowestThreshold = thresholds.back();

    // A pass looks for every entry reaching its threshold. When the bar it raises from what it
    // finds gets kRestartGain above the threshold, the rest of the pass is dropped and a pass at
    // the bar starts over: its filters are far narrower, and it finds all that can be suggested.
    // Such a pass cuts its pieces as the pass it replaces did, as more pieces than edits
    // leave one whole all the same: no pieces are made for a threshold of its own.
    constexpr int kRestartGain = 3;
    int restartAt = 0;
    for (size_t step = 0; step < thresholds.size();) {
        const int piecesAt = thresholds[step];
        const int threshold = restartAt ? restartAt : piecesAt;
        bool restart = false;
        scored.resize(identical);
        // The score is rounded to a whole percent: it reaches `threshold` from threshold - 0.5 up.
        const double t = shareOf(threshold);
        const uint32_t stamp = seen.begin(slots_.size());
        // Once maxCount distinct translations score at least s, an entry below s cannot be
        // suggested: the bar rises with the best found so far (`bestOf`: per translation).
        int bar = threshold;
        double barShare = t;
        std::unordered_map<std::u16string_view, int> bestOf;
        auto found = [&](int score, uint32_t entry) {
            int& best = bestOf[slots_[entry].entry.translation];
            if (score <= best) return;
            best = score;
            if (bestOf.size() < options.maxCount) return;
            std::vector<int> bests;
            bests.reserve(bestOf.size());
            for (const auto& each : bestOf) bests.push_back(each.second);
            std::nth_element(bests.begin(), bests.begin() + (options.maxCount - 1), bests.end(), std::greater<>());
            if (bests[options.maxCount - 1] > bar) {
                bar = bests[options.maxCount - 1];
                barShare = shareOf(bar);
                if (bar >= threshold + kRestartGain) restart = true;
            }
        };
        for (size_t k = 0; k < identical; ++k) found(scored[k].score, scored[k].index);
        auto consider = [&](uint32_t entry) {
            if (restart) return;
            uint32_t& mark = seen.stamps[entry];
            if (mark == stamp) return;
            mark = stamp;
            const FuzzyIndex::Facts& facts = index.facts[entry];
            const size_t m = facts.length, entryWords = facts.words;
            const size_t longer = std::max(n, m), shorter = std::min(n, m);
            const bool noWords = words == 0 && entryWords == 0;
            auto bound = [&](double chars, double wordShare) { return blendedScore(chars, wordShare, noWords, longer); };
            // From the lengths and the units alone: the edit distance is at least their
            // difference and the units one text holds that the other lacks, and the shared
            // trigrams and words at most the fewer of them.
            const double lengthChars =
                longer > kEditDistanceLimit
                    ? 2.0 * shorter / (n + m)
                    : 1.0 - static_cast<double>(std::max(longer - shorter, unitsEditsAtLeast(textUnits, facts.units))) / longer;
            const double lengthWords = noWords ? 0.0 : 2.0 * std::min(words, entryWords) / (words + entryWords);
            if (bound(lengthChars, lengthWords) < barShare) return;
            // The word score is exact from the shared word keys, and the character score from
            // the edit distance (for a long pair: the shared trigrams): the score before
            // rounding is known here for less than the score costs. Fold-identical entries were
            // scored above: for a pair up to kEditDistanceLimit they are those at no edit.
            const double wordShare =
                noWords ? 0.0 : 2.0 * sharedWords(entry) / (words + entryWords);
            if (bound(lengthChars, wordShare) < barShare) return;
            const std::u16string_view text = index.textOf(entry);
            double chars;
            if (longer > kEditDistanceLimit) {
                if (m == n && text == folded) return;
                chars = 2.0 * sharedCount(query.trigrams.ids, index.trigramKeys[entry]) / (n + m);
            } else {
                const size_t distance = distanceTo(text);
                if (distance == 0) return;
                chars = 1.0 - static_cast<double>(distance) / longer;
            }
            if (bound(chars, wordShare) < barShare) return;
            if (!usable(entry)) return;
            const int score = foldedSimilarityScore(folded, text);
            if (score >= bar) {
                scored.push_back({score, entry});
                found(score, entry);
            }
        };

        // Each filter is first gathered, then followed: the postings it would walk are counted,
        // and where one filter is cheaper than another that finds the same entries it is taken.
        const size_t lowest = std::max<size_t>(1, static_cast<size_t>(std::floor(t * n / (2.0 - t))));
        const size_t highest = std::min<size_t>(kMaxSourceLength, static_cast<size_t>(std::ceil(n * (2.0 - t) / t)));
        // Characters, texts up to kEditDistanceLimit, either way:
        //   - the pieces of each length that can reach charsShare, looked up by the substrings of
        //     the text where they can lie (`lists`: the entries so found, of the length given);
        //   - the trigrams: k edits change at most 3 k of them, so an entry within the edits
        //     allowed shares at least max(n, m) - 3 k of the text's (`shortNeed`, by length).
        // The entries of a length, or of a piece (of one length: a key that collides only brings
        // an entry more to consider); null: a piece no entry has.
        std::vector<const std::vector<uint32_t>*> lists;
        struct PieceKey {
            uint64_t key;
            size_t list;
        };
        std::vector<PieceKey> pieceKeys;
        size_t listCost = 0;
        std::vector<long> shortNeed(highest + 1, LONG_MIN);  // LONG_MIN: that length cannot reach it
        long leastShort = LONG_MAX;
        bool trigramsFilterShort = true;  // every length has a need of at least one trigram
        if (n <= kEditDistanceLimit) {
            const FuzzyPieces& pieces = piecesFor(piecesAt);
            for (size_t m = lowest; m <= std::min(highest, kEditDistanceLimit); ++m) {
                const size_t edits = editsAllowed(t, std::max(n, m), words > 0);
                if (std::max(n, m) - std::min(n, m) > edits) continue;
                const long need = static_cast<long>(std::max(n, m)) - 3 * static_cast<long>(edits);
                if (need >= 1) {
                    shortNeed[m] = need;
                    leastShort = std::min(leastShort, need);
                } else {
                    trigramsFilterShort = false;
                }
                // The pieces are cut for texts with words; a text without any, a rare one, is
                // compared with every entry of the lengths it can match.
                if (!pieces.cut(m) || words == 0) {
                    if (m < index.byLength.size()) {
                        lists.push_back(&index.byLength[m]);
                        listCost += index.byLength[m].size();
                    }
                    continue;
                }
                for (size_t i = 0, count = pieces.most[m] + 1u; i < count; ++i) {
                    const Piece piece = pieceOf(m, count, i);
                    if (piece.length > n) continue;
                    // A piece that stays whole moves by at most the edits; and of the pieces that
                    // do, the first lies where the edits before it and after it allow: within i
                    // of its place, and within most[m] - i of its place moved by the difference
                    // of the lengths (the multi-match bound of partition joins).
                    const long at0 = static_cast<long>(piece.at), ii = static_cast<long>(i);
                    const long delta = static_cast<long>(n) - static_cast<long>(m), rest = static_cast<long>(count) - 1 - ii;
                    const long from = std::max({0L, at0 - static_cast<long>(edits), at0 - ii, at0 + delta - rest});
                    const long to = std::min({static_cast<long>(n - piece.length), at0 + static_cast<long>(edits), at0 + ii,
                                              at0 + delta + rest});
                    for (long at = from; at <= to; ++at) {
                        const uint64_t key = pieceKey(m, i, std::u16string_view(folded).substr(static_cast<size_t>(at), piece.length));
                        pieces.ids.prefetch(key);
                        pieceKeys.push_back({key, lists.size()});
                        lists.push_back(nullptr);
                    }
                }
            }
            // The pieces are found once all are asked for: their reads of the table overlap.
            for (const PieceKey& piece : pieceKeys) {
                const uint32_t id = pieces.ids.find(piece.key);
                if (id == kNoId) continue;
                lists[piece.list] = &pieces.entries[id];
                listCost += pieces.entries[id].size();
            }
        }
        // Characters, longer pairs: the trigram score needs charsShare * (n + m) / 2 shared.
        std::vector<long> needOf(highest + 1, LONG_MIN);
        long leastShared = LONG_MAX;
        for (size_t m = lowest; m <= highest; ++m) {
            if (std::max(n, m) <= kEditDistanceLimit) continue;
            const double c = charsShare(t, std::max(n, m), words > 0);
            if (2.0 * std::min(n, m) < c * (n + m)) continue;
            needOf[m] = std::max(1L, static_cast<long>(std::ceil(c * (n + m) / 2.0 - kSlack)));
            leastShared = std::min(leastShared, needOf[m]);
        }
        // Costs in entries considered: a list's entries all are; of a probe's postings, most are
        // ruled out by their counts, for about an eighth of the cost.
        constexpr size_t kPostingsPerEntry = 8;
        size_t charCost = listCost + (leastShared == LONG_MAX ? 0 : index.probeCost(query.trigrams, static_cast<size_t>(leastShared)) / kPostingsPerEntry);
        if (trigramsFilterShort && leastShort != LONG_MAX) {
            const size_t least = static_cast<size_t>(std::min(leastShared, leastShort));
            const size_t trigramCost = index.probeCost(query.trigrams, least) / kPostingsPerEntry;
            if (trigramCost < charCost) {
                charCost = trigramCost;
                lists.clear();
                for (size_t m = lowest; m <= highest; ++m)
                    if (shortNeed[m] != LONG_MIN) needOf[m] = shortNeed[m];
                leastShared = static_cast<long>(least);
            }
        }
        // Words: a word score of wordsShare shares at least wordsShare * (words + its words) / 2;
        // the least share of any length bounds the words the entries can have. The share does not
        // fall steadily with the length, and stays as it is from 64 units on: every longer length
        // from n to 64 is tried.
        double leastShare = wordsShare(t, std::max<size_t>(n, 64));
        for (size_t longer = n; longer < 64; ++longer) leastShare = std::min(leastShare, wordsShare(t, longer));
        const size_t fewest = std::max<size_t>(1, static_cast<size_t>(std::floor(leastShare * words / (2.0 - leastShare))));
        const size_t most = static_cast<size_t>(std::ceil(words * (2.0 - leastShare) / leastShare));
        auto needWords = [&](double share, size_t mw) {
            return std::max<size_t>(1, static_cast<size_t>(std::ceil(share * static_cast<double>(words + mw) / 2.0 - kSlack)));
        };
        const size_t wordCost = words > 0 ? index.probeCost(query.words, needWords(leastShare, fewest)) / kPostingsPerEntry : 0;

        // Where the filters would cost more than considering a quarter of the memory (a low
        // minimum, texts of common words), every entry goes through the bounds of `consider`
        // instead: they rule out all that the filters do, and more, for less.
        if ((charCost + wordCost) * 4 > slots_.size()) {
            for (uint32_t entry = 0; entry < slots_.size(); ++entry) consider(entry);
        } else {
            // An entry's facts are asked for a few entries ahead, so that their reads overlap.
            constexpr size_t kAhead = 8;
            for (const std::vector<uint32_t>* list : lists) {
                if (!list) continue;
                const uint32_t* entries = list->data();
                for (size_t k = 0, count = list->size(); k < count; ++k) {
                    if (k + kAhead < count) {
                        __builtin_prefetch(&index.facts[entries[k + kAhead]]);
                        __builtin_prefetch(&seen.stamps[entries[k + kAhead]]);
                    }
                    consider(entries[k]);
                }
            }
            if (leastShared != LONG_MAX)
                probeCounting(index, query.trigrams, static_cast<size_t>(leastShared), [&](uint32_t entry) -> long {
                    const size_t m = index.facts[entry].length;
                    return m > highest ? LONG_MIN : needOf[m];
                }, consider);
            if (words > 0)
                probeCounting(index, query.words, needWords(leastShare, fewest), [&](uint32_t entry) -> long {
                    const size_t mw = index.facts[entry].words;
                    if (mw < fewest || mw > most) return LONG_MIN;
                    return static_cast<long>(needWords(wordsShare(t, std::max<size_t>(n, index.facts[entry].length)), mw));
                }, consider);
        }
        if (restart) {
            restartAt = bar;
            continue;
        }
        std::vector<Suggestion> best = ranked();
        if (best.size() == options.maxCount || threshold <= lowestThreshold) return best;
        restartAt = 0;
        ++step;
    }
    return ranked();
}

}  // namespace quorvel
