#include "io/HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorvel {

namespace {

constexpr size_t kPiece = size_t{16} << 20;

}  // namespace

void adviseHugePages(void* memory, size_t length) {
    const auto start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t from = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const uintptr_t to = (start + length) & ~(kHugePageSize - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void useHugePagesForTheHeap(size_t bytes) {
#if defined(__GLIBC__)
    // Blocks up to the allocator's largest threshold (32 MB) come from the heap too, not from
    // mappings of their own that would get small pages again, and freed memory at the heap's top
    // stays there for the next file.
    if (!mallopt(M_MMAP_THRESHOLD, kPiece * 2) || !mallopt(M_TRIM_THRESHOLD, 1 << 30)) return;
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    // Blocks as large as the room wanted grow the heap at once; freed, they are the heap's top.
    std::vector<void*> pieces;
    for (size_t taken = 0; taken < bytes; taken += kPiece) {
        void* piece = std::malloc(kPiece);
        if (!piece) break;
        pieces.push_back(piece);
    }
    for (void* piece : pieces) std::free(piece);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (start == static_cast<uintptr_t>(-1) || end <= start) return;  // not grown by brk
    adviseHugePages(reinterpret_cast<void*>(start), end - start);
#else
    (void)bytes;
#endif
}

}  // namespace quorvel
