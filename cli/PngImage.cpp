/*
 * Encodes pixel pictures as 8-bit PNG with libpng. The functions that write all end in writePng,
 * which asks a row callback for one row at a time and so needs a buffer of a single row. Saving to
 * a path goes through savePngWith, which opens a DurableWriter, encodes into its stream and
 * commits only once the encoding succeeded. Standard output and memory call writePng directly,
 * with a row source over a finished Image.
 */
#include "cli/PngImage.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <iostream>

#include "cli/CliCommon.h"
#include "io/DurableWriter.h"

namespace quorvel::cli {

namespace {

using RowSource = std::function<void(int, uint8_t*)>;

// Writes the image through libpng, either to a file or to a callback. Only trivial locals live
// in this frame, since libpng reports errors by jumping back to the setjmp.
bool writePng(FILE* file, std::string* memory, int width, int height, const RowSource& row, uint8_t* buffer,
              bool fast, const png_color* palette = nullptr, int colours = 0) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 the first time; a later libpng error jumps back here with a nonzero value,
    // so this branch cleans up for the calls below. The row buffer belongs to the caller, whose
    // vector is then freed as usual.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (file) {
        png_init_io(png, file);
    } else {
        png_set_write_fn(
            png, memory,
            [](png_structp p, png_bytep data, png_size_t length) {
                static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
            },
            nullptr);
    }
    // Must come before png_set_IHDR, which fails for an image beyond libpng's default limit of
    // 1,000,000 rows.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // a sheet of many strings is tall
    // Level 1 with run-length matching and unfiltered rows gives up some file size for speed; long
    // runs of one colour still shrink well.
    if (fast) {
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
        png_set_filter(png, 0, PNG_FILTER_NONE);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        row(y, buffer);
        png_write_row(png, buffer);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The closure refers to the image without copying it, so the image must outlive the writing.
RowSource rowsOf(const Image& image) {
    return [&image](int y, uint8_t* out) {
        const uint8_t* from = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
        std::copy(from, from + static_cast<size_t>(image.width) * 3, out);
    };
}

std::string savePngWith(const std::filesystem::path& target, int width, int height, const RowSource& row, bool fast,
                        const std::vector<png_color>& palette = {}) {
    // An empty palette means RGB with 3 bytes a pixel, any other means one index byte; the row
    // callback must fill that layout.
    std::vector<uint8_t> buffer(static_cast<size_t>(width) * (palette.empty() ? 3 : 1));
    DurableWriter writer(target);
    WriteResult r = writer.open();
    std::FILE* file = r.ok() ? writer.stream() : nullptr;
    // writePng tells only that it failed, so the cause is given as EIO; the commit is then
    // skipped.
    if (r.ok() && (!file || !writePng(file, nullptr, width, height, row, buffer.data(), fast,
                                      palette.empty() ? nullptr : palette.data(), static_cast<int>(palette.size()))))
        r = {WriteFailure::Write, EIO, target};
    if (r.ok()) r = writer.commit();
    return r.ok() ? std::string() : r.message();
}

}  // namespace

Image scaledImage(const std::vector<uint32_t>& pixels, int width, int height, int scale) {
    Image image;
    image.width = width * scale;
    image.height = height * scale;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    uint8_t* out = image.rgb.data();
    for (int y = 0; y < image.height; ++y) {
        // Flips and repeats the rows: with height 2 and scale 3, output rows 0 to 2 read source
        // row 1 and rows 3 to 5 read row 0. pixels must hold at least width x height values.
        const uint32_t* row = pixels.data() + static_cast<size_t>(height - 1 - y / scale) * width;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t v = row[x / scale];
            *out++ = static_cast<uint8_t>(v >> 16);
            *out++ = static_cast<uint8_t>(v >> 8);
            *out++ = static_cast<uint8_t>(v);
        }
    }
    return image;
}

std::string savePng(const std::filesystem::path& target, const Image& image) {
    return savePngWith(target, image.width, image.height, rowsOf(image), false);
}

std::string savePngRows(const std::filesystem::path& target, int width, int height, const RowSource& row) {
    return savePngWith(target, width, height, row, true);
}

std::string savePalettePngRows(const std::filesystem::path& target, int width, int height,
                               const std::vector<uint32_t>& palette, const RowSource& row) {
    std::vector<png_color> colours;
    for (uint32_t c : palette)
        colours.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    return savePngWith(target, width, height, row, true, colours);
}

bool writePngToStandardOutput(std::string_view command, const Image& image) {
    std::vector<uint8_t> buffer(static_cast<size_t>(image.width) * 3);
    // Text printed through std::cout earlier must go out before the image, which is written to
    // stdout directly.
    std::cout.flush();
    if (writePng(stdout, nullptr, image.width, image.height, rowsOf(image), buffer.data(), false) &&
        std::fflush(stdout) == 0)
        return true;
    printStandardOutputError(command, errno);
    return false;
}

std::string pngBytes(const Image& image) {
    std::string bytes;
    std::vector<uint8_t> buffer(static_cast<size_t>(image.width) * 3);
    // libpng may fail after some bytes were appended; they are dropped, so an empty string means
    // failure.
    if (!writePng(nullptr, &bytes, image.width, image.height, rowsOf(image), buffer.data(), true)) bytes.clear();
    return bytes;
}

}  // namespace quorvel::cli
