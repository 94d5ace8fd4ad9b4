#pragma once
#include <CLI/CLI.hpp>

#include <functional>

namespace quorvel::cli {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAIL = 1;   // the job failed: the message names the file and the cause
constexpr int EXIT_USAGE = 2;  // bad command line

// Each command file registers itself with a static CommandRegistration:
//   static CommandRegistration reg{"info", [](CLI::App& app) { ... }};
// The order key sorts the commands in the help text.
using CommandAdder = std::function<void(CLI::App&)>;
struct CommandRegistration {
    CommandRegistration(int order, CommandAdder adder);
};

// Adds every registered command to the app.
void registerCommands(CLI::App& app);

// A command's callback stores its exit code here; main returns it.
void setExitCode(int code);
int exitCode();

}  // namespace quorvel::cli
