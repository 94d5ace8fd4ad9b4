#pragma once
// Shared pieces of the font tests: the test font, hex bytes, and hand-made device fonts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font/RenderedFont.h"

namespace quorvel::test {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

FontFace dejaVuSans();

// "0d00ff" -> {0x0d, 0x00, 0xff}
std::vector<uint8_t> fromHex(std::string_view hex);
std::string toHex(const uint8_t* bytes, size_t size);

// The bytes of the record of codes[i] in a rendered font.
std::vector<uint8_t> recordBytes(const RenderedFont& font, size_t i);

// A device font made of the given records (code unit, record bytes), codes ascending.
RenderedFont makeFont(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& glyphs);

// A fresh directory for one test, removed with its content at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A program run with the given arguments (each quoted for the shell): what it printed and its
// exit status.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};
CliRun runProgram(const std::string& program, const std::vector<std::string>& args);
#ifdef QUORVEL_CLI_PATH
inline CliRun runCli(const std::vector<std::string>& args) { return runProgram(QUORVEL_CLI_PATH, args); }
#endif

std::vector<uint8_t> fileBytes(const std::filesystem::path& file);

// Writes a definition file holding the table's definitions, all in one block.
void writeDefinitionFile(const std::filesystem::path& file, StringDefTable& table);

}  // namespace quorvel::test
