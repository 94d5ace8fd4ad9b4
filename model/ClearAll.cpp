/*
 * Sets ver separately because table.clear() leaves it, and empties the tree so that no item refers
 * to a removed definition.
 */
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

void clearAll(BlockTree& tree, StringDefTable& table) {
    table.clear();
    table.ver = StringDefTable::kInitialVer;
    tree.clear();
}

}  // namespace quorvel
