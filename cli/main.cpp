// quorvel-cli: the batch tool. Each command lives in its own cmd_*.cpp and registers itself here.
#include <CLI/CLI.hpp>

#include <iostream>
#include <new>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"quorvel-cli: batch jobs on Vard-5 string definition files"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Show help for every command");
    quorvel::cli::registerCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help and the like
        // A usage error: the error, then the usage of the command that was asked for.
        const CLI::App* command = &app;
        for (const CLI::App* sub : app.get_subcommands()) command = sub;
        std::cerr << "quorvel-cli: " << e.what() << "\n\n" << command->help();
        return quorvel::cli::EXIT_USAGE;
    } catch (const std::bad_alloc&) {
        // Every output is written all or nothing, so a command that runs out of memory has
        // written nothing.
        std::cerr << "quorvel-cli: out of memory\n";
        return 1;
    }
    return quorvel::cli::exitCode();
}
