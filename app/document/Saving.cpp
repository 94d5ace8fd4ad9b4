// How the working file is saved: never over a file opened read-only, nor over another
// program's version without asking, and beside the file when that is the answer. Every save of
// the working file goes through save() here.
#include <QCoreApplication>
#include <QDateTime>
#include "app/document/FilePaths.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>

#include "app/document/WorkingFile.h"
#include "app/document/WorkQuestions.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"

namespace quorvel {

namespace {

// Where a name leads now: links and ".." resolved as far as they exist.
std::filesystem::path resolved(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
    return ec ? file.lexically_normal() : real;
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

// Asks what becomes of work that cannot simply be written over the file: one of `choices`, or
// "Cancel" after them; the safe choice is the default, and the answer when nobody is asked.
int askAboutWork(WorkQuestions& questions, const QString& question, QStringList choices, int safeChoice) {
    if (!questions.attended()) return safeChoice;
    choices.append(QCoreApplication::translate("quorvel::WorkingFile", "Cancel"));
    return questions.askChoice(question, QCoreApplication::translate("quorvel::WorkingFile", "WARNING"), choices, safeChoice);
}

void showAll(WorkQuestions& questions, const std::vector<UserMessage>& messages) {
    for (const UserMessage& m : messages) questions.show(m);
}

}  // namespace

void WorkingFile::rememberSavedState() {
    diskGuard_.remember(toPath(fileName_));
    checkWritable();
    markSaved();
}

void WorkingFile::rememberOpened() {
    openedAs_ = resolved(toPath(fileName_));
    struct stat st {};
    if (::stat(openedAs_.c_str(), &st) == 0) {
        openedMode_ = st.st_mode & 07777;
        openedGroup_ = st.st_gid;
        openedIdentity_ = {st.st_dev, st.st_ino};
    } else {
        openedMode_ = 0;
        openedIdentity_ = {};
    }
}

void WorkingFile::checkWritable() {
    // A save replaces the file by a rename in its folder: both must be writable.
    const QFileInfo file(fileName_);
    const QString folder = file.absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        cannotWrite_ = tr("the folder \"%1\" is not writable").arg(folder);
    else if (file.exists() && ::access(QFile::encodeName(fileName_).constData(), W_OK) != 0)
        cannotWrite_ = tr("the file is write-protected");
    else
        cannotWrite_.clear();
}

WorkingFile::SaveOutcome WorkingFile::saveAs(const QString& path, WorkQuestions& questions) {
    if (path == fileName_ && !readOnly_) return save(questions);
    const std::filesystem::path target = toPath(path);
    FileLock lock;
    LockHolder holder;
    if (path != fileName_ && lock.take(target, holder) == FileLock::Result::HeldByOther) {
        questions.show({tr("\"%1\" is being edited in another editor: choose another name.").arg(fromPath(target)).toStdString(), "ERROR",
                        MessageIcon::Error});
        return SaveOutcome::Failed;
    }
    const SaveResult result = writeDefinitions(tree_, table_, target, SaveMode::Working);
    showAll(questions, saveMessages(result));
    if (!result.ok()) return SaveOutcome::Failed;
    // The work is in the new file: this session's journal of the old one has nothing to keep.
    removeOwnJournal();
    if (path != fileName_) {
        lock_.release();
        lock_ = std::move(lock);
    }
    fileName_ = path;
    rememberOpened();
    readOnly_ = false;
    openReadOnly_ = false;
    setRecoveryTarget(target, {}, true);
    rememberSavedState();
    return SaveOutcome::Saved;
}

WorkingFile::SaveOutcome WorkingFile::save(WorkQuestions& questions) {
    // Nothing changed here since the file was read or saved: it keeps its bytes. A file another
    // tool wrote may hold what this one leaves out (a trailer key it does not know) or lays out
    // otherwise; closing it unedited must not change it, nor use up a backup, nor ask anything
    // when it was opened read-only or changed on disk meanwhile.
    if (!isModified()) return SaveOutcome::Saved;
    const std::filesystem::path target = toPath(fileName_);
    if (readOnly_) {
        // A file opened read-only is never written; work typed into it is not dropped unasked.
        const std::filesystem::path beside = conflictFileFor(target);
        const int choice = askAboutWork(questions,
                                        tr("\"%1\" is open read-only: your changes cannot be saved "
                                                       "to it.\n\nSave them beside it as \"%2\", discard them, or "
                                                       "cancel?")
                                            .arg(fileName_, fromPath(beside.filename())),
                                        {tr("Save beside"), tr("Discard")}, 0);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) {
            removeOwnJournal();  // discarded on purpose
            return SaveOutcome::Saved;
        }
        return saveBeside(questions, beside);
    }
    // A link put at the name since it was read (in a folder others can write, say) would send
    // the save elsewhere: asked, naming where each answer writes; the safe answer saves beside
    // the file that was opened.
    // The file renamed within its folder since it was read (by another program, in a file
    // manager): found by its identity, and the question names both names.
    if (!openedAs_.empty() && openedIdentity_.inode != 0) {
        struct stat now {};
        if (::lstat(target.c_str(), &now) != 0 && errno == ENOENT) {
            std::filesystem::path renamedTo;
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(openedAs_.parent_path(), ec)) {
                struct stat st {};
                if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    st.st_dev == openedIdentity_.device && st.st_ino == openedIdentity_.inode) {
                    renamedTo = entry.path();
                    break;
                }
            }
            if (!renamedTo.empty()) {
                const int choice = askAboutWork(
                    questions,
                    tr("\"%1\" was renamed to \"%2\" since it was opened.\n\nSave your definitions to "
                                   "\"%2\" (the same file, which then stays the working file), save them as \"%1\" "
                                   "again, or cancel?")
                        .arg(fileName_, fromPath(renamedTo)),
                    {tr("Save to the renamed file"), tr("Save under the old name")}, 0);
                if (choice == 2) return SaveOutcome::Cancelled;
                if (choice == 0) {
                    fileName_ = fromPath(renamedTo);
                    openedAs_ = resolved(renamedTo);
                    setRecoveryTarget(renamedTo, instance_, true);
                    diskGuard_.remember(renamedTo);
                    return save(questions);
                }
                openedAs_ = resolved(target);  // a new file under the old name
            }
        }
    }
    if (!openedAs_.empty() && resolved(target) != openedAs_) {
        const std::filesystem::path beside = conflictFileFor(openedAs_);
        const int choice = askAboutWork(
            questions,
            tr("\"%1\" now leads to \"%2\", not to the file that was opened (\"%3\").\n\n"
                           "Save your definitions to the file that was opened (\"%3\", its content goes to "
                           "backup 1), save them beside it as \"%4\", or cancel? Nothing is written to \"%2\".")
                .arg(fileName_, fromPath(resolved(target)), fromPath(openedAs_), fromPath(beside.filename())),
            {tr("Save to the opened file"), tr("Save beside")}, 1);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) return saveBeside(questions, beside);
        const SaveResult result = writeDefinitions(tree_, table_, openedAs_, SaveMode::Working);
        showAll(questions, saveMessages(result));
        if (!result.ok()) return SaveOutcome::Failed;
        diskGuard_.remember(openedAs_);
        markSaved();
        return SaveOutcome::Saved;
    }
    if (diskGuard_.changedOnDisk(target)) {
        const std::filesystem::path beside = conflictFileFor(target);  // the name asked about is the one written
        const int choice = askAboutWork(questions,
                                        tr("\"%1\" was changed on disk since it was opened or saved "
                                                       "here.\n\nOverwrite it with your definitions (its content "
                                                       "goes to backup 1), save yours beside it as \"%2\", or "
                                                       "cancel?")
                                            .arg(fileName_, fromPath(beside.filename())),
                                        {tr("Overwrite"), tr("Save beside")}, 1);
        if (choice == 2) return SaveOutcome::Cancelled;
        if (choice == 1) return saveBeside(questions, beside);
    }
    const SaveResult result = writeDefinitions(tree_, table_, target, SaveMode::Working);
    showAll(questions, saveMessages(result));
    if (!result.ok()) return SaveOutcome::Failed;
    rememberSavedState();  // the journal of this session goes with it
    rememberOpened();      // the file as it is now (a save replaces it by a new one)
    return SaveOutcome::Saved;
}

WorkingFile::SaveOutcome WorkingFile::saveBeside(WorkQuestions& questions, const std::filesystem::path& beside) {
    const std::filesystem::path target = toPath(fileName_);
    const SaveResult result = writeDefinitions(tree_, table_, beside, SaveMode::External);
    showAll(questions, saveMessages(result));
    if (!result.ok()) return SaveOutcome::Failed;
    // The work beside the file is as private as the file was: its mode and group, not the umask's.
    if (openedMode_ != 0) {
        [[maybe_unused]] const int chowned = ::chown(beside.c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(openedGroup_));
        ::chmod(beside.c_str(), static_cast<mode_t>((openedMode_ & 0777) | S_IWUSR));
    }
    // This state is safe now: closing later without further edits saves nothing more.
    markSaved();
    questions.show({tr("Your definitions were saved as \"%1\". \"%2\" keeps the content it was given on disk.")
                        .arg(fromPath(beside), fromPath(target))
                        .toStdString(),
                    "Notification", MessageIcon::Information});
    return SaveOutcome::Saved;
}

}  // namespace quorvel
