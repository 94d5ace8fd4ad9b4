// An export killed with SIGKILL at every system call it makes (see hardening_save_kill_test.cpp
// for the method), and at moments drawn at random. Afterwards the target holds the earlier
// export or the new one, complete, or is absent when there was none; no other *.v5tx exists.
#include <gtest/gtest.h>

#include <functional>

#include "device/ExportFile.h"
#include "support/FileTestSupport.h"
#include "support/hardening_kill.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::ChildEnd;
using testing::makeDefinitions;
using testing::readBytes;
using testing::runUntilStop;
using testing::ScratchDir;
using testing::traceable;
using testing::writeBytes;
namespace fs = std::filesystem;

struct ExportScenario {
    StringDefTable table;
    std::vector<SearchNode> glyphTable;
    Bytes glyphData;
    Bytes exported;  // the file the export writes
};

ExportScenario makeExportScenario(uint32_t seed) {
    std::mt19937 rng(seed);
    ExportScenario s;
    BlockTree tree;
    makeDefinitions(rng, std::uniform_int_distribution<size_t>(2, 80)(rng), tree, s.table);
    for (auto& [id, def] : s.table) def.defaultText = u"Text " + def.idText() + u" of the device";
    // Glyph records that pack well, as rendered glyphs do.
    const size_t glyphCount = std::uniform_int_distribution<size_t>(2, 40)(rng);
    for (size_t i = 0; i < glyphCount; ++i) {
        SearchNode node;
        node.key[0] = node.key[1] = static_cast<uint16_t>(0x20 + i);
        node.entry[0] = node.entry[1] = SEARCH_LEAF_BIT | static_cast<uint32_t>(i * 70);
        s.glyphTable.push_back(node);
        for (size_t b = 0; b < 70; ++b) s.glyphData.push_back(static_cast<uint8_t>((b * i) % 5 == 0 ? 0xFF : 0));
    }
    ExportGlyphs glyphs{s.glyphTable, s.glyphData};
    const DeviceStatus built = buildExport(s.table, glyphs, s.exported);
    if (!built.ok()) throw std::runtime_error(built.message());
    return s;
}

// The export of the scenario to target, as a job for a child process: exit status 0 on success.
std::function<int()> exportJob(const fs::path& target, ExportScenario& s) {
    return [&target, &s] { return writeExportFile(target, s.table, ExportGlyphs{s.glyphTable, s.glyphData}).ok() ? 0 : 1; };
}

// The directory before an export: empty, or with an earlier export file.
void layOut(const fs::path& dir, const fs::path& target, const Bytes& previous) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    if (!previous.empty()) writeBytes(target, previous);
}

// Runs the export in a child that `kill` stops, then checks that the target holds the earlier
// export or the new one, or is absent when there was none, and that no other *.v5tx exists.
void killExportAndInspect(const fs::path& dir, const fs::path& target, ExportScenario& s, const Bytes& previous,
                          long which, const std::function<ChildEnd(const std::function<int()>&)>& kill) {
    SCOPED_TRACE("killed at stop or moment " + std::to_string(which));
    layOut(dir, target, previous);
    const ChildEnd end = kill(exportJob(target, s));
    if (!end.killed) {
        ASSERT_EQ(end.exitCode, 0);
    }
    if (fs::exists(target)) {
        const Bytes now = readBytes(target);
        EXPECT_TRUE(now == s.exported || (!previous.empty() && now == previous)) << "the export file is partial";
    } else {
        EXPECT_TRUE(previous.empty()) << "the earlier export file is gone";
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path() == target) continue;
        EXPECT_NE(entry.path().extension(), ".v5tx") << "another export file " << entry.path();
    }
}

// Seeds 21 and 23 (and 25) replace an earlier export, seed 22 (and 24) writes a new file.
Bytes previousExport(uint32_t seed) { return seed % 2 ? makeExportScenario(seed + 100).exported : Bytes{}; }

TEST(KilledExport, EveryStopLeavesOldOrNewExportAndNoPartialFile) {
    if (!traceable()) GTEST_SKIP() << "system calls of a child cannot be traced here";
    ScratchDir scratch;
    const fs::path dir = scratch / "out";
    fs::create_directory(dir);
    const fs::path target = dir / "strings.v5tx";
    for (uint32_t seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExportScenario s = makeExportScenario(seed);
        const Bytes previous = previousExport(seed);
        layOut(dir, target, previous);
        const ChildEnd whole = runUntilStop(exportJob(target, s), -1);
        ASSERT_EQ(whole.exitCode, 0);
        ASSERT_EQ(readBytes(target), s.exported);

        testing::killAtEveryStop(whole.stops, [&](long stop, const testing::Killer& kill) {
            killExportAndInspect(dir, target, s, previous, stop, kill);
        });
        if (HasFailure()) return;
    }
}

// The same with kills at moments drawn at random, without tracing.
TEST(KilledExport, RandomMomentsLeaveOldOrNewExportAndNoPartialFile) {
    ScratchDir scratch;
    const fs::path dir = scratch / "out";
    fs::create_directory(dir);
    const fs::path target = dir / "strings.v5tx";
    for (uint32_t seed : {24u, 25u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExportScenario s = makeExportScenario(seed);
        const Bytes previous = previousExport(seed);
        layOut(dir, target, previous);
        testing::killAtRandomMoments(seed, exportJob(target, s), 60, [&](long moment, const testing::Killer& kill) {
            killExportAndInspect(dir, target, s, previous, moment, kill);
        });
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace quorvel
