#include "files/SaveDefinitions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/DefinitionFile.h"

namespace quorvel {

namespace {

std::string systemError(int err) { return std::strerror(err); }

// Writes the bytes to a fresh file and flushes them to the disk before returning, so a rename
// that follows never publishes a file whose content is still in flight. A file or link of that
// name is replaced, never written through. Returns the error text, empty on success.
std::string writeDurably(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    ::unlink(file.c_str());
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return systemError(errno);
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(file.c_str());
        return systemError(err);
    }
    return {};
}

// Makes a rename in this directory durable; failures here change nothing for the caller.
void syncDirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::filesystem::path TempFileFor(const std::filesystem::path& target) {
    return target.parent_path() / kTempFileName;
}

std::filesystem::path BackupName(const std::filesystem::path& file, int k) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".bck%d", k);
    return std::filesystem::path(file.native() + suffix);
}

int CompareWithTarget(const std::filesystem::path& tempFile, const std::filesystem::path& target) {
    File a(std::fopen(tempFile.c_str(), "rb"));
    if (!a) return -1;
    File b(std::fopen(target.c_str(), "rb"));
    if (!b) return -1;
    // The comparison goes block by block; larger stdio buffers only save system calls.
    std::setvbuf(a.get(), nullptr, _IOFBF, 1 << 16);
    std::setvbuf(b.get(), nullptr, _IOFBF, 1 << 16);
    char blockA[1024], blockB[1024];
    for (;;) {
        size_t na = std::fread(blockA, 1, sizeof blockA, a.get());
        size_t nb = std::fread(blockB, 1, sizeof blockB, b.get());
        if (na != nb) return 1;
        if (na == 0) return 0;
        if (std::memcmp(blockA, blockB, na) != 0) return 1;
    }
}

bool RotateBackups(const std::filesystem::path& file) {
    for (int k = 8; k >= 1; --k) {
        ::unlink(BackupName(file, k + 1).c_str());
        ::rename(BackupName(file, k).c_str(), BackupName(file, k + 1).c_str());
    }
    const std::filesystem::path first = BackupName(file, 1);
    ::unlink(first.c_str());
    // Backup 1 becomes a second name of the file, so the file itself stays in place until the new
    // content replaces it in one rename: a crash in between never leaves it missing. A rename
    // where the file system has no hard links.
    if (::link(file.c_str(), first.c_str()) == 0) return true;
    return ::rename(file.c_str(), first.c_str()) == 0;
}

SaveResult SaveDefinitions(const BlockTree& tree, StringDefTable& table,
                           const std::filesystem::path& target, SaveMode mode) {
    const std::filesystem::path temp = TempFileFor(target);
    // A directory of that name would be taken for a changed working file and moved to backup 1.
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return {SAVE_WRITE_ERROR, target, systemError(EISDIR)};
    std::vector<uint8_t> bytes;
    try {
        bytes = WriteDefinitions(tree, table);
    } catch (const std::bad_alloc&) {
        table.foni = 0;
        return {SAVE_WRITE_ERROR, temp, "out of memory"};
    }
    if (std::string err = writeDurably(temp, bytes); !err.empty()) return {SAVE_WRITE_ERROR, temp, err};

    if (mode == SaveMode::External) {
        // rename replaces the old language file in one step; it is never missing in between.
        if (::rename(temp.c_str(), target.c_str()) != 0) return {SAVE_RENAME_ERROR, target, systemError(errno)};
        syncDirectoryOf(target);
        return {SAVE_WRITTEN, target, {}};
    }

    if (CompareWithTarget(temp, target) == 0) {
        ::unlink(temp.c_str());
        return {SAVE_UNCHANGED, target, {}};
    }
    const bool backedUp = RotateBackups(target);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        // Never leave the working file missing: where backup 1 was made by renaming it, put it back.
        if (backedUp && ::access(target.c_str(), F_OK) != 0) ::rename(BackupName(target, 1).c_str(), target.c_str());
        return {SAVE_RENAME_ERROR, target, systemError(err)};
    }
    syncDirectoryOf(target);
    return {SAVE_WRITTEN, target, {}};
}

}  // namespace quorvel
