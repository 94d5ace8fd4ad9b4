// The four moves of the selected item (developer commands) and the emptying of tree and table.
#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"

namespace quorvel {

template <class Move>
void CQuorvelDlg::moveSelected(Move move) {
    const BlockTree::Item item = selectedItem();
    if (item == BlockTree::NONE) return;
    // The move makes a copy at the new place and removes the original; the view keeps every
    // other item where it was, expanded blocks included.
    const BlockTree::Item moved = m_treeModel->restructureWith([&] { return move(m_doc->treeForEditing(), item); });
    if (moved == BlockTree::NONE) return;  // precondition not met: nothing changed
    // Shows the moved item again in the panel, with its own subtree collapsed.
    selectItem(moved);
    m_doc->treeEdited();
    updateWindowTitle();
}

void CQuorvelDlg::moveUp() { moveSelected(quorvel::moveUp); }
void CQuorvelDlg::moveDown() { moveSelected(quorvel::moveDown); }
void CQuorvelDlg::moveOut() { moveSelected(quorvel::moveOut); }
void CQuorvelDlg::moveIntoNext() { moveSelected(quorvel::moveIntoNext); }

void CQuorvelDlg::clearAll() { m_doc->clear(); }

}  // namespace quorvel
