/*
 * Turns a string id into a tree selection; an id without an item leaves the selection untouched.
 */
#include "app/controls/PanelContext.h"

#include "app/document/WorkingFile.h"

namespace quorvel {

bool PanelContext::selectString(uint16_t id) const {
    const BlockTree::Item item = firstItemOfString(doc->tree(), id);
    if (item == BlockTree::NONE) return false;
    panel->selectItem(item);
    return true;
}

}  // namespace quorvel
