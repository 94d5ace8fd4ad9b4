#include "cli/CliCommon.h"

#include <iostream>

#include "files/DefinitionFile.h"
#include "files/Messages.h"
#include "font/StringChecks.h"

namespace quorvel::cli {

void printError(std::string_view command, std::string_view message) {
    std::cerr << "quorvel-cli " << command << ": " << message << '\n';
}

void printWarning(std::string_view command, std::string_view message) {
    std::cerr << "quorvel-cli " << command << ": warning: " << message << '\n';
}

std::string flagWords(TextFlags flags) {
    if (flags == 0) return "none";
    std::string text;
    for (const std::string& word : TextFlagWords(flags)) text += (text.empty() ? "" : ", ") + word;
    return text;
}

std::string codeUnitList(const std::vector<uint16_t>& units, size_t shown) {
    std::string text;
    for (size_t i = 0; i < units.size() && i < shown; ++i)
        text += (i ? " " : "") + codeUnitNumber(static_cast<char16_t>(units[i]));
    if (units.size() > shown) text += " and " + std::to_string(units.size() - shown) + " more";
    return text;
}

bool loadDefinitionsOrReport(std::string_view command, const std::filesystem::path& file, BlockTree& tree,
                             StringDefTable& table) {
    const LoadResult result = ReadDefinitions(file, tree, table);
    if (result.ok()) return true;
    printError(command, describeLoadFailure(result, file));
    return false;
}

bool saveDefinitionsOrReport(std::string_view command, const BlockTree& tree, StringDefTable& table,
                             const std::filesystem::path& target, SaveMode mode) {
    const SaveResult result = SaveDefinitions(tree, table, target, mode);
    for (const UserMessage& message : saveMessages(result)) printError(command, message.text);
    return result.ok();
}

}  // namespace quorvel::cli
