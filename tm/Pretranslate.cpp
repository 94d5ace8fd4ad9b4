#include "tm/Pretranslate.h"

#include "model/Trim.h"

namespace quorvel {

PretranslateSummary pretranslate(StringDefTable& table, const TranslationMemory& memory, int minScore) {
    PretranslateSummary summary;
    summary.filledFrom.assign(memory.originCount(), 0);
    SuggestOptions options;
    options.maxCount = 1;
    options.minScore = minScore;
    for (auto& [id, def] : table) {
        if (def.translated != 0 || isBlank(def.defaultText)) continue;
        if (!isBlank(def.translation)) {
            ++summary.keptUnmarked;
            continue;
        }
        const std::vector<Suggestion> best = memory.suggest(def.defaultText, options);
        if (best.empty()) {
            ++summary.withoutMatch;
            continue;
        }
        def.translation = best.front().entry->translation;
        ++summary.filled;
        ++summary.filledFrom[best.front().entry->place.origin];
        summary.filledIds.push_back(id);
    }
    return summary;
}

}  // namespace quorvel
