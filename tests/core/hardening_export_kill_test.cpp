// An export killed with SIGKILL at every system call it makes (see hardening_save_kill_test.cpp
// for the method). Afterwards the target holds the earlier export or the new one, complete, or
// is absent when there was none; no other file named *.v5tx exists.
#include <gtest/gtest.h>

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
    const DeviceStatus built = BuildExport(s.table, glyphs, s.exported);
    if (!built.ok()) throw std::runtime_error(built.message());
    return s;
}

TEST(KilledExport, EveryStopLeavesOldOrNewExportAndNoPartialFile) {
    if (!traceable()) GTEST_SKIP() << "system calls of a child cannot be traced here";
    ScratchDir scratch;
    const fs::path dir = scratch / "out";
    fs::create_directory(dir);
    const fs::path target = dir / "strings.v5tx";
    for (uint32_t seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExportScenario s = makeExportScenario(seed);
        const Bytes previous = makeExportScenario(seed + 100).exported;
        // Seeds 21 and 23 replace an earlier export, seed 22 writes a new file.
        const bool replaces = seed != 22;
        auto lay = [&] {
            for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
            if (replaces) writeBytes(target, previous);
        };
        auto exportJob = [&] {
            return WriteExportFile(target, s.table, ExportGlyphs{s.glyphTable, s.glyphData}).ok() ? 0 : 1;
        };

        lay();
        const ChildEnd whole = runUntilStop(exportJob, -1);
        ASSERT_EQ(whole.exitCode, 0);
        ASSERT_EQ(readBytes(target), s.exported);

        for (long stop = 0; stop <= whole.stops; ++stop) {
            SCOPED_TRACE("killed at system call stop " + std::to_string(stop));
            lay();
            const ChildEnd end = runUntilStop(exportJob, stop);
            if (!end.killed) {
                ASSERT_EQ(end.exitCode, 0);
            }
            if (fs::exists(target)) {
                const Bytes now = readBytes(target);
                EXPECT_TRUE(now == s.exported || (replaces && now == previous)) << "the export file is partial";
            } else {
                EXPECT_FALSE(replaces) << "the earlier export file is gone";
            }
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (entry.path() == target) continue;
                EXPECT_NE(entry.path().extension(), ".v5tx") << "another export file " << entry.path();
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace quorvel
