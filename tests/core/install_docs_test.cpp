// The documentation that ships: every quorvel-cli command has a --help with examples and its exit
// status, and the man page and the README describe every command there is.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

struct Output {
    int code = -1;
    std::string text;
};

Output runCli(const std::string& arguments) {
    std::string command = std::string("'") + QUORVEL_CLI_PATH + "' " + arguments + " 2>/dev/null";
    Output out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.text.append(buffer.data(), n);
    int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command names from the "Subcommands:" list of the top-level help.
std::vector<std::string> commands() {
    Output help = runCli("--help");
    EXPECT_EQ(help.code, 0);
    std::vector<std::string> names;
    std::istringstream lines(help.text.substr(help.text.find("Subcommands:")));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.size() > 2 && line.compare(0, 2, "  ") == 0)
        names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

TEST(InstallDocs, EveryCommandHasHelpWithExamplesAndExitStatus) {
    const std::vector<std::string> names = commands();
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Output help = runCli(name + " --help");
        EXPECT_EQ(help.code, 0);
        EXPECT_NE(help.text.find("\nExamples:\n  quorvel-cli " + name + " "), std::string::npos) << help.text;
        const size_t status = help.text.find("\nExit status:\n");
        ASSERT_NE(status, std::string::npos) << help.text;
        for (const char* code : {"\n  0  ", "\n  1  ", "\n  2  "})
            EXPECT_NE(help.text.find(code, status), std::string::npos) << "exit status" << code;
    }
}

TEST(InstallDocs, ManPageAndReadmeDescribeEveryCommand) {
    const std::string man = readSource("data/man/quorvel-cli.1");
    const std::string readme = readSource("README.md");
    ASSERT_FALSE(man.empty());
    for (const std::string& name : commands()) {
        SCOPED_TRACE(name);
        std::string manName;
        for (char c : name) manName += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find("\n.BI \"" + manName + " "), std::string::npos);
        EXPECT_NE(readme.find("| `" + name + " "), std::string::npos);
    }
}

}  // namespace
