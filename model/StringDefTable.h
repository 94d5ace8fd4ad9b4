#pragma once
#include <cstdint>
#include <map>

#include "model/StringDef.h"

namespace quorvel {

// All definitions of a file, ordered by unsigned id, with the header values of the file.
// Node based: a reference from findOrInsert stays valid while other ids are inserted; it dies
// with clear(), swap() and the table itself.
class StringDefTable {
public:
    using Map = std::map<uint16_t, StringDef>;

    static constexpr uint16_t kInitialFormat = 1;
    static constexpr uint16_t kInitialVer = 0x0100;

    uint16_t format = kInitialFormat;
    uint16_t ver = kInitialVer;  // high byte major, low byte minor, shown "%x.%02x"
    int32_t foni = 0;            // non-zero: the file must not be saved over

    void clear() { defs_.clear(); }

    // The definition with this id, inserted empty (with its id set) when missing.
    StringDef& findOrInsert(uint16_t id) {
        auto [it, inserted] = defs_.try_emplace(id);
        if (inserted) it->second.id = id;
        return it->second;
    }

    // The definition with this id, or nullptr; never inserts.
    StringDef* find(uint16_t id) {
        auto it = defs_.find(id);
        return it == defs_.end() ? nullptr : &it->second;
    }
    const StringDef* find(uint16_t id) const {
        auto it = defs_.find(id);
        return it == defs_.end() ? nullptr : &it->second;
    }

    size_t count() const { return defs_.size(); }
    bool empty() const { return defs_.empty(); }

    // Exchanges the definitions and all three header values.
    void swap(StringDefTable& other) {
        defs_.swap(other.defs_);
        std::swap(format, other.format);
        std::swap(ver, other.ver);
        std::swap(foni, other.foni);
    }

    // Ascending iteration; the values are the definitions.
    auto begin() { return defs_.begin(); }
    auto end() { return defs_.end(); }
    auto begin() const { return defs_.begin(); }
    auto end() const { return defs_.end(); }

private:
    Map defs_;
};

}  // namespace quorvel
