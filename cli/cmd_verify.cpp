// quorvel-cli verify: reads an export file (*.v5tx) trusting none of it and prints what it holds.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "device/ExportReader.h"
#include "files/TreeHeading.h"
#include "io/Translation.h"
#include "io/SystemError.h"

namespace quorvel::cli {

namespace {

// No export file is larger: the header, two tags, two chunk headers and two chunks of at most
// 0xFFFFFF packed bytes.
constexpr uint64_t kMaxExportSize = 38 + 2 * uint64_t{CHUNK_MAX_PACKED_SIZE};

// Reads the whole file; false with the cause in error.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    // Appends to bytes, so the caller passes an empty vector. After a failure bytes may hold the
    // part read so far and must not be used.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = systemErrorText(errno);
        return false;
    }
    // Closes the file on every return below, the early ones for size and read errors included.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the block is appended, so bytes never grows past the limit even when a
        // pipe delivers data without end. With chunks of at most 16,777,215 bytes the limit is
        // 33,554,468: a file of just that size is still read, one byte more is refused.
        if (bytes.size() + n > kMaxExportSize) {
            error =
                fillIn(translated("larger than any export file can be (%s bytes)"), {std::to_string(kMaxExportSize)});
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 at the end of the file and on an error alike, and ferror tells them apart. A
    // directory, which Linux lets fopen open for reading, is caught here.
    if (std::ferror(file)) {
        error = systemErrorText(errno);
        return false;
    }
    return true;
}

// Gives part as a share of whole with one decimal: 1200 of 3000 is "40.0%". A whole of zero gives
// "0.0%" instead of a division by zero.
std::string percent(double part, double whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

// Passes two gates, reading and checking, before it prints anything to standard output, so a
// report there means that the file passed both. Each gate names the input and the cause and ends
// with EXIT_FAIL.
int runVerify(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    // readWholeFile has no branch for standard input; it opens whatever path inputPath gives for
    // the name.
    if (!readWholeFile(inputPath(path), bytes, error)) {
        printError("verify", inputName(path) + ": " + error);
        return EXIT_FAIL;
    }
    ExportContents contents;
    // readExport fills contents while it checks. The fields are used below only once check.ok()
    // holds.
    const ExportCheck check = readExport(bytes, contents);
    if (!check.ok()) {
        printError("verify", inputName(path) + ": " + check.message());
        return EXIT_FAIL;
    }

    // References into contents, which must outlive them.
    const ChunkHeader& font = contents.font.header;
    const ChunkHeader& text = contents.text.header;
    // Added as doubles, so the sum of two sizes cannot wrap in the integer type of the fields.
    const double packed = double(font.packedSize) + text.packedSize;
    const double raw = double(font.rawSize) + text.rawSize;
    char ratio[32];
    // The inverse view of the percentages: 3000 raw bytes in 1200 packed ones print as "2.50" here
    // and as "40.0%" there. Nothing packed prints "0.00".
    std::snprintf(ratio, sizeof ratio, "%.2f", packed > 0 ? raw / packed : 0.0);
    // raw goes back to an integer for printing, since a stream would show a double such as 1234567
    // as 1.23457e+06.
    std::cout << inputName(path) << ": valid export file\n"
              << "ver:        " << versionText(contents.ver) << '\n'
              << "glyphs:     " << contents.glyphCount << " (" << contents.glyphTable.size() << " table records, "
              << contents.glyphDataLength << " bytes of glyph data)\n"
              << "strings:    " << contents.stringCount << " (" << contents.textTable.size() << " table records, "
              << contents.poolSize << " bytes of text pool)\n"
              << "TextFlags:  " << flagWords(contents.flags) << '\n'
              << "FO chunk:   " << font.packedSize << " bytes packed, " << font.rawSize << " raw ("
              << percent(font.packedSize, font.rawSize) << ")\n"
              << "TD chunk:   " << text.packedSize << " bytes packed, " << text.rawSize << " raw ("
              << percent(text.packedSize, text.rawSize) << ")\n"
              << "total:      " << contents.fileSize << " bytes in the file, " << uint64_t(raw)
              << " raw, compression ratio " << ratio << ":1\n";
    return EXIT_OK;
}

}  // namespace

Command addVerifyCommand(CLI::App& app) {
    // Shared because CLI11 writes the name into this string during the parse, when this function
    // has long returned; the lambda below holds it until the command has run.
    auto file = std::make_shared<std::string>();
    CLI::App* cmd =
        app.add_subcommand("verify", translated("Check an export file (*.v5tx) completely and show what it holds"));
    cmd->add_option("FILE", *file, translated("The export file (*.v5tx); - for standard input"))->required();
    cmd->footer(translated(R"HELP(Reads the export file without trusting any of it: the magic "VD5tex", format 1, the
chunks "FO" and "TD" in this order and nothing after them, each chunk's packed and raw
sizes, unpacking that must end exactly at the packed size, the Adler-32 checksums, both
search tables (every record reached once, every link, the key order, every key found by
the device's search), every glyph record well formed and inside the glyph data, and every
text offset inside the text pool. Prints the version, the glyph and string counts, the
TextFlags in words, the packed and raw sizes and the compression ratio.

Examples:
  quorvel-cli verify strings.v5tx
  quorvel-cli export strings.strdef - --font "DejaVu Sans" | quorvel-cli verify -

Exit status:
  0  the file is a valid export file
  1  it is not, or it cannot be read: the message names the first problem and its byte
     offset, in the file or in the unpacked payload of a chunk
  2  wrong command line)HELP"));
    return {cmd, [file] { return runVerify(*file); }};
}

}  // namespace quorvel::cli
