// Changes of the whole table that come from outside the editing panel.
#include "app/BlockTreeModel.h"
#include "app/CQuorvelDlg.h"

namespace quorvel {

void CQuorvelDlg::editTable(const std::function<void(StringDefTable&)>& change) {
    OnKillFocusTranslation();  // what is in the box counts, as when the box is left
    change(m_table);
    if (m_pCurrentDef) showDefinition(*m_pCurrentDef);
    m_treeModel->allItemsChanged();
}

}  // namespace quorvel
