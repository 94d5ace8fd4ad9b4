/*
 * Encodes integers, counts and strings as little-endian bytes appended to one growing buffer.
 * Values claim their bytes through room(), which may move the buffer, so a returned pointer is
 * used up before the next claim. Counts and string lengths take the narrowest form that fits.
 */
#include "files/ArchiveWriter.h"

#include <cstring>

namespace quorvel {

void ArchiveWriter::writeU16(uint16_t v) {
    uint8_t* p = room(2);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void ArchiveWriter::writeU32(uint32_t v) {
    uint8_t* p = room(4);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void ArchiveWriter::writeU64(uint64_t v) {
    writeU32(static_cast<uint32_t>(v));
    writeU32(static_cast<uint32_t>(v >> 32));
}

void ArchiveWriter::writeCount(uint64_t value) {
    if (value < 0xFFFF) {
        writeU16(static_cast<uint16_t>(value));
        return;
    }
    // 65535 itself comes here, since as a plain u16 it would read as the escape: FF FF, then FF FF
    // 00 00.
    writeU16(0xFFFF);
    if (value <= 0xFFFFFFFEu) {
        writeU32(static_cast<uint32_t>(value));
        return;
    }
    writeU32(0xFFFFFFFFu);
    writeU64(value);
}

void ArchiveWriter::writeString(std::u16string_view text) {
    const uint64_t n = text.size();
    if (n < 0xFF) {  // the common case: FF FE FF n
        uint8_t* p = room(4);
        p[0] = 0xFF;
        p[1] = 0xFE;
        p[2] = 0xFF;
        p[3] = static_cast<uint8_t>(n);
    } else {
        writeU8(0xFF);
        writeU16(0xFFFE);
        writeU8(0xFF);
        // Stops short of 0xFFFE, the UTF-16 marker: 65534 units are written as FF FF, then FE FF
        // 00 00.
        if (n <= 0xFFFD) {
            writeU16(static_cast<uint16_t>(n));
        } else {
            writeU16(0xFFFF);
            if (n <= 0xFFFFFFFEu) {
                writeU32(static_cast<uint32_t>(n));
            } else {
                writeU32(0xFFFFFFFFu);
                writeU64(n);
            }
        }
    }
    // The payload is UTF-16LE: copy in one go on little-endian machines.
    uint8_t* out = room(text.size() * 2);
    if constexpr (std::endian::native == std::endian::little) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!text.empty()) std::memcpy(out, text.data(), text.size() * 2);
    } else {
        for (char16_t c : text) {
            *out++ = static_cast<uint8_t>(c);
            *out++ = static_cast<uint8_t>(c >> 8);
        }
    }
}

}  // namespace quorvel
