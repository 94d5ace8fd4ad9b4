#include "cli/ExchangeCli.h"

#include <iostream>
#include <regex>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "io/DurableWriter.h"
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
    return "not a language tag like de, pt-BR or sr-Latn: \"" + displayText(tag) + "\"";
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
    for (const std::string& unknown : lookup.unknown()) printWarning(command, fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));
    return true;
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
    // The editor never saves over a file loaded with foni set; another output file is fine.
    if (table.foni != 0 && !isStdStream(args.output) && sameFile(inputPath(args.input), args.output)) {
        printError(me, fillIn(translated("%s: You won't be able to save the changes on this file (foni %s); nothing written"),
                          {inputName(args.input), std::to_string(table.foni)}));
        return EXIT_FAIL;
    }
    const std::string name = inputName(args.source);
    const ExchangeRead got = read(inputPath(args.source), name);
    if (!got.error.empty()) {
        printError(me, got.error);
        printError(me, fillIn(translated("%s: not imported; %s was not written"), {name, outputName(args.output)}));
        return EXIT_FAIL;
    }
    if (got.records.empty()) {
        printError(me, name + ": holds no " + words.record + "s; not imported; " + outputName(args.output) +
                           " was not written");
        return EXIT_FAIL;
    }
    const ExchangeSummary summary = importExchangeRecords(got.records, table, words);
    for (const std::string& issue : summary.issues) printError(me, name + ": " + issue);
    if (args.strict && !summary.issues.empty()) {
        printError(me, std::to_string(summary.issues.size()) + " " + words.record + "s reported (--strict); " +
                           outputName(args.output) + " was not written");
        return EXIT_FAIL;
    }
    const Saved saved = saveDefinitionsOrReport(me, tree, table, args.output, SaveMode::Working);
    if (saved == Saved::Failed) return EXIT_FAIL;
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    std::cout << (saved == Saved::Unchanged ? "Unchanged " : "Wrote ") << outputName(args.output) << ": "
              << summary.marked << " translations marked translated, " << summary.unmarked << " taken unmarked, ";
    if (summary.cleared != 0) std::cout << summary.cleared << " cleared, ";
    std::cout << summary.empty << " " << words.record << "s without translation";
    if (!summary.issues.empty()) std::cout << ", " << summary.issues.size() << " " << words.record << "s reported";
    std::cout << "\n";
    return EXIT_OK;
}

}  // namespace quorvel::cli
