#pragma once
// Pre-translation: the untranslated strings of a table get the translation of their best match
// in the memory, for the translator to review. Nothing is marked translated.
#include <cstddef>
#include <vector>

#include "io/Progress.h"
#include "model/StringDefTable.h"
#include "tm/TranslationMemory.h"

namespace quorvel {

struct PretranslateSummary {
    size_t filled = 0;         // strings that got a translation
    size_t keptUnmarked = 0;   // not marked translated, but already holding a translation: kept
    size_t withoutMatch = 0;   // untranslated strings with no match good enough
    std::vector<size_t> filledFrom;  // per origin of the memory: how many were filled from it
    std::vector<uint16_t> filledIds;  // the ids of the strings that were filled, ascending
    bool cancelled = false;   // the progress sink stopped the job: the table is as it was
};

// Fills every string of `table` that is not marked translated, has a blank translation and a
// default text that is not blank, with the translation of its best match scoring at least
// `minScore` (100: identical default texts only). The marks stay as they were.
//
// The lookups of distinct default texts are spread over the processor's cores; the result does
// not depend on how many there are. `progress`, when given, is told of the default texts looked
// up so far and may stop the job before the table is changed.
PretranslateSummary pretranslate(StringDefTable& table, const TranslationMemory& memory, int minScore = 100,
                                 ProgressSink* progress = nullptr);

}  // namespace quorvel
