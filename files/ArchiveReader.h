#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/TableText.h"

namespace quorvel {

// A read that runs past the end of the data. `offset` is where the value started, `field` names
// the value that was cut short ("the record count", "the name of a record", ...).
struct ArchiveCutShort : std::runtime_error {
    ArchiveCutShort(uint64_t offset, std::string field);
    uint64_t offset;
    std::string field;
};

// Reads the encodings that ArchiveWriter writes, plus the single-byte string form, from bytes
// held in memory. Every read checks its size against the rest of the data first and throws
// ArchiveCutShort when it does not fit; a string or count that claims more than the rest of
// the data is refused before anything is allocated.
class ArchiveReader {
public:
    explicit ArchiveReader(std::span<const uint8_t> data) : data_(data) {}
    // The reader does not own its data: a temporary buffer would be gone before the first read.
    explicit ArchiveReader(std::vector<uint8_t>&&) = delete;

    uint8_t readU8(const char* what) {
        need(1, pos_, what);
        return data_[pos_++];
    }
    uint16_t readU16(const char* what) {
        need(2, pos_, what);
        const uint8_t* p = data_.data() + pos_;
        pos_ += 2;
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t readU32(const char* what) {
        need(4, pos_, what);
        const uint8_t* p = data_.data() + pos_;
        pos_ += 4;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    int32_t readI32(const char* what) { return static_cast<int32_t>(readU32(what)); }
    uint64_t readU64(const char* what);
    // A count in any of its three forms.
    uint64_t readCount(const char* what);
    // A count of items that each take at least minItemBytes bytes: refused as cut short when
    // that many items cannot fit into the rest of the data.
    uint64_t readItemCount(const char* what, size_t minItemBytes);
    // A string in the UTF-16 or the single-byte form; single-byte text is Windows-1252.
    std::u16string readString(const char* what);
    // The same, into a string kept by the caller, whose room serves the next one too.
    void readString(std::u16string& into, const char* what);
    void readString(TableText& into, const char* what);
    // The same as a view: into the data itself when the string is UTF-16 there as this machine
    // keeps it (little-endian, at an even address), so nothing is copied; otherwise into spare.
    // The view lives as long as the data and spare, whichever holds it.
    std::u16string_view readStringView(std::u16string& spare, const char* what);
    // Steps over a string without making it, with the same checks as readString.
    void skipString(const char* what) { stepOverString(what); }

    uint64_t offset() const { return pos_; }
    uint64_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }

private:
    // Inline, as every value passes here; the throw stays out of line.
    void need(uint64_t bytes, uint64_t start, const char* what) const {
        if (bytes > data_.size() - pos_) [[unlikely]] cutShort(start, what);
    }
    [[noreturn]] static void cutShort(uint64_t start, const char* what);
    // Nearly every string is UTF-16 shorter than 255 code units: FF FE FF n, then n code units.
    // When such a string fits, steps over it and returns where it starts; otherwise nullptr.
    const uint8_t* shortWideString() {
        const uint8_t* p = data_.data() + pos_;
        const size_t rest = data_.size() - pos_;
        if (rest < 4 || p[0] != 0xFF || p[1] != 0xFE || p[2] != 0xFF || p[3] == 0xFF || p[3] * size_t{2} > rest - 4)
            return nullptr;
        pos_ += 4 + p[3] * size_t{2};
        return p;
    }
    struct StringBody {
        const uint8_t* bytes;
        size_t length;
        bool wide;
    };
    // Any other string: where its code units or bytes start, how many there are and whether they are
    // UTF-16; reads the length prefix and checks that the body fits into the rest of the data.
    StringBody readStringPrefix(const char* what);
    // Steps over a string, with the checks of readString, and tells where its body is.
    StringBody stepOverString(const char* what) {
        if (const uint8_t* p = shortWideString()) return {p + 4, p[3], true};
        const StringBody body = readStringPrefix(what);
        pos_ += body.wide ? body.length * 2 : body.length;
        return body;
    }
    // The body's text into a string: UTF-16 copied, single bytes converted from Windows-1252.
    template <class String>
    void decodeInto(String& into, const StringBody& body);
    template <class String>
    void readStringInto(String& into, const char* what);

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

}  // namespace quorvel
