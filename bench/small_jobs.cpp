// Small jobs stay small: the batch tool's start and a one-entry job against programs that do
// about nothing, in the same run. Wall-clock times, best of many runs each.
//
//   bench_small_jobs [RUNS]
//
// Goals: quorvel-cli info of the demo file within 2 ms of /bin/true (a C program that does
// nothing); po-import of a PO file with one entry into a small definition file at most twice
// dd conv=fsync writing the same result.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRun.h"
#include "support/FileTestSupport.h"


namespace {

using namespace quorvel::testing;
namespace fs = std::filesystem;

double bestSeconds(int runs, const std::vector<std::string>& words, const fs::path& dir, const fs::path& remove = {}) {
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        if (!remove.empty()) fs::remove(dir / remove);
        const auto start = std::chrono::steady_clock::now();
        if (!quorvel::bench::runQuietly(words, dir.string())) {
            std::fprintf(stderr, "failed: %s\n", words[0].c_str());
            std::exit(1);
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::string cli = (fs::canonical("/proc/self/exe").parent_path() / "quorvel-cli").string();
    const std::string demo = (fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef").string();
    ScratchDir dir;
    writeDefinitions(dir / "small.strdef", {{1, u"BACK", u"Back", u"", 0, {}}, {2, u"STOP", u"Stop", u"", 0, {}}});
    writeText(dir / "one.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                              "msgctxt \"1 BACK\"\nmsgid \"Back\"\nmsgstr \"Zur\xC3\xBC" "ck\"\n");

    const double empty = bestSeconds(runs, {"/bin/true"}, dir.path());
    const double info = bestSeconds(runs, {cli, "info", demo}, dir.path());
    const double import = bestSeconds(runs, {cli, "po-import", "small.strdef", "one.po", "-o", "out.strdef"}, dir.path(), "out.strdef");
    const std::string of = "of=" + (dir / "copy.strdef").string();
    const double dd = bestSeconds(runs, {"/bin/dd", "if=" + (dir / "out.strdef").string(), of, "conv=fsync", "status=none"}, dir.path(), "copy.strdef");

    std::printf("/bin/true (a C program that does nothing)   %7.2f ms\n", empty * 1e3);
    std::printf("quorvel-cli info demo.strdef                 %7.2f ms   %+.2f ms   goal: within 2 ms   %s\n", info * 1e3,
                (info - empty) * 1e3, info - empty <= 0.002 ? "met" : "MISSED");
    std::printf("dd conv=fsync of the result                  %7.2f ms\n", dd * 1e3);
    std::printf("quorvel-cli po-import of one entry           %7.2f ms   %.2fx dd   goal: at most 2x   %s\n", import * 1e3,
                import / dd, import <= 2 * dd ? "met" : "MISSED");
    return 0;
}
