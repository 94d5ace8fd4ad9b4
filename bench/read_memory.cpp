// Peak memory of reading definition files, against the size of the file read.
//
// Every operator new of the program is counted (bytes live now and the peak); each case resets
// the peak to what is live before it starts, so a figure is what that read added at its worst.
// The buffer of a file of 4 MB or more is mapped from the system (io/FileBuffer) and not seen by
// operator new: add the file's size to the peak of such a file.
// The files: hostile ones that claim a string of 2^40 UTF-16 units, a count of 2^40 records or
// a string of 0xFFFFFFFE units in a few bytes, and large honest ones: 65,535 strings on one
// level, and a tree 100,000 levels deep. The read goes through ReadDefinitions, from a file.
//
//   bench_read_memory            prints one line per case
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

// Each block carries its size in front of it, 16 bytes so the block stays aligned for any type.
constexpr size_t kHeader = 16;

void* counted(size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (!raw) throw std::bad_alloc();
    *static_cast<size_t*>(raw) = size;
    const size_t now = liveBytes.fetch_add(size) + size;
    size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

void release(void* p) noexcept {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    liveBytes.fetch_sub(*static_cast<size_t*>(raw));
    std::free(raw);
}

}  // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

using Bytes = std::vector<uint8_t>;
using namespace quorvel;

void u16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void u32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
void u64(Bytes& b, uint64_t v) { for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i))); }
void text(Bytes& b, std::u16string_view s) {
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, uint8_t(s.size())});
    for (char16_t c : s) u16(b, c);
}

// The header and an empty tree, as every file starts.
Bytes start(bool emptyTree = true) {
    Bytes b;
    text(b, u"VD5strdef");
    u32(b, 0);
    if (emptyTree) u16(b, 0xFFFF);
    return b;
}

// A top-level item whose label claims 2^40 UTF-16 units (the 64-bit length form), then a few
// bytes of text.
Bytes hugeLabel() {
    Bytes b = start(false);
    u16(b, 0);  // NAV_START
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, 0xFF});
    u16(b, 0xFFFF);
    u32(b, 0xFFFFFFFF);
    u64(b, uint64_t{1} << 40);
    for (int i = 0; i < 16; ++i) u16(b, u'x');
    return b;
}

// A record whose name claims 2^40 units.
Bytes hugeName() {
    Bytes b = start();
    u16(b, 1);  // format
    u16(b, 1);  // one record
    u32(b, 0x3F);
    u16(b, 1);
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, 0xFF});
    u16(b, 0xFFFF);
    u32(b, 0xFFFFFFFF);
    u64(b, uint64_t{1} << 40);
    return b;
}

// A record count of 2^40 in the 14-byte count form.
Bytes hugeCount() {
    Bytes b = start();
    u16(b, 1);
    u16(b, 0xFFFF);
    u32(b, 0xFFFFFFFF);
    u64(b, uint64_t{1} << 40);
    for (int i = 0; i < 64; ++i) u32(b, 0);
    return b;
}

// A single-byte string claiming 0xFFFFFFFE bytes (the u32 length form).
Bytes hugeNarrow() {
    Bytes b = start(false);
    u16(b, 0);
    b.push_back(0xFF);
    u16(b, 0xFFFF);
    u32(b, 0xFFFFFFFE);
    b.insert(b.end(), 32, 'a');
    return b;
}

// 65,535 string items on one level, one definition each with short texts.
Bytes wideFile() {
    BlockTree tree;
    StringDefTable table;
    for (uint32_t i = 1; i <= 65535; ++i) {
        const auto id = static_cast<uint16_t>(i);
        StringDef& def = table.findOrInsert(id);
        def.name = u"STRING_" + def.idText();
        def.defaultText = u"Default text " + def.idText();
        def.translation = u"Translation " + def.idText();
        def.translated = 15;
        def.description = u"Note";
        tree.insertLast(BlockTree::NONE, def.name, id);
    }
    return encodeDefinitions(tree, table);
}

// A chain of blocks 100,000 levels deep.
Bytes deepFile() {
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item parent = BlockTree::NONE;
    for (int level = 0; level < 100000; ++level) parent = tree.insertLast(parent, u"Block", 0);
    return encodeDefinitions(tree, table);
}

long maxRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void measure(const char* name, const Bytes& bytes, const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "case.strdef";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    BlockTree tree;
    StringDefTable table;
    const size_t before = liveBytes.load();
    peakBytes.store(before);
    const LoadResult result = ReadDefinitions(file, tree, table);
    const size_t peak = peakBytes.load() - before;
    const size_t kept = liveBytes.load() - before;
    std::printf("%-34s %10zu %12zu %8.2f %12zu  %s\n", name, bytes.size(), peak,
                static_cast<double>(peak) / static_cast<double>(bytes.size()), kept,
                result.ok() ? "loaded" : ("refused: " + result.detail).c_str());
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quorvel-read-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::printf("%-34s %10s %12s %8s %12s  %s\n", "file", "bytes", "peak alloc", "peak/sz", "kept alloc", "result");
    measure("label of 2^40 units", hugeLabel(), dir);
    measure("record name of 2^40 units", hugeName(), dir);
    measure("record count of 2^40", hugeCount(), dir);
    measure("single-byte string of 2^32-2", hugeNarrow(), dir);
    measure("65,535 strings on one level", wideFile(), dir);
    measure("100,000 levels deep", deepFile(), dir);
    std::printf("max resident set of the whole run: %ld KiB\n", maxRssKiB());
    std::filesystem::remove_all(dir);
    return 0;
}
