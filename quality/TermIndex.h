#pragma once
// The terms of one or more glossaries found in a text, and the check "terms" of a translation.
//
// A term is found where its words stand in the text as whole words, one after another with only
// blanks or hyphens between them, in any case: "Set" is not found in "Settings" or "Reset", "Main
// menu" is found in "MAIN MENU" and "main-menu". A word of the text may carry one of the endings
// -s, -es, -e, -en, -n, -er, -ern after a term's word of three letters or more (plural and case
// endings: "File" is found in "Files", "Datei" in "Dateien"); the same holds where a translation
// is searched for a required or forbidden translation. Where terms overlap, the one of most words
// wins ("Main menu" over "menu").
//
// The index hashes the folded first word of every term, so finding the terms of a text looks up
// each of its words (and the word less each ending) once, whatever the glossary's size.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Glossary.h"
#include "quality/QualityChecks.h"

namespace quorvel {

// Where a term stands in a text, in UTF-16 units, and which entry it is.
struct TermMatch {
    size_t offset = 0;
    size_t length = 0;
    uint32_t entry = 0;  // TermIndex::entry()
};

class TermIndex {
public:
    TermIndex() = default;
    // Every entry of every glossary, in their order.
    explicit TermIndex(std::vector<Glossary> glossaries);

    // Adds an entry to a glossary (by its place in glossaries(); past the end: the last one; an
    // index without glossaries gets one without a name); found at once. The entry's number. To
    // keep it, the caller also writes it to the file (addGlossaryEntry in files/GlossaryFile.h).
    uint32_t add(size_t glossary, GlossaryEntry entry);

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const std::vector<Glossary>& glossaries() const { return glossaries_; }
    const GlossaryEntry& entry(uint32_t number) const;
    // The glossary an entry comes from.
    const Glossary& glossaryOf(uint32_t number) const { return glossaries_[entries_[number].glossary]; }

    // The terms of the text in text order; several entries of the same term (from several
    // glossaries) each have their match.
    std::vector<TermMatch> find(std::u16string_view text) const;

private:
    struct Place {
        uint32_t glossary;
        uint32_t index;
        std::vector<std::u16string> words;  // folded
    };
    void insert(uint32_t number);

    std::vector<Glossary> glossaries_;
    std::vector<Place> entries_;
    std::unordered_map<std::u16string, std::vector<uint32_t>> byFirstWord_;
};

// Whether `text` holds `term` as whole words, inflection allowed as above; in any case, or only
// in the term's own case (do-not-translate terms).
bool holdsTerm(std::u16string_view text, std::u16string_view term, bool sameCase = false);

// The findings of the check "terms" for a translation of `defaultText`: per term of the default
// text, a translation that holds none of its required translations (those of every glossary
// that has the term: any one will do), one that holds a forbidden translation, or one that does
// not keep a do-not-translate term as it is (in any glossary). A finding's glossary names the
// glossaries it comes from, separated by ", ".
std::vector<QualityFinding> checkTerms(std::u16string_view defaultText, std::u16string_view translation,
                                       const TermIndex& index);

}  // namespace quorvel
