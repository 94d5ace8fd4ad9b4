// quorvel-cli csv-export: the strings as a CSV table for spreadsheets.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExchangeCli.h"
#include "files/CsvExchange.h"
#include "files/PoExchange.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Turns a definition file into a CSV table and writes it to a file or to standard output.
// addCsvExportCommand binds the options to a CsvExportArgs shared with the returned callback,
// which runs runCsvExport. That loads the table, warns about texts the format cannot carry, and
// writes the document in one piece; the first step that fails ends the run with EXIT_FAIL.
struct CsvExportArgs {
    std::string input;
    std::string output;
};

int runCsvExport(const CsvExportArgs& args) {
    const char* me = "csv-export";
    BlockTree tree;
    StringDefTable table;
    // Checked before loading, so a clash between input and output stops the run before either is
    // touched.
    if (!outputIsNotInputOrReport(me, args.input, args.output)) return EXIT_FAIL;
    if (!loadDefinitionsOrReport(me, args.input, tree, table)) return EXIT_FAIL;
    // These are warnings only: the CSV is still written and the exit status stays 0.
    for (const std::string& line : poLossyTexts(table)) printWarning(me, line);
    if (!writeTextOrReport(me, args.output, csvDocument(table))) return EXIT_FAIL;
    // When the CSV itself goes to standard output, the summary line is left out, as it would end
    // up as an extra row in the piped data.
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    // The count is of strings, without the header row: 8 strings are reported as 8 rows though the
    // file has 9 records.
    std::cout << fillIn(translatedPlural("Wrote %s: %s rows", "Wrote %s: %s rows", table.count()),
                        {outputName(args.output), std::to_string(table.count())})
              << '\n';
    return EXIT_OK;
}

}  // namespace

Command addCsvExportCommand(CLI::App& app) {
    // Shared with the callback below, which runs after this function has returned.
    auto args = std::make_shared<CsvExportArgs>();
    CLI::App* cmd = app.add_subcommand("csv-export", translated("Write the strings as a CSV table for spreadsheets"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("-o,--output", args->output, translated("The CSV file to write; - for standard output"))
        ->required();
    cmd->footer(translated(R"(RFC 4180 in UTF-8, rows ending with CR LF: the header row
  id,name,default text,translation,state,description
then one row per string in ascending id. The state is "translated" (marked translated),
"needs review" (a stored translation that is not marked) or "untranslated". A field holding
a comma, a quote or a line break is quoted, its quotes doubled; nothing else is escaped, so
backslashes, quotes and the device's CR LF go through as they are. Control characters are
written as control pictures, as in PO files: U+0008 (inverted on) as ␈, U+0007 (inverted
off) as ␇.

Examples:
  quorvel-cli csv-export strings.strdef -o de.csv
  quorvel-cli csv-export strings.strdef -o - | grep -c ',untranslated,'

Exit status:
  0  the CSV file was written (warnings about texts it cannot carry may be printed)
  1  the definition file could not be read, or the CSV file could not be written
  2  wrong command line)"));
    return {cmd, [args] { return runCsvExport(*args); }};
}

}  // namespace quorvel::cli
