/*
 * Replaces the loaded tree and definitions with those of a newer file, then walks the new table to
 * bring back earlier translations by id. mergeFile does the checks and reading that can fail on
 * scratch objects, so a refused or unreadable file leaves the loaded data as it was.
 */
#include "files/Merge.h"

#include "model/Trim.h"

namespace quorvel {

void applyMergeRules(StringDef& incoming, const StringDef& previous) {
    if (isBlank(incoming.translation)) incoming.translated = 0;
    // Needs the blank check above: an incoming definition flagged translated but with a blank text
    // is cleared first, and so can still take over the previous translation.
    if (incoming.translated == 0 && previous.translated != 0) {
        incoming.translated = previous.translated;
        incoming.translation = previous.translation;  // as stored, untrimmed
    }
    // Has to come last, as it also clears a flag just taken over. Previous "Hello"/"Hallo"/1 and
    // incoming "Hello!"/""/1 end as "Hallo" with translated 0: the old text stays as a draft.
    if (incoming.defaultText != previous.defaultText) incoming.translated = 0;
}

MergeResult mergeDefinitions(BlockTree& tree, StringDefTable& table,
                             const BlockTree& incomingTree, StringDefTable& incomingTable) {
    MergeResult result;
    result.incomingVer = incomingTable.ver;
    result.currentVer = table.ver;
    if (incomingTable.ver < table.ver) {
        result.status = MERGE_OLDER_VERSION;
        return result;
    }

    tree.clear();
    for (BlockTree::Item top = incomingTree.firstTopLevel(); top != BlockTree::NONE; top = incomingTree.nextSibling(top))
        copySubtree(incomingTree, top, tree, tree.insertLast(BlockTree::NONE));

    table.swap(incomingTable);  // table: the merged file's definitions; incomingTable: the previous ones
    const StringDef none;       // stands for a definition the previous table did not have
    for (auto& [id, def] : table) {
        const StringDef* previous = incomingTable.find(id);
        applyMergeRules(def, previous ? *previous : none);
    }
    return result;
}

MergeResult mergeFile(const std::filesystem::path& chosen, const std::filesystem::path& workingFile,
                      BlockTree& tree, StringDefTable& table) {
    MergeResult result;
    if (chosen.native() == workingFile.native()) {  // the exact text, letter case included
        result.status = MERGE_SAME_FILE;
        return result;
    }
    BlockTree incomingTree;
    StringDefTable incomingTable;
    result.load = ReadDefinitions(chosen, incomingTree, incomingTable);
    if (!result.load.ok()) {
        result.status = MERGE_LOAD_FAILED;
        return result;
    }
    // mergeDefinitions returns a fresh result with a default load, so the real one is kept aside
    // and put back.
    LoadResult load = result.load;
    result = mergeDefinitions(tree, table, incomingTree, incomingTable);
    result.load = load;
    return result;
}

}  // namespace quorvel
