#include "cli/ExchangeCli.h"

#include <iostream>
#include <regex>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "io/Translation.h"

namespace quorvel::cli {

std::string languageTag(std::string_view text) {
    std::string tag(text);
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

std::string languageTagError(const std::string& tag) {
    static const std::regex bcp47("[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*");
    if (std::regex_match(languageTag(tag), bcp47)) return {};
    return fillIn(translated("not a language tag like de, pt-BR or sr-Latn: \"%s\""), {displayText(tag)});
}

std::string languageFromFileName(const std::string& output) {
    static const std::regex code("[a-z]{2,3}([_-][A-Z]{2})?");
    const std::string stem = std::filesystem::path(output).stem().string();
    return std::regex_match(stem, code) ? languageTag(stem) : std::string{};
}

bool writeTextOrReport(std::string_view command, const std::string& output, const std::string& bytes) {
    if (isStdStream(output)) return writeStandardOutputOrReport(command, std::string_view(bytes));
    const WriteResult written = writeFileDurably(output, bytes);
    if (!written.ok()) printError(command, written.message());
    return written.ok();
}

bool budgetLookupOrReport(std::string_view command, const std::string& input, const BlockTree& tree,
                          const StringDefTable& table, BudgetLookup& lookup) {
    const BudgetsFile budgets = isStdStream(input) ? BudgetsFile{} : readBudgets(budgetsPath(input));
    for (const std::string& error : budgets.errors) printError(command, displayText(error));
    if (!budgets.ok()) return false;
    lookup = BudgetLookup(budgets.budgets, tree, table);
    for (const std::string& unknown : lookup.unknown())
        printWarning(command, fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));
    return true;
}

namespace {

// The rows of a CSV table or the units of an XLIFF file: each message that counts them is
// written whole for each kind, so that every language can inflect it.
bool countsRows(const ExchangeWords& words) { return std::string_view(words.record) == "row"; }

std::string holdsNoRecords(const ExchangeWords& words, const std::string& name, const std::string& output) {
    return fillIn(countsRows(words) ? translated("%s: holds no rows; not imported; %s was not written")
                                    : translated("%s: holds no units; not imported; %s was not written"),
                  {name, output});
}

std::string recordsReportedStrict(const ExchangeWords& words, size_t n, const std::string& output) {
    return fillIn(countsRows(words) ? translatedPlural("%s rows reported (--strict); %s was not written",
                                                       "%s rows reported (--strict); %s was not written", n)
                                    : translatedPlural("%s units reported (--strict); %s was not written",
                                                       "%s units reported (--strict); %s was not written", n),
                  {std::to_string(n), output});
}

std::string recordsWithoutTranslation(const ExchangeWords& words, size_t n) {
    return fillIn(countsRows(words)
                      ? translatedPlural("%s rows without translation", "%s rows without translation", n)
                      : translatedPlural("%s units without translation", "%s units without translation", n),
                  {std::to_string(n)});
}

std::string recordsReported(const ExchangeWords& words, size_t n) {
    return fillIn(countsRows(words) ? translatedPlural("%s rows reported", "%s rows reported", n)
                                    : translatedPlural("%s units reported", "%s units reported", n),
                  {std::to_string(n)});
}

}  // namespace

std::string importSummary(bool unchanged, const std::string& output, size_t marked, size_t unmarked, size_t cleared,
                          const std::string& without, const std::string& reported) {
    std::string line = fillIn(unchanged ? translated("Unchanged %s: ") : translated("Wrote %s: "), {output});
    line += fillIn(translatedPlural("%s translations marked translated", "%s translations marked translated", marked),
                   {std::to_string(marked)});
    line += ", ";
    line += fillIn(translatedPlural("%s taken unmarked", "%s taken unmarked", unmarked), {std::to_string(unmarked)});
    line += ", ";
    if (cleared != 0)
        line += fillIn(translatedPlural("%s cleared", "%s cleared", cleared), {std::to_string(cleared)}) + ", ";
    line += without;
    if (!reported.empty()) line += ", " + reported;
    return line;
}

int importIntoDefinitions(std::string_view me, const ExchangeImportArgs& args, std::string_view kind,
                          const ExchangeWords& words,
                          const std::function<ExchangeRead(const std::filesystem::path&, const std::string&)>& read) {
    BlockTree tree;
    StringDefTable table;
    if (isStdStream(args.input) && isStdStream(args.source))
        return usageError(me, translated("standard input can be read only once: give one of the two files as a file"));
    if (isStdStream(args.output) && !binaryOutputAllowedOrReport(me)) return EXIT_FAIL;
    if (!outputIsNotInputOrReport(me, args.source, args.output, kind, N_("its translations"))) return EXIT_FAIL;
    if (!loadDefinitionsOrReport(me, args.input, tree, table)) return EXIT_FAIL;
    if (!foniAllowsOutputOrReport(me, args.input, table.foni, args.output)) return EXIT_FAIL;
    const std::string name = inputName(args.source);
    const ExchangeRead got = read(inputPath(args.source), name);
    if (!got.error.empty()) {
        printError(me, got.error);
        printError(me, fillIn(translated("%s: not imported; %s was not written"), {name, outputName(args.output)}));
        return EXIT_FAIL;
    }
    if (got.records.empty()) {
        printError(me, holdsNoRecords(words, name, outputName(args.output)));
        return EXIT_FAIL;
    }
    const ExchangeSummary summary = importExchangeRecords(got.records, table, words);
    for (const std::string& issue : summary.issues) printError(me, name + ": " + issue);
    if (args.strict && !summary.issues.empty()) {
        printError(me, recordsReportedStrict(words, summary.issues.size(), outputName(args.output)));
        return EXIT_FAIL;
    }
    const Saved saved = saveDefinitionsOrReport(me, tree, table, args.output, SaveMode::Working);
    if (saved == Saved::Failed) return EXIT_FAIL;
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    std::cout << importSummary(saved == Saved::Unchanged, outputName(args.output), summary.marked, summary.unmarked,
                               summary.cleared, recordsWithoutTranslation(words, summary.empty),
                               summary.issues.empty() ? std::string() : recordsReported(words, summary.issues.size()))
              << '\n';
    return EXIT_OK;
}

}  // namespace quorvel::cli
