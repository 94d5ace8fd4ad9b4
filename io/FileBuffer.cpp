#include "io/FileBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "io/HugePageHeap.h"

namespace quorvel {

namespace {

// From this size on a buffer is mapped: below it, huge pages would round up too much.
constexpr size_t kMapFrom = 2 * kHugePageSize;
// The largest mapping kept for the next buffer.
constexpr size_t kKeepAtMost = size_t{64} << 20;

// The one mapping kept, shared by every thread.
struct KeptMapping {
    std::mutex mutex;
    void* memory = nullptr;
    size_t length = 0;
};

KeptMapping& kept() {
    static KeptMapping* const mapping = new KeptMapping;  // outlives every buffer, even at exit
    return *mapping;
}

// The kept mapping when it holds at least length bytes; nullptr otherwise. A kept mapping too
// small is given back to the system, as the one about to be made will replace it.
void* takeKept(size_t length, size_t& keptLength) {
    KeptMapping& k = kept();
    std::lock_guard lock(k.mutex);
    if (!k.memory) return nullptr;
    void* memory = std::exchange(k.memory, nullptr);
    keptLength = std::exchange(k.length, 0);
    if (keptLength >= length) return memory;
    ::munmap(memory, keptLength);
    return nullptr;
}

// A mapping of length bytes (a multiple of the huge page size) that starts on a huge page
// boundary, so that all of it can be huge pages: a larger one, trimmed, where the system does
// not place it so itself. nullptr when the memory cannot be had.
void* mapOnHugePageBoundary(size_t length) {
    const size_t padded = length + kHugePageSize;
    void* memory = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t aligned = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    if (aligned > start) ::munmap(memory, aligned - start);
    ::munmap(reinterpret_cast<void*>(aligned + length), start + padded - (aligned + length));
    return reinterpret_cast<void*>(aligned);
}

// Keeps the mapping for the next buffer, or gives it back when one is kept already or it is
// too large to hold on to.
void keepOrUnmap(void* memory, size_t length) {
    if (length <= kKeepAtMost) {
        KeptMapping& k = kept();
        std::lock_guard lock(k.mutex);
        if (!k.memory) {
            k.memory = memory;
            k.length = length;
            return;
        }
    }
    ::munmap(memory, length);
}

}  // namespace

FileBuffer::FileBuffer(size_t capacity) : capacity_(capacity) {
    if (capacity >= kMapFrom) {
        const size_t length = (capacity + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
        size_t keptLength = 0;
        if (void* memory = takeKept(length, keptLength)) {
            data_ = static_cast<uint8_t*>(memory);
            mapped_ = keptLength;
            return;
        }
        void* memory = mapOnHugePageBoundary(length);
        if (!memory) throw std::bad_alloc();
        adviseHugePages(memory, length);
        data_ = static_cast<uint8_t*>(memory);
        mapped_ = length;
    } else {
        data_ = new uint8_t[capacity > 0 ? capacity : 1];
    }
}

FileBuffer::~FileBuffer() { release(); }

FileBuffer::FileBuffer(FileBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

FileBuffer& FileBuffer::operator=(FileBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void FileBuffer::grow(size_t used) {
    FileBuffer bigger(capacity_ > 0 ? capacity_ * 2 : 4096);
    if (used > 0) std::memcpy(bigger.data_, data_, used);
    *this = std::move(bigger);
}

void FileBuffer::release() {
    if (mapped_ > 0) keepOrUnmap(data_, mapped_);
    else delete[] data_;
    data_ = nullptr;
    capacity_ = mapped_ = 0;
}

}  // namespace quorvel
