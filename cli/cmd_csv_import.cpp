// quorvel-cli csv-import: translations from a CSV table back into a definition file.
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExchangeCli.h"
#include "files/CsvExchange.h"
#include "io/Translation.h"

namespace quorvel::cli {

// Registers the command that brings translations from a CSV table into a definition file, and
// supplies the one step particular to CSV: reading the table into rows. The options go into an
// ExchangeImportArgs held jointly with the returned callback. When run, the callback passes them
// to importIntoDefinitions along with a reader lambda, and the result of that call is the
// command's exit status.
Command addCsvImportCommand(CLI::App& app) {
    auto args = std::make_shared<ExchangeImportArgs>();
    CLI::App* cmd =
        app.add_subcommand("csv-import", translated("Take the translations of a CSV table into a definition file"));
    // The two positionals are told apart only by the order they are added in: the first name typed
    // is the definition file, the second the CSV. Swapping these calls would swap their meaning.
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("CSV", args->source, translated("The CSV file; - for standard input"))->required();
    cmd->add_option("-o,--output", args->output,
                    translated("The definition file to write; may be FILE itself; - for standard output"))
        ->required();
    cmd->add_flag("--strict", args->strict,
                  translated("Treat every reported row as an error: exit 1 and write nothing"));
    // The row rules described here are not carried out in this function, which only reads the CSV;
    // a change to how importIntoDefinitions treats rows has to be matched in this text.
    cmd->footer(translated(R"(The columns are found by the header row's names, in any order: id, default text,
translation and state are needed (name, description and other columns are not read). Each
row finds its string by its id. Then, as po-import does:
  - state "translated" sets the translation and marks it translated;
  - "needs review" sets it and leaves it not marked; with an empty translation, clears it;
  - "untranslated" (or empty) with a translation sets it, not marked; without one,
    changes nothing;
  - a row whose default text is no longer the string's is not marked, and is reported;
  - a translation whose control characters (␈ ␇) differ from those of the default text
    is taken but not marked, and reported;
  - rows with an id no string has, or a repeated id, are reported and ignored.
The file is RFC 4180 in UTF-8 (a byte order mark at the start is skipped): a field holding a
comma, a quote or a line break is quoted, its quotes doubled. Line breaks (LF or CR alone)
become CR LF, as the device has them. A malformed file (an unclosed quote, a row with
another number of fields than the header, a state of another name, bytes that are not
UTF-8) is refused with the line at fault. Nothing else of the file changes, and a table
exported and imported unchanged gives back the very same file.

Examples:
  quorvel-cli csv-import strings.strdef de.csv -o strings.strdef
  quorvel-cli csv-import release.strdef de.csv -o release-de.strdef --strict

Exit status:
  0  the definition file was written; reported rows are listed on standard error
  1  a file could not be read or written, the CSV file is malformed or holds no rows,
     or (with --strict) a row was reported
  2  wrong command line)"));
    return {cmd, [args] {
                // N_ follows the gettext convention of marking a text for the catalogs without
                // translating it on the spot.
                return importIntoDefinitions("csv-import", *args, N_("the CSV file"), kCsvWords,
                                             [](const std::filesystem::path& path, const std::string& name) {
                                                 CsvReadResult csv = readCsv(path, name);
                                                 // A read error is handed back beside the rows and
                                                 // not reported here, which leaves the message and
                                                 // the exit status to importIntoDefinitions. The rows
                                                 // are moved because csv ends with this call.
                                                 return ExchangeRead{csv.error, std::move(csv.rows)};
                                             });
            }};
}

}  // namespace quorvel::cli
