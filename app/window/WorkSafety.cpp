// What keeps the translator's work safe around the save: the lock on the working file, a change
// made on disk behind the editor's back, the recovery file, and the save at the end of the
// session. Every save of the working file goes through saveWorkingFile here.
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <new>

#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"
#include "app/controls/UserDialogs.h"
#include "app/document/RecoveryFile.h"
#include "app/controls/TextBoxes.h"
#include "files/DefinitionFile.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"

namespace quorvel {

namespace {

// The longest time typed text stays only in memory while nothing commits it.
constexpr int kTypedTextDelayMs = 2 * 1000;

std::filesystem::path toPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// "NAME.conflict-DATE.strdef" beside the working file, not yet taken.
std::filesystem::path conflictFileFor(const std::filesystem::path& target) {
    const std::string stem = target.extension() == ".strdef" ? target.stem().native() : target.filename().native();
    const std::string date = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? std::string() : "-" + std::to_string(n);
        std::filesystem::path candidate = target.parent_path() / (stem + ".conflict-" + date + suffix + ".strdef");
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

}  // namespace

void CQuorvelDlg::connectRecovery() {
    // Each commit journals itself in the working file; typed text follows at the latest this
    // long after a keystroke, even while the typing goes on.
    m_typedTimer = new QTimer(this);
    m_typedTimer->setSingleShot(true);
    m_typedTimer->setInterval(kTypedTextDelayMs);
    connect(m_typedTimer, &QTimer::timeout, this, &CQuorvelDlg::updateRecoveryFile);
    connect(m_editTranslation, &QPlainTextEdit::textChanged, this, [this] {
        if (m_doc->isLoaded() && m_pCurrentDef && !m_typedTimer->isActive()) m_typedTimer->start();
    });
    connect(m_doc, &WorkingFile::recoveryFailed, this, [this](const QString& error) {
        // No box for this: it would come at every commit, and the save on closing is still to come.
        // Said in the status line once, so the translator knows a crash would lose the work.
        std::fprintf(stderr, "quorvel: cannot write the recovery file %s\n", error.toLocal8Bit().constData());
        if (!m_recoveryProblemShown) {
            m_recoveryProblemShown = true;
            showNotice(QStringLiteral("Unsaved work cannot be kept for recovery (%1): a crash would lose it").arg(error));
        }
    });
}

void CQuorvelDlg::commitBoxes() {
    if (!m_pCurrentDef) return;
    commitEdited(boxesDefinition());
}

StringDef CQuorvelDlg::boxesDefinition() const {
    // What the boxes would commit when they lose the focus.
    StringDef def = *m_pCurrentDef;
    def.name = m_editName->text16();
    def.defaultText = m_editDefaultText->text16();
    def.translation = m_editTranslation->text16();
    def.translated = def.translatedWhen(m_checkTranslated->isChecked());
    def.description = m_editDescription->text16();
    return def;
}

bool CQuorvelDlg::boxesDifferFromDefinition() const {
    return m_pCurrentDef && !(boxesDefinition() == *m_pCurrentDef);
}

void CQuorvelDlg::rememberSavedState() {
    m_doc->diskGuard().remember(toPath(m_doc->fileName()));
    markSaved();
}

bool CQuorvelDlg::updateRecoveryFile() {
    if (!m_doc->isLoaded()) return true;
    takeOverFreedLock();
    m_typedTimer->stop();
    if (m_pCurrentDef && boxesDifferFromDefinition()) return m_doc->keepTyped(boxesDefinition());
    return m_doc->journalNow();
}

void CQuorvelDlg::takeOverFreedLock() {
    // Opened anyway while another editor held the file: once that one is gone, this one holds
    // the lock, so that the next editor is told the file is being edited.
    if (m_doc->lock().held() || m_doc->isReadOnly() || m_doc->recoveryInstance().empty()) return;
    LockHolder holder;
    FileLock lock;
    if (lock.take(toPath(m_doc->fileName()), holder) == FileLock::Result::Taken) m_doc->lock() = std::move(lock);
}

void CQuorvelDlg::removeOwnRecoveryFile() { m_doc->removeOwnJournal(); }

bool CQuorvelDlg::takeLockFor(const QString& path, FileLock& lock, bool& readOnly, bool& heldByOther) {
    readOnly = false;
    heldByOther = false;
    if (m_doc->lock().held() && path == m_doc->fileName()) {  // opened again: the lock stays
        lock = std::move(m_doc->lock());
        return true;
    }
    LockHolder holder;
    // Where no lock can be made (a read-only folder) nobody can save there either: no question.
    if (lock.take(toPath(path), holder) != FileLock::Result::HeldByOther) return true;
    heldByOther = true;
    const QString who =
        holder.host.empty()
            ? QStringLiteral("another editor")
            : QStringLiteral("%1 on %2 (process %3) since %4 UTC")
                  .arg(QString::fromStdString(holder.user), QString::fromStdString(holder.host))
                  .arg(holder.pid)
                  .arg(QString::fromStdString(holder.since));
    const int choice = m_hooks->askChoice(
        this,
        QStringLiteral("\"%1\" is being edited by %2.\n\n"
                       "Open it read-only, open it anyway (each editor's save may then overwrite the "
                       "other's work), or cancel?")
            .arg(path, who),
        QStringLiteral("WARNING"),
        {QStringLiteral("Read-only"), QStringLiteral("Open anyway"), QStringLiteral("Cancel")}, 0);
    if (choice == 2) return false;
    readOnly = choice == 0;
    return true;
}

int CQuorvelDlg::askAboutWork(Asking asking, const QString& question, QStringList choices, int safeChoice) {
    if (asking == Asking::Nobody) return safeChoice;
    choices.append(QStringLiteral("Cancel"));
    return m_hooks->askChoice(this, question, QStringLiteral("WARNING"), choices, safeChoice);
}

CQuorvelDlg::SaveOutcome CQuorvelDlg::saveWorkingFile(Asking asking) {
    // Nothing changed here since the file was read or saved: it keeps its bytes. A file another
    // tool wrote may hold what this one leaves out (a trailer key it does not know) or lays out
    // otherwise; closing it unedited must not change it, nor use up a backup, nor ask anything
    // when it was opened read-only or changed on disk meanwhile.
    if (!m_doc->isModified() && !boxesDifferFromDefinition()) {
        m_bCloseSaveFailed = false;
        return SaveOutcome::Saved;
    }
    const std::filesystem::path target = toPath(m_doc->fileName());
    if (m_doc->isReadOnly()) {
        // A file opened read-only is never written; work typed into it is not dropped unasked.
        const std::filesystem::path beside = conflictFileFor(target);
        const int choice = askAboutWork(asking,
                                        QStringLiteral("\"%1\" is open read-only: your changes cannot be saved "
                                                       "to it.\n\nSave them beside it as \"%2\", discard them, or "
                                                       "cancel?")
                                            .arg(m_doc->fileName(), fromPath(beside.filename())),
                                        {QStringLiteral("Save beside"), QStringLiteral("Discard")}, 0);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) {
            removeOwnRecoveryFile();  // discarded on purpose
            return SaveOutcome::Saved;
        }
        return saveBeside(asking, beside);
    }
    if (m_doc->diskGuard().changedOnDisk(target)) {
        const std::filesystem::path beside = conflictFileFor(target);  // the name asked about is the one written
        const int choice = askAboutWork(asking,
                                        QStringLiteral("\"%1\" was changed on disk since it was opened or saved "
                                                       "here.\n\nOverwrite it with your definitions (its content "
                                                       "goes to backup 1), save yours beside it as \"%2\", or "
                                                       "cancel?")
                                            .arg(m_doc->fileName(), fromPath(beside.filename())),
                                        {QStringLiteral("Overwrite"), QStringLiteral("Save beside")}, 1);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) return saveBeside(asking, beside);
    }
    const SaveResult result = writeDefinitions(m_doc->tree(), m_doc->table(), target, SaveMode::Working);
    showMessages(saveMessages(result), asking);
    if (!result.ok()) return SaveOutcome::Failed;
    rememberSavedState();
    removeOwnRecoveryFile();
    m_bCloseSaveFailed = false;
    return SaveOutcome::Saved;
}

CQuorvelDlg::SaveOutcome CQuorvelDlg::saveBeside(Asking asking, const std::filesystem::path& beside) {
    const std::filesystem::path target = toPath(m_doc->fileName());
    const SaveResult result = writeDefinitions(m_doc->tree(), m_doc->table(), beside, SaveMode::External);
    showMessages(saveMessages(result), asking);
    if (!result.ok()) return SaveOutcome::Failed;
    // This state is safe now: closing later without further edits saves nothing more.
    markSaved();
    m_bCloseSaveFailed = false;
    showMessages({{"Your definitions were saved as \"" + beside.string() + "\". \"" + target.string() +
                       "\" keeps the content it was given on disk.",
                   "Notification", MessageIcon::Information}},
                 asking);
    return SaveOutcome::Saved;
}

void CQuorvelDlg::offerRecovery() {
    if (!m_doc->isLoaded() || m_doc->isReadOnly()) return;
    const std::filesystem::path target = toPath(m_doc->fileName());
    const std::filesystem::path offered = recovery::offered(target);
    if (offered.empty()) return;
    BlockTree tree;
    StringDefTable table;
    const LoadResult read = recovery::read(offered, tree, table);
    if (!read.ok()) {
        showMessage({"The unsaved work kept for \"" + target.string() + "\" cannot be read (" +
                         describeLoadFailure(read, offered) + "). It is left where it is.",
                     "WARNING", MessageIcon::Warning});
        return;
    }
    const size_t changed = recovery::countChangedStrings(m_doc->table(), table);
    table.foni = m_doc->table().foni;
    if (encodeDefinitions(tree, table) == encodeDefinitions(m_doc->tree(), m_doc->table())) {  // nothing the file lacks
        ::unlink(offered.c_str());
        return;
    }
    const QString when = QFileInfo(fromPath(offered)).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString later = recovery::changedSince(target, offered)
                              ? QStringLiteral(" The file was changed after that; what you restore replaces "
                                               "those changes when it is saved (the file as it is now goes "
                                               "to backup 1).")
                              : QString();
    const int choice = m_hooks->askChoice(
        this,
        QStringLiteral("\"%1\" has unsaved work from %2 that was never saved: %3 string(s) differ from the "
                       "file.%4\n\nRestore it, discard it, or keep it for later?")
            .arg(m_doc->fileName(), when)
            .arg(changed)
            .arg(later),
        QStringLiteral("Notification"),
        {QStringLiteral("Restore"), QStringLiteral("Discard"), QStringLiteral("Keep for later")}, 0);
    if (choice == 1) {
        ::unlink(offered.c_str());
        return;
    }
    if (choice == 2) {
        if (offered == recovery::fileFor(target)) recovery::keepForLater(target);
        return;
    }
    // Restored as a load would show it; it stays unsaved until the next save.
    m_pCurrentDef = nullptr;
    // Unsaved until the next save, as any other edit; journaled at once as the current work.
    m_treeModel->resetWith([&] {
        m_doc->replaceContent(tree, table, WorkingFile::Replacement::Unsaved);
        m_doc->clearForbidSaving();
    });
    showBlock();
    UpdateTreeHeading();
    updateWindowTitle();
    emit m_doc->fileLoaded();
    if (offered != recovery::fileFor(target, m_doc->recoveryInstance())) ::unlink(offered.c_str());
}

bool CQuorvelDlg::saveUnattended() {
    if (!m_doc->isLoaded()) return true;
    // The window may not be active: its boxes may get no focus-out event, so they commit here.
    commitBoxes();
    if (saveWorkingFile(Asking::Nobody) == SaveOutcome::Saved) return true;
    updateRecoveryFile();
    return false;
}

void CQuorvelDlg::endSession() {
    if (m_bEndingSession) return;
    // A question or message still open is answered with its default first; the save follows
    // when the command that asked has finished.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QTimer::singleShot(100, this, &CQuorvelDlg::endSession);
        return;
    }
    m_bEndingSession = true;
    saveUnattended();
    done(QDialog::Rejected);
}

}  // namespace quorvel
