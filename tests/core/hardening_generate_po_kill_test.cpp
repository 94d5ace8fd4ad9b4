// The firmware sources and the PO file, written by a child killed with SIGKILL at every system
// call it makes (see hardening_save_kill_test.cpp for the method) and at random moments.
// Afterwards the firmware sources are both old or both new (or the table new and the header old,
// the one order the writer publishes them in), and the PO file is old or new, never partial.
#include <gtest/gtest.h>

#include <functional>

#include "device/FirmwareSources.h"
#include "files/PoFile.h"
#include "support/FileTestSupport.h"
#include "support/hardening_kill.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::ChildEnd;
using testing::readBytes;
using testing::ScratchDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// Lays out the earlier files, runs the job in a child that `kill` stops, and returns how it ended.
ChildEnd runKilled(const fs::path& dir, const std::vector<std::pair<std::string, Bytes>>& before,
                   const std::function<int()>& job, const testing::Killer& kill) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    for (const auto& [name, bytes] : before) writeBytes(dir / name, bytes);
    return kill(job);
}

struct FirmwareScenario {
    StringDefTable table;
    Bytes header, texts;  // what a complete run writes
    FirmwareScenario() {
        std::mt19937 rng(31);
        BlockTree tree;
        testing::makeDefinitions(rng, 60, tree, table);
        for (auto& [id, def] : table) def.name = u"NAME_" + def.idText();
    }
};

void checkFirmware(const fs::path& dir, const FirmwareScenario& s, long which) {
    SCOPED_TRACE("killed at stop or moment " + std::to_string(which));
    const Bytes header = readBytes(dir / TEXT_IDS_FILE), texts = readBytes(dir / TEXTS_FILE);
    const bool oldHeader = header == Bytes{'o', 'h'}, newHeader = header == s.header;
    const bool oldTexts = texts == Bytes{'o', 't'}, newTexts = texts == s.texts;
    EXPECT_TRUE((oldHeader && oldTexts) || (newHeader && newTexts) || (oldHeader && newTexts))
        << "header " << (oldHeader ? "old" : newHeader ? "new" : "partial") << ", table "
        << (oldTexts ? "old" : newTexts ? "new" : "partial");
    EXPECT_TRUE(testing::temporaryFilesIn(dir).size() <= 2u);
}

TEST(KilledGenerate, EveryStopLeavesMatchingFilesAndTheNextRunCleansUp) {
    ScratchDir scratch;
    const fs::path dir = scratch / "src";
    fs::create_directory(dir);
    FirmwareScenario s;
    const std::vector<std::pair<std::string, Bytes>> before = {{TEXT_IDS_FILE, {'o', 'h'}}, {TEXTS_FILE, {'o', 't'}}};
    auto job = [&] { return generateFirmwareSources(s.table, dir, false).written() ? 0 : 1; };
    runKilled(dir, before, job, [](const std::function<int()>& j) { return ChildEnd{false, j()}; });
    s.header = readBytes(dir / TEXT_IDS_FILE);
    s.texts = readBytes(dir / TEXTS_FILE);

    auto round = [&](long which, const testing::Killer& kill) {
        runKilled(dir, before, job, kill);
        checkFirmware(dir, s, which);
        // A following run succeeds and leaves no temporary file of a killed one behind.
        EXPECT_EQ(job(), 0);
        EXPECT_TRUE(testing::temporaryFilesIn(dir).empty());
    };
    if (testing::traceable()) {
        const ChildEnd whole = testing::runUntilStop(job, -1);
        testing::killAtEveryStop(whole.stops, round);
    }
    testing::killAtRandomMoments(32, job, 40, round);
}

TEST(KilledPoWrite, EveryStopLeavesTheOldOrTheNewFile) {
    ScratchDir scratch;
    const fs::path dir = scratch / "po";
    fs::create_directory(dir);
    const fs::path target = dir / "de.po";
    std::vector<PoEntry> entries(300);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].hasContext = true;
        entries[i].context = std::to_string(i + 1) + " NAME";
        entries[i].msgid = "Text " + std::to_string(i);
        entries[i].msgstr = "Tekst " + std::to_string(i);
    }
    const std::string header = "Content-Type: text/plain; charset=UTF-8\n";
    const Bytes old = {'#', ' ', 'o', 'l', 'd', '\n'};
    auto job = [&] { return writePoFile(target, header, entries).ok() ? 0 : 1; };
    ASSERT_EQ(job(), 0);
    const Bytes complete = readBytes(target);

    auto round = [&](long which, const testing::Killer& kill) {
        SCOPED_TRACE("killed at stop or moment " + std::to_string(which));
        runKilled(dir, {{"de.po", old}}, job, kill);
        const Bytes now = readBytes(target);
        EXPECT_TRUE(now == old || now == complete) << "the PO file is partial";
    };
    if (testing::traceable()) {
        const ChildEnd whole = testing::runUntilStop(job, -1);
        testing::killAtEveryStop(whole.stops, round);
    }
    testing::killAtRandomMoments(33, job, 40, round);
}

}  // namespace
}  // namespace quorvel
