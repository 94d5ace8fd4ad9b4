// The bundled example: it is exactly what examples/make_demo writes, and it is the realistic
// file it claims to be.
#include <gtest/gtest.h>

#include "files/DefinitionFile.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

// Built from the source directory the build passes in, so the test does not depend on the working
// directory.
const std::filesystem::path kDemo = std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef";

TEST(Demo, CommittedFileIsWhatMakeDemoWrites) {
    testing::ScratchDir dir;
    const auto made = dir / "demo.strdef";
    testing::RunResult r = testing::runProgram(MAKE_DEMO_PATH, {made.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The comparison is wrapped in EXPECT_TRUE so that a mismatch prints the hint, not the bytes
    // of both files.
    EXPECT_TRUE(testing::readBytes(made) == testing::readBytes(kDemo))
        << "examples/demo.strdef is out of date: cmake --build <build dir> --target demo_strdef";
}

TEST(Demo, HoldsNestedBlocksSpecialCharactersAndHalfTranslated) {
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(ReadDefinitions(kDemo, tree, table).ok());
    EXPECT_GE(table.count(), 200u);
    size_t translated = 0, described = 0;
    std::u16string all;
    for (auto& [id, def] : table) {
        translated += def.translated != 0;
        described += !def.description.empty();
        all += def.defaultText + def.translation;
    }
    // Both bounds are strict and use integer division: with 200 strings, 81 to 139 must be
    // translated.
    EXPECT_GT(translated, table.count() * 4 / 10);
    EXPECT_LT(translated, table.count() * 7 / 10);
    EXPECT_GT(described, 50u);
    // Each character has to occur at least once in the joined default texts and translations;
    // which string holds it does not matter.
    for (char16_t c : std::u16string(u"\u0007\u0008\u25A1\u25B2\u25BA\u25BC\u25C4\u00AB\u00BB\u2194\u2195\u00A9"
                                     u"\u00B0\u00B1\u00B2\u00B5\u00D7\u2248\u266A\r\n"))
        EXPECT_NE(all.find(c), std::u16string::npos) << "missing U+" << std::hex << static_cast<int>(c);
    // The pre-order walk visits nested items too, so the maximum covers the whole tree.
    size_t maxDepth = 0;
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
        maxDepth = std::max(maxDepth, tree.depth(i));
    EXPECT_GE(maxDepth, 3u);
}

}  // namespace
}  // namespace quorvel
