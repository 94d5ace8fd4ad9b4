// The three-way merge of two changed branches of a 65,535-string definition file, against reading
// the three files, in the same run: the merge alone (mergeThreeWay), and the whole job of
// `quorvel-cli merge3` (its process, reading, merging, writing the result and the conflict file).
// Best of several runs each; the files live in the system's temporary directory.
//
//   bench_merge3 [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "files/Merge3.h"
#include "io/HugePageHeap.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/device_payloads.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Item = BlockTree::Item;

struct Version {
    BlockTree tree;
    StringDefTable table;
};

// The strings in blocks of 64 under 32 groups, each labelled with its name.
Version baseVersion() {
    Version v;
    v.table = testing::makeRealisticTable(65535);
    std::vector<Item> groups;
    for (int g = 0; g < 32; ++g) groups.push_back(v.tree.insertLast(BlockTree::NONE, u"Group " + fromAscii(std::to_string(g))));
    Item block = BlockTree::NONE;
    size_t n = 0;
    for (const auto& [id, def] : v.table) {
        if (n++ % 64 == 0)
            block = v.tree.insertLast(groups[(n / 64) % groups.size()], u"Block " + fromAscii(std::to_string(n / 64)));
        v.tree.insertLast(block, def.name, id);
    }
    return v;
}

std::vector<Item> itemsInPreOrder(const BlockTree& tree) {
    std::vector<Item> items;
    for (Item it = tree.nextInPreOrder(BlockTree::NONE); it != BlockTree::NONE; it = tree.nextInPreOrder(it))
        items.push_back(it);
    return items;
}

// A translator's branch: a third of the strings translated anew, a few hundred texts the other
// side changes too (conflicts).
Version translatorsVersion() {
    Version v = baseVersion();
    for (auto& [id, def] : v.table) {
        if (id % 3 == 0) {
            def.translation = u"\u00dcbersetzt " + def.idText();
            def.translated = 15;
        }
        if (id % 250 == 0) def.description = u"translator's note";
    }
    return v;
}

// A developer's branch: default texts and descriptions of another third changed, blocks renamed,
// strings moved between blocks, some removed.
Version developersVersion() {
    Version v = baseVersion();
    for (auto& [id, def] : v.table) {
        if (id % 3 == 1) def.defaultText = def.defaultText + u" (new)";
        if (id % 500 == 0) def.description = u"developer's note";
    }
    size_t block = 0;
    std::vector<Item> moved;
    for (Item it : itemsInPreOrder(v.tree)) {
        if (v.tree.data(it) == 0 && v.tree.parent(it) != BlockTree::NONE && block++ % 10 == 0)
            v.tree.setLabel(it, u"Renamed " + fromAscii(std::to_string(block)));
        if (v.tree.data(it) % 97 == 5) moved.push_back(it);
    }
    const Item target = v.tree.firstChild(v.tree.firstTopLevel());
    for (Item it : moved) {
        const uint32_t data = v.tree.data(it);
        const std::u16string label(v.tree.label(it));
        v.tree.remove(it);
        if (data % 2) v.tree.insertLast(target, label, data);  // the others are removed
    }
    return v;
}

void write(const fs::path& file, Version v) { testing::writeBytes(file, encodeDefinitions(v.tree, v.table)); }

struct Timing {
    double wall = 1e9;
};

Timing best(int runs, const std::function<void()>& job) {
    Timing t;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        job();
        t.wall = std::min(t.wall, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return t;
}

void report(const char* what, Timing t, Timing reference) {
    std::printf("%-46s %8.2f ms %6.1f x\n", what, t.wall * 1e3, t.wall / reference.wall);
}

}  // namespace

int main(int argc, char** argv) {
    quorvel::useHugePagesForTheHeap(quorvel::kProgramHeapRoom);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path dir = fs::temp_directory_path() / ("quorvel-bench-merge3-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path base = dir / "base.strdef", ours = dir / "ours.strdef", theirs = dir / "theirs.strdef";
    write(base, baseVersion());
    write(ours, developersVersion());
    write(theirs, translatorsVersion());

    Version b, o, t;
    size_t sink = 0;
    const Timing read = best(runs, [&] {
        b = {}, o = {}, t = {};
        if (!ReadDefinitions(base, b.tree, b.table).ok() || !ReadDefinitions(ours, o.tree, o.table).ok() ||
            !ReadDefinitions(theirs, t.tree, t.table).ok())
            std::abort();
    });
    size_t conflicts = 0;
    const Timing merge = best(runs, [&] {
        const Merge3Result r = mergeThreeWay(b.tree, b.table, o.tree, o.table, t.tree, t.table);
        conflicts = r.conflicts.size();
        sink += r.table.count();
    });
    const fs::path out = dir / "out.strdef";
    int status = 0;
    const Timing command = best(runs, [&] {
        status = testing::runProgram(testing::cliPath(), {"merge3", base, ours, theirs, "-o", out}).exitCode;
    });

    std::printf("%zu definitions and %zu tree items in base; %zu conflicts; best of %d runs, wall clock;\n"
                "x: time as a multiple of reading the three files\n",
                b.table.count(), b.tree.size(), conflicts, runs);
    report("reading the three files (ReadDefinitions)", read, read);
    report("the merge alone (mergeThreeWay)", merge, read);
    report("quorvel-cli merge3, the whole command", command, read);
    std::printf("goal: two changed 65,535-string files merged by the whole command in under 500 ms (%s%s)\n",
                command.wall < 0.5 ? "met" : "NOT met", status == 1 ? "" : "; the command did not report its conflicts");
    fs::remove_all(dir);
    return sink == 0;
}
