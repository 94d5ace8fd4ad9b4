/*
 * Judges each changed string against the value recorded at its first change since the save;
 * before() must come ahead of after(), which ignores an id without a record.
 */
#include "app/document/ChangesSinceSave.h"

namespace quorvel {

void ChangesSinceSave::before(uint16_t id, const StringDef* now) {
    if (saved_.contains(id)) return;
    saved_.emplace(id, now ? std::optional<StringDef>(*now) : std::nullopt);
}

void ChangesSinceSave::after(uint16_t id, const StringDef* now) {
    const auto it = saved_.find(id);
    if (it == saved_.end()) return;
    const std::optional<StringDef>& saved = it->second;
    // Absent then and absent now also match: a string added and deleted again stops counting as
    // different.
    const bool same = saved ? now && *now == *saved : now == nullptr;
    if (same) differing_.erase(id);
    else differing_.insert(id);
}

const std::optional<StringDef>* ChangesSinceSave::savedValueOf(uint16_t id) const {
    const auto it = saved_.find(id);
    return it == saved_.end() ? nullptr : &it->second;
}

void ChangesSinceSave::saved() {
    saved_.clear();
    differing_.clear();
    whole_ = false;
}

}  // namespace quorvel
