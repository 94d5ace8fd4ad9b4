#include "app/WindowTitle.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTimer>

#include "app/BlockTreeModel.h"
#include "app/CQuorvelDlg.h"
#include "app/TextBoxes.h"

namespace quorvel {

QString windowTitleFor(const QString& filePath, bool modified, bool readOnly) {
    const QString caption = QString::fromLatin1(CQuorvelDlg::kCaption);
    if (filePath.isEmpty()) return caption;
    QString name = QFileInfo(filePath).fileName();
    if (modified) name += QLatin1Char('*');
    if (readOnly) name += QStringLiteral(" (read-only)");
    return name + QStringLiteral(" \u2013 ") + caption;
}

bool CQuorvelDlg::hasUnsavedChanges() const {
    if (!m_bLoaded || m_bReadOnly) return false;
    // Typing not yet committed counts: closing the window would save it.
    if (m_pCurrentDef && (m_editTranslation->text16() != std::u16string_view(m_pCurrentDef->translation) ||
                          (m_checkTranslated->isChecked() ? 1 : 0) != (m_pCurrentDef->translated != 0 ? 1 : 0)))
        return true;
    if (m_bTreeChanged || m_tableDiffers) return true;
    for (const uint16_t id : m_shownSinceCompare) {
        const StringDef* now = m_table.find(id);
        const StringDef* saved = m_savedTable.find(id);
        if (!now || !saved ? now != saved : !(*now == *saved)) return true;
    }
    return false;
}

void CQuorvelDlg::markSaved() {
    m_savedTable = m_table;
    m_bTreeChanged = false;
    m_tableDiffers = false;
    m_shownSinceCompare.clear();
    updateWindowTitle();
}

void CQuorvelDlg::showTitle() {
    setWindowTitle(windowTitleFor(m_bLoaded ? m_strFileName : QString(), hasUnsavedChanges(), m_bReadOnly));
}

void CQuorvelDlg::updateWindowTitle() {
    if (m_pCurrentDef && (m_shownSinceCompare.empty() || m_shownSinceCompare.back() != m_pCurrentDef->id))
        m_shownSinceCompare.push_back(m_pCurrentDef->id);
    showTitle();
    // Changes made elsewhere (a merge, a render's trim, generating sources) show after the
    // whole compare.
    if (m_titleCompareTimer) m_titleCompareTimer->start();
}

void CQuorvelDlg::compareTableForTitle() {
    m_tableDiffers = m_bLoaded && !(m_table == m_savedTable);
    m_shownSinceCompare.clear();  // the next title update adds the current one again
    showTitle();
}

void CQuorvelDlg::followChangesInTitle() {
    m_titleCompareTimer = new QTimer(this);
    m_titleCompareTimer->setSingleShot(true);
    m_titleCompareTimer->setInterval(200);
    connect(m_titleCompareTimer, &QTimer::timeout, this, &CQuorvelDlg::compareTableForTitle);
    // Connected after the handlers of the message map, so the title sees what they did.
    connect(m_editTranslation, &QPlainTextEdit::textChanged, this, &CQuorvelDlg::updateWindowTitle);
    for (MultiLineBox* box : {m_editTranslation, m_editDefaultText, m_editDescription})
        connect(box, &MultiLineBox::killFocus, this, &CQuorvelDlg::updateWindowTitle);
    connect(m_editName, &SingleLineBox::killFocus, this, &CQuorvelDlg::updateWindowTitle);
    connect(m_checkTranslated, &QCheckBox::toggled, this, &CQuorvelDlg::updateWindowTitle);
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, &CQuorvelDlg::updateWindowTitle);
    // A render trims the translations it takes, in the table.
    connect(this, &CQuorvelDlg::glyphsRendered, this, &CQuorvelDlg::updateWindowTitle);
}

}  // namespace quorvel
