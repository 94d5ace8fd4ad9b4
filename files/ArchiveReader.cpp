#include "files/ArchiveReader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/TextCodec.h"

namespace quorvel {

ArchiveCutShort::ArchiveCutShort(uint64_t offset_, std::string field_)
    : std::runtime_error("the data ends inside " + field_), offset(offset_), field(std::move(field_)) {}

void ArchiveReader::cutShort(uint64_t start, const char* what) { throw ArchiveCutShort(start, what); }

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

namespace {

// UTF-16LE code units into text.
template <class String>
void assignWide(String& text, const uint8_t* p, size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
        // Every field of a file takes an even number of bytes, so the code units are aligned
        // in practice and are copied as they stand: into the room the string has, or into a new
        // string made at its size (no zeros written first, no growth).
        if (reinterpret_cast<uintptr_t>(p) % alignof(char16_t) == 0) {
            const auto* units = reinterpret_cast<const char16_t*>(p);
            if (length <= text.capacity())
                text.assign(units, length);
            else
                text = String(units, length, text.get_allocator());
            return;
        }
        text.resize(length);
        if (length) std::memcpy(text.data(), p, length * 2);
    } else {
        text.resize(length);
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
}

}  // namespace

ArchiveReader::StringBody ArchiveReader::readStringPrefix(const char* what) {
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
    const uint64_t left = remaining();
    if (wide ? length > left / 2 : length > left) throw ArchiveCutShort(start, what);
    return {data_.data() + pos_, static_cast<size_t>(length), wide};
}

std::u16string ArchiveReader::readString(const char* what) {
    std::u16string text;
    readString(text, what);
    return text;
}

void ArchiveReader::readString(std::u16string& into, const char* what) { readStringInto(into, what); }

void ArchiveReader::readString(TableText& into, const char* what) { readStringInto(into, what); }

template <class String>
void ArchiveReader::decodeInto(String& into, const StringBody& body) {
    if (body.wide)
        assignWide(into, body.bytes, body.length);
    else
        into = fromWindows1252(std::string_view(reinterpret_cast<const char*>(body.bytes), body.length));
}

template <class String>
void ArchiveReader::readStringInto(String& into, const char* what) {
    decodeInto(into, stepOverString(what));
}

std::u16string_view ArchiveReader::readStringView(std::u16string& spare, const char* what) {
    const StringBody body = stepOverString(what);
    if (std::endian::native == std::endian::little && body.wide &&
        reinterpret_cast<uintptr_t>(body.bytes) % alignof(char16_t) == 0)
        return {reinterpret_cast<const char16_t*>(body.bytes), body.length};
    decodeInto(spare, body);
    return spare;
}

}  // namespace quorvel
