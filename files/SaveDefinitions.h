#pragma once
// Saving a definition file: compared with the working file first (unchanged: nothing is
// written), then written all or nothing through io/DurableWriter, with up to nine backups
// "<file>.bck1" (newest) to "<file>.bck9".
//
// The backups are rotated just before the new content replaces the file and put back as they
// were when it does not: a save that fails at any step leaves them as they were. Saves of files
// in one folder take turns from the rotation until the rename (a lock on the folder), so that
// writers of one file at the same time each leave their version in the file or in a backup. A backup name held by anything but a file of this user or of the file's
// owner (a file another user put there, a link) is neither replaced nor deleted: the rotation
// stops below it, and every backup that could not be made or moved is told as a warning.
#include <filesystem>
#include <string>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The language file of the external mode, in the current directory unless told otherwise.
inline constexpr const char* kLanguageFileName = "vd5_txtdefs_LANG.strdef";

enum class SaveMode {
    Working,   // compare with the target; when changed, rotate backups and replace it
    External,  // replace the target (the language file) without comparison or backups
};

enum SaveStatus : int {
    SAVE_WRITTEN = 0,       // the target now holds the new content
    SAVE_UNCHANGED = 1,     // the target already held these bytes; nothing was touched
    SAVE_WRITE_ERROR = 2,   // the new content could not be made or written; targets untouched
    SAVE_RENAME_ERROR = 3,  // the new content could not take the target's name; it is dropped,
                            // and the working file was put back from backup 1
};

struct SaveResult {
    SaveStatus status = SAVE_WRITTEN;
    std::filesystem::path file;  // the target
    std::string detail;          // the system's error text (UTF-8), empty on success
    std::vector<std::string> warnings;  // backups that could not be made or moved (UTF-8)
    bool ok() const { return status == SAVE_WRITTEN || status == SAVE_UNCHANGED; }
};

// Writes tree and table to `target` as described by `mode`. table.foni is 0 afterwards, also
// when the save fails after the bytes were made. A read-only file must not be passed here:
// the caller skips the save. Shows nothing; see saveMessages (files/Messages.h).
SaveResult SaveDefinitions(const BlockTree& tree, StringDefTable& table,
                           const std::filesystem::path& target, SaveMode mode = SaveMode::Working);
// The same save of a table that stays as it is (the file gets foni 0 all the same).
SaveResult writeDefinitions(const BlockTree& tree, const StringDefTable& table,
                            const std::filesystem::path& target, SaveMode mode = SaveMode::Working);

// Compares two files in 1024-byte blocks: -1 when either cannot be opened for reading,
// 0 when they hold the same bytes, 1 when they differ.
int CompareWithTarget(const std::filesystem::path& tempFile, const std::filesystem::path& target);

// Backup number k (1 to 9) of a file: "<file>.bck<k>".
std::filesystem::path backupName(const std::filesystem::path& file, int k);

// The rotation of the backups of one save, made just before the new content replaces `file`:
// backups 1..8 move up by one (backup 9 is dropped; a gap moves up with the rest) and the file
// itself becomes backup 1 (a hard link, so it keeps its name too; an exclusive copy with its mode
// and group where no link can be made). undo() puts everything back when the file was not
// replaced after all; settle() drops the oldest backup for good once it was. A backup name held by
// anything but a file of this user or of the file's owner stops the rotation below it and is
// neither replaced nor deleted. Nothing at a backup name is replaced in the meantime.
class BackupRotation {
public:
    explicit BackupRotation(const std::filesystem::path& file);
    void undo();
    void settle();
    // What could not be done, one sentence each (UTF-8, no final full stop).
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::filesystem::path file_;
    std::vector<int> moved_;  // k for each backup k moved to k + 1, in the order moved
    std::filesystem::path aside_, asideFrom_;
    bool madeFirst_ = false;
    std::vector<std::string> warnings_;
};

}  // namespace quorvel
