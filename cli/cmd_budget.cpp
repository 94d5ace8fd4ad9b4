// quorvel-cli budget: sets, removes and lists the room strings have on the device, kept in
// FILE.strdef.budgets beside the definition file.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "io/Translation.h"
#include "quality/Budgets.h"

namespace quorvel::cli {

namespace {

// The parsed command line. The defaults of id, block and width lie outside what their options can
// usefully give, so runBudget can tell an option left out from one given.
struct BudgetArgs {
    std::string file;
    int id = -1;
    std::string block;
    bool wholeFile = false;
    int width = 0;
    int lines = 1;
    bool remove = false;
    bool list = false;
};

// Prints one line for each entry, in the order entries() gives them. The two padded words, file
// and default, take the same width so that their budgets line up.
void printList(const Budgets& budgets, const BudgetLookup& lookup) {
    for (const BudgetEntry& e : budgets.entries()) {
        if (e.scope == BudgetScope::File) std::cout << "file           ";
        if (e.scope == BudgetScope::Block) std::cout << "block " << displayText(e.block) << ": ";
        if (e.scope == BudgetScope::String) std::cout << "string " << e.id << ": ";
        std::cout << budgetText(e.budget) << '\n';
    }
    // Without an entry for the whole file, the budget that strings fall back to is shown instead,
    // so the list tells what applies everywhere.
    if (!budgets.fileBudget()) std::cout << "default        " << budgetText(TextBudget{}) << " (the preview field)\n";
    for (const std::string& unknown : lookup.unknown())
        printWarning("budget", fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));
}

// Checks the whole command line before it touches a file, then either lists the budgets or makes
// one change and reports it. Usage errors return through usageError, unreadable or unwritable
// files as EXIT_FAIL.
int runBudget(const BudgetArgs& args) {
    // Each condition counts as 0 or 1: --id 5 with --file gives 2 and is refused below. Id 0 is a
    // valid target, which is why the default is -1.
    const int targets = (args.id >= 0) + !args.block.empty() + args.wholeFile;
    if (isStdStream(args.file))
        return usageError("budget", translated("the budgets are kept beside a file: FILE cannot be -"));
    // The condition reads as two cases: with --list no target, --remove or --width may be given;
    // without it exactly one target is needed.
    if (args.list ? targets != 0 || args.remove || args.width != 0 : targets != 1)
        return usageError("budget", translated("give --list alone, or one of --id, --block and --file"));
    // A width of 0 can only mean that the option was left out, since its range starts at 1.
    if (!args.list && !args.remove && args.width == 0)
        return usageError("budget", translated("--width is needed to set a budget"));
    if (args.remove && args.width != 0) return usageError("budget", translated("--remove takes no --width"));
    if (!args.block.empty() && !blockPathLabels(args.block))
        return usageError(
            "budget",
            translated("--block: labels joined by \"/\", a \"/\" or \"\\\" in a label written \"\\/\" or \"\\\\\""));

    BlockTree tree;
    StringDefTable table;
    // Loaded even to set or remove a budget, because the lookup at the end needs the tree and the
    // table. A definition file that cannot be read therefore stops the command before the budget
    // file is changed.
    if (!loadDefinitionsOrReport("budget", args.file, tree, table)) return EXIT_FAIL;
    const std::filesystem::path path = budgetsPath(args.file);
    if (args.list) {
        const BudgetsFile file = readBudgets(path);
        for (const std::string& error : file.errors) printError("budget", displayText(error));
        if (!file.ok()) return EXIT_FAIL;
        printList(file.budgets, BudgetLookup(file.budgets, tree, table));
        return EXIT_OK;
    }

    // Exactly one target is given at this point, so what is neither an id nor the whole file is a
    // block.
    const BudgetScope scope = args.id >= 0 ? BudgetScope::String : args.wholeFile ? BudgetScope::File : BudgetScope::Block;
    // Without the max, the -1 of a missing id would turn into 65535, which is a valid id. For the
    // other scopes the id is 0.
    const auto id = static_cast<uint16_t>(std::max(args.id, 0));
    bool changed = false;
    Budgets now;
    const std::vector<std::string> errors = changeBudgets(
        path,
        [&](Budgets& budgets) {
            // The result goes two ways: back to changeBudgets, and into changed for the message
            // below. Finding nothing to change is no error, so setting the same budget twice or
            // removing a missing one still ends with EXIT_OK.
            changed = args.remove ? budgets.remove(scope, id, args.block)
                                  : budgets.set(scope, id, args.block, TextBudget{args.width, args.lines});
            return changed;
        },
        now);
    for (const std::string& error : errors) printError("budget", displayText(error));
    if (!errors.empty()) return EXIT_FAIL;
    const std::string what = scope == BudgetScope::String  ? fillIn(translated("string %s"), {std::to_string(id)})
                             : scope == BudgetScope::Block ? fillIn(translated("block %s"), {displayText(args.block)})
                                                           : std::string(translated("the whole file"));
    if (args.remove) {
        std::cout << fillIn(changed ? translated("Removed the budget of %s") : translated("No budget to remove for %s"),
                            {what})
                  << '\n';
    } else {
        std::cout << fillIn(changed ? translated("%s: %s") : translated("%s: %s (unchanged)"),
                            {what, budgetText({args.width, args.lines})})
                  << '\n';
    }
    // Reported, and kept for when the string or block comes: it is applied to nothing else.
    const BudgetLookup lookup(now, tree, table);
    for (const std::string& unknown : lookup.unknown())
        printWarning("budget", fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));
    return EXIT_OK;
}

}  // namespace

Command addBudgetCommand(CLI::App& app) {
    // The options write into this object while parsing, after this function has returned. The
    // action returned below shares ownership, which keeps it alive until the command has run.
    auto args = std::make_shared<BudgetArgs>();
    CLI::App* cmd = app.add_subcommand("budget", translated("Set, remove or list the room strings have on the device"));
    cmd->add_option("FILE", args->file, translated("The definition file (*.strdef) whose FILE.budgets to change"))
        ->required();
    // The range is that of uint16_t, so the later cast loses nothing, and a typed -1 cannot pass
    // for a missing option.
    cmd->add_option("--id", args->id, translated("The budget of the string with this id"))->check(CLI::Range(0, 65535));
    cmd->add_option("--block", args->block,
                    translated("The budget of every string under this block: labels from the top, joined by /"));
    cmd->add_flag("--file", args->wholeFile, translated("The budget of every string of the file"));
    cmd->add_option("--width", args->width, translated("The width in device pixels"))
        ->check(CLI::Range(1, kMaxBudgetWidth));
    cmd->add_option("--lines", args->lines, translated("The lines (default: 1)"))
        ->check(CLI::Range(1, kMaxBudgetLines));
    cmd->add_flag("--remove", args->remove, translated("Remove the budget instead of setting it"));
    cmd->add_flag("--list", args->list, translated("List the budgets"));
    cmd->footer(translated(R"(A budget is the room a string has on the device: a width in device pixels and a number
of lines. A string's own budget comes first, then that of the nearest block above it, then
the file's; a string nothing sets has the preview field, 170 px and 2 lines. They are kept in
FILE.strdef.budgets beside the definition file, one entry a line, to be committed with it:

  # comments and blank lines stay, with the entry below them
  file 170 2
  block 120 1 Main menu/Settings
  string 96 1 1042

A budget for an id the file has no string with, or a block the tree lacks, is kept and named
in a warning; it applies to nothing else. "check --font" reports the strings over their
budget, "sheet" draws them in their budget's frame.

Examples:
  quorvel-cli budget strings.strdef --id 1042 --width 96
  quorvel-cli budget strings.strdef --block "Main menu/Settings" --width 120 --lines 2
  quorvel-cli budget strings.strdef --file --width 160
  quorvel-cli budget strings.strdef --id 1042 --remove
  quorvel-cli budget strings.strdef --list

Exit status:
  0  the budget was set or removed (or was so already), or the list was printed
  1  the definition file or the budget file could not be read, or the budget file could not
     be written
  2  wrong command line)"));
    return {cmd, [args] { return runBudget(*args); }};
}

}  // namespace quorvel::cli
