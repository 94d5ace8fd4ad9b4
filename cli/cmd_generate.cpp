// quorvel-cli generate: the firmware sources fw_textIDs.h and texts.bin, as "Generate for src."
// writes them, then the firmware's make_texts.bat.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "device/FirmwareSources.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Writes the two firmware source files from a definition table and then, unless told not to, runs
// the batch file in the same directory. runGenerate loads the table, has the files generated with
// the batch switched off, reports them with the help of flagReport, and only then starts the batch
// itself. From that point on the files are in place, so a batch that is refused or fails changes
// the exit status but does not take them back. addGenerateCommand ties the options to the
// arguments runGenerate gets.
struct GenerateArgs {
    std::string input;
    std::string dir = ".";
    bool noBuild = false;
};

// "none", or each set flag in words with the number of strings that set it.
std::string flagReport(TextFlags flags, const TextFlagCounts& counts) {
    // Answered early, as the joined text below would be empty without a flag.
    if (flags == 0) return "none";
    std::string text;
    // The parentheses around the choice are needed: + binds tighter than ?:, so without them the
    // first part would be dropped. With both flags set and counts 3 and 1 the result is
    // "characters outside the device set (3 string(s)), text pool full (1 string(s) cut or left
    // out)".
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (flags & TEXTFLAG_OUTSIDE_CHARSET) {
        add("characters outside the device set (" + std::to_string(counts.outsideCharset) + " string(s))");
    }
    if (flags & TEXTFLAG_POOL_FULL) {
        add("text pool full (" + std::to_string(counts.poolFull) + " string(s) cut or left out)");
    }
    return text;
}

int runGenerate(const GenerateArgs& args) {
    BlockTree tree;
    StringDefTable table;
    // The loader fills the tree as well, but only the table is used from here on.
    if (!loadDefinitionsOrReport("generate", args.input, tree, table)) return EXIT_FAIL;

    const std::filesystem::path dir = args.dir;
    // The batch runs after the report of the files, so its output follows that.
    const FirmwareResult result = generateFirmwareSources(table, dir, false);
    if (!result.written()) {
        // Without file errors the reason is in status and the message can say that nothing was
        // written. With them each file is reported by itself, and no such promise is made.
        if (result.fileErrors.empty()) {
            printError("generate",
                       fillIn(translated("%s: %s; nothing written"), {inputName(args.input), result.status.message()}));
        } else {
            for (const DeviceStatus& error : result.fileErrors) printError("generate", error.message());
        }
        return EXIT_FAIL;
    }

    // The two English forms are the same, but the count is passed along for languages whose
    // wording depends on it.
    std::cout << fillIn(translatedPlural("Wrote %s and %s (%s strings)", "Wrote %s and %s (%s strings)",
                                         result.stringCount),
                        {displayText((dir / TEXT_IDS_FILE).string()), displayText((dir / TEXTS_FILE).string()),
                         std::to_string(result.stringCount)})
              << '\n'
              << "TextFlags: " << flagReport(result.flags, result.counts) << '\n';
    warnOfFullTextPool("generate", result.counts);
    if (args.noBuild) {
        std::cout << fillIn(translated("%s: not run (--no-build)"), {MAKE_TEXTS_FILE}) << '\n';
        return EXIT_OK;
    }
    // The fields of the result are tested in order: found, refused, started. The exit status is
    // looked at only once the batch is known to have run.
    const BatchRun batch = runMakeTexts(dir);
    // A missing batch file is no failure: it is reported on standard output and the command
    // succeeds, as the two files are written.
    if (!batch.found) {
        std::cout << fillIn(translated("%s: not found in %s, not run"), {MAKE_TEXTS_FILE, displayText(dir.string())})
                  << '\n';
        return EXIT_OK;
    }
    // Unlike a missing batch, one that exists but is refused fails the command, and the message
    // says that the files were written all the same.
    if (batch.refused) {
        printError("generate", fillIn(translated("%s in %s not run: %s (the two files were written)"),
                                      {MAKE_TEXTS_FILE, displayText(dir.string()), batch.error}));
        return EXIT_FAIL;
    }
    if (!batch.started) {
        printError("generate", fillIn(translated("cannot run %s: %s"), {MAKE_TEXTS_FILE, batch.error}));
        return EXIT_FAIL;
    }
    std::cout << fillIn(translated("%s: exit status %s"), {MAKE_TEXTS_FILE, std::to_string(batch.exitStatus)}) << '\n';
    // The batch's own status is printed but not passed on: a batch ending with 2 makes this
    // command return EXIT_FAIL, so that it cannot be taken for a wrong command line.
    if (batch.exitStatus != 0) {
        printError("generate", fillIn(translated("%s failed with exit status %s"),
                                      {MAKE_TEXTS_FILE, std::to_string(batch.exitStatus)}));
        return EXIT_FAIL;
    }
    return EXIT_OK;
}

}  // namespace

Command addGenerateCommand(CLI::App& app) {
    auto args = std::make_shared<GenerateArgs>();
    CLI::App* cmd = app.add_subcommand(
        "generate", translated("Write the firmware sources fw_textIDs.h and texts.bin, then run make_texts.bat"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    // Not required: without the option the field keeps its initial ".", the current directory.
    cmd->add_option("-C,--directory", args->dir,
                    translated("The directory to write into and to run make_texts.bat in (default: the current one)"));
    cmd->add_flag("--no-build", args->noBuild, translated("Do not run make_texts.bat"));
    cmd->footer(translated(R"HELP(Writes fw_textIDs.h ("#define S_<name> <id>" and CR LF per string, ascending id) and
texts.bin (TextFlags, the text search table and the text pool of the default texts; the
translations are not used) into DIR exactly as the editor's "Generate for src." does, then
runs "/bin/sh ./make_texts.bat" in DIR when that file exists there, and waits for it.
It runs as you, so it is run only when it is a regular file (no link) of yours or of root
that neither group nor others may write, in a folder where others cannot swap it; any other
is refused with the reason (the two files are written all the same).
Texts with characters outside the device set and texts that do not fit the 64 KiB pool are
written all the same; they show in the TextFlags, which are printed with the number of
strings concerned. A file without string definitions, with names that cannot stand in a
C macro name (only A-Z, a-z, 0-9 and _), or with a name given to more than one id (its
macro would be defined twice), is refused and nothing is written.

Examples:
  quorvel-cli generate strings.strdef -C firmware/texts
  quorvel-cli generate strings.strdef --no-build

Exit status:
  0  both files were written (and make_texts.bat, if run, ended with status 0)
  1  the definition file could not be read, it was refused, a file could not be deleted or
     written (each is named), or make_texts.bat was refused, could not be started or failed
  2  wrong command line)HELP"));
    // The copy of the pointer in the callback keeps the fields alive that the options write to
    // during parsing.
    return {cmd, [args] { return runGenerate(*args); }};
}

}  // namespace quorvel::cli
