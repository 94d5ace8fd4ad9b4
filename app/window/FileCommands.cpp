// "Open", "Load", "Merge", "Save for external", the heading above the tree and the save when the
// window closes. Reading, saving and merging are done by files/; this side chooses the files,
// keeps the working file and its flags, and shows the messages.
#include <unistd.h>
#include "app/document/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/RecoveryFile.h"
#include "app/document/WorkingFile.h"
#include "app/controls/UserDialogs.h"
#include "app/settings/EditorSettings.h"
#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"
#include "files/TreeHeading.h"

namespace quorvel {

namespace {

const char* const kFileFilter = QT_TRANSLATE_NOOP("quorvel::CQuorvelDlg", "String definition files (*.strdef)");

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
    // The core gives one of three captions; its texts arrive in the user's language from its own catalog.
    const char* const captions[] = {QT_TR_NOOP("ERROR"), QT_TR_NOOP("WARNING"), QT_TR_NOOP("Notification")};
    QString caption = QString::fromStdString(message.caption);
    for (const char* known : captions)
        if (message.caption == known) caption = tr(known);
    m_hooks->message(this, QString::fromStdString(message.text), caption, iconOf(message.icon));
}

void CQuorvelDlg::showMessages(const std::vector<UserMessage>& messages, Asking asking) {
    for (const UserMessage& m : messages) {
        if (asking == Asking::User) showMessage(m);
        else std::fprintf(stderr, "quorvel: %s\n", m.text.c_str());  // nobody is there to read a box
    }
}

void CQuorvelDlg::UpdateTreeHeading() {
    m_staticHeading->setText(QString::fromStdString(treeHeadingText(m_doc->table())));
}

bool CQuorvelDlg::loadWorkingFile(LoadCommand command) {
    const bool opened = m_doc->load(command, m_questions);
    UpdateTreeHeading();
    updateWindowTitle();
    // The message box says what the format's messages say; the status line adds why.
    if (const LoadResult& read = m_doc->lastLoad(); !read.ok())
        showNotice(QString::fromStdString(describeLoadFailure(read, toPath(m_doc->fileName()))));
    // Work this editor saved beside the file (a change on disk, a file that may not be saved
    // over, the end of a session) is named each time the file opens, until it is gone.
    if (m_doc->isLoaded()) {
        const QFileInfo working(m_doc->fileName());
        const QStringList beside = QDir(working.absolutePath())
                                       .entryList({working.completeBaseName() + QStringLiteral(".conflict-*.strdef")},
                                                  QDir::Files, QDir::Name);
        if (!beside.isEmpty())
            showNotice(tr("Saved beside this file earlier, to compare and merge: %1").arg(beside.join(QStringLiteral(", "))));
    }
    // Said at once, not at the close: the file is open, but nothing can be saved over it.
    if (m_doc->isLoaded() && !m_doc->isReadOnly() && !m_doc->cannotWrite().isEmpty())
        showNotice(tr("\"%1\" cannot be saved where it is (%2): Save As (Ctrl+Shift+S) keeps your work "
                                  "elsewhere")
                       .arg(QFileInfo(m_doc->fileName()).fileName(), m_doc->cannotWrite()));
    return opened;
}

void CQuorvelDlg::OnLoad() {
    // Reading the working file again replaces what was done since: asked first (default No).
    if (m_doc->isLoaded()) {
        moveFocusToTree();
        commitBoxes();
        if (m_doc->isModified() &&
            !m_hooks->askYesNo(this,
                               tr("Load \"%1\" again and give up the changes made since it was read?")
                                   .arg(m_doc->fileName()),
                               tr("WARNING")))
            return;
    }
    loadWorkingFile(LoadCommand::Load);
}

void CQuorvelDlg::OnOpen() {
    const QString chosen = m_hooks->getOpenFileNameIn(this, tr(kFileFilter),
                                                      startFolder(FileDialogKind::Definitions));
    if (chosen.isEmpty()) return;
    rememberFolder(FileDialogKind::Definitions, chosen);
    openFile(chosen);
}

void CQuorvelDlg::openFile(const QString& path) {
    moveFocusToTree();  // the box being edited commits into the file loaded so far
    commitBoxes();      // also when the window is not active and no focus event comes
    // The file loaded so far keeps its edits: it is saved before another one replaces it.
    if (m_doc->isLoaded()) {
        switch (saveWorkingFile()) {
        case SaveOutcome::Saved: break;
        case SaveOutcome::Cancelled: return;
        case SaveOutcome::Failed: {
            // What is given up here can still be restored later, unless that fails too.
            const bool kept = updateRecoveryFile();
            if (!m_hooks->askYesNo(this,
                                   tr("The definitions could not be saved to \"%1\".\n"
                                                  "Open \"%2\" without saving them?%3")
                                       .arg(m_doc->fileName(), path,
                                            kept ? tr(" They are kept for recovery: opening \"%1\" "
                                                                  "again offers them.")
                                                       .arg(m_doc->fileName())
                                                 : tr(" They could not be kept for recovery "
                                                                  "either: they would be lost.")),
                                   tr("WARNING")))
                return;
            break;
        }
        }
    }
    FileLock lock;
    bool readOnly = false, heldByOther = false;
    if (!m_doc->takeLockFor(path, lock, readOnly, heldByOther, m_questions)) return;

    const QString previousName = m_doc->fileName();
    m_doc->setFileName(path);
    const bool previousReadOnlyChoice = m_doc->openReadOnly();
    m_doc->setOpenReadOnly(readOnly);
    if (!loadWorkingFile(LoadCommand::Open)) {
        m_doc->setFileName(previousName);  // not opened: the previous working file stays, with its lock
        m_doc->setOpenReadOnly(previousReadOnlyChoice);
        if (lock.held() && path == previousName) m_doc->lock() = std::move(lock);
        return;
    }
    m_doc->lock() = std::move(lock);
    // Every open file keeps a journal of its unsaved work, one that must not be saved over too
    // (until its work is saved beside it or discarded). Opened anyway or read-only beside
    // another editor: a journal of its own.
    const std::string instance = heldByOther ? std::to_string(::getpid()) : std::string();
    m_doc->setRecoveryTarget(toPath(m_doc->fileName()), instance, true);
    m_bCloseSaveFailed = false;  // that failure was about the file given up
    if (!m_doc->isLoaded()) {
        clearAll();
        UpdateTreeHeading();  // the heading follows the emptied table
        return;
    }
    if (!heldByOther) m_doc->offerRecovery(m_questions);
}

void CQuorvelDlg::OnMerge() {
    if (!m_doc->isLoaded()) return;
    const QString chosen = m_hooks->getOpenFileNameIn(this, tr(kFileFilter),
                                                      startFolder(FileDialogKind::Definitions));
    if (chosen.isEmpty()) return;
    rememberFolder(FileDialogKind::Definitions, chosen);

    m_doc->merge(chosen, m_questions);
}

void CQuorvelDlg::OnSave() {
    if (!m_doc->isLoaded()) return;
    moveFocusToTree();  // the box being edited commits first
    if (m_doc->isReadOnly() || !m_doc->cannotWrite().isEmpty()) {
        OnSaveAs();
        return;
    }
    if (saveWorkingFile() == SaveOutcome::Saved)
        showNotice(tr("Saved \"%1\"").arg(m_doc->fileName()));
    updateWindowTitle();
}

void CQuorvelDlg::OnSaveAs() {
    if (!m_doc->isLoaded()) return;
    moveFocusToTree();
    commitBoxes();
    // Where the file is, unless that folder cannot be written: then the folder of the file dialogs.
    QString suggested = m_doc->fileName();
    if (!m_doc->cannotWrite().isEmpty()) {
        const QString folder = startFolder(FileDialogKind::Definitions);
        suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QFileInfo(suggested).fileName());
    }
    const QString chosen = m_hooks->getSaveFileNameFor(this, tr(kFileFilter), QStringLiteral("strdef"), suggested);
    if (chosen.isEmpty()) return;
    rememberFolder(FileDialogKind::Definitions, chosen);
    if (m_doc->saveAs(chosen, m_questions) == SaveOutcome::Saved) {
        m_bCloseSaveFailed = false;
        showNotice(tr("Saved as \"%1\"").arg(chosen));
    }
    updateWindowTitle();
}

void CQuorvelDlg::OnSaveForExternal() {
    if (m_doc->isReadOnly()) return;
    const SaveResult result = writeDefinitions(m_doc->tree(), m_doc->table(), kLanguageFileName, SaveMode::External);
    showMessages(saveMessages(result));
}

bool CQuorvelDlg::OnDestroy() {
    if (!m_doc->isLoaded()) return true;
    moveFocusToTree();  // the box being edited commits first
    commitBoxes();
    // Every close tries to save; only a close whose save failed before and fails again asks.
    switch (saveWorkingFile()) {
    case SaveOutcome::Saved: return true;
    case SaveOutcome::Cancelled: return false;
    case SaveOutcome::Failed: break;
    }
    // The work survives in the recovery file whatever is answered, unless that fails too.
    const bool kept = updateRecoveryFile();
    if (m_bCloseSaveFailed &&
        m_hooks->askYesNo(this,
                          tr("The definitions could not be saved to \"%1\".\n"
                                         "Close without saving them? %2")
                              .arg(m_doc->fileName(),
                                   kept ? tr("They are kept for recovery when the file is next opened.")
                                        : tr("They could not be kept for recovery either: closing "
                                                         "now loses them.")),
                          tr("WARNING")))
        return true;
    // The error has been shown; the window stays open so nothing is lost.
    m_bCloseSaveFailed = true;
    return false;
}

void CQuorvelDlg::done(int result) {
    if (!m_bEndingSession && !OnDestroy()) return;
    rememberOnClose();
    m_doc->lock().release();
    m_typedTimer->stop();
    QDialog::done(result);
}

}  // namespace quorvel
