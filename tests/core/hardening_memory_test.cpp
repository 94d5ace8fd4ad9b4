// What reading a definition file from disk allocates: hostile files that claim huge strings or
// counts cost next to nothing, and a large honest file costs its bytes and what they become,
// not a multiple of them. Every operator new of this program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "files/DefinitionFile.h"
#include "support/FileTestSupport.h"

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};
constexpr size_t kHeader = 16;  // the block's size, in front of it; keeps the block aligned

void* counted(size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (!raw) throw std::bad_alloc();
    *static_cast<size_t*>(raw) = size;
    const size_t now = g_live.fetch_add(size) + size;
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

void release(void* p) noexcept {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    g_live.fetch_sub(*static_cast<size_t*>(raw));
    std::free(raw);
}

}  // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

namespace quorvel {
namespace {

using testing::Bytes;
using testing::hexBytes;
using testing::ScratchDir;
using testing::writeBytes;

// Reads the file and returns the most bytes that were allocated at once meanwhile, beyond what
// was allocated before.
size_t peakOfReading(const std::filesystem::path& file, LoadStatus expected) {
    BlockTree tree;
    StringDefTable table;
    const size_t before = g_live.load();
    g_peak.store(before);
    const LoadResult r = ReadDefinitions(file, tree, table);
    EXPECT_EQ(r.status, expected) << r.detail;
    return g_peak.load() - before;
}

const std::string kFileStart = "FF FE FF 09 56 00 44 00 35 00 73 00 74 00 72 00 64 00 65 00 66 00  00 00 00 00";

TEST(ReadingMemory, HugeClaimsCostNextToNothing) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"label of 2^40 units", kFileStart + " 00 00 FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 01 00 00 41 00 42 00"},
        {"name of 2^40 units",
         kFileStart + " FF FF 01 00 01 00 3F 00 00 00 01 00 FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 01 00 00 41 00"},
        {"record count of 2^40", kFileStart + " FF FF 01 00 FF FF FF FF FF FF 00 00 00 00 00 01 00 00 00 00 00 00"},
        {"single-byte label of 2^32 - 2", kFileStart + " 00 00 FF FF FF FE FF FF FF 41 42 43"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const Bytes bytes = hexBytes(c.bytes);
        writeBytes(dir / "hostile.strdef", bytes);
        // A few KB at most: the table's first index page and block of entries, made for a
        // record before its fields are read, besides the file's bytes.
        EXPECT_LE(peakOfReading(dir / "hostile.strdef", LOAD_READ_ERROR), 4096 + 32 * bytes.size()) << c.name;
    }
}

TEST(ReadingMemory, LargeFileCostsItsBytesAndTheTextsTheyBecome) {
    // One definition with a text of 512 Ki units: the file is 1 MiB and a bit; reading holds the
    // file's bytes and the text, never a second copy of the file.
    BlockTree tree;
    StringDefTable table;
    tree.insertLast(BlockTree::NONE, u"LONG", 1);
    table.findOrInsert(1).defaultText.assign(512 * 1024, u'x');
    const Bytes bytes = encodeDefinitions(tree, table);
    ScratchDir dir;
    writeBytes(dir / "large.strdef", bytes);
    EXPECT_LE(peakOfReading(dir / "large.strdef", LOAD_OK), 2 * bytes.size() + 64 * 1024);
}

}  // namespace
}  // namespace quorvel
