// quorvel-cli lang: the language file for external translators, as "Save for external" writes it.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Writes a loaded definition file out again as the language file for external translators. runLang
// checks the output, loads tree and table, refuses a file with foni set and saves in the External
// mode; addLangCommand provides the arguments.
struct LangArgs {
    std::string input;
    std::string output = kLanguageFileName;
};

int runLang(const LangArgs& args) {
    BlockTree tree;
    StringDefTable table;
    // Asked before loading, so a refused standard output ends the command before any input is
    // read.
    if (isStdStream(args.output) && !binaryOutputAllowedOrReport("lang")) return EXIT_FAIL;
    if (!loadDefinitionsOrReport("lang", args.input, tree, table)) return EXIT_FAIL;
    if (table.foni != 0) {  // the editor opens such a file read-only and saves nothing
        printError(
            "lang",
            fillIn(translated(
                       "%s: You won't be able to save the changes on this file (foni %s); no language file written"),
                   {inputName(args.input), std::to_string(table.foni)}));
        return EXIT_FAIL;
    }
    // Any result other than Failed counts as success.
    if (saveDefinitionsOrReport("lang", tree, table, args.output, SaveMode::External) == Saved::Failed)
        return EXIT_FAIL;
    // The line below would otherwise be mixed into the definitions just written to standard
    // output.
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    std::cout << "Wrote " << outputName(args.output) << " (" << table.count() << " definitions)\n";
    return EXIT_OK;
}

}  // namespace

Command addLangCommand(CLI::App& app) {
    // The option for the output is not required, so a run without -o uses the default name that
    // LangArgs sets here.
    auto args = std::make_shared<LangArgs>();
    CLI::App* cmd = app.add_subcommand("lang", translated("Write the language file for external translators"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("-o,--output", args->output,
                    translated("The language file to write (default: vd5_txtdefs_LANG.strdef); - for standard output"));
    cmd->footer(
        translated(R"HELP(Writes the language file exactly as the editor's "Save for external" does after loading
FILE: the same tree and definitions, foni 0. An existing language file is replaced, with no
backup; FILE itself is not touched. A FILE whose foni is not 0 is one the editor opens
read-only, and nothing is written for it.

Examples:
  quorvel-cli lang de.strdef
  quorvel-cli lang de.strdef -o out/vd5_txtdefs_LANG.strdef

Exit status:
  0  the language file was written
  1  FILE could not be read or has foni set, or the language file could not be written
  2  wrong command line)HELP"));
    // Holds a share of the arguments, so they last until the command runs.
    return {cmd, [args] { return runLang(*args); }};
}

}  // namespace quorvel::cli
