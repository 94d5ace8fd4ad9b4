// quorvel-cli: the batch tool. Each command lives in its own cmd_*.cpp; this file lists them,
// parses the command line and returns the exit status of the command that ran.
#include <algorithm>
#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include <iostream>
#include <new>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelVersion.h"
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/StandardOutput.h"
#include "io/DurableWriter.h"
#include "io/HugePageHeap.h"
#include "io/Translation.h"

namespace quorvel::cli {
namespace {

using AddCommand = Command (*)(CLI::App&);

// Every command, in the order of the help text.
// The commands, by the names they register: a command line that names one makes only that one
// (the others' options cost a small job more than its work); help and errors make them all.
struct CommandEntry {
    const char* name;
    AddCommand add;
};
constexpr CommandEntry kCommands[] = {
    {"info", addInfoCommand},
    {"check", addCheckCommand},
    {"dump", addDumpCommand},
    {"merge", addMergeCommand},
    {"merge3", addMerge3Command},
    {"export", addExportCommand},
    {"lang", addLangCommand},
    {"preview", addPreviewCommand},
    {"generate", addGenerateCommand},
    {"verify", addVerifyCommand},
    {"po-export", addPoExportCommand},
    {"po-import", addPoImportCommand},
    {"xliff-export", addXliffExportCommand},
    {"xliff-import", addXliffImportCommand},
    {"csv-export", addCsvExportCommand},
    {"csv-import", addCsvImportCommand},
    {"pretranslate", addPretranslateCommand},
    {"tm-export", addTmExportCommand},
    {"concordance", addConcordanceCommand},
    {"budget", addBudgetCommand},
    {"sheet", addSheetCommand},
};

bool isCommand(const std::vector<Command>& commands, std::string_view name) {
    for (const Command& command : commands)
        if (command.app->get_name() == name) return true;
    return false;
}

// Where a command takes file names: its arguments (FILE, OLD, NEW, OUT, PO) and these options.
bool takesFileNames(const CLI::Option& option) {
    return !option.nonpositional() || option.check_lname("output") || option.check_lname("directory") ||
           option.check_lname("tm") || option.check_lname("path") || option.check_lname("glossary");
}

// An option or argument given an empty value where it names a file or a font (an unset shell
// variable, say): a wrong command line like a missing name, not a name that leads nowhere; for
// a font, not a run that silently checks or draws without one. The message, or empty.
std::string emptyName(const CLI::App& command) {
    for (const CLI::Option* option : command.get_options()) {
        const bool font = option->check_lname("font");
        if (!font && !takesFileNames(*option)) continue;
        for (const std::string& name : option->results())
            if (name.empty())
                return fillIn(
                    font ? translated("%s: the font name is empty") : translated("%s: the file name is empty"),
                    {option->get_name()});
    }
    return {};
}

// Inputs from this many bytes on are read into a heap on huge pages (see HugePageHeap.h): a
// definition file of some 10,000 strings. Setting that heap up costs the kernel's zeroing of
// its first pages, a cost a small job should not pay.
constexpr uintmax_t kLargeInput = uintmax_t{1} << 20;

// The bytes of the files a command reads, as far as they are known: standard input counts when
// it is a file, not when it is a pipe.
uintmax_t inputBytes(const CLI::App& command) {
    uintmax_t bytes = 0;
    for (const CLI::Option* option : command.get_options()) {
        if (!takesFileNames(*option) || option->check_lname("output") || option->check_lname("directory")) continue;
        for (const std::string& name : option->results()) {
            struct stat info {};
            const int status = name == "-" ? fstat(STDIN_FILENO, &info) : stat(name.c_str(), &info);
            if (status == 0 && S_ISREG(info.st_mode)) bytes += static_cast<uintmax_t>(info.st_size);
        }
    }
    return bytes;
}

// The words CLI11 puts around the help texts, in the user's language. The subcommands take the
// help flag, the group of options and the formatter from the app when they are added.
void translateHelpWords(CLI::App& app) {
    const auto formatter = app.get_formatter();
    formatter->label("Usage", translated("Usage"));
    formatter->label("OPTIONS", translated("OPTIONS"));
    formatter->label("Positionals", translated("Positionals"));
    formatter->label("SUBCOMMAND", translated("SUBCOMMAND"));
    formatter->label("REQUIRED", translated("REQUIRED"));
    formatter->label("Needs", translated("Needs"));
    formatter->label("Excludes", translated("Excludes"));
    app.option_defaults()->group(translated("Options"));
    app.set_help_flag("-h,--help", translated("Print this help message and exit"));
}

// CLI11's own words for a wrong command line, as patterns in the user's language: its message
// is matched whole and its parts (names, values) put into the translated pattern. A message of
// another form stays as CLI11 wrote it.
std::string parseErrorText(const std::string& what) {
    struct Form {
        const char* pattern;  // CLI11's message, each part it fills in a group
        const char* text;     // the same message with %s for each group, in their order
    };
    static const Form kForms[] = {
        {R"((\S+) is required)", N_("%s is required")},
        {R"(The following argument was not expected: (.*))", N_("The following argument was not expected: %s")},
        {R"(The following arguments were not expected: (.*))", N_("The following arguments were not expected: %s")},
        {R"((\S+): Value (.*) not in range (.*) to (.*))", N_("%s: Value %s not in range %s to %s")},
        {R"((\S+): (\d+) required (\S+) missing)", N_("%s: %s required %s missing")},
        {R"((\S+): (.*) not in \{(.*)\})", N_("%s: %s not in {%s}")},
        {R"((\S+): (.*) does not match the number of arguments expected)",
         N_("%s: %s does not match the number of arguments expected")},
    };
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> compiled;
        for (const Form& form : kForms) compiled.emplace_back(form.pattern);
        return compiled;
    }();
    std::smatch match;
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (!std::regex_match(what, match, patterns[i])) continue;
        std::vector<std::string> parts;
        for (size_t g = 1; g < match.size(); ++g) parts.push_back(match[g].str());
        const char* text = translated(kForms[i].text);
        switch (parts.size()) {
        case 1:
            return fillIn(text, {parts[0]});
        case 2:
            return fillIn(text, {parts[0], parts[1]});
        case 3:
            return fillIn(text, {parts[0], parts[1], parts[2]});
        default:
            return fillIn(text, {parts[0], parts[1], parts[2], parts[3]});
        }
    }
    return what;
}

// Runs the command line; `command` becomes the name of the command it is about (empty for
// quorvel-cli itself), for the messages that follow.
int runCommandLine(std::vector<std::string> args, std::string& command) {
    CLI::App app{translated("quorvel-cli: batch jobs on Vard-5 string definition files")};
    app.name("quorvel-cli");
    translateHelpWords(app);
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", translated("Show help for every command"));
    app.set_version_flag("--version", std::string("quorvel-cli ") + kQuorvelVersion,
                         translated("Show the version and exit"));
    app.footer(translated(R"(Every file a command reads may be - for standard input, and every single file it writes
- for standard output. "quorvel-cli COMMAND --help" or "quorvel-cli help COMMAND" explains a
command, with examples.

Exit status:
  0  the job was done (warnings go to standard error)
  1  the job failed: the message names the file and the cause
  2  wrong command line)"));
    // "help" and "help COMMAND" read as "--help" and "COMMAND --help"; "help help" as "help".
    if (!args.empty() && args.front() == "help") {
        args.erase(args.begin());
        if (!args.empty() && args.front() == "help") args.erase(args.begin());
        args.insert(args.begin() + (args.empty() ? 0 : 1), "--help");
    }
    std::vector<Command> commands;
    const std::string_view named = args.empty() ? std::string_view() : std::string_view(args.front());
    bool one = std::any_of(std::begin(kCommands), std::end(kCommands),
                           [&](const CommandEntry& entry) { return named == entry.name; });
    for (const CommandEntry& entry : kCommands) {
        if (one && named != entry.name) continue;
        commands.push_back(entry.add(app));
        CLI::App* command = commands.back().app;
        command->group(translated("Subcommands"));
        for (CLI::Option* option : command->get_options())
            if (option->get_group() == "Options") option->group(translated("Options"));
    }
    // A table name that is not the one the command registers: all of them after all.
    if (one && commands.front().app->get_name() != named) {
        one = false;
        for (const CommandEntry& entry : kCommands)
            if (named != entry.name) commands.push_back(entry.add(app));
    }
    if (args.empty()) return usageError({}, translated("no command given"));
    const std::string& first = args.front();
    if (!first.starts_with('-') && !isCommand(commands, first))
        return usageError({}, fillIn(translated("unknown command '%s'"), {first}));
    if (first.starts_with('-') && first != "-h" && first != "--help" && first != "--help-all" && first != "--version")
        return usageError({}, fillIn(translated("unknown option '%s'"), {first}));

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const CLI::App* sub = nullptr;
        for (const CLI::App* each : app.get_subcommands()) sub = each;
        if (sub) command = sub->get_name();
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        // An option the command does not know stands where a file was due, and CLI11 only says
        // that the file is missing: name what was given, and how to give a file named "-x".
        if (sub && dynamic_cast<const CLI::RequiredError*>(&e)) {
            for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
                const std::string& word = args[i];
                if (word.size() > 1 && word[0] == '-' && !sub->get_option_no_throw(word.substr(0, word.find('='))))
                    return usageError(command, fillIn(translated("unknown option '%1$s' (a file whose name starts "
                                                                 "with \"-\" is given as ./%1$s or after --)"),
                                                      {word}));
            }
        }
        return usageError(command, parseErrorText(e.what()));
    }
    for (const Command& each : commands) {
        if (!each.app->parsed()) continue;
        command = each.app->get_name();
        if (const std::string empty = emptyName(*each.app); !empty.empty()) return usageError(command, empty);
        if (each.hugePageHeap && inputBytes(*each.app) >= kLargeInput) useHugePagesForTheHeap(kProgramHeapRoom);
        try {
            return each.run();
        } catch (const StandardInputError& e) {
            printError(command, e.what());
            return EXIT_FAIL;
        }
    }
    return usageError({}, translated("no command given"));
}

// What a command printed must have reached standard output for the job to count as done. The
// last of it is still buffered: flushed here, a failure (a full disk, a pipe nobody reads) can
// be told with its cause, while at exit it would go unseen. A command that failed has said why.
int finishStandardOutput(const std::string& command, int status) {
    const int error = standardOutputError();
    if (error == 0 || status != EXIT_OK) return status;
    // The job's files were written before its report failed: said, so that the failure is not
    // taken for files left as they were.
    std::string written;
    for (const std::filesystem::path& target : targetsReplacedSoFar())
        written += (written.empty() ? "" : ", ") + displayText(target.string());
    if (written.empty()) {
        printStandardOutputError(command, error);
    } else {
        printError(command, fillIn(translated("standard output: %s (only the report is missing: %s was written)"),
                                   {systemErrorText(error), written}));
    }
    return EXIT_FAIL;
}

}  // namespace
}  // namespace quorvel::cli

int main(int argc, char** argv) {
    // Stopped by make, a CI timeout or a closed pipe, no half-written temporary file stays behind.
    quorvel::removeTemporaryFilesOnTermination("quorvel-cli");
    quorvel::cli::watchStandardOutput();
    quorvel::bindQuorvelCatalog(quorvel::programFolder());
    std::string command;
    int status;
    try {
        status = quorvel::cli::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), command);
    } catch (const std::bad_alloc&) {
        // Every output is written all or nothing, so a command that runs out of memory has
        // written nothing.
        std::cerr << "quorvel-cli: " << quorvel::translated("out of memory") << '\n';
        status = quorvel::cli::EXIT_FAIL;
    }
    return quorvel::cli::finishStandardOutput(command, status);
}
