// quorvel-cli: the batch tool. Each command lives in its own cmd_*.cpp and registers itself here.
#include <CLI/CLI.hpp>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"quorvel-cli: batch jobs on Vard-5 string definition files"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Show help for every command");
    quorvel::cli::registerCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : quorvel::cli::EXIT_USAGE;
    }
    return quorvel::cli::exitCode();
}
