#pragma once
// The recovery file of a working file: the editor's unsaved state, written while the file is
// open so a crash, a kill or a power cut loses at most the last moments of work. It lives under
// the user's state folder ($XDG_STATE_HOME/quorvel/, by default ~/.local/state/quorvel/), never
// beside the working file, and is named by a hash of the working file's full path. Its content is
// a journal (files/RecoveryJournal.h): the state when it was started, then every change appended
// and synced as it is made, so a commit writes what it changes. Files of earlier versions, whole
// definition files, are still read. A successful save of the working file removes it when it
// holds that session's work.
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "files/DefinitionFile.h"
#include "files/MergeReportFile.h"
#include "files/RecoveryJournal.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

namespace recovery {

// The folder of all recovery files.
std::filesystem::path folder();
// The recovery file of `workingFile` (an absolute path), the same for every path that leads to
// the same file through symbolic links. An editor that opened the file while another one held it
// keeps its own, named by an `instance` of its own, so neither overwrites the other's work.
std::filesystem::path fileFor(const std::filesystem::path& workingFile, const std::string& instance = {});

// Writes tree and table as the recovery file of `workingFile`; the error text, empty on success.
std::string write(const std::filesystem::path& workingFile, const std::string& instance, const BlockTree& tree,
                  const StringDefTable& table);

// Reads a recovery file into tree and table: the state its journal ends with (a torn last record
// dropped), or the whole definition file an earlier version wrote.
LoadResult read(const std::filesystem::path& recoveryFile, BlockTree& tree, StringDefTable& table);

// The open journal of one working file: started with the whole state, then appended to.
class Journal {
public:
    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    ~Journal() { close(); }

    // Starts the journal anew with this state, replacing what it held; the error text, empty on
    // success.
    std::string start(const std::filesystem::path& workingFile, const std::string& instance, const BlockTree& tree,
                      const StringDefTable& table);
    // Appends one record and syncs it; the error text, empty on success.
    std::string append(const std::vector<uint8_t>& record);
    // Whether the records appended since the start outgrow the state enough to start anew.
    bool wantsCompacting() const;
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& file() const { return file_; }
    void close();

private:
    int fd_ = -1;
    size_t stateBytes_ = 0;
    size_t appendedBytes_ = 0;
    std::filesystem::path file_;
};
void remove(const std::filesystem::path& workingFile, const std::string& instance);

// The recovery file to offer when `workingFile` is opened: the current one, else one of another
// editor that had it open at the same time and no longer runs, else one kept for later; empty
// when there is none.
std::filesystem::path offered(const std::filesystem::path& workingFile);
// The recovery file of this same file (its device and inode) kept under another path: the file
// or its folder was renamed or moved since. Empty when there is none.
std::filesystem::path movedFrom(const std::filesystem::path& workingFile);
// The working file a recovery file names (a journal of this version); nothing otherwise.
std::optional<journal::Origin> originIn(const std::filesystem::path& recoveryFile);

// Whether the working file was changed after the recovery file was written.
bool changedSince(const std::filesystem::path& workingFile, const std::filesystem::path& recoveryFile);
// Moves the current recovery file aside as the one kept for later (replacing an older kept one),
// so the work of this session does not overwrite it.
void keepForLater(const std::filesystem::path& workingFile);

// Keeps tree and table, the unsaved state a merge is about to replace, as a definition file in
// the folder of the recovery files, named after the working file and the time; its path, or
// empty with `error` set.
std::filesystem::path keepBeforeMerge(const std::filesystem::path& workingFile, const BlockTree& tree,
                                      const StringDefTable& table, std::string& error);

// The report of the last merge into `workingFile`, kept in the same folder so it outlives a
// restart (and a save): written when the merge is made and when its offers are settled.
std::string writeMergeReport(const std::filesystem::path& workingFile, const KeptMergeReport& kept);
// False when there is none; with `error` set when there is one that cannot be read.
bool readMergeReport(const std::filesystem::path& workingFile, KeptMergeReport& kept, std::string& error);

// How many definitions differ between two tables (changed, added or removed).
size_t countChangedStrings(const StringDefTable& a, const StringDefTable& b);

}  // namespace recovery
}  // namespace quorvel
