#include "tm/Pretranslate.h"

#include <string_view>
#include <unordered_map>

#include "model/Trim.h"

namespace quorvel {

PretranslateSummary pretranslate(StringDefTable& table, const TranslationMemory& memory, int minScore) {
    PretranslateSummary summary;
    summary.filledFrom.assign(memory.originCount(), 0);
    SuggestOptions options;
    options.maxCount = 1;
    options.minScore = minScore;
    // The best entry for each default text met so far: many strings may share one ("Reserved"),
    // and the memory's answer for it does not change while the table is filled.
    std::unordered_map<std::u16string_view, const MemoryEntry*> bestFor;
    for (auto& [id, def] : table) {
        if (def.translated != 0 || isBlank(def.defaultText)) continue;
        if (!isBlank(def.translation)) {
            ++summary.keptUnmarked;
            continue;
        }
        auto [known, isNew] = bestFor.try_emplace(std::u16string_view(def.defaultText), nullptr);
        if (isNew) {
            const std::vector<Suggestion> best = memory.suggest(def.defaultText, options);
            if (!best.empty()) known->second = best.front().entry;
        }
        const MemoryEntry* entry = known->second;
        if (!entry) {
            ++summary.withoutMatch;
            continue;
        }
        def.translation = entry->translation;
        ++summary.filled;
        ++summary.filledFrom[entry->place.origin];
        summary.filledIds.push_back(id);
    }
    return summary;
}

}  // namespace quorvel
