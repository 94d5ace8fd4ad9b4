#pragma once
// Byte encodings of definition files, writer side. All integers are little-endian, with no
// padding, offsets or checksums between values: a reader consumes the stream strictly in order.
//
//   u16     2 bytes
//   u32/i32 4 bytes (i32 two's complement)
//   count   value <  0xFFFF:             [u16 value]
//           value <= 0xFFFFFFFE:         [u16 FFFF][u32 value]
//           larger:                      [u16 FFFF][u32 FFFFFFFF][u64 value]
//   string  (always written as UTF-16)   [FF][u16 FFFE] length  n × [u16 code unit]
//           length n in code units:  n <  0xFF:          [u8 n]
//                                    n <= 0xFFFD:        [FF][u16 n]
//                                    n <= 0xFFFFFFFE:    [FF][u16 FFFF][u32 n]
//                                    larger:             [FF][u16 FFFF][u32 FFFFFFFF][u64 n]
//           so "" is FF FE FF 00 and "ver" is FF FE FF 03 76 00 65 00 72 00.
//
// A reader also accepts single-byte strings: [u8 n] n bytes (n < 0xFF), or [FF] followed by
// the u16/u32/u64 length forms above without the FFFE marker; see ArchiveReader.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel {

// Appends encoded values to a growing byte buffer.
class ArchiveWriter {
public:
    explicit ArchiveWriter(size_t reserveBytes = 0) { bytes_.resize(reserveBytes); }

    void writeU8(uint8_t v) { *room(1) = v; }
    void writeU16(uint16_t v);
    void writeU32(uint32_t v);
    void writeI32(int32_t v) { writeU32(static_cast<uint32_t>(v)); }
    void writeU64(uint64_t v);
    void writeCount(uint64_t value);
    void writeString(std::u16string_view text);

    std::span<const uint8_t> bytes() const { return {bytes_.data(), used_}; }
    std::vector<uint8_t> take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }
    size_t size() const { return used_; }

private:
    // Space for n more bytes at the end; the buffer grows by doubling.
    uint8_t* room(size_t n) {
        if (bytes_.size() - used_ < n) bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        uint8_t* at = bytes_.data() + used_;
        used_ += n;
        return at;
    }

    std::vector<uint8_t> bytes_;  // bytes_[0, used_) are written; the rest is room
    size_t used_ = 0;
};

}  // namespace quorvel
