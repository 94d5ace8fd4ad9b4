#include "model/TextArena.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace quorvel {

namespace {

// Full-size chunks of tables emptied or gone, up to this many bytes, kept for the next table
// that fills: a file loaded again, or the next one, finds its memory ready instead of the system
// clearing fresh pages for it, whatever the settings of the heap.
constexpr size_t kKeptBytes = 32 << 20;

struct KeptChunks {
    std::mutex lock;
    std::vector<void*> chunks;  // each TextArena::kLargestChunk bytes
};

KeptChunks& kept() {
    static KeptChunks* const k = new KeptChunks;  // never destroyed: a table may die after it at exit
    return *k;
}

}  // namespace

void TextArena::release() noexcept {
    if (!chunks_.empty()) {
        KeptChunks& k = kept();
        const std::lock_guard<std::mutex> guard(k.lock);
        for (Chunk& chunk : chunks_) {
            if (chunk.size != kLargestChunk || k.chunks.size() >= kKeptBytes / kLargestChunk) continue;
            try {
                k.chunks.push_back(chunk.memory);
                chunk.memory = nullptr;
            } catch (const std::bad_alloc&) {
                break;  // given back below instead
            }
        }
    }
    for (const Chunk& chunk : chunks_) ::operator delete(chunk.memory);
    chunks_.clear();
    chunkBytes_ = 0;
    bytesTaken_ = 0;
    next_ = end_ = nullptr;
    std::fill(std::begin(free_), std::end(free_), nullptr);
}

void TextArena::newChunk(size_t bytes) {
    const size_t size = std::max(bytes, std::min(kLargestChunk, chunks_.empty() ? kFirstChunk : 2 * chunkBytes_));
    chunks_.reserve(chunks_.size() + 1);  // so that the push below cannot fail after the allocation
    void* memory = nullptr;
    if (size == kLargestChunk) {
        KeptChunks& k = kept();
        const std::lock_guard<std::mutex> guard(k.lock);
        if (!k.chunks.empty()) {
            memory = k.chunks.back();
            k.chunks.pop_back();
        }
    }
    if (!memory) memory = ::operator new(size);
    chunks_.push_back({memory, size});
    chunkBytes_ += size;
    next_ = static_cast<std::byte*>(memory);
    end_ = next_ + size;
}

void* TextArena::do_allocate(size_t bytes, size_t alignment) {
    void* piece;
    if (bytes > kLargest || alignment > kGrain) {
        piece = ::operator new(bytes, std::align_val_t(alignment));
    } else if (const size_t sizeClass = classOf(bytes); free_[sizeClass]) {
        piece = free_[sizeClass];
        free_[sizeClass] = free_[sizeClass]->next;
    } else {
        const size_t size = sizeClass * kGrain;
        if (static_cast<size_t>(end_ - next_) < size) newChunk(size);
        piece = next_;
        next_ += size;
    }
    bytesTaken_ += bytes;
    return piece;
}

void TextArena::do_deallocate(void* p, size_t bytes, size_t alignment) noexcept {
    bytesTaken_ -= bytes;
    if (bytes > kLargest || alignment > kGrain) return ::operator delete(p, std::align_val_t(alignment));
    const size_t sizeClass = classOf(bytes);
    free_[sizeClass] = ::new (p) FreePiece{free_[sizeClass]};
}

}  // namespace quorvel
