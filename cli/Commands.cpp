/*
 * Collects command adders, each with an order number, and has registerCommands run them on the app
 * from the lowest number up; adders with equal numbers keep their registration order. One
 * process-wide exit code is held here too.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <vector>

namespace quorvel::cli {

namespace {

int g_exitCode = EXIT_OK;

// Built on the first call, so a registration made while another file's static objects are
// initialised finds it ready.
std::vector<std::pair<int, CommandAdder>>& registry() {
    static std::vector<std::pair<int, CommandAdder>> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(int order, CommandAdder adder) {
    registry().emplace_back(order, std::move(adder));
}

void setExitCode(int code) { g_exitCode = code; }
int exitCode() { return g_exitCode; }

void registerCommands(CLI::App& app) {
    auto& commands = registry();
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, add] : commands) add(app);
}

}  // namespace quorvel::cli
