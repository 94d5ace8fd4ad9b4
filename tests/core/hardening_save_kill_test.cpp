// A save killed with SIGKILL at every system call it makes: the child process is traced and
// killed when it reaches stop number k (entries and exits of system calls counted), for every k
// up to the end of the save, in scenarios drawn from fixed seeds. Between two system calls nothing
// on disk changes, so these are all the states a kill can leave behind.
//
// Afterwards the working file holds the old or the new content, complete and readable; every
// backup is a complete earlier version and no version but the oldest is lost; a save made after
// the kill succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "files/DefinitionFile.h"
#include "files/SaveDefinitions.h"
#include "io/DurableWriter.h"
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

Bytes definitionBytes(const BlockTree& tree, StringDefTable table) { return encodeDefinitions(tree, table); }

struct SaveScenario {
    Bytes working;                  // the working file before the save
    std::vector<Bytes> backups;     // backups[k - 1] is "<file>.bck<k>"; empty: no such file
    BlockTree tree;                 // what is saved
    StringDefTable table;
    Bytes saved;                    // its bytes
};

SaveScenario makeSaveScenario(uint32_t seed) {
    std::mt19937 rng(seed);
    SaveScenario s;
    BlockTree oldTree;
    StringDefTable oldTable;
    makeDefinitions(rng, std::uniform_int_distribution<size_t>(1, 120)(rng), oldTree, oldTable);
    s.working = definitionBytes(oldTree, oldTable);
    // Up to nine backups, sometimes with a gap, each a different version.
    const int count = std::uniform_int_distribution<int>(0, 9)(rng);
    const int gap = std::uniform_int_distribution<int>(0, 12)(rng);  // above 9: no gap
    s.backups.resize(9);
    for (int k = 1; k <= count; ++k) {
        if (k == gap) continue;
        BlockTree t;
        StringDefTable d;
        makeDefinitions(rng, std::uniform_int_distribution<size_t>(1, 30)(rng), t, d);
        s.backups[k - 1] = definitionBytes(t, d);
    }
    makeDefinitions(rng, std::uniform_int_distribution<size_t>(1, 120)(rng), s.tree, s.table);
    s.saved = definitionBytes(s.tree, s.table);
    return s;
}

void layOut(const fs::path& dir, const fs::path& target, const SaveScenario& s) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    writeBytes(target, s.working);
    for (size_t k = 1; k <= 9; ++k)
        if (!s.backups[k - 1].empty()) writeBytes(backupName(target, static_cast<int>(k)), s.backups[k - 1]);
}

std::string describe(const Bytes& bytes, const SaveScenario& s) {
    if (bytes == s.working) return "the old working file";
    if (bytes == s.saved) return "the new content";
    for (size_t k = 0; k < 9; ++k)
        if (!s.backups[k].empty() && bytes == s.backups[k]) return "old backup " + std::to_string(k + 1);
    return "unknown bytes (" + std::to_string(bytes.size()) + ")";
}

void expectSaveSurvivable(const fs::path& dir, const fs::path& target, const SaveScenario& s, long stop) {
    SCOPED_TRACE("killed at stop or moment " + std::to_string(stop));
    ASSERT_TRUE(fs::exists(target)) << "the working file is missing";
    const Bytes now = readBytes(target);
    EXPECT_TRUE(now == s.working || now == s.saved) << "working file holds " << describe(now, s);
    BlockTree tree;
    StringDefTable table;
    EXPECT_TRUE(ReadDefinitions(target, tree, table).ok());

    // Every backup is a complete earlier version; only the oldest one may be gone.
    std::vector<Bytes> present{now};
    for (int k = 1; k <= 9; ++k) {
        const fs::path b = backupName(target, k);
        if (!fs::exists(b)) continue;
        Bytes bytes = readBytes(b);
        const bool earlier = bytes == s.working ||
                             std::find(s.backups.begin(), s.backups.end(), bytes) != s.backups.end();
        EXPECT_TRUE(earlier) << "backup " << k << " holds " << describe(bytes, s);
        present.push_back(std::move(bytes));
    }
    auto kept = [&](const Bytes& version) { return std::find(present.begin(), present.end(), version) != present.end(); };
    EXPECT_TRUE(kept(s.working)) << "the old working file is lost";
    for (size_t k = 0; k < 8; ++k)
        if (!s.backups[k].empty()) {
            EXPECT_TRUE(kept(s.backups[k])) << "old backup " << k + 1 << " is lost";
        }

    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool known = entry.path() == target || isTemporaryFileName(name) ||
                           name.rfind(target.filename().string() + ".bck", 0) == 0;
        EXPECT_TRUE(known) << "unexpected file " << name;
    }
}

// The save of the scenario to target, as a job for a child process: exit status 0 on success.
std::function<int()> saveJob(const fs::path& target, SaveScenario& s) {
    return [&target, &s] { return SaveDefinitions(s.tree, s.table, target).ok() ? 0 : 1; };
}

// Lays out the scenario, runs the save in a child that `kill` stops (at stop or moment
// `which`), then checks what is left and that a save after it succeeds.
void killSaveAndInspect(const fs::path& dir, const fs::path& target, SaveScenario& s, long which,
                        const std::function<ChildEnd(const std::function<int()>&)>& kill) {
    layOut(dir, target, s);
    const ChildEnd end = kill(saveJob(target, s));
    if (!end.killed) {
        ASSERT_EQ(end.exitCode, 0);
    }
    expectSaveSurvivable(dir, target, s, which);
    if (::testing::Test::HasFailure()) return;
    // The next save after the crash finds its way through what was left.
    const SaveResult again = SaveDefinitions(s.tree, s.table, target);
    ASSERT_TRUE(again.ok()) << again.detail;
    ASSERT_EQ(readBytes(target), s.saved);
}

TEST(KilledSave, EveryStopLeavesOldOrNewContentAndIntactBackups) {
    if (!traceable()) GTEST_SKIP() << "system calls of a child cannot be traced here";
    ScratchDir scratch;
    const fs::path dir = scratch / "work";
    fs::create_directory(dir);
    const fs::path target = dir / "texts.strdef";
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SaveScenario s = makeSaveScenario(seed);
        layOut(dir, target, s);
        const ChildEnd whole = runUntilStop(saveJob(target, s), -1);
        ASSERT_EQ(whole.exitCode, 0);
        ASSERT_EQ(readBytes(target), s.saved);
        ASSERT_EQ(readBytes(backupName(target, 1)), s.working);

        testing::killAtEveryStop(whole.stops, [&](long stop, const testing::Killer& kill) {
            killSaveAndInspect(dir, target, s, stop, kill);
        });
        if (HasFailure()) return;
    }
}

// The same with kills at moments drawn at random, without tracing: what happens to a save when
// the machine loses power or the process is killed from outside.
TEST(KilledSave, RandomMomentsLeaveOldOrNewContentAndIntactBackups) {
    ScratchDir scratch;
    const fs::path dir = scratch / "work";
    fs::create_directory(dir);
    const fs::path target = dir / "texts.strdef";
    for (uint32_t seed : {15u, 16u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SaveScenario s = makeSaveScenario(seed);
        layOut(dir, target, s);
        testing::killAtRandomMoments(seed, saveJob(target, s), 60, [&](long moment, const testing::Killer& kill) {
            killSaveAndInspect(dir, target, s, moment, kill);
        });
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace quorvel
