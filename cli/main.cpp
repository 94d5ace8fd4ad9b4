// quorvel-cli: the batch tool. Each command lives in its own cmd_*.cpp; this file lists them,
// parses the command line and returns the exit status of the command that ran.
#include <CLI/CLI.hpp>

#include <iostream>
#include <new>
#include <vector>

#include "cli/Commands.h"

namespace quorvel::cli {
namespace {

using AddCommand = Command (*)(CLI::App&);

// Every command, in the order of the help text.
constexpr AddCommand kCommands[] = {
    addInfoCommand,   addCheckCommand,    addDumpCommand,    addMergeCommand,
    addExportCommand, addLangCommand,     addPreviewCommand, addGenerateCommand,
    addVerifyCommand, addPoExportCommand, addPoImportCommand,
};

int runCommandLine(int argc, char** argv) {
    CLI::App app{"quorvel-cli: batch jobs on Vard-5 string definition files"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Show help for every command");
    std::vector<Command> commands;
    for (AddCommand add : kCommands) commands.push_back(add(app));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help and the like
        // A usage error: the error, then the usage of the command that was asked for.
        const CLI::App* command = &app;
        for (const CLI::App* sub : app.get_subcommands()) command = sub;
        std::cerr << "quorvel-cli: " << e.what() << "\n\n" << command->help();
        return EXIT_USAGE;
    }
    for (const Command& command : commands)
        if (command.app->parsed()) return command.run();
    return EXIT_USAGE;  // not reached: a command is required
}

}  // namespace
}  // namespace quorvel::cli

int main(int argc, char** argv) {
    try {
        return quorvel::cli::runCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        // Every output is written all or nothing, so a command that runs out of memory has
        // written nothing.
        std::cerr << "quorvel-cli: out of memory\n";
        return quorvel::cli::EXIT_FAIL;
    }
}
