#include "io/FileBuffer.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

namespace quorvel {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// From this size on a buffer is mapped: below it, huge pages would round up too much.
constexpr size_t kMapFrom = 2 * kHugePage;

}  // namespace

FileBuffer::FileBuffer(size_t capacity) : capacity_(capacity) {
    if (capacity >= kMapFrom) {
        const size_t length = (capacity + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        ::madvise(memory, length, MADV_HUGEPAGE);  // a hint; refused where there are none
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
    if (mapped_ > 0) ::munmap(data_, mapped_);
    else delete[] data_;
    data_ = nullptr;
    capacity_ = mapped_ = 0;
}

}  // namespace quorvel
