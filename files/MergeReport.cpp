#include "files/MergeReport.h"

#include <algorithm>

#include "model/Trim.h"

namespace quorvel {

const MergeReportEntry* MergeReport::find(uint16_t id) const {
    const auto at = std::lower_bound(entries.begin(), entries.end(), id,
                                     [](const MergeReportEntry& e, uint16_t v) { return e.id < v; });
    return at != entries.end() && at->id == id ? &*at : nullptr;
}

size_t MergeReport::count(MergeChange change) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [change](const MergeReportEntry& e) { return e.change == change; }));
}

// Can exceed count(DraftDropped), since a DefaultChanged entry that names a lost draft counts too:
// one of each gives 2 here and 1 there.
size_t MergeReport::draftsDropped() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const MergeReportEntry& e) { return e.draftDropped(); }));
}

std::vector<uint16_t> MergeReport::otherStrings() const {
    std::vector<uint16_t> ids;
    for (const MergeReportEntry& e : entries)
        if (e.change != MergeChange::DraftDropped && e.change != MergeChange::TranslationReplaced) ids.push_back(e.id);
    return ids;
}

// After a successful mergeDefinitions its incomingTable holds the definitions for `before` and its
// table those for `after`.
MergeReport compareForMerge(const StringDefTable& before, const StringDefTable& after) {
    MergeReport report;
    // Both tables iterate in ascending id: one walk over the two, like merging sorted lists.
    auto old = before.begin();
    auto now = after.begin();
    while (old != before.end() || now != after.end()) {
        // The end checks come before the ids are read, so an exhausted table is never
        // dereferenced. With ids 1, 3 before and 2, 3 after, the walk gives Removed 1, Added 2,
        // then compares the two 3s.
        if (now == after.end() || (old != before.end() && old->first < now->first)) {
            const StringDef& o = old->second;
            report.entries.push_back(
                {MergeChange::Removed, o.id, std::u16string(o.name), std::u16string(o.defaultText), {},
                 o.translated != 0, {}});
            ++old;
        } else if (old == before.end() || now->first < old->first) {
            const StringDef& n = now->second;
            report.entries.push_back(
                {MergeChange::Added, n.id, std::u16string(n.name), {}, std::u16string(n.defaultText), false, {}});
            ++now;
        } else {
            const StringDef& o = old->second;
            const StringDef& n = now->second;
            // Only translations marked translated go over; a draft the merged file does not
            // carry itself is gone.
            std::u16string lostDraft;
            if (o.translated == 0 && !isBlank(o.translation) && n.translation != o.translation)
                lostDraft = o.translation;
            // The order of the tests decides which kind an id gets: a changed default text wins,
            // and carries the draft along in the same entry. A translation that was marked before
            // leaves lostDraft empty, so there only wasTranslated tells of it. If the merge took
            // the old translation over, both texts are equal and no entry is made.
            if (o.defaultText != n.defaultText)
                report.entries.push_back({MergeChange::DefaultChanged, n.id, std::u16string(n.name),
                                          std::u16string(o.defaultText), std::u16string(n.defaultText),
                                          o.translated != 0, std::move(lostDraft), {}});
            else if (!lostDraft.empty())
                report.entries.push_back({MergeChange::DraftDropped, n.id, std::u16string(n.name),
                                          std::u16string(o.defaultText), std::u16string(n.defaultText), false,
                                          std::move(lostDraft), {}});
            // A marked translation the merged file brings for an unchanged text wins over the one
            // before: named, so that the translator's own does not go unseen.
            else if (o.translated != 0 && !isBlank(o.translation) && n.translated != 0 &&
                     n.translation != o.translation)
                report.entries.push_back({MergeChange::TranslationReplaced, n.id, std::u16string(n.name),
                                          std::u16string(o.defaultText), std::u16string(n.defaultText), true,
                                          std::u16string(o.translation), std::u16string(n.translation)});
            ++old;
            ++now;
        }
    }
    return report;
}

}  // namespace quorvel
