// The editing panel: how it follows the selection of the tree, when edited text reaches the
// definition, and its commands. The boxes are the editing buffer: a definition takes a box's
// text when the box loses the focus. Every handler that changes the current definition first
// moves the focus to the tree, so the box that had it commits into its own definition.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeView>

#include "app/controls/BlockTreeModel.h"
#include "app/controls/BlockTreeView.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"
#include "app/controls/UserDialogs.h"
#include "app/controls/QtText.h"
#include "app/controls/TextBoxes.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

const char* const kAppTitle = QT_TRANSLATE_NOOP("quorvel::CQuorvelDlg", "Quorvel");  // caption of the clipboard messages

}  // namespace

const StringDef* CQuorvelDlg::definitionOrInsertFor(BlockTree::Item item) {
    uint32_t data = m_doc->tree().data(item);
    if (data == 0) return nullptr;  // a block
    // A string item whose number has no definition gets an empty one.
    return &m_doc->insertMissingString(static_cast<uint16_t>(data & 0xFFFF));
}

void CQuorvelDlg::OnSelChangedTree() {
    BlockTree::Item item = selectedItem();
    if (item != BlockTree::NONE) {
        moveFocusToTree();
        if (const StringDef* def = definitionOrInsertFor(item)) {
            showDefinitionUnmarkingBlank(*def);
        } else {
            showBlock();
        }
    }
    emit m_panelSignals->definitionShown();
}

void CQuorvelDlg::showBlock() {
    m_editDefaultText->setEnabled(false);
    m_editName->setEnabled(false);
    m_btnCopySymbol->setEnabled(false);
    m_editIndex->setEnabled(false);
    m_editDefaultText->setText16({});
    m_editName->setText16({});
    // Raises OnChangeTranslation while the previous definition is still current: the preview
    // keeps showing it.
    m_editTranslation->setText16({});
    m_checkTranslated->setChecked(false);
    m_editDescription->setText16({});
    m_editIndex->setText(QStringLiteral("-"));
    m_pCurrentDef = nullptr;
}

void CQuorvelDlg::showDefinitionUnmarkingBlank(const StringDef& def) {
    m_editName->setEnabled(true);
    m_btnCopySymbol->setEnabled(true);
    m_editIndex->setEnabled(true);
    m_editDefaultText->setEnabled(true);  // read-only for translators, but readable
    // Current before any box is filled, so the change handling below sees it.
    m_pCurrentDef = &def;
    m_editDefaultText->setText16(def.defaultText);
    m_editName->setText16(def.name);
    m_editTranslation->setText16(def.translation);
    if (isBlank(def.translation) && def.translated != 0) {
        StringDef unmarked = def;
        unmarked.translated = 0;
        m_doc->commitString(unmarked);
    }
    m_checkTranslated->setChecked(def.translated != 0);
    m_editDescription->setText16(def.description);
    m_editIndex->setText(QString::fromStdU16String(def.idText()));
    RefreshPreview();
}

// Kill-focus commits: the box's whole text, unchanged, through the working file.
void CQuorvelDlg::commitEdited(const StringDef& edited) {
    if (m_doc->commitString(edited)) m_doc->takeOverFreedLock();
}

void CQuorvelDlg::OnKillFocusName() {
    if (!m_pCurrentDef) return;
    StringDef edited = *m_pCurrentDef;
    edited.name = m_editName->text16();
    commitEdited(edited);
}

void CQuorvelDlg::OnKillFocusDefaultText() {
    if (!m_pCurrentDef) return;
    StringDef edited = *m_pCurrentDef;
    edited.defaultText = m_editDefaultText->text16();
    commitEdited(edited);
    emit m_panelSignals->defaultTextCommitted();
}

void CQuorvelDlg::OnKillFocusTranslation() {
    if (m_pCurrentDef) {
        StringDef edited = *m_pCurrentDef;
        edited.translation = m_editTranslation->text16();
        edited.translated = edited.translatedWhen(m_checkTranslated->isChecked());
        commitEdited(edited);
    }
    emit m_panelSignals->translationCommitted();
}

void CQuorvelDlg::OnKillFocusDescription() {
    if (!m_pCurrentDef) return;
    StringDef edited = *m_pCurrentDef;
    edited.description = m_editDescription->text16();
    commitEdited(edited);
}

void CQuorvelDlg::OnChangeTranslation() {
    // Only a change of the text counts: a repaint of its marks (spelling) leaves the box alone.
    QString text = m_editTranslation->toPlainText();
    if (text == m_translationSeen) return;
    m_translationSeen = std::move(text);
    if (m_pCurrentDef) {
        // Typing a translation checks the box; the definition's flag follows at the commit.
        m_checkTranslated->setChecked(!isBlank(m_editTranslation->text16()));
        RefreshPreview();
    }
    updateWindowTitle();
    emit m_panelSignals->translationEdited();
}

void CQuorvelDlg::OnTranslatedClicked() {
    if (m_pCurrentDef) {
        StringDef edited = *m_pCurrentDef;
        edited.translated = edited.translatedWhen(m_checkTranslated->isChecked());
        commitEdited(edited);
        RefreshPreview();
    }
    emit m_panelSignals->translationCommitted();
}

void CQuorvelDlg::OnCopyDefault() {
    // Only the box changes; the definition takes the text when the box next loses the focus.
    // One edit of the box, which Ctrl+Z takes back.
    if (m_pCurrentDef) m_editTranslation->replaceUndoably(m_editDefaultText->text16());
}

void CQuorvelDlg::OnInsertSpecial() {
    int chosen = m_comboSpecial->currentIndex();
    QString entry = chosen >= 0 ? m_comboSpecial->itemText(chosen) : QString();
    // The entries show their character first, some with a suffix; "<check>" stands for U+2194.
    QString insert = entry == QStringLiteral("<check>") ? QString(QChar(0x2194)) : entry.left(1);
    m_editTranslation->setFocus(Qt::OtherFocusReason);
    // One undoable edit at the caret as the user left it, replacing the selection.
    QTextCursor cursor = m_editTranslation->textCursor();
    if (insert.isEmpty()) cursor.removeSelectedText();
    else cursor.insertText(insert);
    m_editTranslation->setTextCursor(cursor);
}

void CQuorvelDlg::OnCopySymbol() {
    if (!m_pCurrentDef) return;
    const QString caption = tr(kAppTitle);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        m_hooks->message(this, tr("Cannot open the Clipboard"), caption, QMessageBox::Warning);
        return;
    }
    const QString symbol = QStringLiteral("S_") + toQString(m_pCurrentDef->name);
    clipboard->setText(symbol);
    // The clipboard reports no failure of its own: read the text back.
    if (clipboard->text() != symbol)
        m_hooks->message(this, tr("Unable to set Clipboard data, error: %1").arg(0), caption,
                         QMessageBox::Warning);
}

bool CQuorvelDlg::FindNextString(bool untranslatedOnly) {
    const BlockTree::Item selected = selectedItem();
    const BlockTree& tree = m_doc->tree();
    const BlockTree::Item start = selected != BlockTree::NONE ? selected : tree.firstTopLevel();
    moveFocusToTree();
    if (tree.empty()) return false;
    // Pre-order, circular: the start item itself is examined last.
    BlockTree::Item item = start;
    for (;;) {
        item = tree.nextInPreOrder(item);
        if (item == BlockTree::NONE) item = tree.firstTopLevel();
        if (const StringDef* def = definitionOrInsertFor(item); def && (!untranslatedOnly || def->translated == 0)) {
            if (item == selected) OnSelChangedTree();  // found again: shown afresh from its definition
            else selectItem(item);
            return true;
        }
        if (item == start) return false;
    }
}

void CQuorvelDlg::OnNextToTranslate() {
    if (!FindNextString(true))
        m_hooks->message(this, tr("No more non-translated strings have been found."),
                         tr("Search result"), QMessageBox::Information);
}

void CQuorvelDlg::OnNext() { FindNextString(false); }

BlockTree::Item CQuorvelDlg::selectedItem() const {
    const QModelIndexList rows = m_ctlTree->selectionModel()->selectedRows();
    return rows.isEmpty() ? BlockTree::NONE : m_treeModel->itemOf(rows.first());
}

void CQuorvelDlg::selectItem(BlockTree::Item item) {
    const QModelIndex index = m_treeModel->indexOf(item);
    if (!index.isValid()) {
        m_ctlTree->selectionModel()->clearSelection();
        return;
    }
    m_ctlTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_ctlTree->showItem(index);  // a collapsed parent opens, so the selected item is visible
}

}  // namespace quorvel
