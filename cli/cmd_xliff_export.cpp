// quorvel-cli xliff-export: the definitions as an XLIFF file for translation agencies' tools.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExchangeCli.h"
#include "device/TextPool.h"
#include "files/XliffFile.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Filled by CLI11 and read by runXliffExport. version stays text because it both selects the
// format and appears in the closing report; an empty targetLanguage asks for the language in the
// output's name.
struct XliffExportArgs {
    std::string input;
    std::string output;
    std::string version = "1.2";
    std::string sourceLanguage = "en";
    std::string targetLanguage;
    bool fillTargets = false;
};

// Checks the language and the output name, then loads definitions and budgets, and only then
// builds the document in memory and writes it. A failure in any earlier step therefore leaves the
// output untouched.
int runXliffExport(const XliffExportArgs& args) {
    const char* me = "xliff-export";
    BlockTree tree;
    StringDefTable table;
    XliffExportOptions options;
    // An explicit option goes before the name: -o de.xlf gives de, but -o de.xlf --target-language
    // fr gives fr.
    options.targetLanguage = languageTag(args.targetLanguage.empty() ? languageFromFileName(args.output)
                                                                     : args.targetLanguage);
    if (options.targetLanguage.empty())
        return usageError(me,
                          translated("give the language of the translations with --target-language (e.g. de), or name "
                                     "the output after it (de.xlf)"));
    // Comes before the loading, so an output that would replace the definitions is refused without
    // reading them.
    if (!outputIsNotInputOrReport(me, args.input, args.output)) return EXIT_FAIL;
    if (!loadDefinitionsOrReport(me, args.input, tree, table)) return EXIT_FAIL;
    // The room of each unit comes from here, so a budget file that cannot be read stops the export
    // instead of letting it go out with other limits.
    BudgetLookup budgets;
    if (!budgetLookupOrReport(me, args.input, tree, table, budgets)) return EXIT_FAIL;

    // Everything but "2.1" means 1.2 here. This relies on the IsMember check of --xliff, so a
    // further version has to be added in both places.
    options.version = args.version == "2.1" ? XliffVersion::V2_1 : XliffVersion::V1_2;
    options.sourceLanguage = languageTag(args.sourceLanguage);
    // Just the last part of the path goes into the document: work/de/strings.strdef becomes
    // strings.strdef. Standard input has no name and gets a fixed one.
    options.original = displayText(isStdStream(args.input) ? std::string("strings.strdef")
                                                           : std::filesystem::path(args.input).filename().string());
    options.maxUnits = DEVICE_TEXT_MAX_UNITS;
    options.fillTargets = args.fillTargets;
    // Turns a budget in lines into pixels: width 96 and 1 line give 96 x 22 with the 22-pixel
    // glyph cell, 2 lines give 96 x 44. budgets is captured by reference, so options must not be
    // used after this function returns.
    options.room = [&budgets](uint16_t id) {
        const TextBudget budget = budgets.of(id).budget;
        return XliffRoom{budget.width, budget.lines * kGlyphCellHeight};
    };
    // Warnings do not stop the export or change its exit status. They are printed before the
    // document is built, and so appear even when writing fails later.
    for (const std::string& line : xliffLossyTexts(table)) printWarning(me, line);
    const std::string document = xliffDocument(tree, table, options);
    // An empty string is the sign of failure, not a document without units.
    if (document.empty()) {
        printError(me, translated("the XLIFF document could not be made (out of memory)"));
        return EXIT_FAIL;
    }
    if (!writeTextOrReport(me, args.output, document)) return EXIT_FAIL;
    // Standard output now holds the XLIFF document, so no report may follow it.
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    // From here to the end of the function this counter hides the function translated(), so a
    // message that needs translating cannot be made below this line.
    size_t translated = 0, review = 0;
    for (const auto& [id, def] : table) {
        // A unit counts as translated when it is marked and has text, and as to review when it has
        // text without the mark. One without text adds to neither, even if marked, so the two
        // counts may sum to less than the units: 10 units with 6, 2 and 2 empty ones print "10
        // units, 6 translated, 2 to review".
        if (def.translated != 0 && !def.translation.empty()) ++translated;
        else if (!def.translation.empty()) ++review;
    }
    std::cout << "Wrote " << outputName(args.output) << ": XLIFF " << args.version << ", " << table.count()
              << " units, " << translated << " translated, " << review << " to review\n";
    return EXIT_OK;
}

}  // namespace

Command addXliffExportCommand(CLI::App& app) {
    // The options below are bound to fields of this object and written during the parse, so it has
    // to outlive this function; the lambda returned at the end shares its ownership.
    auto args = std::make_shared<XliffExportArgs>();
    CLI::App* cmd = app.add_subcommand(
        "xliff-export", translated("Write the definitions as an XLIFF file for translation agencies' tools"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("-o,--output", args->output, translated("The XLIFF file to write; - for standard output"))
        ->required();
    // runXliffExport tells just these two values apart and reports the text as it was given.
    cmd->add_option("--xliff", args->version, translated("The XLIFF version: 1.2 (the default) or 2.1"))
        ->check(CLI::IsMember({"1.2", "2.1"}));
    cmd->add_option("--source-language", args->sourceLanguage,
                    translated("The language of the default texts (default: en)"))
        ->check(CLI::Validator(languageTagError, "LANGUAGE"));
    // Not marked as required, because the output's name may supply the language. Whether one was
    // found at all is decided in runXliffExport, which then ends with the status for a wrong
    // command line.
    cmd->add_option("--target-language", args->targetLanguage,
                    translated("The language of the translations, e.g. de (default: the output's name when it is a "
                               "language tag, like de.xlf or pt-BR.xlf)"))
        ->check(CLI::Validator(languageTagError, "LANGUAGE"));
    cmd->add_flag("--fill-targets", args->fillTargets,
                  translated("Give units without a translation a target that copies the source (state "
                             "needs-translation; 2.1: initial), for tools that translate only units with a target, "
                             "such as OmegaT; xliff-import takes an untouched copy for no translation"));
    cmd->footer(translated(R"(One unit per string, in ascending id; the unit's id is the string's id, by which
xliff-import takes the translation back:
  1.2  <trans-unit id="1042" resname="NAME" maxwidth="96" maxheight="22" size-unit="pixel">
         <source> the default text, <target> the translation (state translated, or
         needs-review-translation for one stored but not marked), <note from="description">,
         <note from="limits"> and the blocks as <context context-type="x-block-path">
  2.1  <unit id="1042" name="NAME" slr:sizeRestriction="96,22" slr:storageRestriction="1023">
         the size and length restriction module: general profile quorvel:pixels (WIDTH,HEIGHT
         in device pixels), storage profile xliff:utf16; a segment of state translated, or
         initial; the description and the blocks as notes
The room is the string's budget (FILE.strdef.budgets, see "quorvel-cli budget"; the 170 x 55
preview field where none is set): its width, and its lines times the 22-pixel glyph cell. No
text may be longer than 1023 UTF-16 code units. Control characters are written as control
pictures, as in PO files: U+0008 (inverted on) as ␈, U+0007 (inverted off) as ␇; XML cannot
hold the characters themselves. A CR is written &#13;, so the device's CR LF survives.

Examples:
  quorvel-cli xliff-export strings.strdef -o de.xlf
  quorvel-cli xliff-export strings.strdef -o strings-fr.xlf --target-language fr --xliff 2.1
  quorvel-cli xliff-export strings.strdef -o de.xlf --fill-targets     # for OmegaT
  quorvel-cli xliff-export strings.strdef -o - --target-language de | xmllint --noout -

Exit status:
  0  the XLIFF file was written (warnings about texts XLIFF cannot carry may be printed)
  1  the definition file or its budget file could not be read, or the XLIFF file could not
     be written
  2  wrong command line, or no target language given)"));
    return {cmd, [args] { return runXliffExport(*args); }};
}

}  // namespace quorvel::cli
