#pragma once
// Reading only the table of a definition file, for jobs that need no tree (the export).
#include <filesystem>

#include "files/DefinitionFile.h"

namespace quorvel {

// Reads a definition file as ReadDefinitions does, with the same checks, results and messages,
// but steps over its tree section instead of building it.
LoadResult readDefinitionTable(const std::filesystem::path& path, StringDefTable& table);

}  // namespace quorvel
