// Glyph rendering speed: the default glyph set and about 4,000 distinct code units of DejaVu Sans,
// rendered into device glyph records, best of several runs. With --lv-font-conv PATH the same
// characters are also converted by that font converter (size 19, 4 bits per pixel, binary
// output) in the same run, and the ratio is printed. bench/render.sh installs the converter
// into a scratch folder and runs this program.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchRun.h"
#include "font/GlyphSet.h"
#include "font/RenderedFont.h"


namespace {

using quorvel::bench::bestSeconds;
using quorvel::bench::runQuietly;

using namespace quorvel;
using Clock = std::chrono::steady_clock;

const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The default set plus the font's own BMP code units in ascending order, up to `count` in all.
std::vector<uint16_t> manyCodes(size_t count) {
    std::vector<std::u16string> none;
    std::vector<uint16_t> codes = collectGlyphSet(none);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, kFontFile, 0, &face)) return codes;
    // One flag per 16-bit code unit. The loop's bound c < 0x10000 is tested before the flag is
    // read, so the index stays in range.
    std::vector<bool> taken(65536, false);
    for (uint16_t c : codes) taken[c] = true;
    FT_UInt index = 0;
    // FreeType walks the character map in ascending order and sets index to 0 at its end, so the
    // loop stops at the end of the map, at the first code above the BMP, or when the set is full.
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0 && c < 0x10000 && codes.size() < count;
         c = FT_Get_Next_Char(face, c, &index)) {
        // 0xD800 to 0xDFFF are surrogates, halves of a pair and no characters on their own.
        if (taken[c] || isNeverRendered(static_cast<char16_t>(c)) || (c >= 0xD800 && c < 0xE000)) continue;
        taken[c] = true;
        codes.push_back(static_cast<uint16_t>(c));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // The font's codes were appended behind the default set. ranges joins only neighbours in the
    // vector, so without sorting the runs would break up into many short ones.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Writes runs of consecutive codes as one range each: 0x20, 0x21, 0x22, 0x41 become
// "0x20-0x22,0x41". Expects ascending codes without duplicates.
std::string ranges(const std::vector<uint16_t>& codes) {
    std::string text;
    // The longest part, "0xFFFF-0xFFFF", takes 13 characters and the terminating zero.
    char part[32];
    for (size_t i = 0; i < codes.size();) {
        size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
        if (i == j) std::snprintf(part, sizeof part, "0x%X", codes[i]);
        else std::snprintf(part, sizeof part, "0x%X-0x%X", codes[i], codes[j]);
        text += (text.empty() ? "" : ",") + std::string(part);
        i = j + 1;
    }
    return text;
}

double converterSeconds(const std::string& converter, const std::vector<uint16_t>& codes, int runs) {
    return bestSeconds(runs, [&] {
        return runQuietly({converter, "--font", kFontFile, "-r", ranges(codes), "--size", "19", "--bpp", "4",
                           "--format", "bin", "-o", "/tmp/quorvel-bench-render.bin"});
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::string converter;
    // Stopping one short of the end ensures that the option has a value after it; if it is given
    // twice, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--lv-font-conv") == 0) converter = argv[i + 1];

    const FontFace face{kFontFile, 0, "DejaVu Sans", "Book"};
    std::vector<std::u16string> none;
    const std::vector<uint16_t> sets[] = {collectGlyphSet(none), manyCodes(4000)};
    std::printf("%-28s %8s %12s %14s\n", "job", "glyphs", "seconds", "glyphs/s");
    double ours[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        const std::vector<uint16_t>& codes = sets[s];
        size_t bytes = 0;
        // The smaller set gets 50 runs, the larger one 5. bytes is set inside the job and keeps
        // the figure of the last run.
        ours[s] = bestSeconds(s == 0 ? 50 : 5, [&] {
            auto result = renderGlyphs(face, codes);
            if (!std::holds_alternative<RenderedFont>(result)) return false;
            bytes = std::get<RenderedFont>(result).glyphDataLength();
            return true;
        });
        if (ours[s] < 0) {
            std::printf("rendering failed\n");
            return 1;
        }
        std::printf("%-28s %8zu %12.4f %14.0f   (%zu bytes of glyph data)\n", s == 0 ? "quorvel, default set" : "quorvel, many code units",
                    codes.size(), ours[s], codes.size() / ours[s], bytes);
    }

    if (converter.empty()) {
        std::printf("\nNo --lv-font-conv given: only our own figures (bench/render.sh installs the converter).\n");
        return 0;
    }
    const std::vector<uint16_t> space = {0x20};
    // With one glyph to convert, nearly all the time is start-up. A negative result also shows
    // here that the converter cannot be run, before the long jobs start.
    const double startup = converterSeconds(converter, space, 3);
    if (startup < 0) {
        std::printf("\n%s did not run: only our own figures.\n", converter.c_str());
        return 0;
    }
    std::printf("%-28s %8d %12.4f %14s\n", "lv_font_conv, one glyph", 1, startup, "-");
    for (int s = 0; s < 2; ++s) {
        const double theirs = converterSeconds(converter, sets[s], 3);
        std::printf("%-28s %8zu %12.4f %14.0f\n", s == 0 ? "lv_font_conv, default set" : "lv_font_conv, many code units",
                    sets[s].size(), theirs, sets[s].size() / theirs);
        // With 1.2 s for the converter, 0.5 s start-up and 0.01 s for our own run, this prints
        // 120.0 and 70.0. The clamp to 0 covers timing noise that makes start-up look longer than
        // the job.
        std::printf("  ratio lv_font_conv / quorvel: %.1f  (without its start-up time: %.1f)\n", theirs / ours[s],
                    std::max(0.0, theirs - startup) / ours[s]);
    }
    std::printf("\nGoal: at least 10 times faster than lv_font_conv on the same characters, and the\n"
                "4,000 code units in well under a second.\n");
    return 0;
}
