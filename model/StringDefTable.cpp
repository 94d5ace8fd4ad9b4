#include "model/StringDefTable.h"

#include <algorithm>
#include <cassert>

namespace quorvel {

void StringDefTable::addBlock() {
    // Half the entries made so far, at least 4 and at most 256: few blocks for a large table,
    // and room for no more than half as many entries again as the table already holds.
    const uint32_t capacity = static_cast<uint32_t>(std::clamp<size_t>(count_ / 2, 4, 256));
    blocks_.reserve(blocks_.size() + 1);  // so that the push below cannot fail after the allocation
    blocks_.push_back({std::allocator<Entry>().allocate(capacity), 0, capacity});
}

void StringDefTable::removeNewest(uint16_t id) {
    Entry*& slot = slotFor(id);
    Block& block = blocks_.back();
    assert(slot == block.items + block.used - 1);
    std::destroy_at(slot);
    --block.used;
    --count_;
    slot = nullptr;
}

uint32_t StringDefTable::nextUsed(uint32_t index) const {
    while (index < kEnd) {
        if (const Page* page = index_[index >> kSlotBits].get()) {
            for (unsigned slot = index & kSlotMask; slot < kSlots; ++slot)
                if ((*page)[slot]) return (index & ~kSlotMask) + slot;
        }
        index = (index | kSlotMask) + 1;
    }
    return kEnd;
}

StringDefTable::StringDefTable(const StringDefTable& other)
    : format(other.format), ver(other.ver), foni(other.foni) {
    for (const auto& [id, def] : other) slotFor(id) = newEntry(id, def, texts());
}

StringDefTable& StringDefTable::operator=(const StringDefTable& other) {
    if (this != &other) {
        StringDefTable copy(other);  // a failed copy leaves this table as it was
        swap(copy);
    }
    return *this;
}

StringDefTable& StringDefTable::operator=(StringDefTable&& other) noexcept {
    if (this != &other) {
        StringDefTable taken(std::move(other));
        swap(taken);
    }
    return *this;
}

bool StringDefTable::operator==(const StringDefTable& other) const {
    return format == other.format && ver == other.ver && foni == other.foni && count_ == other.count_ &&
           std::equal(begin(), end(), other.begin(), other.end());
}

void StringDefTable::clear() {
    for (Block& block : blocks_) {
        std::destroy_n(block.items, block.used);
        std::allocator<Entry>().deallocate(block.items, block.capacity);
    }
    blocks_.clear();
    for (std::unique_ptr<Page>& page : index_) page.reset();
    count_ = 0;
    texts_->release();  // no text of the table is left
}

}  // namespace quorvel
