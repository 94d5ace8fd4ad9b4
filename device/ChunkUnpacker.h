#pragma once
// Unpacks the stream that ChunkCompressor writes, trusting nothing in it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

enum class UnpackError {
    None,
    CutShort,           // the stream ends before rawSize bytes are produced
    BadDistance,        // a match reaches before the start of the output or beyond the window
    Overrun,            // a literal run or match goes past rawSize
    TrailingBytes,      // rawSize bytes are produced before the end of the stream
    TooLarge,           // rawSize is more than any stream of this length can produce
    UnusedBitsSet,      // the last control word has a 1 among the bits no token uses
};

struct UnpackResult {
    UnpackError error = UnpackError::None;
    size_t offset = 0;  // where in the packed stream the problem lies
    bool ok() const { return error == UnpackError::None; }
};

const char* unpackErrorText(UnpackError error);

// The most bytes a packed stream of this length can produce (a 256-byte match costs at least
// 21 bits); a larger raw size is refused before anything is allocated.
size_t maxUnpackedSize(size_t packedLength);

// Unpacks packed into out (replacing its contents) until rawSize bytes are produced; the stream
// must then end exactly.
UnpackResult unpack(std::span<const uint8_t> packed, size_t rawSize, std::vector<uint8_t>& out);

}  // namespace quorvel
