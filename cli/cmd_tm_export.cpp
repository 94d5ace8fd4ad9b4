// quorvel-cli tm-export: the marked translations of definition files as a TMX memory.
#include <iostream>
#include <memory>

#include "QuorvelVersion.h"
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExchangeCli.h"
#include "files/TmxFile.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// CLI11 fills these fields while it parses, and runTmExport reads them afterwards. An empty
// targetLanguage means that the option was not given, and the language is then taken from the name
// of the output.
struct TmExportArgs {
    std::vector<std::string> inputs;
    std::string output;
    std::string sourceLanguage = "en";
    std::string targetLanguage;
};

// Collects the units of every input in memory first and writes once at the end, so an input that
// cannot be loaded ends the job before the output is touched. Units keep the order of the command
// line.
int runTmExport(const TmExportArgs& args) {
    const char* me = "tm-export";
    TmxWriteOptions options;
    options.sourceLanguage = languageTag(args.sourceLanguage);
    // The option wins over the file name: -o de.tmx alone gives de, while a name that is no
    // language tag, such as memory.tmx, needs --target-language.
    options.targetLanguage = languageTag(args.targetLanguage.empty() ? languageFromFileName(args.output)
                                                                     : args.targetLanguage);
    options.toolVersion = kQuorvelVersion;
    // Settled before any input is opened, so this mistake costs no reading and ends as a wrong
    // command line, not as a failed job.
    if (options.targetLanguage.empty())
        return usageError(me,
                          translated("give the language of the translations with --target-language (e.g. de), or name "
                                     "the output after it (de.tmx)"));
    // A second "-" would find the stream already read to its end. For "a.strdef - -" the count is
    // 2 and the command line is refused.
    size_t stdinCount = 0;
    for (const std::string& input : args.inputs) stdinCount += isStdStream(input) ? 1 : 0;
    if (stdinCount > 1) return usageError(me, translated("standard input can be read only once"));
    std::vector<TmxUnit> units;
    for (const std::string& input : args.inputs) {
        if (!outputIsNotInputOrReport(me, input, args.output)) return EXIT_FAIL;
        // Tree and table are new for each input, so equal ids in two files do not meet. Both end
        // with the pass while the units live on, so a unit must not point into them.
        BlockTree tree;
        StringDefTable table;
        if (!loadDefinitionsOrReport(me, input, tree, table)) return EXIT_FAIL;
        std::vector<TmxUnit> more = tmxUnitsOf(table, options);
        units.insert(units.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const std::string document = tmxDocument(units, options);
    // The empty string stands for failure here, so tmxDocument must return some text even when
    // there are no units.
    if (document.empty()) {
        printError(me, translated("the TMX document could not be made (out of memory)"));
        return EXIT_FAIL;
    }
    if (!writeTextOrReport(me, args.output, document)) return EXIT_FAIL;
    // The document itself went to standard output, and a report line after it would spoil the XML.
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    // The number of units picks the plural form of the user's language; the %s are filled in the
    // order of the list, as in "Wrote de.tmx: 3 translation units (en to de)".
    std::cout << fillIn(translatedPlural("Wrote %s: %s translation units (%s to %s)",
                                         "Wrote %s: %s translation units (%s to %s)", units.size()),
                        {outputName(args.output), std::to_string(units.size()), options.sourceLanguage,
                         options.targetLanguage})
              << '\n';
    return EXIT_OK;
}

}  // namespace

Command addTmExportCommand(CLI::App& app) {
    // CLI11 keeps references to these fields and writes to them during the parse, after this
    // function has returned. The copy of the pointer in the returned lambda keeps them alive until
    // then.
    auto args = std::make_shared<TmExportArgs>();
    CLI::App* cmd = app.add_subcommand("tm-export",
                                       translated("Write the marked translations of definition files as a TMX memory"));
    cmd->add_option("FILE", args->inputs, translated("The definition files (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("-o,--output", args->output, translated("The TMX file to write; - for standard output"))
        ->required();
    // The default is the initial value of the field. The check runs on values given on the command
    // line, so "en" itself does not pass through it.
    cmd->add_option("--source-language", args->sourceLanguage,
                    translated("The language of the default texts (default: en)"))
        ->check(CLI::Validator(languageTagError, "LANGUAGE"));
    cmd->add_option("--target-language", args->targetLanguage,
                    translated("The language of the translations, e.g. de (default: the output's name when it is a "
                               "language tag, like de.tmx)"))
        ->check(CLI::Validator(languageTagError, "LANGUAGE"));
    cmd->footer(translated(R"(TMX 1.4b: one translation unit for every string marked translated whose translation
is not blank, file after file, with the string's id and name as the properties x-id and
x-name, the default text and the translation (trimmed, as the device shows it) as its two
variants. Control characters are written as control pictures (␈ ␇), as in PO and XLIFF
files; a CR is written &#13;, so the device's CR LF survives. The memory is read back
wherever --tm takes a reference (pretranslate, and the editor's memory dialog).

Examples:
  quorvel-cli tm-export release-1.0-de.strdef release-1.1-de.strdef -o de.tmx
  quorvel-cli tm-export strings.strdef -o memory.tmx --target-language de
  quorvel-cli pretranslate new.strdef --tm de.tmx -o new.strdef

Exit status:
  0  the TMX file was written
  1  a definition file could not be read, or the TMX file could not be written
  2  wrong command line, or no target language given)"));
    return {cmd, [args] { return runTmExport(*args); }};
}

}  // namespace quorvel::cli
