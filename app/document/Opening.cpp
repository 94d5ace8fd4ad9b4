// How the working file is read, locked against a second editor, offered the work a crash left
// behind, and merged with a newer release. Reading and merging are done by files/; this side
// keeps the working file's flags and says what happened through the questions it is given.
#include <unistd.h>
#include "app/document/FilePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <filesystem>

#include "app/document/WorkingFile.h"
#include "app/document/WorkQuestions.h"
#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "model/BlockTree.h"

namespace quorvel {

namespace {

void showAll(WorkQuestions& questions, const std::vector<UserMessage>& messages) {
    for (const UserMessage& m : messages) questions.show(m);
}

}  // namespace

bool WorkingFile::load(LoadCommand command, WorkQuestions& questions) {
    const bool wasLoaded = loaded_;
    const bool wasReadOnly = readOnly_;
    loaded_ = false;
    readOnly_ = true;  // until a file with foni 0 has been read completely

    BlockTree tree;
    StringDefTable table;
    const LoadResult result = ReadDefinitions(toPath(fileName_), tree, table);
    lastLoad_ = result;
    const bool opened = result.status != LOAD_OPEN_ERROR;
    if (opened) {
        // What was read so far replaces the old content, also when the read stopped early.
        replaceContent(tree, table, Replacement::Read);
    } else {
        // The file could not be opened and nothing was touched: the state stays as it was.
        loaded_ = wasLoaded;
        readOnly_ = wasReadOnly;
    }
    const int32_t foni = table_.foni;
    if (opened && result.ok()) {
        readOnly_ = foni != 0 || openReadOnly_;
        table_.foni = 0;
        loaded_ = true;
        rememberOpened();
        rememberSavedState();
    }
    showAll(questions, loadMessages(result, toPath(fileName_), command, opened ? foni : 0));
    if (opened) emit fileLoaded();
    return opened;
}

void WorkingFile::clear() {
    emit aboutToReplaceContent();
    quorvel::clearAll(tree_, table_);
    progress_ = translationProgress(table_);
    emit contentReplaced();
}

bool WorkingFile::takeLockFor(const QString& path, FileLock& lock, bool& readOnly, bool& heldByOther,
                              WorkQuestions& questions) {
    readOnly = false;
    heldByOther = false;
    if (lock_.held() && path == fileName_) {  // opened again: the lock stays
        lock = std::move(lock_);
        return true;
    }
    LockHolder holder;
    // Where no lock can be made (a read-only folder) nobody can save there either: no question.
    if (lock.take(toPath(path), holder) != FileLock::Result::HeldByOther) return true;
    heldByOther = true;
    const QString who =
        holder.host.empty()
            ? tr("another editor")
            : tr("%1 on %2 (process %3) since %4 UTC")
                  .arg(QString::fromStdString(holder.user), QString::fromStdString(holder.host))
                  .arg(holder.pid)
                  .arg(QString::fromStdString(holder.since));
    const int choice = questions.askChoice(
        tr("\"%1\" is being edited by %2.\n\n"
                       "Open it read-only, open it anyway (each editor's save may then overwrite the "
                       "other's work), or cancel?")
            .arg(path, who),
        tr("WARNING"),
        {tr("Read-only"), tr("Open anyway"), tr("Cancel")}, 0);
    if (choice == 2) return false;
    readOnly = choice == 0;
    return true;
}

void WorkingFile::takeOverFreedLock() {
    // Opened anyway while another editor held the file: once that one is gone, this one holds
    // the lock, so that the next editor is told the file is being edited.
    if (lock_.held() || readOnly_ || instance_.empty()) return;
    LockHolder holder;
    FileLock lock;
    if (lock.take(toPath(fileName_), holder) == FileLock::Result::Taken) lock_ = std::move(lock);
}

void WorkingFile::offerRecovery(WorkQuestions& questions) {
    // Also for a file that must not be saved over: restored, its work goes beside it at the close.
    if (!loaded_) return;
    const std::filesystem::path target = toPath(fileName_);
    const std::filesystem::path offered = recovery::offered(target);
    if (offered.empty()) return;
    BlockTree tree;
    StringDefTable table;
    const LoadResult read = recovery::read(offered, tree, table);
    if (!read.ok()) {
        questions.show({tr("The unsaved work kept for \"%1\" cannot be read (%2). It is left where it is.")
                            .arg(fromPath(target), QString::fromStdString(describeLoadFailure(read, offered)))
                            .toStdString(),
                        "WARNING", MessageIcon::Warning});
        return;
    }
    const size_t changed = recovery::countChangedStrings(table_, table);
    if (encodeDefinitions(tree, table) == encodeDefinitions(tree_, table_)) {  // nothing the file lacks
        ::unlink(offered.c_str());
        return;
    }
    const QString when = QFileInfo(fromPath(offered)).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Found by the file's identity: the file or its folder has been renamed or moved since.
    QString moved;
    if (const std::optional<journal::Origin> origin = recovery::originIn(offered)) {
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::weakly_canonical(target, ec);
        if (!ec && origin->path != real.native())
            moved = tr(" It was kept when the file was \"%1\".").arg(QFile::decodeName(origin->path.c_str()));
    }
    const QString later = recovery::changedSince(target, offered)
                              ? tr(" The file was changed after that; what you restore replaces "
                                               "those changes when it is saved (the file as it is now goes "
                                               "to backup 1).")
                              : QString();
    const int choice = questions.askChoice(
        tr("\"%1\" has unsaved work from %2 that was never saved: %3 string(s) differ from the "
                       "file.%4%5\n\nRestore it, discard it, or keep it for later?")
            .arg(fileName_, when)
            .arg(changed)
            .arg(moved, later),
        tr("Notification"),
        {tr("Restore"), tr("Discard"), tr("Keep for later")}, 0);
    if (choice == 1) {
        ::unlink(offered.c_str());
        return;
    }
    if (choice == 2) {
        if (offered == recovery::fileFor(target)) recovery::keepForLater(target);
        return;
    }
    // Restored as a load would show it; unsaved until the next save, as any other edit, and
    // journaled at once as the current work.
    replaceContent(tree, table, Replacement::Unsaved);
    table_.foni = 0;
    emit fileLoaded();
    if (offered != recovery::fileFor(target, instance_)) ::unlink(offered.c_str());
}

bool WorkingFile::merge(const QString& chosen, WorkQuestions& questions) {
    // The merged tree arrives in a tree of its own and replaces the shown one only when the
    // merge went through; a refused merge leaves tree, selection and table as they were.
    BlockTree mergedTree;
    const StringDefTable before = table_;  // for the report of what the merge changed
    StringDefTable table = before;
    const MergeResult result = mergeFile(toPath(chosen), toPath(fileName_), mergedTree, table);
    QString keptIn;
    if (result.ok() && isModified()) {
        // Work not saved yet is in no file: what the merge replaces of it is kept first, where
        // the report can name it.
        std::string error;
        const std::filesystem::path kept = recovery::keepBeforeMerge(toPath(fileName_), tree_, before, error);
        if (kept.empty()) {
            questions.show({tr("The definitions before the merge could not be kept (%1); the merge was not made.")
                                .arg(QString::fromStdString(error))
                                .toStdString(),
                            "ERROR", MessageIcon::Error});
            return false;
        }
        keptIn = fromPath(kept);
    }
    if (result.ok()) replaceContent(mergedTree, table, Replacement::Unsaved);
    showAll(questions, mergeMessages(result, toPath(chosen)));
    if (result.ok()) emit merged(before, keptIn);
    return result.ok();
}

}  // namespace quorvel
