// Packs the raw payloads of a large export (the texts of 65,535 strings, about 4,000 glyphs of
// DejaVu Sans) with the chunk packer, with its exhaustive reference
// and with zlib at levels 6 and 9, all in this one run, and prints MB/s, packed sizes and ratios.
// Goals: the same bytes from both packers; the packer at least 100 times the exhaustive search
// and at least twice as fast as zlib level 6. Times are processor time, best of several runs.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <variant>

#include "device/ChunkCompressor.h"
#include "font/RenderedFont.h"
#include "device/ExportFile.h"
#include "device/TextData.h"
#include "support/device_payloads.h"
#include "support/device_reference_compressor.h"

using namespace quorvel;
using Bytes = std::vector<uint8_t>;

namespace {

struct Measure {
    double seconds = 0;  // best run
    size_t packedSize = 0;
};

// Processor time of this process: on a shared machine it counts the work, not the waiting.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Best of runs; each run packs the whole payload once.
Measure measure(int runs, const std::function<size_t()>& job) {
    Measure m;
    m.seconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuSeconds();
        m.packedSize = job();
        m.seconds = std::min(m.seconds, cpuSeconds() - start);
    }
    return m;
}

size_t zlibPack(const Bytes& input, int level) {
    uLongf length = compressBound(static_cast<uLong>(input.size()));
    Bytes out(length);
    if (compress2(out.data(), &length, input.data(), static_cast<uLong>(input.size()), level) != Z_OK) return 0;
    return length;
}

double mbPerSecond(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }

bool benchPayload(const char* name, const Bytes& raw) {
    Bytes fastOut(raw.size() + 12);
    int64_t fastResult = 0;
    const Measure fast = measure(5, [&] {
        fastResult = ChunkCompressor::Compress(raw, fastOut);
        return static_cast<size_t>(std::max<int64_t>(fastResult, 0));
    });
    Bytes slowOut;
    int64_t slowResult = 0;
    const Measure slow = measure(2, [&] {
        slowResult = quorvel::testing::CompressExhaustive(raw, slowOut);
        return static_cast<size_t>(std::max<int64_t>(slowResult, 0));
    });
    const Measure zlib6 = measure(5, [&] { return zlibPack(raw, 6); });
    const Measure zlib9 = measure(3, [&] { return zlibPack(raw, 9); });

    const bool identical = fastResult == slowResult && fastResult > 0 &&
                           std::equal(fastOut.begin(), fastOut.begin() + fastResult, slowOut.begin());

    std::printf("\n%s: %zu raw bytes\n", name, raw.size());
    std::printf("  %-22s %10s %10s %8s\n", "", "MB/s", "packed", "of raw");
    auto row = [&](const char* label, const Measure& m) {
        std::printf("  %-22s %10.2f %10zu %7.1f%%\n", label, mbPerSecond(raw.size(), m.seconds), m.packedSize,
                    100.0 * m.packedSize / raw.size());
    };
    row("packer (hash chains)", fast);
    row("packer (exhaustive)", slow);
    row("zlib level 6", zlib6);
    row("zlib level 9", zlib9);
    const double vsExhaustive = slow.seconds / fast.seconds;
    const double vsZlib6 = zlib6.seconds / fast.seconds;
    std::printf("  identical bytes: %s\n", identical ? "yes" : "NO");
    std::printf("  speed: %.0f x the exhaustive search (goal 100), %.2f x zlib level 6 (goal 2), %.2f x zlib level 9\n",
                vsExhaustive, vsZlib6, zlib9.seconds / fast.seconds);
    return identical && vsExhaustive >= 100 && vsZlib6 >= 2;
}

// The first count code units from U+0020 up that the face has a glyph for.
std::vector<uint16_t> coveredCodes(const FontFace& face, size_t count) {
    std::vector<uint16_t> codes;
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    if (FT_Init_FreeType(&library) != 0) return codes;
    if (FT_New_Face(library, face.file.c_str(), face.faceIndex, &ftFace) == 0) {
        for (unsigned c = 0x20; c <= 0xFFFF && codes.size() < count; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            if (FT_Get_Char_Index(ftFace, c) != 0) codes.push_back(static_cast<uint16_t>(c));
        }
        FT_Done_Face(ftFace);
    }
    FT_Done_FreeType(library);
    return codes;
}

// The "FO" payload of about 4,000 glyphs rendered from DejaVu Sans as the export renders them;
// made-up glyph records when the font is not installed.
Bytes fontPayload(std::string& what) {
    Bytes payload;
    auto face = resolveFont(std::get<FontChoice>(parseFontChoice("DejaVu Sans")));
    if (const FontFace* found = std::get_if<FontFace>(&face)) {
        auto rendered = renderGlyphs(*found, coveredCodes(*found, 4000));
        if (const RenderedFont* font = std::get_if<RenderedFont>(&rendered)) {
            buildFontPayload(ExportGlyphs{font->glyphTable, font->glyphData}, payload);
            what = "\"FO\" payload of " + std::to_string(font->codes.size()) + " DejaVu Sans glyphs";
            return payload;
        }
    }
    const quorvel::testing::GlyphSet glyphs = quorvel::testing::makeGlyphSet(4000, 12);
    buildFontPayload(ExportGlyphs{glyphs.table, glyphs.data}, payload);
    what = "\"FO\" payload of 4,000 made-up glyph records (DejaVu Sans not found)";
    return payload;
}

}  // namespace

int main() {
    StringDefTable table = quorvel::testing::makeRealisticTable(65535, 11);
    TextData text;
    if (!buildTextData(table, TextChoice::EffectiveText, text).ok()) {
        std::fprintf(stderr, "cannot build the text payload\n");
        return 1;
    }
    std::string fontWhat;
    const Bytes font = fontPayload(fontWhat);

    const bool textOk = benchPayload("\"TD\" payload of 65,535 strings", text.bytes);
    const bool fontOk = benchPayload(fontWhat.c_str(), font);
    std::printf("\ngoals %s\n", textOk && fontOk ? "met" : "NOT met");
    return 0;
}
