#pragma once
// Saving a definition file: compared with the working file first (unchanged: nothing is
// written), then written all or nothing through io/DurableWriter, with up to nine backups
// "<file>.bck1" (newest) to "<file>.bck9".
//
// The backups move only once the new content has replaced the file: a save that fails at any
// step leaves them as they were. The replaced version gets its second name before the rename
// (io/DurableWriter keepReplacedVersion) and becomes backup 1 after it. Saves of files in one
// folder take turns from just before that second name until the backups have moved (a lock on
// the folder), so that writers of one file at the same time each leave their version in the
// file or in a backup. A backup name held by anything but a file of this user or of the file's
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

// Shifts backups 1..8 of `file` up by one (backup 9 is dropped; a gap moves up with the rest)
// and makes `kept` (the replaced version of the file, under a name of its own beside it) backup
// 1, never replacing what is at a backup name meanwhile. Stops below a backup name that is not
// this user's or the file owner's file. Returns the warnings, empty when all went as it should.
std::vector<std::string> RotateBackups(const std::filesystem::path& file, const std::filesystem::path& kept);

}  // namespace quorvel
