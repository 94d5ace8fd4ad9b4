// The heap set up for huge pages, in a process of its own (the set-up is for the whole process).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "io/HugePageHeap.h"

namespace quorvel {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
#define QUORVEL_OWN_ALLOCATOR 1
#endif

// Whether a mapping that lies within [from, to) is marked for huge pages in /proc/self/smaps.
bool markedForHugePages(uintptr_t from, uintptr_t to) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start >= from && end <= to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0 && line.find(" hg") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(HugePageHeap, TheGrownHeapIsMarkedForHugePagesAndServesAllocations) {
#ifdef QUORVEL_OWN_ALLOCATOR
    GTEST_SKIP() << "the heap is not the C library's here";
#endif
    if (access("/sys/kernel/mm/transparent_hugepage", F_OK) != 0) GTEST_SKIP() << "no huge pages on this system";
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    useHugePagesForTheHeap(size_t{64} << 20);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    ASSERT_GE(after - before, size_t{64} << 20);
    EXPECT_TRUE(markedForHugePages(before, after));

    // Many small blocks and a few large ones, as a large file's load makes, come from it and work.
    std::vector<std::unique_ptr<std::u16string>> strings;
    for (int i = 0; i < 200000; ++i) strings.push_back(std::make_unique<std::u16string>(40, u'a' + i % 26));
    std::vector<uint8_t> large(size_t{13} << 20, 0x5A);
    EXPECT_GE(reinterpret_cast<uintptr_t>(large.data()), before);
    EXPECT_LT(reinterpret_cast<uintptr_t>(large.data()), after);
    EXPECT_EQ((*strings.back())[39], u'a' + 199999 % 26);
}

}  // namespace
}  // namespace quorvel
