#pragma once
// Saving a definition file: compared with the working file first (unchanged: nothing is
// written), then written all or nothing through io/DurableWriter, with up to nine backups
// "<file>.bck1" (newest) to "<file>.bck9".
#include <filesystem>
#include <string>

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
// and makes the file itself backup 1: a hard link, so the file keeps its name too, or a rename
// where links are not possible. Failed deletes and renames are ignored; the result tells whether
// the file became backup 1.
bool RotateBackups(const std::filesystem::path& file);

}  // namespace quorvel
