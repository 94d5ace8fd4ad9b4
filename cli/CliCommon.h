#pragma once
// Small helpers the batch commands share: loading and saving definition files with the error
// printed the same way everywhere ("quorvel-cli CMD: FILE: cause").
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "device/TextPool.h"
#include "files/SaveDefinitions.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::cli {

// Prints "quorvel-cli <command>: <message>" and a line break to stderr.
void printError(std::string_view command, std::string_view message);
// Prints "quorvel-cli <command>: warning: <message>" and a line break to stderr.
void printWarning(std::string_view command, std::string_view message);

// "none", or each set flag in words, joined by ", ".
std::string flagWords(TextFlags flags);
// "U+0041 U+00E4", and "and N more" after the first `shown`.
std::string codeUnitList(const std::vector<uint16_t>& units, size_t shown);

// Reads a definition file into tree and table. On failure prints which file and why (the
// refusal, where it was detected, or the system's error text) and returns false.
bool loadDefinitionsOrReport(std::string_view command, const std::filesystem::path& file, BlockTree& tree,
                             StringDefTable& table);

// Saves as the editor does (see SaveDefinitions). On failure prints the file and the cause and
// returns false.
bool saveDefinitionsOrReport(std::string_view command, const BlockTree& tree, StringDefTable& table,
                             const std::filesystem::path& target, SaveMode mode);

}  // namespace quorvel::cli
