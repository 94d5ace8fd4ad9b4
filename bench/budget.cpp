// The budget check with 65,535 strings and DejaVu Sans: what one keystroke costs the editor (the
// lookup of the selected string's budget and the measurement of the typed text against it, goal
// below 1 ms), against measuring the same text's width as the status line did before budgets,
// in the same run; building the lookup from the tree and checking every string once, as a load
// does; and quorvel-cli sheet of the whole file as a PNG and as an HTML page (goal below 10 s)
// against quorvel-cli export of the same file.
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
#include "files/DefinitionFile.h"
#include "font/RenderedFont.h"
#include "font/StringChecks.h"
#include "quality/BudgetCheck.h"
#include "support/device_payloads.h"


namespace {

using quorvel::bench::bestSeconds;
using quorvel::bench::runQuietly;

using namespace quorvel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path cli = fs::canonical("/proc/self/exe").parent_path() / "quorvel-cli";
    const fs::path dir = fs::temp_directory_path() / ("quorvel-bench-budget-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path input = dir / "big.strdef";

    // 65,535 strings in blocks of 64, every fourth block with a budget, every tenth string too.
    StringDefTable table = quorvel::testing::makeRealisticTable(65535, 11);
    BlockTree tree;
    Budgets budgets;
    BlockTree::Item block = BlockTree::NONE;
    size_t blocks = 0;
    for (const auto& [id, def] : table) {
        if (block == BlockTree::NONE || tree.childCount(block) == 64) {
            const std::u16string label = u"Block " + std::u16string(1, static_cast<char16_t>(u'A' + blocks % 26)) +
                                         std::u16string(1, static_cast<char16_t>(u'A' + blocks / 26 % 26)) +
                                         std::u16string(1, static_cast<char16_t>(u'0' + blocks / 676));
            block = tree.insertLast(BlockTree::NONE, label);
            if (blocks % 4 == 0) budgets.set(BudgetScope::Block, 0, blockPathOf(tree, block), {140, 1});
            ++blocks;
        }
        tree.insertLast(block, def.name, id);
        if (id % 10 == 0) budgets.set(BudgetScope::String, id, {}, {120, 1});
    }
    budgets.set(BudgetScope::File, 0, {}, {160, 2});
    {
        const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
        FILE* f = std::fopen(input.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0 ||
            !writeBudgets(budgetsPath(input), budgets).empty()) {
            std::fprintf(stderr, "cannot write %s\n", input.c_str());
            return 1;
        }
    }
    auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice("DejaVu Sans")), table);
    const RenderedFont* font = std::get_if<RenderedFont>(&rendered);
    if (!font) {
        std::fprintf(stderr, "cannot render DejaVu Sans (is it installed?)\n");
        return 1;
    }

    // A keystroke: the typed text grows by one character, as a translator types a long entry.
    const std::u16string typed = u"Temperaturgrenzwert der Kalibrierung überschritten\r\nBitte prüfen";
    const uint16_t selected = 30001;
    BudgetLookup lookup;
    const double building = bestSeconds(runs, [&] {
        lookup = BudgetLookup(budgets, tree, table);
        return lookup.unknown().empty();
    });
    constexpr int kKeystrokes = 20000;
    volatile int64_t sink = 0;
    const double keystrokes = bestSeconds(runs, [&] {
        for (int k = 0; k < kKeystrokes; ++k) {
            const std::u16string_view text(typed.data(), 1 + k % typed.size());
            const BudgetUse use = checkBudget(*font, text, lookup.of(selected));
            sink = sink + use.left() + use.lines();
        }
        return true;
    });
    const double widths = bestSeconds(runs, [&] {
        for (int k = 0; k < kKeystrokes; ++k) sink = sink + textWidth(*font, std::u16string_view(typed.data(), 1 + k % typed.size()));
        return true;
    });
    size_t over = 0;
    const double whole = bestSeconds(runs, [&] {
        over = checkTableBudgets(table, lookup, *font).size();
        return true;
    });
    const double sheetPng = bestSeconds(runs, [&] {
        return runQuietly({cli.string(), "sheet", input.string(), "--font", "DejaVu Sans", "-o", (dir / "s.png").string()});
    });
    const double sheetHtml = bestSeconds(runs, [&] {
        return runQuietly({cli.string(), "sheet", input.string(), "--font", "DejaVu Sans", "-o", (dir / "s.html").string()});
    });
    const double exporting = bestSeconds(runs, [&] {
        return runQuietly({cli.string(), "export", input.string(), (dir / "big.v5tx").string(), "--font", "DejaVu Sans"});
    });
    std::error_code ec;
    const uintmax_t pngSize = fs::file_size(dir / "s.png", ec), htmlSize = fs::file_size(dir / "s.html", ec);
    if (!std::getenv("QUORVEL_BENCH_KEEP")) fs::remove_all(dir);
    if (sheetPng < 0 || sheetHtml < 0 || exporting < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double perKey = keystrokes / kKeystrokes, perWidth = widths / kKeystrokes;
    std::printf("%zu strings, %zu budgets, %zu over them; best of %d runs\n", table.count(), budgets.entries().size(),
                over, runs);
    std::printf("  one keystroke: budget lookup and check        %10.3f us (goal 1000 us): %s\n", perKey * 1e6,
                perKey < 1e-3 ? "met" : "NOT met");
    std::printf("  reference: the typed text's width alone        %10.3f us; the check is %.2f x it\n", perWidth * 1e6,
                perKey / perWidth);
    std::printf("  building the lookup from the tree              %10.2f ms\n", building * 1e3);
    std::printf("  checking every string once                     %10.2f ms\n", whole * 1e3);
    std::printf("  quorvel-cli sheet -o s.png  (%6.1f MB)         %10.2f ms (goal 10000 ms): %s\n", pngSize / 1e6,
                sheetPng * 1e3, sheetPng < 10 ? "met" : "NOT met");
    std::printf("  quorvel-cli sheet -o s.html (%6.1f MB)         %10.2f ms (goal 10000 ms): %s\n", htmlSize / 1e6,
                sheetHtml * 1e3, sheetHtml < 10 ? "met" : "NOT met");
    std::printf("  reference: quorvel-cli export of the same file %10.2f ms; sheets %.2f x and %.2f x it\n",
                exporting * 1e3, sheetPng / exporting, sheetHtml / exporting);
    return 0;
}
