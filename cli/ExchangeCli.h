#pragma once
// What the exchange commands (xliff-export/-import, csv-export/-import, tm-export) share: the
// language tags of their files, writing a text file or standard output, and the import into a
// definition file with its report, as po-import does it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/ExchangeImport.h"
#include "quality/Budgets.h"

namespace quorvel::cli {

// A language tag as XML's xml:lang has them (BCP 47: de, pt-BR, sr-Latn); empty when the text
// is one, else why not. A locale name's "_" (pt_BR) is taken for "-".
std::string languageTagError(const std::string& tag);
std::string languageTag(std::string_view text);
// "de.xlf" -> "de", "pt_BR.tmx" -> "pt-BR"; empty for names that are no language tag.
std::string languageFromFileName(const std::string& output);

// Writes the bytes to OUTPUT all or nothing ("-": standard output); on failure prints why.
bool writeTextOrReport(std::string_view command, const std::string& output, const std::string& bytes);

// The budgets of the strings of a definition file (FILE.strdef.budgets, when it exists; none
// for standard input), with what they name that the file lacks warned of. False (reported)
// when the budget file cannot be read.
bool budgetLookupOrReport(std::string_view command, const std::string& input, const BlockTree& tree,
                          const StringDefTable& table, BudgetLookup& lookup);

struct ExchangeImportArgs {
    std::string input;   // the definition file
    std::string source;  // the file with the translations
    std::string output;
    bool strict = false;
};

// What reading the file with the translations gave: its records, or why it was refused.
struct ExchangeRead {
    std::string error;
    std::vector<ExchangeRecord> records;
};

// Loads the definitions, reads the translations with `read` (given the path to open and the
// name for messages), takes them in (ExchangeImport.h), reports and saves as po-import does.
// `kind` names the file in messages ("the XLIFF file"), `words` its parts.
// The line an import prints when it wrote OUTPUT: "Wrote OUTPUT: N translations marked
// translated, N taken unmarked, [N cleared, ]<without>[, <reported>]", or "Unchanged OUTPUT: ...";
// `without` and `reported` (empty: left out) are already counted in the words of the records.
std::string importSummary(bool unchanged, const std::string& output, size_t marked, size_t unmarked, size_t cleared,
                          const std::string& without, const std::string& reported);

int importIntoDefinitions(std::string_view command, const ExchangeImportArgs& args, std::string_view kind,
                          const ExchangeWords& words,
                          const std::function<ExchangeRead(const std::filesystem::path&, const std::string&)>& read);

}  // namespace quorvel::cli
