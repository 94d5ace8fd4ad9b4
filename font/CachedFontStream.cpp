#include "font/CachedFontStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace quorvel {

namespace {

constexpr unsigned long kBlock = 64 * 1024;
// A large font drawn in many places would otherwise end up wholly in memory; past this the
// blocks read so far are dropped and the cache fills again.
constexpr unsigned long kMostCached = 32ul << 20;

struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    unsigned long length = 0;  // shorter than the block where the file ends (or was cut since)
};

struct CachedFile {
    int fd;
    std::vector<Block> blocks;  // by block number, read when first asked for
    unsigned long cached = 0;

    // The block, read if need be; nullptr when it cannot be read or there is no memory for it.
    const Block* block(unsigned long number, unsigned long fileSize) {
        Block& b = blocks[number];
        if (b.bytes) return &b;
        if (cached + kBlock > kMostCached) {
            for (Block& other : blocks) other = Block{};
            cached = 0;
        }
        const unsigned long start = number * kBlock;
        const unsigned long wanted = std::min(kBlock, fileSize - start);
        b.bytes.reset(new (std::nothrow) uint8_t[wanted]);
        if (!b.bytes) return nullptr;
        unsigned long done = 0;
        while (done < wanted) {
            const ssize_t n = ::pread(fd, b.bytes.get() + done, wanted - done, static_cast<off_t>(start + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<unsigned long>(n);
        }
        b.length = done;
        cached += wanted;
        return &b;
    }
};

CachedFile* fileOf(FT_Stream stream) { return static_cast<CachedFile*>(stream->descriptor.pointer); }

unsigned long readCached(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: 0 is success
    CachedFile* file = fileOf(stream);
    unsigned long done = 0;
    while (done < count && offset + done < stream->size) {
        const unsigned long at = offset + done;
        const Block* block = file->block(at / kBlock, stream->size);
        const unsigned long inBlock = at % kBlock;
        if (!block || inBlock >= block->length) break;  // unreadable, or the file was cut short
        const unsigned long n = std::min(count - done, block->length - inBlock);
        std::memcpy(buffer + done, block->bytes.get() + inBlock, n);
        done += n;
    }
    return done;
}

void closeCached(FT_Stream stream) {
    CachedFile* file = fileOf(stream);
    if (!file) return;
    ::close(file->fd);
    delete file;
    stream->descriptor.pointer = nullptr;
}

}  // namespace

bool attachCachedFontStream(FT_StreamRec& stream, int fd, unsigned long size) {
    auto* file = new (std::nothrow) CachedFile{fd, {}, 0};
    if (file) {
        try {
            file->blocks.resize(size / kBlock + 1);
        } catch (const std::bad_alloc&) {
            delete file;
            file = nullptr;
        }
    }
    if (!file) {
        ::close(fd);
        return false;
    }
    stream.size = size;
    stream.descriptor.pointer = file;
    stream.read = &readCached;
    stream.close = &closeCached;
    return true;
}

}  // namespace quorvel
