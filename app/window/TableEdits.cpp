// Changes of the whole table that come from outside the editing panel.
#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"

namespace quorvel {

void CQuorvelDlg::editTable(const std::function<void(StringDefTable&)>& change) {
    OnKillFocusTranslation();  // what is in the box counts, as when the box is left
    m_doc->editStrings(change);
    if (m_pCurrentDef) showDefinitionUnmarkingBlank(*m_pCurrentDef);
    m_treeModel->allItemsChanged();
    emit m_panelSignals->tableEdited();
}

}  // namespace quorvel
