/*
 * Turns a PNG file into rows of 0x00RRGGBB pixels. readRgbPng reads the whole file, then walks its
 * chunks, checking each CRC and gathering header, palette and compressed data. Only then does it
 * inflate the joined data and undo the row filters from top to bottom, because a row may be
 * predicted from the finished row above it. Palette indexes are looked up once a row is
 * unfiltered, so both pixel formats end in the same RgbImage.
 */
#pragma once
// A small PNG reader for the tests of quorvel-cli preview and sheet: 8-bit RGB or 8-bit
// palette, not interlaced, any filters. Independent of the writer (libpng), so it checks what was written. Header only, so
// that zlib is linked by the test that uses it.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testing {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    // No range check: x must be below width, as x == width reads the first pixel of the next row.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

namespace png_detail {

inline uint32_t be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, the distances are 5, 5 and 0, and c wins.
inline int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

}  // namespace png_detail

// The image, or nothing with the reason in *error.
inline std::optional<RgbImage> readRgbPng(const std::filesystem::path& file, std::string* error) {
    using namespace png_detail;
    auto fail = [&](const char* why) -> std::optional<RgbImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return fail("no PNG signature");

    RgbImage image;
    std::vector<uint8_t> packed;
    std::vector<uint32_t> palette;
    int bytesPerPixel = 3;
    bool ended = false;
    for (size_t at = 8; at + 12 <= bytes.size() && !ended;) {
        const uint32_t length = be32(&bytes[at]);
        // The loop condition ensures at + 12 <= size, so this subtraction cannot wrap, however
        // large the stored length is.
        if (length > bytes.size() - at - 12) return fail("chunk runs past the end");
        const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        const uint8_t* data = &bytes[at + 8];
        // The CRC covers the chunk's type and data but not its length field, hence the two chained
        // calls.
        if (crc32(crc32(0, &bytes[at + 4], 4), data, length) != be32(data + length)) return fail("bad chunk CRC");
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || (data[9] != 2 && data[9] != 3) || data[12] != 0)
                return fail("not 8-bit RGB or palette, not interlaced");
            bytesPerPixel = data[9] == 3 ? 1 : 3;
            image.width = static_cast<int>(be32(data));
            image.height = static_cast<int>(be32(data + 4));
        } else if (type == "PLTE") {
            for (uint32_t i = 0; i + 2 < length; i += 3)
                palette.push_back((uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2]);
        } else if (type == "IDAT") {
            // A PNG may split its zlib stream between IDAT chunks at any byte, so the pieces are
            // joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || image.width <= 0 || image.height <= 0) return fail("no IHDR or IEND");

    const size_t stride = static_cast<size_t>(image.width) * bytesPerPixel;
    const size_t bpp = static_cast<size_t>(bytesPerPixel);
    // Each row is preceded by its filter byte: an RGB image 5 pixels wide has a stride of 15 and
    // takes 16 bytes a row.
    std::vector<uint8_t> raw((stride + 1) * image.height);
    uLongf rawSize = raw.size();
    // uncompress reports success for a stream that is too short as well, so the size it wrote back
    // is compared too.
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != raw.size())
        return fail("image data does not inflate to its size");

    // The filters treat the row above the first one as zeros.
    std::vector<uint8_t> previous(stride, 0), current(stride);
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        const uint8_t filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are already unfiltered bytes of the same channel: a is one pixel to the
            // left, b above, c above left. Left of the first pixel they count as 0.
            const int a = i >= bpp ? current[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
            int predictor = 0;
            switch (filter) {
            case 0: predictor = 0; break;
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = paeth(a, b, c); break;
            default: return fail("unknown row filter");
            }
            // The sum wraps modulo 256, as the format requires: 250 + 10 is stored as 4.
            current[i] = static_cast<uint8_t>(line[1 + i] + predictor);
        }
        for (int x = 0; x < image.width; ++x) {
            if (bytesPerPixel == 1) {
                if (current[x] >= palette.size()) return fail("a pixel beyond the palette");
                image.pixels.push_back(palette[current[x]]);
            } else {
                image.pixels.push_back((uint32_t{current[3 * x]} << 16) | (uint32_t{current[3 * x + 1]} << 8) | current[3 * x + 2]);
            }
        }
        // The old row left in current does no harm: each byte is rewritten before the filter reads
        // it as a left neighbour.
        previous.swap(current);
    }
    return image;
}

}  // namespace quorvel::testing
