#pragma once
// The chunk packer of the export file and the checksum that guards each chunk.
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

constexpr int64_t COMPRESS_NO_GAIN = -3;            // the packed stream would not be shorter
constexpr int64_t COMPRESS_OUTPUT_TOO_SMALL = -4;   // output holds fewer than length - 1 bytes
constexpr int64_t COMPRESS_TOO_LARGE = -5;          // input of 2 GiB or more

constexpr size_t COMPRESS_WINDOW = 4094;       // farthest distance of a match
constexpr size_t COMPRESS_MAX_MATCH = 256;     // longest match
constexpr size_t COMPRESS_NEAR_DISTANCE = 1023;  // farthest distance of a two-byte match
constexpr size_t COMPRESS_MAX_LITERALS = 255;  // longest literal run

struct ChunkCompressor {
    // Packs input into output and returns the packed length (1 to input length - 1), or
    // COMPRESS_NO_GAIN when the packed stream would not be shorter than the input (always for
    // 4 bytes or fewer), COMPRESS_OUTPUT_TOO_SMALL or COMPRESS_TOO_LARGE. Never writes more than
    // input length - 1 bytes, so an output as long as the input always suffices. Keeps no state
    // between calls. The bytes are exactly those of a search of every distance for the longest
    // match, nearest among equals; the matches are found through a table of the newest position
    // of every byte pair and a hash chain of three-byte keys, walked by the rarest key.
    static int64_t Compress(std::span<const uint8_t> input, std::span<uint8_t> output);
};

// Adler-32 (RFC 1950) of the bytes; 1 for none.
uint32_t Adler32(std::span<const uint8_t> bytes);

}  // namespace quorvel
