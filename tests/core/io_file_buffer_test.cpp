// Buffers for whole files: large ones mapped from the system, the last one kept for the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "io/FileBuffer.h"
#include "io/HugePageHeap.h"

namespace quorvel {
namespace {

constexpr size_t kMB = size_t{1} << 20;

TEST(FileBuffer, TheLastLargeBufferServesTheNextOneThatFitsInIt) {
    const uint8_t* first = nullptr;
    {
        FileBuffer a(10 * kMB);
        first = a.data();
        std::memset(a.data(), 0xAB, a.capacity());
    }
    {
        FileBuffer b(8 * kMB);  // fits in the kept one
        EXPECT_EQ(b.data(), first);
        EXPECT_EQ(b.capacity(), 8 * kMB);
        b.data()[b.capacity() - 1] = 1;  // all of it is there to write
        FileBuffer small(1000);           // from the heap, never the kept one
        EXPECT_NE(small.data(), first);
    }
    {
        FileBuffer c(9 * kMB);  // b was kept in turn
        EXPECT_EQ(c.data(), first);
        FileBuffer d(9 * kMB);  // the kept one is taken: a mapping of its own
        EXPECT_NE(d.data(), first);
        d.data()[d.capacity() - 1] = 2;
    }
    FileBuffer larger(30 * kMB);  // more than the kept one holds: mapped anew, all of it there
    larger.data()[larger.capacity() - 1] = 3;
    // Mappings start on a huge page boundary, so that none of their 2 MB pieces is left to small pages.
    for (const uint8_t* mapped : {first, static_cast<const uint8_t*>(larger.data())})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(mapped) % kHugePageSize, 0u);
}

TEST(FileBuffer, GrowKeepsTheBytesWritten) {
    for (size_t size : {size_t{3000}, 5 * kMB}) {
        FileBuffer buffer(size);
        for (size_t i = 0; i < size; ++i) buffer.data()[i] = static_cast<uint8_t>(i * 7);
        buffer.grow(size);
        ASSERT_EQ(buffer.capacity(), 2 * size);
        bool same = true;
        for (size_t i = 0; i < size; ++i) same = same && buffer.data()[i] == static_cast<uint8_t>(i * 7);
        EXPECT_TRUE(same) << size;
        buffer.data()[buffer.capacity() - 1] = 1;
    }
}

TEST(FileBuffer, ThreadsTakeAndGiveBackTheKeptBufferSafely) {
    auto work = [](uint8_t mark) {
        for (int i = 0; i < 200; ++i) {
            FileBuffer buffer((4 + i % 5) * kMB);
            buffer.data()[0] = mark;
            buffer.data()[buffer.capacity() - 1] = mark;
            EXPECT_EQ(buffer.data()[0], mark);
        }
    };
    std::thread other(work, 1);
    work(2);
    other.join();
}

}  // namespace
}  // namespace quorvel
