// The documentation that ships: every quorvel-cli command has a --help with examples and its exit
// status, and the man page and the README describe every command there is.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/ProgramRun.h"

namespace {

using quorvel::testing::runCli;

// Reads the whole file under the source folder, its bytes unchanged. A file that cannot be opened
// gives an empty string, which is why the man page is checked for emptiness before it is searched.
std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command names from the "Subcommands:" list of the top-level help.
std::vector<std::string> commands() {
    const auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    std::vector<std::string> names;
    // The heading must be in the output: without it find returns npos and substr throws.
    std::istringstream lines(help.out.substr(help.out.find("Subcommands:")));
    std::string line;
    std::getline(lines, line);
    // The list ends at the first line not indented by two spaces, and a name runs up to the next
    // space: in "  merge  ..." that space is at 7, so 7 - 2 = 5 characters are taken.
    while (std::getline(lines, line) && line.size() > 2 && line.compare(0, 2, "  ") == 0)
        names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

TEST(InstallDocs, EveryCommandHasHelpWithExamplesAndExitStatus) {
    const std::vector<std::string> names = commands();
    // An empty or cut-off list would let the loop below pass with little or nothing checked.
    ASSERT_GE(names.size(), 10u);
    for (const char* listed : {"info", "dump", "merge", "lang", "po-export", "po-import"})
        EXPECT_NE(std::find(names.begin(), names.end(), listed), names.end()) << listed;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto help = runCli({name, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("\nExamples:\n  quorvel-cli " + name + " "), std::string::npos) << help.out;
        const size_t status = help.out.find("\nExit status:\n");
        ASSERT_NE(status, std::string::npos) << help.out;
        // Searched from the heading on, so that numbers among the examples do not count.
        for (const char* code : {"\n  0  ", "\n  1  ", "\n  2  "})
            EXPECT_NE(help.out.find(code, status), std::string::npos) << "exit status" << code;
        EXPECT_NE(help.out.find("\n  2  wrong command line"), std::string::npos) << help.out;
    }
}

TEST(InstallDocs, ManPageAndReadmeDescribeEveryCommand) {
    const std::string man = readSource("data/man/quorvel-cli.1");
    const std::string readme = readSource("README.md");
    ASSERT_FALSE(man.empty());
    for (const std::string& name : commands()) {
        SCOPED_TRACE(name);
        std::string manName;
        // Roff writes a hyphen as \-, so po-export is looked up as po\-export.
        for (char c : name) manName += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find("\n.BI \"" + manName + " "), std::string::npos);
        EXPECT_NE(readme.find("| `" + name + " "), std::string::npos);
    }
}

}  // namespace
