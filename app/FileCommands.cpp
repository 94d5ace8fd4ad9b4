// "Open", "Load", "Merge", "Save for external", the heading above the tree and the save when the
// window closes. Reading, saving and merging are done by files/; this side chooses the files,
// keeps the working file and its flags, and shows the messages.
#include <QFile>
#include <QLabel>
#include <QTreeView>
#include <filesystem>
#include <utility>

#include "app/BlockTreeModel.h"
#include "app/CQuorvelDlg.h"
#include "app/DialogHooks.h"
#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"
#include "files/TreeHeading.h"

namespace quorvel {

namespace {

const char* const kFileFilter = "String definition files (*.strdef)";

std::filesystem::path toPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void CQuorvelDlg::showMessage(const UserMessage& message) {
    m_hooks->message(this, QString::fromStdString(message.text), QString::fromStdString(message.caption),
                     iconOf(message.icon));
}

void CQuorvelDlg::showMessages(const std::vector<UserMessage>& messages) {
    for (const UserMessage& m : messages) showMessage(m);
}

void CQuorvelDlg::UpdateTreeHeading() {
    m_staticHeading->setText(QString::fromStdString(TreeHeadingText(m_table)));
}

bool CQuorvelDlg::loadWorkingFile(LoadCommand command) {
    const bool wasLoaded = m_bLoaded;
    const bool wasReadOnly = m_bReadOnly;
    m_bLoaded = false;
    m_bReadOnly = true;  // until a file with foni 0 has been read completely

    // The read empties the table: no box may commit into a definition it removed.
    StringDef* const previousDef = std::exchange(m_pCurrentDef, nullptr);
    BlockTree loaded;
    const LoadResult result = ReadDefinitions(toPath(m_strFileName), loaded, m_table);
    const bool opened = result.status != LOAD_OPEN_ERROR;
    if (opened) {
        m_treeModel->resetWith([&] { std::swap(m_tree, loaded); });
    } else {
        // The file could not be opened and nothing was touched: the state stays as it was.
        m_bLoaded = wasLoaded;
        m_bReadOnly = wasReadOnly;
        m_pCurrentDef = previousDef;
    }

    const int32_t foni = m_table.foni;
    if (result.ok()) {
        m_bReadOnly = foni != 0;
        m_table.foni = 0;
        m_bLoaded = true;
    }
    showMessages(loadMessages(result, toPath(m_strFileName), command, opened ? foni : 0));
    UpdateTreeHeading();
    if (opened) emit workingFileLoaded();
    return opened;
}

void CQuorvelDlg::OnLoad() { loadWorkingFile(LoadCommand::Load); }

void CQuorvelDlg::OnOpen() {
    const QString chosen = m_hooks->getOpenFileName(this, QString::fromLatin1(kFileFilter));
    if (chosen.isEmpty()) return;
    openFile(chosen);
}

void CQuorvelDlg::openFile(const QString& path) {
    // The file loaded so far keeps its edits: it is saved before another one replaces it.
    if (m_bLoaded && !saveWorkingFile()) return;
    const QString previousName = std::exchange(m_strFileName, path);
    if (!loadWorkingFile(LoadCommand::Open)) {
        m_strFileName = previousName;  // not opened: the previous working file stays
        return;
    }
    if (!m_bLoaded) {
        clearAll();
        UpdateTreeHeading();  // the heading follows the emptied table
    }
}

void CQuorvelDlg::OnMerge() {
    if (!m_bLoaded) return;
    const QString chosen = m_hooks->getOpenFileName(this, QString::fromLatin1(kFileFilter));
    if (chosen.isEmpty()) return;

    // The merged tree arrives in a tree of its own and replaces the shown one only when the
    // merge went through; a refused merge leaves tree, selection and table as they were.
    BlockTree merged;
    const StringDefTable before = m_table;  // for the report of what the merge changed
    const MergeResult result = MergeFile(toPath(chosen), toPath(m_strFileName), merged, m_table);
    if (result.ok()) {
        m_pCurrentDef = nullptr;  // the table's definitions were exchanged
        m_treeModel->resetWith([&] { std::swap(m_tree, merged); });
        UpdateTreeHeading();
    }
    showMessages(mergeMessages(result, toPath(chosen)));
    if (result.ok()) emit definitionsMerged(before);
}

bool CQuorvelDlg::saveWorkingFile() {
    if (m_bReadOnly) return true;  // a file opened read-only is never written
    const SaveResult result = SaveDefinitions(m_tree, m_table, toPath(m_strFileName), SaveMode::Working);
    showMessages(saveMessages(result));
    return result.ok();
}

void CQuorvelDlg::OnSaveForExternal() {
    if (m_bReadOnly) return;
    const SaveResult result = SaveDefinitions(m_tree, m_table, kLanguageFileName, SaveMode::External);
    showMessages(saveMessages(result));
}

bool CQuorvelDlg::OnDestroy() {
    if (!m_bLoaded) return true;
    moveFocusToTree();  // the box being edited commits first
    if (m_bCloseSaveFailed &&
        m_hooks->askYesNo(this,
                          QStringLiteral("The definitions could not be saved to \"%1\".\n"
                                         "Close without saving them?")
                              .arg(m_strFileName),
                          QStringLiteral("WARNING")))
        return true;
    if (saveWorkingFile()) return true;
    // The error has been shown; the window stays open so nothing is lost.
    m_bCloseSaveFailed = true;
    return false;
}

void CQuorvelDlg::done(int result) {
    if (!OnDestroy()) return;
    QDialog::done(result);
}

}  // namespace quorvel
