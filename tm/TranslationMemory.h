#pragma once
// The translation memory: pairs of source text and translation, from the open file and from
// reference files, with an index that finds the entries whose source is identical or similar
// to a given text without comparing it with every entry.
//
// Identical and fold-identical sources (scores 100 and 99) are looked up directly; a lookup
// asking for nothing less builds no other index. For a lower minimum the fuzzy index is built
// on the first such lookup and kept up to date from then on: for each entry its trigrams and
// its words, counted as often as the folded source holds them (see countedTrigramsOf), and for
// each of those the entries holding it.
//
// A lookup finds every entry reaching the minimum, exactly as scoring every entry would, and
// scores far fewer. For a pair of texts the score stays below t when both the character score
// is below c and the word score below w, for a split (c, w) of t that depends on the lengths
// (see Similarity.h); so an entry reaching t is found through one of:
//   - characters, texts up to kEditDistanceLimit: k edits leave at least one of k + 1 pieces of
//     the entry whole, and near its place; each entry is cut into as many pieces as the most
//     edits any text may have from it at the threshold, and a text looks its substrings up
//     where the pieces can lie (the pigeonhole filter of partition joins);
//     or, where that walks fewer postings, the trigrams: k edits change at most 3 k of them,
//     so an entry within k edits shares at least max(n, m) - 3 k of the text's;
//   - characters, longer pairs: the trigram score needs c * (n + m) / 2 shared trigrams;
//   - words: at least w * (words + its words) / 2 shared words.
// For the keys (trigrams, words) the prefix filter of set-similarity joins applies: a text that
// must share a of its n keys shares one of the n - a + 1 rarest, and only postings that can
// still hold enough of the rest are followed. Entries found are bounded by their lengths, the
// units either text holds and the other lacks (each takes an edit) and their shared words before
// the edit distance is computed; where the filters would walk the postings of more than a
// quarter of the memory, every entry goes through those bounds instead.
// Thresholds are tried from high to low and the bar rises with the suggestions found, so a text
// with good matches stops early; a bar 3 points above the threshold starts the lookup over at
// the bar, whose filters are narrower.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

// Where an entry comes from: an origin (a file) and, where the file has them, the string's id.
struct MemoryPlace {
    uint32_t origin = 0;
    std::optional<uint16_t> id;
    bool operator==(const MemoryPlace&) const = default;
};

struct MemoryEntry {
    std::u16string source;
    std::u16string translation;
    MemoryPlace place;
};

struct Suggestion {
    int score = 0;  // 1 to 100; 100: the source is identical (see similarityScore)
    const MemoryEntry* entry = nullptr;  // valid until the memory changes
};

struct SuggestOptions {
    size_t maxCount = 3;
    int minScore = 50;
    // An entry to leave out: the string the suggestions are for, when it is in the memory.
    std::optional<MemoryPlace> exclude;
};

class TranslationMemory {
public:
    TranslationMemory();
    ~TranslationMemory();
    TranslationMemory(TranslationMemory&& other) noexcept;
    TranslationMemory& operator=(TranslationMemory&& other) noexcept;

    // Sources longer than this are not taken: no device string comes near it.
    static constexpr size_t kMaxSourceLength = 4096;

    // Registers a file the entries come from; the result is its origin number. Origins are
    // ranked in the order they were added when scores tie.
    uint32_t addOrigin(std::string name);
    const std::string& originName(uint32_t origin) const { return origins_.at(origin); }
    size_t originCount() const { return origins_.size(); }

    // Adds an entry. A blank source or translation, or a source longer than kMaxSourceLength,
    // is not taken (false). When the place has an id, an entry already at that place is
    // replaced, so a string that is translated again keeps one entry.
    bool add(MemoryPlace place, std::u16string source, std::u16string translation);
    // Removes the entry at this place (with id), if there is one.
    void remove(MemoryPlace place);

    size_t size() const { return liveCount_; }

    // Calls f(const MemoryEntry&) for every entry, in the order they were added.
    template <class F>
    void forEachEntry(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.live) f(slot.entry);
    }

    // The best entries for `source`, highest score first, at most one per distinct translation;
    // ties go to the earlier origin, then to the earlier entry. Safe to call from several
    // threads at once while the memory does not change.
    std::vector<Suggestion> suggest(std::u16string_view source, const SuggestOptions& options = {}) const;

    // Builds the fuzzy index, and the pieces of each threshold a lookup at this minimum tries,
    // now rather than on the first lookup that needs them (before threads share the memory, or
    // when an editor loads its references); nothing for a minimum of 99 or more.
    void prepareLookups(int minScore) const;

private:
    struct Slot {
        MemoryEntry entry;
        std::u16string folded;
        bool live = true;
    };
    struct FuzzyIndex;
    static uint64_t placeKey(const MemoryPlace& place);
    void kill(uint32_t index);
    const FuzzyIndex& fuzzyIndex() const;
    struct FuzzyPieces;
    // The pieces for one threshold, made by the first lookup at it (the index is built).
    const FuzzyPieces& piecesFor(int threshold) const;
    // The pieces of every entry for one threshold; reads the entries only.
    std::unique_ptr<FuzzyPieces> cutPieces(int threshold) const;

    std::vector<std::string> origins_;
    std::vector<Slot> slots_;
    size_t liveCount_ = 0;
    std::unordered_map<std::u16string, std::vector<uint32_t>> byFolded_;
    std::unordered_map<uint64_t, uint32_t> byPlace_;
    // Built on first use by one of the threads looking up; add keeps it up to date after that.
    mutable std::unique_ptr<FuzzyIndex> fuzzy_;
    mutable std::atomic<bool> fuzzyReady_{false};
    mutable std::mutex fuzzyBuild_;
};

}  // namespace quorvel
