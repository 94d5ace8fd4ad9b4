#pragma once
// Which definitions differ from the working file as last read or saved, known from the changes
// themselves: each changed string's saved value is kept the first time it changes, so a change
// costs a compare of that one string, and undoing it back to the saved text makes the file
// unchanged again. Nothing here walks, hashes or copies the whole table.
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>

#include "model/StringDef.h"

namespace quorvel {

class ChangesSinceSave {
public:
    // Before `id` changes, with its value as it is now (nullptr: not in the table).
    void before(uint16_t id, const StringDef* now);
    // After it changed, with its new value.
    void after(uint16_t id, const StringDef* now);
    // The tree changed, or the whole table was replaced (a merge, a restore): unsaved until the
    // next save, whatever the strings say.
    void wholeFileChanged() { whole_ = true; }

    bool any() const { return whole_ || !differing_.empty(); }
    // How many strings differ from the saved file (not counting a whole change).
    size_t differingStrings() const { return differing_.size(); }
    // The saved value of a changed string; nullopt when it has not changed since the save.
    // A value that is itself empty: the string was not in the saved file.
    const std::optional<StringDef>* savedValueOf(uint16_t id) const;

    // The file holds the current state now.
    void saved();

private:
    std::unordered_map<uint16_t, std::optional<StringDef>> saved_;
    std::set<uint16_t> differing_;
    bool whole_ = false;
};

}  // namespace quorvel
