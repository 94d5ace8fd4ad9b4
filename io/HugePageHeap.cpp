#include "io/HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr size_t kLargestHeapBlock = size_t{32} << 20;
constexpr int kDefaultTopPad = 128 << 10;  // the allocator's own padding of a heap growth

}  // namespace

void adviseHugePages(void* memory, size_t length) {
    const auto start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t from = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const uintptr_t to = (start + length) & ~(kHugePageSize - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void useHugePagesForTheHeap(size_t bytes) {
#if defined(__GLIBC__)
    static bool done = false;
    if (done) return;
    done = true;
    // Blocks up to the allocator's largest threshold (32 MB) come from the heap too, not from
    // mappings of their own that would get small pages again, and freed memory at the heap's top
    // stays there for the next file. Threads take their memory from this heap as well, instead of
    // from heaps of their own with small pages.
    if (!mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) || !mallopt(M_TRIM_THRESHOLD, 1 << 30) || !mallopt(M_ARENA_MAX, 1))
        return;
    // The hint must come before anything in the new room is touched: a page touched first gets
    // a small page, and so does the rest of its 2 MB. So the heap grows by the room wanted as
    // the allocator's padding of one block, which fills the free room at the top up to the first
    // 2 MB boundary and is never used: the allocator writes only its own books at the block's
    // two ends, below that boundary, and every later block lies past it, in huge pages.
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    if (start == static_cast<uintptr_t>(-1)) return;
    const uintptr_t topStart = start - mallinfo2().keepcost;  // the top block ends at the break
    uintptr_t boundary = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    if (boundary - start < 4096) boundary += kHugePageSize;  // the block must be larger than the room
    if (!mallopt(M_TOP_PAD, static_cast<int>(bytes))) return;
    // The block's end and the next block's size field take 32 bytes below the boundary.
    static void* const filler = std::malloc(boundary - topStart - 32);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (filler && end > boundary) adviseHugePages(reinterpret_cast<void*>(boundary), end - boundary);
#else
    (void)bytes;
#endif
}

}  // namespace quorvel
