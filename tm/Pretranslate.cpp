#include "tm/Pretranslate.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "model/Trim.h"

namespace quorvel {

namespace {

// Texts a thread takes at a time: enough that taking them costs nothing, few enough that the
// threads finish together.
constexpr size_t kBatch = 64;
// Below this many lookups a second thread costs more than it saves.
constexpr size_t kLookupsPerThread = 256;

// The best entry for each text, or null; texts[k] gets best[k]. The calling thread looks up too
// and is the one that reports progress.
bool lookUpAll(const std::vector<std::u16string_view>& texts, std::vector<const MemoryEntry*>& best,
               const TranslationMemory& memory, int minScore, ProgressSink* progress) {
    SuggestOptions options;
    options.maxCount = 1;
    options.minScore = minScore;
    if (progress && !progress->step(0, texts.size())) return false;
    memory.prepareLookups(minScore);
    std::atomic<size_t> next{0}, done{0};
    std::atomic<bool> stop{false};
    auto work = [&](bool reports) {
        while (!stop.load(std::memory_order_relaxed)) {
            const size_t from = next.fetch_add(kBatch);
            if (from >= texts.size()) return;
            const size_t to = std::min(texts.size(), from + kBatch);
            for (size_t k = from; k < to; ++k) {
                const std::vector<Suggestion> found = memory.suggest(texts[k], options);
                best[k] = found.empty() ? nullptr : found.front().entry;
            }
            const size_t doneNow = done.fetch_add(to - from) + (to - from);
            if (reports && progress && !progress->step(doneNow, texts.size())) stop = true;
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min(cores, std::max<size_t>(1, texts.size() / kLookupsPerThread));
    {
        std::vector<std::jthread> helpers;
        for (size_t k = 1; k < threads; ++k) helpers.emplace_back(work, false);
        work(true);
    }  // the helpers are joined here
    if (stop) return false;
    return !progress || progress->step(texts.size(), texts.size());
}

}  // namespace

PretranslateSummary pretranslate(StringDefTable& table, const TranslationMemory& memory, int minScore,
                                 ProgressSink* progress) {
    PretranslateSummary summary;
    summary.filledFrom.assign(memory.originCount(), 0);
    // Many strings may share one default text ("Reserved"): each distinct text is looked up
    // once, and the memory's answer for it does not change while the table is filled.
    std::vector<std::pair<uint16_t, StringDef*>> toFill;
    std::vector<size_t> textOf;
    std::vector<std::u16string_view> texts;
    std::unordered_map<std::u16string_view, size_t> textIndex;
    for (auto& [id, def] : table) {
        if (def.translated != 0 || isBlank(def.defaultText)) continue;
        if (!isBlank(def.translation)) {
            ++summary.keptUnmarked;
            continue;
        }
        auto [known, isNew] = textIndex.try_emplace(std::u16string_view(def.defaultText), texts.size());
        if (isNew) texts.push_back(def.defaultText);
        toFill.push_back({id, &def});
        textOf.push_back(known->second);
    }
    std::vector<const MemoryEntry*> best(texts.size(), nullptr);
    if (!lookUpAll(texts, best, memory, minScore, progress)) {
        PretranslateSummary cancelled;
        cancelled.filledFrom.assign(memory.originCount(), 0);
        cancelled.cancelled = true;
        return cancelled;
    }
    for (size_t k = 0; k < toFill.size(); ++k) {
        StringDef& def = *toFill[k].second;
        const MemoryEntry* entry = best[textOf[k]];
        if (!entry) {
            ++summary.withoutMatch;
            continue;
        }
        def.translation = entry->translation;
        ++summary.filled;
        ++summary.filledFrom[entry->place.origin];
        summary.filledIds.push_back(toFill[k].first);
    }
    return summary;
}

}  // namespace quorvel
