// The batch tool's po-export of a definition file of 65,535 strings, as a user runs it, against
// gettext's msgcat reading and writing the PO file it made, in the same run. Wall-clock times of
// the whole commands, best of several runs each.
//
//   bench_po_export [RUNS]
//
// Goal: po-export at least as fast as msgcat on the same file (at most 1x).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/device_payloads.h"

namespace {

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

double bestSeconds(const fs::path& program, const std::vector<std::string>& args, int runs) {
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = runProgram(program, args);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.exitCode != 0) {
            std::fprintf(stderr, "%s failed (%d): %s\n", program.c_str(), r.exitCode, r.err.c_str());
            std::exit(1);
        }
        best = std::min(best, s);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    ScratchDir dir;
    // 65,535 strings in blocks of 64, about every third one translated.
    StringDefTable table = makeRealisticTable(65535, 11);
    BlockTree tree;
    BlockTree::Item block = BlockTree::NONE;
    for (const auto& [id, def] : table) {
        if (block == BlockTree::NONE || tree.childCount(block) == 64) block = tree.insertLast(BlockTree::NONE, u"Block");
        tree.insertLast(block, def.name, id);
    }
    writeBytes(dir / "big.strdef", encodeDefinitions(tree, table));

    const std::string strdef = (dir / "big.strdef").string(), po = (dir / "big.po").string();
    const double exported = bestSeconds(cliPath(), {"po-export", strdef, "-o", po}, runs);
    const double msgcat = bestSeconds("/usr/bin/msgcat", {po, "-o", (dir / "cat.po").string()}, runs);
    std::printf("quorvel-cli po-export, 65,535 strings   %7.3f s\n", exported);
    std::printf("msgcat of its PO file                   %7.3f s\n", msgcat);
    std::printf("po-export against msgcat: %.2fx   goal: at most 1x   %s\n", exported / msgcat,
                exported <= msgcat ? "met" : "MISSED");
    return 0;
}
