// quorvel-cli pretranslate: fills the untranslated strings of a definition file from a
// translation memory made of the file itself and reference files, for the translator to review.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ProgressLine.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"
#include "io/Translation.h"
#include "tm/MemorySources.h"
#include "tm/Pretranslate.h"

namespace quorvel::cli {

namespace {

// Filled by the parser through the options bound in addPretranslateCommand. References keep the
// order of the command line, and runPretranslate adds them to the memory in that order. minScore
// is a percentage; its default of 100 stands when --min-score is not given, and the parser lets
// through 1 to 100.
struct PretranslateArgs {
    std::string input;
    std::vector<std::string> references;
    int minScore = 100;
    std::string language;
    std::string output;
};

// A reference file; "-" is a definition file on standard input, there being no name that tells
// a PO file.
ReferenceResult addReference(TranslationMemory& memory, const std::string& reference, const std::string& language) {
    // Declared outside the try block because the path is used after it; the block covers just the
    // step that can fail on standard input.
    std::filesystem::path path;
    try {
        path = inputPath(reference);
    } catch (const StandardInputError& e) {
        // Turns the exception into the same kind of result that a reference file that fails gives,
        // so that runPretranslate has one way to report both and stop.
        ReferenceResult failed;
        failed.status = ReferenceStatus::Failed;
        failed.message = e.what();
        return failed;
    }
    // Standard input gets a display name passed along, because its path would mean nothing to the
    // user; for a named file the last argument stays empty.
    return addReferenceFile(memory, path, language, isStdStream(reference) ? inputName(reference) : std::string());
}

// Builds the memory first, from FILE's own strings and then the references, fills the table from
// it and saves at the end. A reference that fails ends the run before the save, so the output is
// either written from the complete memory or not touched.
int runPretranslate(const PretranslateArgs& args) {
    const char* me = "pretranslate";
    BlockTree tree;
    StringDefTable table;
    // Compares FILE with the whole list, as any one of the references may be the "-" that would
    // read the stream a second time.
    const bool readsStandardInputTwice =
        isStdStream(args.input) && std::ranges::any_of(args.references, [](const std::string& r) { return isStdStream(r); });
    if (readsStandardInputTwice)
        return usageError(me, translated("standard input can be read only once: give FILE or the --tm file as a file"));
    // Asked before the files are read: building the memory can take a while, and a refused output
    // should not wait for it.
    if (isStdStream(args.output) && !binaryOutputAllowedOrReport(me)) return EXIT_FAIL;
    // A reference named as the output would be replaced by this file's definitions.
    for (const std::string& reference : args.references)
        if (!outputIsNotInputOrReport(me, reference, args.output, N_("the --tm reference"), N_("its translations")))
            return EXIT_FAIL;
    ProgressLine progress(me, fillIn(translated("reading %s"), {displayText(inputName(args.input))}));
    if (!loadDefinitionsOrReport(me, args.input, tree, table)) return EXIT_FAIL;
    // Needs the table for its foni, so it follows the load, and it comes before the references, so
    // that an output that is not allowed is reported early.
    if (!foniAllowsOutputOrReport(me, args.input, table.foni, args.output)) return EXIT_FAIL;

    // The file's own translated strings come first, so that a file stays consistent with itself.
    TranslationMemory memory;
    // Has to run before pretranslate changes the table, and takes the strings marked translated,
    // so what is filled in later does not become a source itself. The number from addOrigin ties
    // these texts to FILE for the counts at the end.
    putTranslatedStrings(memory, memory.addOrigin(inputName(args.input)), table);
    for (const std::string& reference : args.references) {
        progress.phase(
            fillIn(translated("reading %s"), {displayText(isStdStream(reference) ? inputName(reference) : reference)}));
        // Three outcomes: a failed reference stops the run, an ignored one, such as a PO file of
        // another language, gives a warning and the loop goes on, and one that was added may still
        // bring warnings of its own.
        const ReferenceResult added = addReference(memory, reference, args.language);
        // Stops instead of going on with fewer references, because the result would look complete
        // while matches from this file were left out.
        if (added.status == ReferenceStatus::Failed) {
            printError(me, added.message);
            printError(me, fillIn(translated("%s was not written"), {outputName(args.output)}));
            return EXIT_FAIL;
        }
        if (added.status == ReferenceStatus::Ignored)
            printWarning(me, fillIn(translated("%s; ignored"), {added.message}));
        for (const std::string& warning : added.warnings) printWarning(me, warning);
    }

    // TRANSLATORS: %1 and %2 are the counts of texts looked up so far and in all.
    progress.phase(translated("looking up %1 of %2 texts in the memory"));
    // Fills the table in place and moves the counts in the phase text set just above, so that
    // phase has to be set before this call. The tree is not passed in and is saved as it was
    // loaded.
    const PretranslateSummary summary = pretranslate(table, memory, args.minScore, &progress);
    progress.phase(fillIn(translated("writing %s"), {displayText(outputName(args.output))}));
    const Saved saved = saveDefinitionsOrReport(me, tree, table, args.output, SaveMode::Working);
    // Ends the progress line before anything else is printed, whether or not the save succeeded.
    progress.finish();
    if (saved == Saved::Failed) return EXIT_FAIL;
    if (outputIsStandardOutput(args.output)) return EXIT_OK;

    // Both sentences take the same two values, the name and the count. No line end follows yet,
    // because the list of origins may continue the line.
    std::cout << fillIn(
        saved == Saved::Unchanged
            ? translatedPlural("Unchanged %s: filled %s untranslated strings (not marked translated)",
                               "Unchanged %s: filled %s untranslated strings (not marked translated)", summary.filled)
            : translatedPlural("Wrote %s: filled %s untranslated strings (not marked translated)",
                               "Wrote %s: filled %s untranslated strings (not marked translated)", summary.filled),
        {outputName(args.output), std::to_string(summary.filled)});
    // The colon and the list appear just when something was filled; otherwise the sentence ends at
    // the line break printed below.
    if (summary.filled > 0) {
        std::cout << ":";
        // The origin number is the index into filledFrom, so that list needs an entry for each
        // origin of the memory. Origins that filled nothing are left out: with counts of 5, 0 and
        // 2 for three files, two lines are printed.
        for (uint32_t origin = 0; origin < memory.originCount(); ++origin)
            if (summary.filledFrom[origin] > 0)
                std::cout << "\n  "
                          << fillIn(translated("%s from %s"), {std::to_string(summary.filledFrom[origin]),
                                                               displayText(memory.originName(origin))});
    }
    // The leading line break closes the sentence above, with or without the list of origins, so it
    // must stay outside the test for filled strings.
    std::cout << '\n'
              << fillIn(translated("%s without a match of at least %s%%, %s kept (they hold a translation that is not "
                                   "marked)"),
                        {std::to_string(summary.withoutMatch), std::to_string(args.minScore),
                         std::to_string(summary.keptUnmarked)})
              << '\n';
    return EXIT_OK;
}

}  // namespace

// The parser fills args after this function has returned, so the struct is held by a shared
// pointer, and the returned action keeps its own copy of that pointer.
Command addPretranslateCommand(CLI::App& app) {
    auto args = std::make_shared<PretranslateArgs>();
    CLI::App* cmd = app.add_subcommand("pretranslate",
                                       translated("Fill untranslated strings from earlier translations, for review"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    // At least one value and no upper limit: a single --tm may be followed by several files, and
    // the option may also be repeated. All of them end up in the one list, in the order given.
    cmd->add_option("--tm", args->references,
                    translated("A reference file: a definition file (*.strdef) or a PO file (*.po); repeatable; "
                               "- for a definition file on standard input"))
        ->required()
        ->expected(1, -1);
    // The range includes both ends, so 0 and 101 are refused as a wrong command line.
    // runPretranslate hands the number on without testing it again and relies on this check.
    cmd->add_option("--min-score", args->minScore,
                    translated("The least score in percent a match needs (default 100: identical texts only)"))
        ->check(CLI::Range(1, 100));
    cmd->add_option("--lang", args->language,
                    translated("The language of the translations; PO files that declare another one (another region "
                               "passes, another script does not: zh_CN for zh_TW, sr@latin for sr) are ignored"));
    cmd->add_option("-o,--output", args->output,
                    translated("The definition file to write; may be FILE itself; - for standard output"))
        ->required();
    // As the raw string has no delimiter of its own, a closing parenthesis directly followed by a
    // quote in the text would end it early.
    cmd->footer(translated(R"(The memory holds the strings of FILE that are marked translated, the marked strings of
each reference definition file, and the entries of each reference PO file that are
neither fuzzy nor empty. Every string of FILE that is not marked translated, has no
translation yet and whose default text has a match scoring at least --min-score gets the
translation of its best match; identical texts score 100, texts that differ only in case,
spacing or the numbers of placeholders (%1, {0}) score 99. No string is marked
translated: the translator reviews them in the editor. A string that already holds a
translation it is not marked with keeps it. Prints how many were filled from which file.
OUTPUT is saved as the editor saves its working file: when it exists and the result
differs, it is kept as OUTPUT.bck1 (older backups move up to .bck9).

Examples:
  quorvel-cli pretranslate release-1.02.strdef --tm de-1.01.strdef -o de-1.02.strdef
  quorvel-cli pretranslate de.strdef --tm other-product.strdef de.po --min-score 90 -o de.strdef

Exit status:
  0  the definition file was written (also when nothing could be filled)
  1  a file could not be read or written
  2  wrong command line)"));
    // The lookups run on every core: they keep the heaps of their own threads.
    return {cmd, [args] { return runPretranslate(*args); }, false};
}

}  // namespace quorvel::cli
