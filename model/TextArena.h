#pragma once
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace quorvel {

// Memory for the texts of one table of definitions. A file of 65,535 strings holds about
// 200,000 texts; taking each from the general heap, and giving each back one by one when the
// file is closed, costs more than reading the file. Here a text is cut from large chunks, and
// the chunks go back all at once when the table is emptied or dies (the largest ones are kept
// for the next table, up to a bound, ready in memory). A text given back while the
// table lives (a translation edited) is kept by its size and serves the next text of that size,
// so editing never makes the arena grow without bound.
//
// Not thread-safe, as the table that owns it: one thread changes a table at a time.
class TextArena final : public std::pmr::memory_resource {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena() override { release(); }

    // Gives every chunk back. Only when no text taken from the arena is alive any more.
    void release() noexcept;

    // Bytes held in chunks, for tests.
    size_t chunkBytes() const { return chunkBytes_; }
    // Bytes asked for by the texts alive now: at least twice the length of every text that does
    // not fit inside its own string object.
    size_t bytesTaken() const { return bytesTaken_; }

private:
    static constexpr size_t kGrain = 16;             // every piece a multiple of this
    static constexpr size_t kLargest = 1024;         // larger pieces come from the heap itself
    static constexpr size_t kFirstChunk = 1 << 10;   // chunks grow from here, with the texts ...
    static constexpr size_t kLargestChunk = 1 << 20; // ... up to here

    struct FreePiece {
        FreePiece* next;
    };

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* p, size_t bytes, size_t alignment) noexcept override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    // Size classes from 1; a piece of no bytes takes one grain too, room for the free list's link.
    static size_t classOf(size_t bytes) { return bytes ? (bytes + kGrain - 1) / kGrain : 1; }
    void newChunk(size_t bytes);

    std::byte* next_ = nullptr;  // the free room in the newest chunk
    std::byte* end_ = nullptr;
    struct Chunk {
        void* memory;
        size_t size;
    };
    std::vector<Chunk> chunks_;
    size_t chunkBytes_ = 0;
    size_t bytesTaken_ = 0;
    FreePiece* free_[kLargest / kGrain + 1] = {};  // given-back pieces by size class
};

}  // namespace quorvel
