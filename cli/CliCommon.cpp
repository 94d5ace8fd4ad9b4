#include "cli/CliCommon.h"

#include <iostream>

#include "files/DefinitionFile.h"
#include "files/Messages.h"

namespace quorvel::cli {

void printError(std::string_view command, std::string_view message) {
    std::cerr << "quorvel-cli " << command << ": " << message << '\n';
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
