#pragma once
// The translation memory: pairs of source text and translation, from the open file and from
// reference files, with an index that finds the entries whose source is identical or similar
// to a given text without comparing it with every entry.
//
// The index holds, for each character trigram of the folded sources (see TextFold.h), the
// entries that contain it. A lookup counts the trigrams each entry shares with the text, keeps
// the best candidates by that count, and scores only those with similarityScore. Identical and
// fold-identical sources are also looked up directly, so they are always found.
#include <cstdint>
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
    // ties go to the earlier origin, then to the earlier entry.
    std::vector<Suggestion> suggest(std::u16string_view source, const SuggestOptions& options = {}) const;

private:
    struct Slot {
        MemoryEntry entry;
        std::u16string folded;
        bool live = true;
    };
    static uint64_t placeKey(const MemoryPlace& place);
    void kill(uint32_t index);

    std::vector<std::string> origins_;
    std::vector<Slot> slots_;
    // Per slot, kept apart from the slots so the counting pass over the postings stays in a few
    // compact arrays: the number of trigrams, or 0 for a removed entry.
    std::vector<uint16_t> trigramCounts_;
    size_t liveCount_ = 0;
    std::unordered_map<std::u16string, std::vector<uint32_t>> byFolded_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> postings_;
    std::unordered_map<uint64_t, uint32_t> byPlace_;
};

}  // namespace quorvel
