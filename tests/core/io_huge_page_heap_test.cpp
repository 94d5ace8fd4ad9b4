// The heap set up for huge pages, in a process of its own (the set-up is for the whole process).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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

// The mapping within [from, to) that is marked for huge pages in /proc/self/smaps: whether
// there is one, and how many of its bytes are in memory. Reads and parses without touching the
// heap, which would put the bytes it asks for into that very mapping.
struct MarkedMapping {
    bool found = false;
    size_t residentBytes = 0;
};

MarkedMapping markedForHugePages(uintptr_t from, uintptr_t to) {
    static char text[1 << 20];
    const int fd = ::open("/proc/self/smaps", O_RDONLY);
    size_t used = 0;
    for (ssize_t n; fd >= 0 && used + 1 < sizeof text && (n = ::read(fd, text + used, sizeof text - 1 - used)) > 0;)
        used += static_cast<size_t>(n);
    if (fd >= 0) ::close(fd);
    text[used] = '\0';
    bool inside = false;
    size_t resident = 0;
    for (char* line = text; *line; line = std::strchr(line, '\n') ? std::strchr(line, '\n') + 1 : line + std::strlen(line)) {
        unsigned long start = 0, end = 0, kB = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2) {
            inside = start >= from && end <= to;
        } else if (inside && std::sscanf(line, "Rss: %lu kB", &kB) == 1) {
            resident = kB * 1024;
        } else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            const char* eol = std::strchr(line, '\n');
            const std::string_view flags(line, eol ? static_cast<size_t>(eol - line) : std::strlen(line));
            if (flags.find(" hg") != std::string_view::npos) return {true, resident};
        }
    }
    return {};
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
    // Marked before any of it was touched: a page touched first would leave its whole 2 MB to
    // small pages.
    const MarkedMapping marked = markedForHugePages(before, after);
    EXPECT_TRUE(marked.found);
    EXPECT_EQ(marked.residentBytes, 0u);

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
