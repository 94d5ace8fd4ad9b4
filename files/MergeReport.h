#pragma once
// What a merge changed, worked out from the definitions before and after it: the strings that
// are new, the ones that are gone, the ones whose default text changed (which the merge rules
// set to untranslated), and translations the merge did not carry over because they were not
// marked translated. The merge itself knows nothing of this report.
#include <cstdint>
#include <string>
#include <vector>

#include "model/StringDefTable.h"

namespace quorvel {

enum class MergeChange {
    Added,           // only the merged file has the id
    Removed,         // only the definitions before the merge had it; dropped by the merge
    DefaultChanged,  // both have it, with different default texts: now untranslated
    DraftDropped,    // same default text; the translation before, not marked translated, is gone
    TranslationReplaced,  // same default text; the merged file's own marked translation took the
                          // place of the one before
};

// A draft is lost in a merge whatever becomes of the default text: an entry of DefaultChanged
// names it too, in oldTranslation.

struct MergeReportEntry {
    MergeChange change = MergeChange::Added;
    uint16_t id = 0;
    std::u16string name;          // the merged file's name; the previous one for Removed
    std::u16string oldDefault;    // empty for Added
    std::u16string newDefault;    // empty for Removed
    bool wasTranslated = false;   // the previous definition was marked translated
    std::u16string oldTranslation;  // a translation the merge did not carry over (a draft, or
                                    // the one TranslationReplaced replaced)
    std::u16string newTranslation;  // TranslationReplaced: the merged file's

    bool draftDropped() const {
        return change == MergeChange::DraftDropped || (change == MergeChange::DefaultChanged && !oldTranslation.empty());
    }
};

struct MergeReport {
    std::vector<MergeReportEntry> entries;  // ascending id; an id appears at most once

    size_t count(MergeChange change) const;
    // The entry of a string, or nullptr when the merge did not change it.
    const MergeReportEntry* find(uint16_t id) const;
    // The entries whose translation before, not marked translated, was not carried over.
    size_t draftsDropped() const;
    // The ids whose string is another one now (new, removed, default text changed): what was
    // accepted of the string before does not hold for it.
    std::vector<uint16_t> otherStrings() const;
    bool empty() const { return entries.empty(); }
};

// Compares the definitions before a merge with those after it. Default texts are compared
// exactly, as the merge rules compare them.
MergeReport compareForMerge(const StringDefTable& before, const StringDefTable& after);

}  // namespace quorvel
