#pragma once
// Memory for a whole file's bytes. A buffer of a few megabytes is taken straight from the system
// and asks for huge pages: filling 10 MB then costs a handful of page faults instead of about
// 2,500, which on a virtual machine is most of the time a first read takes. Smaller buffers come
// from the heap. Where the system has no huge pages, the request is simply not granted.
// The last mapped buffer let go of (up to 64 MB) is kept for the next one that fits in it, so that
// reading a file again, or a second file, finds its memory ready instead of faulting it in anew.
// Its bytes are not cleared: a buffer's contents are undefined until written.
#include <cstddef>
#include <cstdint>

namespace quorvel {

class FileBuffer {
public:
    FileBuffer() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit FileBuffer(size_t capacity);
    ~FileBuffer();
    FileBuffer(FileBuffer&& other) noexcept;
    FileBuffer& operator=(FileBuffer&& other) noexcept;
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    uint8_t* data() { return data_; }
    size_t capacity() const { return capacity_; }
    // Doubles the capacity, keeping the first `used` bytes. Throws std::bad_alloc.
    void grow(size_t used);

private:
    void release();

    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    size_t mapped_ = 0;  // bytes mapped from the system; 0 for a heap buffer
};

}  // namespace quorvel
