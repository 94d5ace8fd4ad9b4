#pragma once
// The working file as the editor holds it: the table and the tree, which definitions differ
// from the file as last read or saved, and the recovery journal that keeps the unsaved work.
// Every change of the definitions goes through here, so that each one is tracked and journaled
// at the cost of what it changes, and the windows that show the file learn of it by signals.
// Qt Core only: the windows show it, the tests drive it without any.
#include <sys/types.h>

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/ChangesSinceSave.h"
#include "app/document/DiskChangeGuard.h"
#include "app/document/FileLock.h"
#include "app/document/RecoveryFile.h"
#include "files/Messages.h"
#include "font/FontChoice.h"
#include "font/RenderedFont.h"
#include "font/StringChecks.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

class WorkQuestions;

class WorkingFile : public QObject {
    Q_OBJECT
public:
    explicit WorkingFile(QObject* parent = nullptr);
    ~WorkingFile() override;

    // The working file (empty before the first "Open"), whether a file is loaded, and whether it
    // is read-only (its header forbids saving over it, or it was opened beside another editor).
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    bool isLoaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // The lock on the working file while one is loaded, and the file as last read or saved here.
    FileLock& lock() { return lock_; }
    DiskChangeGuard& diskGuard() { return diskGuard_; }

    // The chosen font (empty face name: none) and the glyphs of its last successful render
    // (nullptr before the first), which the preview and the checks use.
    FontChoice& chosenFont() { return chosenFont_; }
    const FontChoice& chosenFont() const { return chosenFont_; }
    const RenderedFont* glyphs() const { return glyphs_.get(); }
    // A render replaced the glyphs whole; glyphsRendered follows.
    void setGlyphs(RenderedFont glyphs);

    const StringDefTable& table() const { return table_; }
    const BlockTree& tree() const { return tree_; }
    // For the tree's model, which resets with another tree swapped in here, and for the moves,
    // each of which reports itself with treeEdited().
    BlockTree& treeForEditing() { return tree_; }

    // The definition of a string item: the table's, with an empty one inserted when the table
    // has none for its id (a change like any other).
    const StringDef& insertMissingString(uint16_t id);
    // Sets one definition (its id picks it) to `edited`; false when nothing changed.
    bool commitString(const StringDef& edited);
    // The tree changed (a move, done by the tree's model on treeForEditing()).
    void treeEdited();
    // Changes many strings at once (filling from the memory, trimming before a render); the
    // strings it changed are found by one compare and tracked and journaled like commits.
    // Returns their ids.
    std::vector<uint16_t> editStrings(const std::function<void(StringDefTable&)>& change);

    // What replaces the whole content, and so what it means for the saved state.
    enum class Replacement {
        Read,      // the working file itself was read: this is the saved state
        Unsaved,   // a merge or a restore: nothing of it is in the working file yet
    };
    // Exchanges tree and table for these (the callers' get the old ones), between
    // aboutToReplaceContent and contentReplaced. Unsaved content is journaled at once.
    void replaceContent(BlockTree& tree, StringDefTable& table, Replacement replacement);
    // The header values of the empty table before the first file.
    StringDefTable& tableForReading() { return table_; }

    // Reading the working file ("Open", "Load"): false when it could not be opened, and then
    // nothing changed. The messages of the reading go to `questions`.
    bool load(LoadCommand command, WorkQuestions& questions);
    // What the last load found: the cause of a refusal, for the status line.
    const LoadResult& lastLoad() const { return lastLoad_; }
    // A file read after another editor held it, opened read-only by choice.
    void setOpenReadOnly(bool openReadOnly) { openReadOnly_ = openReadOnly; }
    bool openReadOnly() const { return openReadOnly_; }
    // Empties tree and table (a file that could not be read).
    void clear();
    // Takes the lock of `path` into `lock`, asking what to do when another editor holds it;
    // false when cancelled. `heldByOther`: the other editor's recovery file is its own.
    bool takeLockFor(const QString& path, FileLock& lock, bool& readOnly, bool& heldByOther, WorkQuestions& questions);
    // Opened anyway while another editor held the file: takes the lock once that one is gone.
    void takeOverFreedLock();
    // Offers the work a crash or a kill left for this file, and restores it when asked.
    void offerRecovery(WorkQuestions& questions);
    // Merges a newer release of the definitions (what "Merge" does after its file dialog);
    // false when it was refused. Unsaved work it replaces is kept first, in a file `merged` names.
    bool merge(const QString& chosen, WorkQuestions& questions);

    // Saving: over the working file, beside it when it may not be written (asked first), or
    // not at all when nothing changed.
    enum class SaveOutcome { Saved, Failed, Cancelled };
    SaveOutcome save(WorkQuestions& questions);
    SaveOutcome saveBeside(WorkQuestions& questions, const std::filesystem::path& beside);
    // "Save As": writes the definitions to `path` (with backups of a file there), which is the
    // working file from then on: its lock, its journal, its state on disk.
    SaveOutcome saveAs(const QString& path, WorkQuestions& questions);
    // Whether the working file can be written where it is (the file and its folder), as far as
    // the system says when it was read or saved; empty when it can, else why not.
    const QString& cannotWrite() const { return cannotWrite_; }
    // The working file as it is on disk now holds the current state (read or saved here).
    void rememberSavedState();

    // How many strings there are and how many are marked translated, kept as strings change.
    TranslationProgress progress() const { return progress_; }

    // Whether anything differs from the working file as last read or saved.
    bool isModified() const { return changes_.any(); }
    const ChangesSinceSave& changes() const { return changes_; }
    // The working file holds the current state now (read or saved): the journal of this
    // session has nothing left to keep and goes.
    void markSaved();

    // Where the unsaved work of this working file is journaled (`instance` names a journal of
    // this editor's own when another one has the file open), and whether it is at all.
    void setRecoveryTarget(const std::filesystem::path& workingFile, const std::string& instance, bool enabled);
    const std::string& recoveryInstance() const { return instance_; }
    // The journal holds this session's work (written here, or restored): only then may a save
    // remove it.
    bool recoveryIsOurs() const { return ours_; }
    void forgetRecovery() { ours_ = false; journal_.close(); }
    void takeRecoveryAsOurs() { ours_ = true; }
    // Keeps text typed into the panel but not committed yet, so a crash loses none of it;
    // `typed` is the current definition as the boxes would commit it. False when the journal
    // could not be written (recoveryFailed says why).
    bool keepTyped(const StringDef& typed);
    // Brings the journal up to the current state: started when there is unsaved work and none
    // is open, removed when nothing is unsaved. False when it could not be written.
    bool journalNow();
    // Removes this session's journal (the work was saved beside the file, or discarded).
    void removeOwnJournal();

signals:
    // Tree and table are about to be exchanged whole: nothing may keep a reference into them.
    void aboutToReplaceContent();
    // The whole content was replaced (read, merged, restored, emptied).
    void contentReplaced();
    // The working file was read ("Open", "Load"), whether or not the reading succeeded.
    void fileLoaded();
    // A merge went through; `before` holds the definitions as they were before it, and
    // `keptIn` the file that keeps them when the working file does not (unsaved work).
    void merged(const StringDefTable& before, const QString& keptIn);
    // A render replaced the glyphs (after "Choose Font" and in each export).
    void glyphsRendered();
    // One definition changed (committed, inserted, filled).
    void stringChanged(uint16_t id);
    // The saved state changed: modified or not any more.
    void modifiedChanged(bool modified);
    // The journal could not be written: the unsaved work is only in memory.
    void recoveryFailed(const QString& error);

private:
    bool journalString(const StringDef& def);
    bool journalState();
    bool report(const std::string& error);
    void followModified();
    // The count of translated strings, for one string before (-1) and after (+1) it changes.
    void count(const StringDef* def, int sign);

    QString fileName_;       // as it was opened or saved as (the dialog's m_strFileName)
    bool loaded_ = false;    // a file was read completely (m_bLoaded)
    bool readOnly_ = false;  // saving over it is refused (m_bReadOnly)
    FileLock lock_;
    DiskChangeGuard diskGuard_;
    FontChoice chosenFont_;
    std::unique_ptr<RenderedFont> glyphs_;

    StringDefTable table_;
    BlockTree tree_;
    ChangesSinceSave changes_;
    TranslationProgress progress_;
    bool wasModified_ = false;
    bool openReadOnly_ = false;
    QString cannotWrite_;
    LoadResult lastLoad_;
    // Where the working file's name led when it was read (links resolved): a save never goes
    // anywhere else without asking, whatever is put at the name meanwhile.
    std::filesystem::path openedAs_;
    unsigned openedMode_ = 0;  // its permissions and group then, for the work saved beside it
    unsigned openedGroup_ = 0;
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
    } openedIdentity_;
    void rememberOpened();
    void checkWritable();

    std::filesystem::path target_;
    std::string instance_;
    bool recoveryEnabled_ = false;
    bool ours_ = false;
    recovery::Journal journal_;
    bool typedKept_ = false;  // the journal ends with a typed record not committed since
};

}  // namespace quorvel
