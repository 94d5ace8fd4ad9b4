#pragma once
// Reading only the table of a definition file, for jobs that need no tree (the export).
#include <filesystem>

#include "files/DefinitionFile.h"

namespace quorvel {

// What the table keeps of each record.
enum class RecordFields {
    All,
    // Id, default text, translation and translated flag: all the export needs. The name and the
    // description are checked as always but stepped over, which spares two strings a record.
    Texts,
};

// Reads a definition file as ReadDefinitions does, with the same checks, results and messages,
// but steps over its tree section instead of building it.
LoadResult readDefinitionTable(const std::filesystem::path& path, StringDefTable& table,
                               RecordFields fields = RecordFields::All);

}  // namespace quorvel
