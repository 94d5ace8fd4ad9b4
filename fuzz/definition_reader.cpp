// Fuzzes the definition file reader with arbitrary bytes. Whatever it loads must be written and
// read back to the same tree and table: writing the reloaded data gives the identical bytes.
// Every loaded tree is also copied the way a merge copies it, which must not change it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/DefinitionFile.h"
#include "files/Merge.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "definition_reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BlockTree tree;
    StringDefTable table;
    const LoadResult load = readDefinitionsFromBytes(std::span<const uint8_t>(data, size), tree, table);
    if (!load.ok()) {
        if (load.offset > size) fail("a refusal points beyond the end of the data");
        return 0;
    }

    const std::vector<uint8_t> written = encodeDefinitions(tree, table);
    BlockTree reloadedTree;
    StringDefTable reloadedTable;
    if (!readDefinitionsFromBytes(written, reloadedTree, reloadedTable).ok()) fail("a written file does not load");
    if (reloadedTree.size() != tree.size() || reloadedTable.count() != table.count()) fail("items or records lost");
    if (encodeDefinitions(reloadedTree, reloadedTable) != written) fail("writing the reloaded file changes its bytes");

    // A merge of the loaded file into nothing copies its tree item by item.
    BlockTree merged;
    StringDefTable mergedTable;
    mergedTable.ver = 0;
    if (!mergeDefinitions(merged, mergedTable, reloadedTree, reloadedTable).ok()) fail("a merge into nothing is refused");
    StringDefTable noRecords;
    if (encodeDefinitions(merged, noRecords) != encodeDefinitions(tree, noRecords)) fail("the merged tree differs");
    return 0;
}
