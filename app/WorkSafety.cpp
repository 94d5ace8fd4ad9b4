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

#include "app/BlockTreeModel.h"
#include "app/CQuorvelDlg.h"
#include "app/DialogHooks.h"
#include "app/RecoveryFile.h"
#include "app/TextBoxes.h"
#include "files/DefinitionFile.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"

namespace quorvel {

namespace {

// The longest time typed text stays only in memory while nothing commits it.
constexpr int kRecoveryIntervalMs = 30 * 1000;

std::filesystem::path toPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

QByteArray hashOf(const std::vector<uint8_t>& bytes) {
    return contentHashOf(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())));
}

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
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setInterval(kRecoveryIntervalMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, &CQuorvelDlg::updateRecoveryFile);
    m_recoveryTimer->start();
    // Each commit of an edited text, after the dialog's own handler has taken it.
    for (MultiLineBox* box : {m_editDefaultText, m_editTranslation, m_editDescription})
        connect(box, &MultiLineBox::killFocus, this, [this, box] {
            if (box->document()->isModified()) updateRecoveryFile();
        });
    connect(m_editName, &SingleLineBox::killFocus, this, [this] {
        if (m_editName->isModified()) updateRecoveryFile();
    });
    connect(m_checkTranslated, &QCheckBox::clicked, this, &CQuorvelDlg::updateRecoveryFile);
}

void CQuorvelDlg::commitBoxes() {
    if (!m_pCurrentDef) return;
    OnKillFocusName();
    OnKillFocusDefaultText();
    OnKillFocusTranslation();
    OnKillFocusDescription();
}

StringDefTable CQuorvelDlg::currentTable() const {
    StringDefTable table = m_table;
    if (m_pCurrentDef) {
        // What the boxes would commit when they lose the focus.
        StringDef& def = table.findOrInsert(m_pCurrentDef->id);
        def.name = m_editName->text16();
        def.defaultText = m_editDefaultText->text16();
        def.translation = m_editTranslation->text16();
        def.translated = def.translatedWhen(m_checkTranslated->isChecked());
        def.description = m_editDescription->text16();
    }
    return table;
}

QByteArray CQuorvelDlg::currentStateHash() const {
    StringDefTable table = currentTable();
    try {
        return hashOf(encodeDefinitions(m_tree, table));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void CQuorvelDlg::rememberSavedState() {
    m_diskGuard.remember(toPath(m_strFileName));
    m_savedStateHash = currentStateHash();
    m_recoveredStateHash.clear();
    markSaved();
}

bool CQuorvelDlg::updateRecoveryFile() {
    if (!m_bLoaded) return true;
    takeOverFreedLock();
    // A file that must not be saved over keeps no recovery file (none is offered for it); a
    // session opened read-only beside another editor keeps its own, for the work it would save
    // beside the file.
    if (m_bReadOnly && m_recoveryInstance.empty()) return currentStateHash() == m_savedStateHash;
    const std::filesystem::path target = toPath(m_strFileName);
    const QByteArray state = currentStateHash();
    if (state == m_savedStateHash) {
        // Nothing unsaved (any more): a recovery file written here has nothing left to keep.
        if (!m_recoveredStateHash.isEmpty()) recovery::remove(target, m_recoveryInstance);
        m_recoveredStateHash.clear();
        return true;
    }
    if (state == m_recoveredStateHash) return true;
    const std::string error = recovery::write(target, m_recoveryInstance, m_tree, currentTable());
    if (!error.empty()) {
        // No box for this: it would come at every commit, and the save on closing is still to come.
        // Said in the status line once, so the translator knows a crash would lose the work.
        std::fprintf(stderr, "quorvel: cannot write the recovery file %s\n", error.c_str());
        if (!m_recoveryProblemShown) {
            m_recoveryProblemShown = true;
            showNotice(QStringLiteral("Unsaved work cannot be kept for recovery (%1): a crash would lose it")
                           .arg(QString::fromStdString(error)));
        }
        return false;
    }
    m_recoveredStateHash = state;
    m_recoveryFileIsOurs = true;
    return true;
}

void CQuorvelDlg::takeOverFreedLock() {
    // Opened anyway while another editor held the file: once that one is gone, this one holds
    // the lock, so that the next editor is told the file is being edited.
    if (m_lock.held() || m_bReadOnly || m_recoveryInstance.empty()) return;
    LockHolder holder;
    FileLock lock;
    if (lock.take(toPath(m_strFileName), holder) == FileLock::Result::Taken) m_lock = std::move(lock);
}

void CQuorvelDlg::removeOwnRecoveryFile() {
    if (m_recoveryFileIsOurs) recovery::remove(toPath(m_strFileName), m_recoveryInstance);
    m_recoveryFileIsOurs = false;
}

bool CQuorvelDlg::takeLockFor(const QString& path, FileLock& lock, bool& readOnly, bool& heldByOther) {
    readOnly = false;
    heldByOther = false;
    if (m_lock.held() && path == m_strFileName) {  // opened again: the lock stays
        lock = std::move(m_lock);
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
    if (currentStateHash() == m_savedStateHash) {
        m_bCloseSaveFailed = false;
        return SaveOutcome::Saved;
    }
    const std::filesystem::path target = toPath(m_strFileName);
    if (m_bReadOnly) {
        // A file opened read-only is never written; work typed into it is not dropped unasked.
        const std::filesystem::path beside = conflictFileFor(target);
        const int choice = askAboutWork(asking,
                                        QStringLiteral("\"%1\" is open read-only: your changes cannot be saved "
                                                       "to it.\n\nSave them beside it as \"%2\", discard them, or "
                                                       "cancel?")
                                            .arg(m_strFileName, fromPath(beside.filename())),
                                        {QStringLiteral("Save beside"), QStringLiteral("Discard")}, 0);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) {
            removeOwnRecoveryFile();  // discarded on purpose
            return SaveOutcome::Saved;
        }
        return saveBeside(asking, beside);
    }
    if (m_diskGuard.changedOnDisk(target)) {
        const std::filesystem::path beside = conflictFileFor(target);  // the name asked about is the one written
        const int choice = askAboutWork(asking,
                                        QStringLiteral("\"%1\" was changed on disk since it was opened or saved "
                                                       "here.\n\nOverwrite it with your definitions (its content "
                                                       "goes to backup 1), save yours beside it as \"%2\", or "
                                                       "cancel?")
                                            .arg(m_strFileName, fromPath(beside.filename())),
                                        {QStringLiteral("Overwrite"), QStringLiteral("Save beside")}, 1);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) return saveBeside(asking, beside);
    }
    const SaveResult result = SaveDefinitions(m_tree, m_table, target, SaveMode::Working);
    showMessages(saveMessages(result), asking);
    if (!result.ok()) return SaveOutcome::Failed;
    rememberSavedState();
    removeOwnRecoveryFile();
    m_bCloseSaveFailed = false;
    return SaveOutcome::Saved;
}

CQuorvelDlg::SaveOutcome CQuorvelDlg::saveBeside(Asking asking, const std::filesystem::path& beside) {
    const std::filesystem::path target = toPath(m_strFileName);
    StringDefTable table = m_table;
    const SaveResult result = SaveDefinitions(m_tree, table, beside, SaveMode::External);
    showMessages(saveMessages(result), asking);
    if (!result.ok()) return SaveOutcome::Failed;
    // This state is safe now: closing later without further edits saves nothing more.
    m_savedStateHash = currentStateHash();
    m_recoveredStateHash.clear();
    markSaved();
    removeOwnRecoveryFile();
    m_bCloseSaveFailed = false;
    showMessages({{"Your definitions were saved as \"" + beside.string() + "\". \"" + target.string() +
                       "\" keeps the content it was given on disk.",
                   "Notification", MessageIcon::Information}},
                 asking);
    return SaveOutcome::Saved;
}

void CQuorvelDlg::offerRecovery() {
    if (!m_bLoaded || m_bReadOnly) return;
    const std::filesystem::path target = toPath(m_strFileName);
    const std::filesystem::path offered = recovery::offered(target);
    if (offered.empty()) return;
    BlockTree tree;
    StringDefTable table;
    const LoadResult read = ReadDefinitions(offered, tree, table);
    if (!read.ok()) {
        showMessage({"The unsaved work kept for \"" + target.string() + "\" cannot be read (" +
                         describeLoadFailure(read, offered) + "). It is left where it is.",
                     "WARNING", MessageIcon::Warning});
        return;
    }
    const size_t changed = recovery::countChangedStrings(m_table, table);
    StringDefTable written = table;
    if (hashOf(encodeDefinitions(tree, written)) == m_savedStateHash) {  // nothing the file lacks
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
            .arg(m_strFileName, when)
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
    m_treeModel->resetWith([&] { std::swap(m_tree, tree); });
    m_table.swap(table);
    m_table.foni = 0;
    showBlock();
    UpdateTreeHeading();
    m_bTreeChanged = true;  // unsaved until the next save, as any other edit
    updateWindowTitle();
    emit workingFileLoaded();
    updateRecoveryFile();  // the restored work is the current recovery file now
    if (offered != recovery::fileFor(target, m_recoveryInstance)) ::unlink(offered.c_str());
}

bool CQuorvelDlg::saveUnattended() {
    if (!m_bLoaded) return true;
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
