// Reader of the packed stream drawn at the top of ChunkCompressor.cpp. Every control word,
// literal byte and match is checked against the end of the stream and the raw size first.
#include "device/ChunkUnpacker.h"

#include "device/ByteOrder.h"
#include "device/ChunkCompressor.h"
#include "io/Translation.h"

namespace quorvel {

const char* unpackErrorText(UnpackError error) {
    switch (error) {
    case UnpackError::None:
        return translated("no error");
    case UnpackError::CutShort:
        return translated("the packed bytes end before the raw size is reached");
    case UnpackError::BadDistance:
        return translated("a match refers to bytes before the start or beyond the window");
    case UnpackError::Overrun:
        return translated("a literal run or match goes past the raw size");
    case UnpackError::TrailingBytes:
        return translated("the raw size is reached before the end of the packed bytes");
    case UnpackError::TooLarge:
        return translated("the raw size is more than the packed bytes can hold");
    case UnpackError::UnusedBitsSet:
        return translated("bits after the last token are set");
    }
    return translated("unknown error");
}

size_t maxUnpackedSize(size_t packedLength) {
    // The cheapest token, a match of 256 bytes at a distance below 16, takes 21 bits; a packed
    // stream of L bytes carries fewer than 8 L bits of them.
    return packedLength / 21 * 8 * COMPRESS_MAX_MATCH + 8 * COMPRESS_MAX_MATCH;
}

namespace {

class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> packed) : in_(packed) {}

    size_t position() const { return pos_; }
    // The bits of the current control word not read yet; a writer leaves them 0.
    uint32_t unreadBits() const { return used_ >= 32 ? 0 : word_ & (0xFFFFFFFFu >> used_); }

    // One bit; false when the stream has no room for the control word it needs.
    bool bit(unsigned& out) {
        if (used_ == 32) {
            if (in_.size() - pos_ < 4) return false;
            word_ = loadU32(in_.data() + pos_);
            pos_ += 4;
            used_ = 0;
        }
        out = (word_ >> (31 - used_)) & 1u;
        ++used_;
        return true;
    }

    bool bits(unsigned count, uint32_t& out) {
        out = 0;
        for (unsigned i = 0; i < count; ++i) {
            unsigned b;
            if (!bit(b)) return false;
            out = (out << 1) | b;
        }
        return true;
    }

    bool pair(uint32_t& value) {
        value = 1;
        for (int i = 0; i < 7; ++i) {
            unsigned more, b;
            if (!bit(more)) return false;
            if (!more) return true;
            if (!bit(b)) return false;
            value = 2 * value + b;
        }
        return true;
    }

    const uint8_t* take(size_t count) {
        if (in_.size() - pos_ < count) return nullptr;
        const uint8_t* at = in_.data() + pos_;
        pos_ += count;
        return at;
    }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    uint32_t word_ = 0;
    unsigned used_ = 32;  // the first control word is read with the first bit
};

}  // namespace

UnpackResult unpack(std::span<const uint8_t> packed, size_t rawSize, std::vector<uint8_t>& out) {
    out.clear();
    if (rawSize > maxUnpackedSize(packed.size())) return {UnpackError::TooLarge, 0};
    out.reserve(rawSize);
    StreamReader stream(packed);
    while (out.size() < rawSize) {
        const size_t tokenAt = stream.position();
        unsigned isMatch;
        uint32_t value;
        if (!stream.bit(isMatch) || !stream.pair(value)) return {UnpackError::CutShort, packed.size()};
        if (!isMatch) {
            if (value > rawSize - out.size()) return {UnpackError::Overrun, tokenAt};
            const uint8_t* literals = stream.take(value);
            if (!literals) return {UnpackError::CutShort, packed.size()};
            out.insert(out.end(), literals, literals + value);
            continue;
        }
        const size_t length = value + 1;
        uint32_t cls, distance;
        if (!stream.bits(2, cls)) return {UnpackError::CutShort, packed.size()};
        static constexpr unsigned kWidth[4] = {4, 6, 8, 12};
        const unsigned width = (cls == 3 && length == 2) ? 10 : kWidth[cls];
        if (!stream.bits(width, distance)) return {UnpackError::CutShort, packed.size()};
        if (distance == 0 || distance > COMPRESS_WINDOW || distance > out.size()) {
            return {UnpackError::BadDistance, tokenAt};
        }
        if (length > rawSize - out.size()) return {UnpackError::Overrun, tokenAt};
        // Byte by byte: when distance < length the copy repeats its own output.
        for (size_t i = 0; i < length; ++i) {
            const uint8_t byte = out[out.size() - distance];
            out.push_back(byte);
        }
    }
    if (stream.position() != packed.size()) return {UnpackError::TrailingBytes, stream.position()};
    if (stream.unreadBits() != 0) return {UnpackError::UnusedBitsSet, stream.position()};
    return {};
}

}  // namespace quorvel
