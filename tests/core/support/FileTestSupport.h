#pragma once
// Helpers for tests of definition files: scratch directories, file bytes, byte literals and a
// readable picture of a tree.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::testing {

using Bytes = std::vector<uint8_t>;

// A fresh directory under the system's temporary directory, removed with its content on
// destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes `dir` the current directory while it lives.
class CurrentDir {
public:
    explicit CurrentDir(const std::filesystem::path& dir);
    ~CurrentDir();

private:
    std::filesystem::path previous_;
};

Bytes readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);
std::string readText(const std::filesystem::path& file);

// The names of the durable writer's temporary files in `dir` (none after a finished write).
std::vector<std::string> temporaryFilesIn(const std::filesystem::path& dir);

// "FF FE 0a" -> {0xFF, 0xFE, 0x0A}; blanks and line breaks between bytes are ignored.
Bytes hexBytes(std::string_view hex);
// Bytes as "FF FE ..." with a line break every 16 bytes, for readable failure messages.
std::string hexDump(std::span<const uint8_t> bytes);

// The tree in one line: "Main:0{HELLO:1} Units:0{}" (children in braces, only when present).
std::string treeText(const BlockTree& tree);

// Runs a program and captures what it writes; the command is given to /bin/sh.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
RunResult runCommand(const std::string& command);
// Quotes a word for /bin/sh.
std::string shellQuote(const std::string& word);

// A unified diff of two texts ("diff -u"), empty when they are equal; for readable failures.
std::string textDiff(const std::string& expected, const std::string& actual);

}  // namespace quorvel::testing

#ifdef QUORVEL_CLI_PATH
namespace quorvel::testing {
// Runs the built quorvel-cli with the given arguments (already quoted for /bin/sh), optionally
// in another working directory.
inline RunResult runCli(const std::string& args, const std::filesystem::path& cwd = {}) {
    std::string command = shellQuote(QUORVEL_CLI_PATH) + " " + args;
    if (!cwd.empty()) command = "cd " + shellQuote(cwd.string()) + " && " + command;
    return runCommand(command);
}
}  // namespace quorvel::testing
#endif
