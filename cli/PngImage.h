#pragma once
// Pictures of device pixels written as 8-bit RGB PNG images: to a file all or nothing (through
// the durable writer), to standard output, or into memory for a page that carries them inline.
// One writer for preview and sheet, so the same picture gives the same image.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first
};

// A picture as drawPreview leaves it (rows bottom-up, 0x00RRGGBB) as RGB rows from the top,
// each pixel repeated scale times in both directions.
Image scaledImage(const std::vector<uint32_t>& pixels, int width, int height, int scale);

// Empty when written, else the error naming the file; a failure leaves no partial image behind
// and an existing one untouched.
std::string savePng(const std::filesystem::path& target, const Image& image);
// For an image too large to hold: row(y, rgb) fills row y (from the top, width x 3 bytes) as it
// is written. Fast compression: such images are mostly black.
std::string savePngRows(const std::filesystem::path& target, int width, int height,
                        const std::function<void(int, uint8_t*)>& row);
// The same with at most 256 colours: row(y, indices) fills row y with indices into palette
// (0x00RRGGBB each), one byte a pixel.
std::string savePalettePngRows(const std::filesystem::path& target, int width, int height,
                               const std::vector<uint32_t>& palette, const std::function<void(int, uint8_t*)>& row);
// Written straight to standard output; false, with the error printed for command, when it failed.
bool writePngToStandardOutput(std::string_view command, const Image& image);
// The PNG file's bytes.
std::string pngBytes(const Image& image);

}  // namespace quorvel::cli
