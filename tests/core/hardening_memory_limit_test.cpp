// The batch tool under a memory limit: valid files too large for the memory it may use end with
// "out of memory" and exit status 1, never with a signal, and nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "files/DefinitionFile.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::runCli;
using testing::ScratchDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A valid file whose tree is a chain of blocks `depth` levels deep.
void writeDeepChain(const fs::path& file, size_t depth) {
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item parent = BlockTree::NONE;
    for (size_t level = 0; level < depth; ++level) parent = tree.insertLast(parent, u"B", 0);
    tree.insertLast(parent, u"S", 1);
    table.findOrInsert(1).defaultText = u"deep";
    testing::writeBytes(file, encodeDefinitions(tree, table));
}

// A valid file with one string whose translation is `length` characters long.
void writeLongText(const fs::path& file, size_t length) {
    BlockTree tree;
    StringDefTable table;
    tree.insertLast(tree.insertLast(BlockTree::NONE, u"B", 0), u"LONG", 1);
    StringDef& def = table.findOrInsert(1);
    def.name = u"LONG";
    def.defaultText = u"Long";
    def.translation.assign(length, u'W');
    def.translated = 1;
    testing::writeBytes(file, encodeDefinitions(tree, table));
}

TEST(MemoryLimit, CommandsEndWithOutOfMemoryAndWriteNothing) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
    ScratchDir dir;
    writeDeepChain(dir / "deep.strdef", 1000000);
    fs::copy_file(dir / "deep.strdef", dir / "deep2.strdef");
    writeLongText(dir / "long.strdef", 60000000);
    struct Row {
        std::vector<std::string> args;
        const char* output;  // the file the command would write, or ""
    };
    const Row rows[] = {
        {{"dump", "deep.strdef"}, ""},
        {{"merge", "deep.strdef", "deep2.strdef", "-o", "merged.strdef"}, "merged.strdef"},
        {{"check", "long.strdef"}, ""},
        {{"po-export", "long.strdef", "-o", "long.po"}, "long.po"},
        {{"export", "long.strdef", "long.v5tx", "--font", "DejaVu Sans"}, "long.v5tx"},
        {{"preview", "long.strdef", "--id", "1", "--font", "DejaVu Sans", "-o", "long.png"}, "long.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::commandLine(row.args));
        // 200,000 KiB of address space: enough to start, too little for these files.
        const auto r = runCli(row.args, {.workingDir = dir.path(), .addressSpaceLimit = 200000ul * 1024});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("out of memory"), std::string::npos) << r.err;
        if (*row.output) {
            EXPECT_FALSE(fs::exists(dir / row.output));
        }
        EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    }
}

}  // namespace
}  // namespace quorvel
