#pragma once
// Lets the heap's next `bytes` be backed by huge pages. Reading a large definition file makes
// hundreds of thousands of small strings and table entries in fresh memory; on a virtual machine
// each 4 KB page's first touch is a costly fault, and with 2 MB pages about 500 times fewer
// happen (a 65,535-string file loads about twice as fast). The programs call this once, before
// they read a large file: the kernel zeroes the first huge page when the room is set up, which
// costs a small job more than it saves. Memory is only reserved, not used, until it is
// touched; where the system has no huge pages, or the allocator is not the C library's,
// nothing changes. Calls after the first change nothing.
#include <cstddef>

namespace quorvel {

inline constexpr size_t kHugePageSize = size_t{2} << 20;
// The room the programs prepare at start: the editor holding a file of 65,535 strings uses
// about 85 MB of heap. Only address space until it is used.
inline constexpr size_t kProgramHeapRoom = size_t{128} << 20;

void useHugePagesForTheHeap(size_t bytes);

// Asks for huge pages in the whole huge pages that [memory, memory + length) holds; a hint the
// system may refuse.
void adviseHugePages(void* memory, size_t length);

}  // namespace quorvel
