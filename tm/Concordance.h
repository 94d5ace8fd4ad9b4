#pragma once
// Concordance: every text whose source holds a word or phrase, with its translation, from the
// strings of the open file and the entries of the memory's reference files ("how did I translate
// this word before?").
//
// A phrase is found in any case, where it starts and ends at word boundaries: "set" is found in
// "Set time" and "set-up", not in "Settings" or "Reset". Blanks inside the phrase match one
// blank each as typed. The index keeps every source case-folded (TextWords.h, unit by unit, so
// offsets stay those of the source) in one buffer, searched with a Boyer-Moore-Horspool scan:
// no text is folded or copied per search.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDefTable.h"
#include "model/TextWords.h"
#include "tm/TranslationMemory.h"

namespace quorvel {

struct ConcordanceEntry {
    std::u16string source;
    std::u16string translation;  // empty when there is none
    bool translated = false;     // the file's string is marked translated (memory entries always are)
    uint32_t origin = 0;         // Concordance::originName()
    std::optional<uint16_t> id;  // the string's id, where the origin has ids
    std::u16string name;         // the string's name (the open file only)
};

struct ConcordanceHit {
    uint32_t entry = 0;            // Concordance::entry()
    std::vector<WordSpan> places;  // where the phrase stands in the source, in order
};

class Concordance {
public:
    // A new origin (a file) for the entries that follow; its number.
    uint32_t addOrigin(std::string name);
    const std::string& originName(uint32_t origin) const { return origins_.at(origin); }

    // Every string of the table with a default text that is not blank, by ascending id; the
    // translation of each, marked translated or not.
    void addTable(uint32_t origin, const StringDefTable& table);
    // Every entry of the memory under its own origin's name (added here as origins).
    void addMemory(const TranslationMemory& memory);
    void add(ConcordanceEntry entry);

    size_t size() const { return entries_.size(); }
    const ConcordanceEntry& entry(uint32_t number) const { return entries_.at(number); }

    // The entries whose source holds the phrase, in the order they were added, at most `limit`.
    // A phrase that is blank finds nothing.
    std::vector<ConcordanceHit> search(std::u16string_view phrase, size_t limit = SIZE_MAX) const;

private:
    std::vector<std::string> origins_;
    std::vector<ConcordanceEntry> entries_;
    std::u16string folded_;         // every source folded, each followed by a NUL unit
    std::vector<uint32_t> starts_;  // where each entry's source starts in folded_
};

// The same search without an index, a text at a time; for the bench and the tests.
std::vector<WordSpan> findPhrase(std::u16string_view text, std::u16string_view phrase);

}  // namespace quorvel
