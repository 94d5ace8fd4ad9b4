// Packs the raw payloads of a large export with the chunk packer, with its exhaustive reference
// and with zlib at levels 6 and 9, all in this one run, and prints MB/s, packed sizes and ratios.
// Goals: the same bytes from both packers; the packer at least 100 times the exhaustive search
// and at least as fast as zlib level 6. Times are processor time, best of several runs.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "device/ChunkCompressor.h"
#include "device/ExportFile.h"
#include "device/TextData.h"
#include "tests/core/support/device_payloads.h"
#include "tests/core/support/device_reference_compressor.h"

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
    const Measure slow = measure(1, [&] {
        slowResult = reference::CompressExhaustive(raw, slowOut);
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
    std::printf("  speed: %.0f x the exhaustive search (goal 100), %.2f x zlib level 6 (goal 1), %.2f x zlib level 9\n",
                vsExhaustive, vsZlib6, zlib9.seconds / fast.seconds);
    return identical && vsExhaustive >= 100 && vsZlib6 >= 1;
}

}  // namespace

int main() {
    StringDefTable table = testdata::makeRealisticTable(65535, 11);
    TextData text;
    if (!BuildTextData(table, TextChoice::EffectiveText, text).ok()) {
        std::fprintf(stderr, "cannot build the text payload\n");
        return 1;
    }
    const testdata::GlyphSet glyphs = testdata::makeGlyphSet(4000, 12);
    Bytes font;
    BuildFontPayload(ExportGlyphs{glyphs.table, glyphs.data}, font);

    const bool textOk = benchPayload("\"TD\" payload of 65,535 strings", text.bytes);
    const bool fontOk = benchPayload("\"FO\" payload of 4,000 glyph records", font);
    std::printf("\ngoals %s\n", textOk && fontOk ? "met" : "NOT met");
    return 0;
}
