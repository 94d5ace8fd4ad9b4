#include "app/window/WindowTitle.h"

#include <QCheckBox>
#include <QFileInfo>

#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"
#include "app/controls/TextBoxes.h"

namespace quorvel {

QString windowTitleFor(const QString& filePath, bool modified, bool readOnly) {
    const QString caption = CQuorvelDlg::tr(CQuorvelDlg::kCaption);
    if (filePath.isEmpty()) return caption;
    QString name = QFileInfo(filePath).fileName();
    if (modified) name += QLatin1Char('*');
    if (readOnly) name += CQuorvelDlg::tr(" (read-only)");
    return name + QStringLiteral(" \u2013 ") + caption;
}

bool CQuorvelDlg::hasUnsavedChanges() const {
    if (!m_doc->isLoaded() || m_doc->isReadOnly()) return false;
    // Typing not yet committed counts: closing the window would save it.
    if (m_pCurrentDef && (m_editTranslation->text16() != std::u16string_view(m_pCurrentDef->translation) ||
                          (m_checkTranslated->isChecked() ? 1 : 0) != (m_pCurrentDef->translated != 0 ? 1 : 0)))
        return true;
    return m_doc->isModified();
}

void CQuorvelDlg::markSaved() {
    m_doc->markSaved();
    updateWindowTitle();
}

void CQuorvelDlg::showTitle() {
    // A file that cannot be written where it is reads as read-only too.
    setWindowTitle(windowTitleFor(m_doc->isLoaded() ? m_doc->fileName() : QString(), hasUnsavedChanges(),
                                  m_doc->isReadOnly() || (m_doc->isLoaded() && !m_doc->cannotWrite().isEmpty())));
}

void CQuorvelDlg::updateWindowTitle() { showTitle(); }

void CQuorvelDlg::followChangesInTitle() {
    // Typing updates the title from OnChangeTranslation, once the box's flag follows the text.
    connect(m_checkTranslated, &QCheckBox::toggled, this, &CQuorvelDlg::updateWindowTitle);
    // Every change of the definitions, wherever it comes from (a commit, a merge, a fill from
    // the memory, a render's trim), tells whether the file is still as saved.
    connect(m_doc, &WorkingFile::modifiedChanged, this, &CQuorvelDlg::updateWindowTitle);
    connect(m_doc, &WorkingFile::stringChanged, this, &CQuorvelDlg::updateWindowTitle);
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, &CQuorvelDlg::updateWindowTitle);
}

}  // namespace quorvel
