// The batch tool's whole export of a definition file of 65,535 strings with DejaVu Sans, as a
// user runs it (process start, reading, rendering, building, packing, writing), against packing
// the same two payloads alone, one after the other, in this process. Wall-clock times, best of
// several runs each. Beside them, what any run of the command costs before it packs: the start
// of the program alone, and reading the file's texts, so that the ratio can be read against them.
//
//   bench_export [RUNS]
//
// Goal: the whole export within 1.5 times the packing of its two payloads.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "bench/BenchRun.h"
#include "device/ChunkCompressor.h"
#include "device/ExportFile.h"
#include "device/TextData.h"
#include "files/DefinitionFile.h"
#include "files/DefinitionTableReader.h"
#include "font/RenderedFont.h"
#include "model/TextCodec.h"
#include "support/device_payloads.h"


namespace {

using quorvel::bench::bestSeconds;
using quorvel::bench::runQuietly;

using namespace quorvel;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

size_t pack(const Bytes& raw) {
    Bytes out(raw.size());
    const int64_t size = ChunkCompressor::Compress(raw, out);
    return size > 0 ? static_cast<size_t>(size) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path cli = fs::canonical("/proc/self/exe").parent_path() / "quorvel-cli";
    const fs::path dir = fs::temp_directory_path() / ("quorvel-bench-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path input = dir / "big.strdef", output = dir / "big.v5tx";

    // 65,535 strings in blocks of 64.
    StringDefTable table = quorvel::testing::makeRealisticTable(65535, 11);
    BlockTree tree;
    BlockTree::Item block = BlockTree::NONE;
    for (const auto& [id, def] : table) {
        if (block == BlockTree::NONE || tree.childCount(block) == 64) block = tree.insertLast(BlockTree::NONE, u"Block");
        tree.insertLast(block, def.name, id);
    }
    {
        const Bytes bytes = encodeDefinitions(tree, table);
        FILE* f = std::fopen(input.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", input.c_str());
            return 1;
        }
    }

    // The two payloads exactly as the export builds them.
    auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice("DejaVu Sans")), table);
    const RenderedFont* font = std::get_if<RenderedFont>(&rendered);
    TextData text;
    if (!font || !buildTextData(table, TextChoice::EffectiveText, text).ok()) {
        std::fprintf(stderr, "cannot build the payloads (is DejaVu Sans installed?)\n");
        return 1;
    }
    Bytes fontRaw;
    buildFontPayload(ExportGlyphs{font->glyphTable, font->glyphData}, fontRaw);

    const double packing = bestSeconds(runs, [&] { return pack(fontRaw) > 0 && pack(text.bytes) > 0; });
    const double whole = bestSeconds(runs, [&] {
        return runQuietly({cli.string(), "export", input.string(), output.string(), "--font", "DejaVu Sans"});
    });
    const double start = bestSeconds(runs, [&] { return runQuietly({cli.string(), "--version"}); });
    const double reading = bestSeconds(runs, [&] {
        StringDefTable texts;
        return readDefinitionTable(input, texts, RecordFields::Texts).ok();
    });
    if (!std::getenv("QUORVEL_BENCH_KEEP")) fs::remove_all(dir);
    if (packing < 0 || whole < 0 || start < 0 || reading < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("%zu strings, %zu glyphs; \"FO\" %zu and \"TD\" %zu raw bytes; best of %d runs, wall clock\n",
                table.count(), font->codes.size(), fontRaw.size(), text.bytes.size(), runs);
    std::printf("  packing the two payloads, one after the other   %8.2f ms\n", packing * 1e3);
    std::printf("  quorvel-cli export, the whole command           %8.2f ms\n", whole * 1e3);
    std::printf("  of which the program's start alone (--version)  %8.2f ms\n", start * 1e3);
    std::printf("  and reading the file's texts, in this process   %8.2f ms\n", reading * 1e3);
    std::printf("  start and reading together: %.2f x the packing, before anything is packed\n",
                (start + reading) / packing);
    const double ratio = whole / packing;
    std::printf("  export: %.2f x the packing (goal 1.5): %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
