#include "files/ArchiveReader.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "model/TextCodec.h"

namespace quorvel {

ArchiveCutShort::ArchiveCutShort(uint64_t offset_, std::string field_)
    : std::runtime_error("the data ends inside " + field_), offset(offset_), field(std::move(field_)) {}

void ArchiveReader::need(uint64_t bytes, uint64_t start, const char* what) const {
    if (bytes > data_.size() - pos_) throw ArchiveCutShort(start, what);
}

uint8_t ArchiveReader::readU8(const char* what) {
    need(1, pos_, what);
    return data_[pos_++];
}

uint16_t ArchiveReader::readU16(const char* what) {
    need(2, pos_, what);
    const uint8_t* p = data_.data() + pos_;
    pos_ += 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ArchiveReader::readU32(const char* what) {
    need(4, pos_, what);
    const uint8_t* p = data_.data() + pos_;
    pos_ += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t ArchiveReader::readU64(const char* what) {
    need(8, pos_, what);
    uint64_t lo = readU32(what);
    uint64_t hi = readU32(what);
    return lo | (hi << 32);
}

uint64_t ArchiveReader::readCount(const char* what) {
    const uint64_t start = pos_;
    try {
        uint16_t w = readU16(what);
        if (w < 0xFFFF) return w;
        uint32_t d = readU32(what);
        if (d < 0xFFFFFFFFu) return d;
        return readU64(what);
    } catch (const ArchiveCutShort&) {
        throw ArchiveCutShort(start, what);  // report where the count starts
    }
}

uint64_t ArchiveReader::readItemCount(const char* what, size_t minItemBytes) {
    const uint64_t start = pos_;
    uint64_t n = readCount(what);
    if (minItemBytes > 0 && n > remaining() / minItemBytes) throw ArchiveCutShort(start, what);
    return n;
}

std::u16string ArchiveReader::readString(const char* what) {
    const uint64_t start = pos_;
    // After a first byte 0xFF: a u16 length, or 0xFFFF and a u32, or 0xFFFFFFFF and a u64.
    auto longLength = [&](uint16_t w) -> uint64_t {
        if (w < 0xFFFF) return w;
        uint32_t d = readU32(what);
        return d < 0xFFFFFFFFu ? d : readU64(what);
    };
    bool wide = false;
    uint64_t length;
    try {
        uint8_t b = readU8(what);
        if (b < 0xFF) {
            length = b;
        } else {
            uint16_t w = readU16(what);
            if (w == 0xFFFE) {  // the UTF-16 marker; the length prefix starts again
                wide = true;
                b = readU8(what);
                length = b < 0xFF ? b : longLength(readU16(what));
            } else {
                length = longLength(w);
            }
        }
    } catch (const ArchiveCutShort&) {
        throw ArchiveCutShort(start, what);  // report where the string starts
    }
    // Check the claimed length against the rest of the data before allocating anything.
    const uint64_t rest = remaining();
    if (wide ? length > rest / 2 : length > rest) throw ArchiveCutShort(start, what);
    const uint8_t* p = data_.data() + pos_;
    if (!wide) {
        pos_ += length;
        return fromWindows1252(std::string_view(reinterpret_cast<const char*>(p), length));
    }
    std::u16string text(length, u'\0');
    if constexpr (std::endian::native == std::endian::little) {
        if (length) std::memcpy(text.data(), p, length * 2);
    } else {
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    pos_ += length * 2;
    return text;
}

}  // namespace quorvel
