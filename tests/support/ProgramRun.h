#pragma once
// Runs a program the way a user runs it, without a shell: the arguments are passed as they are,
// so names with blanks, quotes or bytes that are not UTF-8 need no quoting.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::testing {

struct RunOptions {
    std::filesystem::path workingDir{};                      // empty: the test's own
    std::optional<std::string> input{};                      // standard input; none: /dev/null
    bool inputThroughSocket = false;                         // input comes through a socket, not a file
    std::vector<std::pair<std::string, std::string>> env{};  // set in the child, over the test's
                                                             // (whose LANGUAGE, LC_ALL, LC_MESSAGES
                                                             // and LANG are left out: English)
    unsigned long addressSpaceLimit = 0;                     // bytes of virtual memory; 0: none
};

// What the program printed and how it ended: its exit status, or 128 + the signal that ended it
// (as a shell reports it), or 127 when it could not be started.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// The words of a command line as tables of cases write it, split at blanks: "dump x.strdef" ->
// {"dump", "x.strdef"}. No quoting: a word that holds a blank goes into a vector directly.
std::vector<std::string> words(std::string_view line);

// The words joined with blanks, for messages.
std::string commandLine(const std::vector<std::string>& args);

// The built quorvel-cli.
std::filesystem::path cliPath();
RunResult runCli(const std::vector<std::string>& args, const RunOptions& options = {});

}  // namespace quorvel::testing
