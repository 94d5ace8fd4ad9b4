// quorvel-cli po-import: translations from a gettext PO file back into a definition file.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExchangeCli.h"
#include "cli/ProgressLine.h"
#include "files/Messages.h"
#include "files/PoExchange.h"
#include "files/SaveDefinitions.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Filled by the parser through the options bound in addPoImportCommand. Both switches are off by
// default: entries that are reported do not stop the import, and an empty msgstr does not clear a
// stored translation unless --clear-empty is given or the entry is fuzzy.
struct PoImportArgs {
    std::string input;
    std::string po;
    std::string output;
    bool strict = false;
    bool clearEmpty = false;
};

// Reads the definitions, reads the PO file, applies its entries to the table in memory and saves
// as the last step. Each failure before the save returns with the output as it was, which is what
// the messages ending in "was not written" rely on.
int runPoImport(const PoImportArgs& args) {
    const char* me = "po-import";
    BlockTree tree;
    StringDefTable table;
    // Standard input can be drained once, so one of the two inputs has to be a named file.
    if (isStdStream(args.input) && isStdStream(args.po))
        return usageError(me, translated("standard input can be read only once: give FILE or PO as a file"));
    // Asked before the inputs are read, so that a refused standard output ends the run at once.
    if (isStdStream(args.output) && !binaryOutputAllowedOrReport(me)) return EXIT_FAIL;
    // Guards the PO file alone, which the definitions would replace. FILE is not checked against
    // the output, because importing into FILE itself is allowed.
    if (!outputIsNotInputOrReport(me, args.po, args.output, N_("the PO file"), N_("its translations")))
        return EXIT_FAIL;
    ProgressLine progress(me, fillIn(translated("reading %s"), {displayText(inputName(args.input))}));
    if (!loadDefinitionsOrReport(me, args.input, tree, table)) return EXIT_FAIL;
    // Has to follow the load, since foni comes out of the table just read, and comes before the PO
    // file, so that an output that is not allowed is reported without reading the translations.
    if (!foniAllowsOutputOrReport(me, args.input, table.foni, args.output)) return EXIT_FAIL;

    progress.phase(fillIn(translated("reading %s"), {displayText(inputName(args.po))}));
    // The path is what gets opened, the name is what the messages show; the two are handed over
    // separately because standard input has no file name of its own.
    PoReadResult po = readPoFile(inputPath(args.po), inputName(args.po));
    // Printed before the errors are looked at, so the warnings reach the user even when the file
    // is then refused.
    for (const std::string& line : po.warnings) printWarning(me, line);
    // A file with errors is refused as a whole: the entries that could be read are not imported,
    // so the definitions are not left half updated.
    if (!po.ok()) {
        for (const std::string& line : po.errors) printError(me, line);
        printError(me, fillIn(translated("%s: not imported; %s was not written"),
                              {inputName(args.po), outputName(args.output)}));
        return EXIT_FAIL;
    }

    // An empty file, one of line ends only, or one with nothing but a header is no
    // translation: importing it would report success for nothing.
    if (po.entries.empty()) {
        printError(me, fillIn(translated("%s: holds no entries; not imported; %s was not written"),
                              {inputName(args.po), outputName(args.output)}));
        return EXIT_FAIL;
    }

    // Changes the table in place and returns the counts and the reported entries. The tree is not
    // passed in, so the blocks are saved as they were loaded. charsetMismatch carries over what
    // the reader found out about the header, as the entries alone do not show it.
    PoImportSummary summary =
        importPoEntries(po.entries, table, {.clearEmpty = args.clearEmpty, .charsetMismatch = po.charsetMismatch});
    // Listed with and without --strict; the switch decides just whether the run goes on after
    // them.
    for (const PoIssue& issue : summary.issues) printError(me, inputName(args.po) + ": " + poIssueText(issue));
    // The table already holds the imported translations here, but just in memory. Returning before
    // the save is what makes --strict write nothing, so this test has to stay between the import
    // and the save.
    if (args.strict && !summary.issues.empty()) {
        printError(me,
                   fillIn(translatedPlural("%s entries reported (--strict); %s was not written",
                                           "%s entries reported (--strict); %s was not written", summary.issues.size()),
                          {std::to_string(summary.issues.size()), outputName(args.output)}));
        return EXIT_FAIL;
    }

    // Saved as the editor saves: an existing output that changes is kept as a backup.
    progress.phase(fillIn(translated("writing %s"), {displayText(outputName(args.output))}));
    const Saved saved = saveDefinitionsOrReport(me, tree, table, args.output, SaveMode::Working);
    // Ends the progress line before the summary, and on a failed save as well, since the result is
    // looked at afterwards.
    progress.finish();
    if (saved == Saved::Failed) return EXIT_FAIL;
    // The definitions went to standard output, and the summary would be mixed into them.
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    // The summary takes the counts of the import plus two finished phrases, each with a plural
    // form of its own. The last is an empty string when nothing was reported, so that a plain
    // import does not speak of 0 reported entries. Whether the file was unchanged comes from the
    // save, not from the counts.
    std::cout << importSummary(
                     saved == Saved::Unchanged, outputName(args.output), summary.marked, summary.unmarked,
                     summary.cleared,
                     fillIn(translatedPlural("%s entries without translation", "%s entries without translation",
                                             summary.empty),
                            {std::to_string(summary.empty)}),
                     summary.issues.empty()
                         ? std::string()
                         : fillIn(translatedPlural("%s entries reported", "%s entries reported", summary.issues.size()),
                                  {std::to_string(summary.issues.size())}))
              << '\n';
    return EXIT_OK;
}

}  // namespace

// The options keep references into args, which the parser fills later. The shared pointer copied
// into the returned action keeps the struct alive until runPoImport has read it.
Command addPoImportCommand(CLI::App& app) {
    auto args = std::make_shared<PoImportArgs>();
    CLI::App* cmd = app.add_subcommand("po-import",
                                       translated("Take the translations of a gettext PO file into a definition file"));
    // FILE is added before PO, and positional arguments are filled in that order; swapping the two
    // calls would swap the files on the command line.
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("PO", args->po, translated("The PO file with the translations; - for standard input"))->required();
    // Required although it is often the same name as FILE, so that a definition file is not
    // overwritten without being named as the output.
    cmd->add_option("-o,--output", args->output,
                    translated("The definition file to write; may be FILE itself; - for standard output"))
        ->required();
    cmd->add_flag("--strict", args->strict,
                  translated("Treat every reported entry as an error: exit 1 and write nothing"));
    // Goes into the import as an option and is not looked at again here. With --strict as well, an
    // empty entry that is cleared instead of reported does not count against the import for that
    // reason.
    cmd->add_flag("--clear-empty", args->clearEmpty,
                  translated("Clear the translation of every entry whose msgstr is empty (and whose msgid is the "
                             "default text), as the translator emptied it; without it, such entries are reported"));
    // The raw string has no delimiter of its own, so its text must not hold a closing parenthesis
    // directly followed by a quote: that would end it early.
    cmd->footer(translated(R"(Each entry finds its definition by the id at the start of its msgctxt; where a tool
dropped msgctxt (XLIFF and CSV conversions do), by its id:<id> reference; failing both,
by its msgid when that is the default text of exactly one string (reported). Then:
  - a translated entry sets the translation and marks it translated;
  - a fuzzy entry sets the translation and leaves it not marked; where its text replaces
    a translation marked translated (a PO file older than that translation), it is reported;
  - an entry with an empty msgstr where the string has no translation changes nothing;
  - an empty msgstr where the string has a translation is reported and the translation
    kept; with --clear-empty it clears the translation and its mark. A fuzzy entry with
    an empty msgstr always clears it, but most tools (msgcat, msgmerge, Poedit, Lokalize,
    xliff2po) drop "fuzzy" from an empty entry: to clear translations from a PO editor,
    empty them and import with --clear-empty;
  - an entry whose msgid is no longer the default text is not marked, and is reported;
    when it is fuzzy, or msgmerge --previous shows that its msgstr came from another
    entry, its msgstr is a guess made for another text and is not taken (reported);
  - a msgstr that is a PO header (msgmerge's guess for an empty default text), or
    msgcat's list of the differing translations of its input files ("#-#-#-#-#" lines),
    is never taken (reported);
  - a translation whose control characters (␈ ␇, or \b \a) differ from those of the
    default text is taken but not marked, and reported; so is one whose backslashes look
    changed by a tool (twice as many as the default text has: po2csv/csv2po double them),
    and every translation of a file whose header names another charset than UTF-8 while
    its bytes are UTF-8 (read as UTF-8);
  - entries with unknown ids, or without an id, are reported and ignored.
msgctxt is the id ("1042"); files of earlier versions ("1042 NAME") are read too.
Line breaks (LF, as po-export writes them, CR alone, U+2028, U+2029) become CR LF, as
the device has them; a translation handed back as exported stays as stored.
Nothing else of the file changes. Obsolete (#~) entries are ignored; plural forms,
malformed files (also a leading byte order mark, and escapes for the NUL character such
as \000, which would cut a text short) and files without entries are refused. Any
charset the header declares is read. OUTPUT is saved as the editor saves its working
file: when it exists and the result differs, it is kept as OUTPUT.bck1 (older backups
move up to .bck9); an unchanged OUTPUT is not touched.

Examples:
  quorvel-cli po-import strings.strdef de.po -o strings.strdef
  quorvel-cli po-import release.strdef de.po -o release-de.strdef --strict
  quorvel-cli po-import strings.strdef de.po -o strings.strdef --clear-empty
  po2xliff de.po de.xlf; xliff2po de.xlf back.po
  quorvel-cli po-import strings.strdef back.po -o strings.strdef

Exit status:
  0  the definition file was written; reported entries are listed on standard error
  1  a file could not be read or written, the PO file is malformed, has plural forms
     or no entries, or (with --strict) an entry was reported
  2  wrong command line)"));
    return {cmd, [args] { return runPoImport(*args); }};
}

}  // namespace quorvel::cli
