#pragma once
// Merging a newer release of the definitions into the loaded ones, keeping the translations
// already made.
#include <cstdint>
#include <filesystem>

#include "files/DefinitionFile.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

enum MergeStatus : int {
    MERGE_OK = 0,
    MERGE_SAME_FILE = 1,      // the chosen file is the working file itself (exact path text)
    MERGE_LOAD_FAILED = 2,    // the chosen file was not read; see MergeResult::load
    MERGE_OLDER_VERSION = 3,  // the chosen file's ver is lower than the loaded one's
};

struct MergeResult {
    MergeStatus status = MERGE_OK;
    LoadResult load;             // the reading of the chosen file (mergeFile only)
    uint16_t incomingVer = 0;    // ver of the chosen file
    uint16_t currentVer = 0;     // ver of the loaded definitions before the merge
    bool ok() const { return status == MERGE_OK; }
};

// The merge rules for one definition of the merged file (`incoming`) against the one with the
// same id that was loaded before (`previous`; an empty definition where there was none):
// a blank translation is not translated; an untranslated definition takes over a translated
// previous one's translation and flag; a changed default text is not translated.
void applyMergeRules(StringDef& incoming, const StringDef& previous);

// Merges incomingTree/incomingTable (a file read with ReadDefinitions) into tree/table:
// unless the incoming ver is lower than table.ver (MERGE_OLDER_VERSION, nothing changed),
// tree becomes a copy of incomingTree, table takes the incoming definitions and header values,
// and each definition gets its translation by the merge rules from the one it replaces.
// incomingTable ends up holding the previous definitions. References into table die.
MergeResult mergeDefinitions(BlockTree& tree, StringDefTable& table,
                             const BlockTree& incomingTree, StringDefTable& incomingTable);

// The whole merge of a chosen file while `workingFile` is loaded in tree/table: refuses the
// working file itself (MERGE_SAME_FILE), reads the chosen file into a scratch tree and table
// (MERGE_LOAD_FAILED with its LoadResult), then mergeDefinitions.
MergeResult mergeFile(const std::filesystem::path& chosen, const std::filesystem::path& workingFile,
                      BlockTree& tree, StringDefTable& table);

}  // namespace quorvel
