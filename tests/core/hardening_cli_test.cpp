// quorvel-cli on damaged definition and export files: cut short at many points, with bytes
// changed at random (fixed seeds), and with hostile lengths and counts. Every command that reads
// a file ends with a clear message and exit status 1 (or 0 where the damage happens to leave a
// valid file), never with a signal or a sanitizer report.
#include <gtest/gtest.h>

#include <random>

#include "files/DefinitionFile.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::hexBytes;
using testing::RunResult;
using testing::runCli;
using testing::ScratchDir;
using testing::writeBytes;

Bytes sampleFile() {
    BlockTree tree;
    StringDefTable table;
    const BlockTree::Item menu = tree.insertLast(BlockTree::NONE, u"Menu", 0);
    const BlockTree::Item sub = tree.insertLast(menu, u"Sub", 0);
    for (uint16_t id = 1; id <= 6; ++id) {
        StringDef& def = table.findOrInsert(id);
        def.name = u"NAME_" + def.idText();
        def.defaultText = u"Text " + def.idText() + u" \u00E4\u20AC";
        def.translation = id % 2 ? u"\u00DCbersetzung" : u"";
        def.translated = id % 2 ? 15 : 0;
        def.description = u"note";
        tree.insertLast(id < 4 ? menu : sub, def.name, id);
    }
    table.ver = 0x0103;
    return encodeDefinitions(tree, table);
}

// Copies of `good` cut short and with bytes changed, from a fixed seed.
std::vector<std::pair<std::string, Bytes>> damagedCopies(const Bytes& good, uint32_t seed) {
    std::vector<std::pair<std::string, Bytes>> files;
    std::mt19937 rng(seed);
    for (int i = 0; i < 10; ++i) {
        const size_t cut = std::uniform_int_distribution<size_t>(0, good.size() - 1)(rng);
        files.emplace_back("cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    for (int i = 0; i < 14; ++i) {
        Bytes bad = good;
        for (int k = 0; k < 1 + i % 4; ++k) {
            const size_t at = std::uniform_int_distribution<size_t>(0, bad.size() - 1)(rng);
            bad[at] ^= static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 255)(rng));
        }
        files.emplace_back("changed bytes, round " + std::to_string(i), bad);
    }
    return files;
}

// Runs each command on each file (written to `file` first) and checks how it ends. Returns how
// many runs refused their input.
int expectCleanEnds(const std::vector<std::pair<std::string, Bytes>>& files, const std::string& file,
                    const std::vector<std::vector<std::string>>& commands) {
    int refused = 0;
    for (const auto& [name, bytes] : files) {
        writeBytes(file, bytes);
        for (const std::vector<std::string>& command : commands) {
            const RunResult r = runCli(command);
            const std::string what = name + ": " + testing::commandLine(command);
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << what << " exited with " << r.exitCode << "\n" << r.err;
            EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << what << "\n" << r.err;
            EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << what << "\n" << r.err;
            if (r.exitCode == 1) {
                ++refused;
                EXPECT_NE(r.err.find("quorvel-cli"), std::string::npos) << what << ": no message\n" << r.err;
            }
        }
    }
    return refused;
}

// The damaged definition files: cuts, changed bytes and hostile claims.
std::vector<std::pair<std::string, Bytes>> damagedFiles() {
    std::vector<std::pair<std::string, Bytes>> files = damagedCopies(sampleFile(), 77);
    const std::string start = "FF FE FF 09 56 00 44 00 35 00 73 00 74 00 72 00 64 00 65 00 66 00  00 00 00 00";
    files.emplace_back("label of 2^40 units", hexBytes(start + " 00 00 FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 01 00 00 41 00"));
    files.emplace_back("record count of 2^40", hexBytes(start + " FF FF 01 00 FF FF FF FF FF FF 00 00 00 00 00 01 00 00"));
    files.emplace_back("navigation code 7", hexBytes(start + " 07 00 01 41 00 00 00 00 FF FF"));
    files.emplace_back("reserved word 1", hexBytes("FF FE FF 09 56 00 44 00 35 00 73 00 74 00 72 00 64 00 65 00 66 00 01 00 00 00"));
    files.emplace_back("not a definition file", Bytes{'P', 'K', 3, 4, 0, 0});
    files.emplace_back("empty", Bytes{});
    return files;
}

TEST(HostileFiles, EveryReadingCommandEndsWithAClearErrorNeverASignal) {
    ScratchDir dir;
    const std::string good = (dir / "good.strdef").string();
    writeBytes(good, sampleFile());
    const std::string file = (dir / "damaged.strdef").string();
    const std::string out = (dir / "out").string();
    // Each command once with the damaged file as its input.
    const std::vector<std::vector<std::string>> commands = {
        {"info", file},
        {"dump", file},
        {"lang", file, "-o", out + ".strdef"},
        {"merge", good, file, "-o", out + ".strdef"},
        {"merge", file, good, "-o", out + ".strdef"},
        {"po-export", file, "-o", out + ".po"},
    };
    const int refused = expectCleanEnds(damagedFiles(), file, commands);
    EXPECT_GT(refused, 100);  // most of the damage is noticed
}

TEST(HostileFiles, VerifyEndsWithAClearErrorOnDamagedExports) {
    ScratchDir dir;
    const std::string definitions = (dir / "good.strdef").string();
    const std::string good = (dir / "good.v5tx").string();
    writeBytes(definitions, sampleFile());
    const RunResult made = runCli({"export", definitions, good, "--font", "DejaVu Sans"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const Bytes exported = testing::readBytes(good);

    std::vector<std::pair<std::string, Bytes>> files = damagedCopies(exported, 78);
    // Hostile chunk headers: the largest packed size, a raw size of 2^32 - 1.
    Bytes huge = exported;
    for (size_t i = 12; i < 15; ++i) huge[i] = 0xFF;
    files.emplace_back("packed size 0xFFFFFF", huge);
    huge = exported;
    for (size_t i = 20; i < 24; ++i) huge[i] = 0xFF;
    files.emplace_back("raw size 2^32 - 1", huge);
    files.emplace_back("only the magic", Bytes(exported.begin(), exported.begin() + 6));

    const std::string file = (dir / "damaged.v5tx").string();
    const int refused = expectCleanEnds(files, file, {{"verify", file}});
    // Every damage is noticed (no change above touched the version field, the one field any
    // value of which is valid).
    EXPECT_EQ(refused, static_cast<int>(files.size()));
}

}  // namespace
}  // namespace quorvel
