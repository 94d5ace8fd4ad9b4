// quorvel-cli info: the header values and counts of a definition file.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "files/TreeHeading.h"
#include "font/StringChecks.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Prints the header values and counts of one definition file as aligned "name: value" lines and
// changes nothing. runInfo takes the item counts from the tree and the other figures from the
// table, both filled by the same load; addInfoCommand supplies the file name.
int runInfo(const std::string& file) {
    BlockTree tree;
    StringDefTable table;
    if (!loadDefinitionsOrReport("info", file, tree, table)) return EXIT_FAIL;

    size_t blocks = 0, strings = 0;
    // Visits the items of all levels. Data 0 marks a block, any other value a string, and the
    // conditional picks which counter is raised: items with data 0, 5 and 7 give 1 block and 2
    // strings.
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
        ++(tree.data(i) == 0 ? blocks : strings);
    // Worked out from the definitions, not from the tree items counted above.
    const TranslationProgress progress = translationProgress(table);

    std::cout << "file:          " << inputName(file) << '\n'
              << "version:       " << versionText(table.ver) << '\n'
              << "format:        " << table.format << '\n'
              << "foni:          " << table.foni << '\n'
              << "definitions:   " << table.count() << '\n'
              << "block items:   " << blocks << '\n'
              << "string items:  " << strings << '\n'
              << "translated:    " << progress.translated << '\n'
              << "progress:      " << progressText(progress) << '\n';
    return EXIT_OK;
}

}  // namespace

Command addInfoCommand(CLI::App& app) {
    // On the heap because the parser writes the name after this function has returned; the
    // callback shares ownership.
    auto file = std::make_shared<std::string>();
    CLI::App* cmd =
        app.add_subcommand("info", translated("Show the version, header values and counts of a definition file"));
    cmd->add_option("FILE", *file, translated("The definition file (*.strdef); - for standard input"))->required();
    cmd->footer(translated(R"HELP(Prints one "name: value" line each for the file, its version (as the editor shows it,
"%x.%02x" of the high and low byte), format, foni (not 0: the editor opens the file
read-only), the number of definitions, of block items (item data 0) and string items in
the tree, and of definitions marked translated, and the translation progress
("N of M translated (P%)", the percentage rounded down, as the editor's status line shows it).

Examples:
  quorvel-cli info examples/demo.strdef
  git show HEAD~1:strings.strdef | quorvel-cli info -

Exit status:
  0  the file was read
  1  the file could not be opened or is no valid definition file (the message says why)
  2  wrong command line)HELP"));
    return {cmd, [file] { return runInfo(*file); }};
}

}  // namespace quorvel::cli
