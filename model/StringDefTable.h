#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "model/StringDef.h"
#include "model/TextArena.h"

namespace quorvel {

// All definitions of a file, ordered by unsigned id, with the header values of the file.
// A definition never moves: a reference from findOrInsert or put stays valid while other ids
// are inserted; it dies with clear(), swap() and the table itself.
//
// Ids are 16 bits: an index of up to 256 pages of 256 slots, each page made when its first id
// arrives, finds a definition in two array steps. The definitions themselves stand one after
// the other in blocks, in the order they were inserted, which for a file is ascending: walking
// the table reads memory in order. No block is larger than about half the table so far, so a
// table never allocates much more than the definitions it holds. Their texts live in the
// table's own TextArena.
class StringDefTable {
public:
    using Entry = std::pair<const uint16_t, StringDef>;

    static constexpr uint16_t kInitialFormat = 1;
    static constexpr uint16_t kInitialVer = 0x0100;

    uint16_t format = kInitialFormat;
    uint16_t ver = kInitialVer;  // high byte major, low byte minor, shown "%x.%02x"
    int32_t foni = 0;            // non-zero: the file must not be saved over

    StringDefTable() = default;
    StringDefTable(const StringDefTable& other);
    StringDefTable& operator=(const StringDefTable& other);
    StringDefTable(StringDefTable&& other) noexcept { swap(other); }
    StringDefTable& operator=(StringDefTable&& other) noexcept;
    ~StringDefTable() { clear(); }

    // Removes every definition; the header values stay.
    void clear();

    // The definition with this id, inserted empty (with its id set) when missing.
    StringDef& findOrInsert(uint16_t id) {
        Entry*& slot = slotFor(id);
        if (!slot) {
            slot = newEntry(id, texts());
            slot->second.id = id;
        }
        return slot->second;
    }

    // Stores def under its id, replacing the whole definition with that id if there is one.
    // A definition made with texts() is taken over without copying its texts.
    // Takes back the definition that findOrInsert(id) has just made, for a reader that failed
    // half-way through filling it. Only right after that call: no other entry made since.
    void removeNewest(uint16_t id);

    StringDef& put(StringDef&& def) {
        const uint16_t id = def.id;
        Entry*& slot = slotFor(id);
        if (slot)
            slot->second = std::move(def);
        else
            slot = newEntry(id, std::move(def), texts());
        return slot->second;
    }

    // Where the texts of this table's definitions live: a definition about to be put() into the
    // table is best made there. Valid while the table lives, and through swaps and moves.
    std::pmr::memory_resource* texts() { return texts_.get(); }
    // Bytes the texts of the definitions have taken from texts(): at least twice the length of
    // every text too long to be kept inside its string object. Known without walking the table.
    size_t textBytes() const { return texts_->bytesTaken(); }

    // The definition with this id, or nullptr; never inserts.
    StringDef* find(uint16_t id) {
        const Page* page = index_[id >> kSlotBits].get();
        Entry* entry = page ? (*page)[id & kSlotMask] : nullptr;
        return entry ? &entry->second : nullptr;
    }
    const StringDef* find(uint16_t id) const { return const_cast<StringDefTable*>(this)->find(id); }

    size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Exchanges the definitions and all three header values.
    void swap(StringDefTable& other) noexcept {
        index_.swap(other.index_);
        blocks_.swap(other.blocks_);
        texts_.swap(other.texts_);
        std::swap(count_, other.count_);
        std::swap(format, other.format);
        std::swap(ver, other.ver);
        std::swap(foni, other.foni);
    }

    // The same definitions and header values.
    bool operator==(const StringDefTable& other) const;

private:
    static constexpr unsigned kSlotBits = 8;
    static constexpr unsigned kSlots = 1u << kSlotBits;  // per index page
    static constexpr unsigned kSlotMask = kSlots - 1;
    static constexpr uint32_t kEnd = 1u << 16;           // one past the last id
    using Page = std::array<Entry*, kSlots>;

    // Raw room for `capacity` entries, of which the first `used` are made.
    struct Block {
        Entry* items;
        uint32_t used;
        uint32_t capacity;
    };

    Entry*& slotFor(uint16_t id) {
        std::unique_ptr<Page>& page = index_[id >> kSlotBits];
        if (!page) page = std::make_unique<Page>();  // value-initialised: all slots empty
        return (*page)[id & kSlotMask];
    }
    // Makes an entry in the last block, starting a new block when it is full; `def` are the
    // arguments of the definition's constructor.
    template <class... Def>
    Entry* newEntry(uint16_t id, Def&&... def) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) addBlock();
        Block& block = blocks_.back();
        Entry* entry = std::construct_at(block.items + block.used, std::piecewise_construct, std::forward_as_tuple(id),
                                         std::forward_as_tuple(std::forward<Def>(def)...));
        ++block.used;
        ++count_;
        return entry;
    }
    void addBlock();
    // The first id at or after `index` that holds a definition, or kEnd.
    uint32_t nextUsed(uint32_t index) const;
    Entry& entryAt(uint32_t index) const { return *(*index_[index >> kSlotBits])[index & kSlotMask]; }

    template <class Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(const StringDefTable* table, uint32_t index) : table_(table), index_(index) {}
        reference operator*() const { return table_->entryAt(index_); }
        pointer operator->() const { return &table_->entryAt(index_); }
        Iterator& operator++() {
            index_ = table_->nextUsed(index_ + 1);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const StringDefTable* table_ = nullptr;
        uint32_t index_ = kEnd;
    };

public:
    using iterator = Iterator<Entry>;
    using const_iterator = Iterator<const Entry>;

    // Ascending iteration by unsigned id; the values are (id, definition) pairs.
    iterator begin() { return {this, count_ ? nextUsed(0) : kEnd}; }
    iterator end() { return {this, kEnd}; }
    const_iterator begin() const { return {this, count_ ? nextUsed(0) : kEnd}; }
    const_iterator end() const { return {this, kEnd}; }

private:
    std::array<std::unique_ptr<Page>, (kEnd >> kSlotBits)> index_;
    std::vector<Block> blocks_;
    size_t count_ = 0;
    // Behind a pointer, so that the texts' link to it survives a swap.
    std::unique_ptr<TextArena> texts_ = std::make_unique<TextArena>();
};

}  // namespace quorvel
