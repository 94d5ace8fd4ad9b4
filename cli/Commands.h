#pragma once
// The commands of quorvel-cli. Each cmd_<name>.cpp defines one add<Name>Command, which adds its
// subcommand with its options to the app and returns the job to run once the command line is
// parsed. main.cpp lists them all in one table, in the order of the help text.
#include <CLI/CLI.hpp>

#include <functional>

namespace quorvel::cli {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAIL = 1;   // the job failed: the message names the file and the cause
constexpr int EXIT_USAGE = 2;  // bad command line

// A subcommand and its job; run() returns the exit status. The options are bound to storage
// that run() shares, e.g.
//   Command addInfoCommand(CLI::App& app) {
//       auto file = std::make_shared<std::string>();
//       CLI::App* cmd = app.add_subcommand("info", "Show the version ... of a definition file");
//       cmd->add_option("FILE", *file, "The definition file (*.strdef)")->required();
//       cmd->footer("...Examples:...Exit status:...");
//       return {cmd, [file] { return runInfo(*file); }};
//   }
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
    // Whether a large input gets the heap on huge pages (see HugePageHeap.h). That heap is one
    // for all threads: a command whose work runs on every core would have its threads wait for
    // each other at every allocation, and goes without it.
    bool hugePageHeap = true;
};

Command addInfoCommand(CLI::App& app);
Command addCheckCommand(CLI::App& app);
Command addDumpCommand(CLI::App& app);
Command addMergeCommand(CLI::App& app);
Command addMerge3Command(CLI::App& app);
Command addExportCommand(CLI::App& app);
Command addLangCommand(CLI::App& app);
Command addPreviewCommand(CLI::App& app);
Command addGenerateCommand(CLI::App& app);
Command addVerifyCommand(CLI::App& app);
Command addPoExportCommand(CLI::App& app);
Command addPoImportCommand(CLI::App& app);
Command addPretranslateCommand(CLI::App& app);
Command addBudgetCommand(CLI::App& app);
Command addSheetCommand(CLI::App& app);
Command addXliffExportCommand(CLI::App& app);
Command addXliffImportCommand(CLI::App& app);
Command addCsvExportCommand(CLI::App& app);
Command addCsvImportCommand(CLI::App& app);
Command addTmExportCommand(CLI::App& app);
Command addConcordanceCommand(CLI::App& app);

}  // namespace quorvel::cli
