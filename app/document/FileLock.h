#pragma once
// The lock an editor holds on its working file, so a second editor (in this process, another
// one, or on another machine sharing the folder) sees that the file is being edited. The lock is
// a small file beside the working file, ".~NAME#", naming who holds it. A lock left by a process
// of this host that no longer runs is taken over; a lock of another host is never judged stale.
#include <filesystem>
#include <string>

namespace quorvel {

struct LockHolder {
    std::string user;
    std::string host;
    long pid = 0;
    std::string since;  // when the lock was taken, UTC, "2026-12-17 04:15:00"
};

class FileLock {
public:
    enum class Result {
        Taken,        // this object holds the lock now
        HeldByOther,  // another editor holds it; `holder` says who (empty fields: unreadable lock)
        NotPossible,  // no lock file can be made there (e.g. a read-only folder); nothing held
    };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();  // releases

    // ".~NAME#" beside the file, or beside the file it leads to when it is a symbolic link.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

    // Takes the lock of `file`, first releasing any lock this object holds.
    Result take(const std::filesystem::path& file, LockHolder& holder);
    // Removes the lock file, if it is still the one this object wrote.
    void release();
    bool held() const { return !lockFile_.empty(); }

private:
    std::filesystem::path lockFile_;
    std::string content_;  // what this object wrote into it
};

// Reads a lock file; false when it cannot be read or is no lock of ours.
bool readLockHolder(const std::filesystem::path& lockFile, LockHolder& holder);

}  // namespace quorvel
