#include "files/SaveDefinitions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/DefinitionFile.h"
#include "io/DurableWriter.h"
#include "io/SystemError.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whether the file holds exactly these bytes, read in blocks without loading it whole.
bool fileHolds(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    File f(std::fopen(file.c_str(), "rbe"));
    if (!f) return false;
    std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 16);
    char block[1 << 14];
    size_t at = 0;
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, f.get());
        if (n == 0) return !std::ferror(f.get()) && at == bytes.size();
        if (n > bytes.size() - at || std::memcmp(block, bytes.data() + at, n) != 0) return false;
        at += n;
    }
}

SaveResult failed(const WriteResult& r) {
    return {r.failure == WriteFailure::Replace ? SAVE_RENAME_ERROR : SAVE_WRITE_ERROR, r.target, r.reason(), {}};
}

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Saves in one folder take turns while it is held (see the header). Where the folder cannot be
// opened for reading, saves go on without.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file) {
        const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// Renames without replacing whatever is at `to` (0 or errno).
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that kind of rename: a link fails as well where `to` exists.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Makes `to` an exclusive copy of `from` with its mode and group (0 or errno).
int copyExclusively(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno ? errno : EINVAL;
        ::close(in);
        return error;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char block[1 << 16];
    while (error == 0) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno;
            break;
        }
        for (ssize_t done = 0; done < n && error == 0;) {
            const ssize_t w = ::write(out, block + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) error = errno;
            if (w > 0) done += w;
        }
    }
    ::close(in);
    if (error == 0) {
        if (::geteuid() == 0) (void)!::fchown(out, st.st_uid, static_cast<gid_t>(-1));
        (void)!::fchown(out, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(out, st.st_mode & 07777);
        if (::fsync(out) != 0) error = errno;
    }
    if (::close(out) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(to.c_str());
    return error;
}

}  // namespace

BackupRotation::BackupRotation(const std::filesystem::path& file) : file_(file) {
    struct stat own {};
    if (::lstat(file.c_str(), &own) != 0) return;  // nothing to keep: the backups stay as they are
    const uid_t me = ::geteuid();
    // How many backup names may be used: up to the first that is not a backup of ours.
    int reach = 9;
    for (int k = 1; k <= 9 && reach == 9; ++k) {
        const std::filesystem::path name = backupName(file, k);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            warnings_.push_back(
                fillIn(translated("backup %s cannot be made: %s"), {quoted(name), systemErrorText(errno)}));
            reach = k - 1;
        } else if (!S_ISREG(st.st_mode) || (st.st_uid != me && st.st_uid != own.st_uid)) {
            const std::string what = S_ISLNK(st.st_mode)    ? std::string(translated("a symbolic link"))
                                     : !S_ISREG(st.st_mode) ? std::string(translated("not a file"))
                                                            : fillIn(translated("a file of another user, uid %s"),
                                                                     {std::to_string(st.st_uid)});
            warnings_.push_back(
                k == 1 ? fillIn(translated("%s is not a backup of this file (%s): left as it is, so no backup of the "
                                           "earlier version was kept"),
                                {quoted(name), what})
                       : fillIn(translated(
                                    "%s is not a backup of this file (%s): left as it is, so the backups stop at %s"),
                                {quoted(name), what, quoted(backupName(file, k - 1))}));
            reach = k - 1;
        }
    }
    if (reach == 0) return;
    // The oldest one within reach steps aside (".bck10" for a moment) rather than going at once,
    // so that everything can be put back if the new content does not take the file's place.
    const std::filesystem::path oldest = backupName(file, reach), aside = backupName(file, 10);
    if (::access(oldest.c_str(), F_OK) == 0) {
        if (moveWithoutReplacing(oldest, aside) == 0) {
            aside_ = aside;
            asideFrom_ = oldest;
        } else {
            ::unlink(oldest.c_str());
        }
    }
    for (int k = reach - 1; k >= 1; --k) {
        const std::filesystem::path from = backupName(file, k), to = backupName(file, k + 1);
        if (::access(from.c_str(), F_OK) != 0) continue;
        ::unlink(to.c_str());  // a gap moves up with the rest
        if (const int error = moveWithoutReplacing(from, to); error != 0) {
            warnings_.push_back(fillIn(translated("backup %s cannot become %s: %s"),
                                       {quoted(from), quoted(to), systemErrorText(error)}));
        } else {
            moved_.push_back(k);
        }
    }
    // Backup 1 becomes a second name of the file, so the file itself stays in place until the new
    // content replaces it in one rename: a kill in between never leaves it missing. A copy where
    // no link can be made (a file system without them, another user's file under protected links).
    const std::filesystem::path first = backupName(file, 1);
    ::unlink(first.c_str());
    int error = ::link(file.c_str(), first.c_str()) == 0 ? 0 : errno;
    if (error != 0 && error != EEXIST) error = copyExclusively(file, first);
    if (error != 0) {
        warnings_.push_back(
            fillIn(translated("backup %s cannot be made: %s"), {quoted(first), systemErrorText(error)}));
    } else {
        madeFirst_ = true;
    }
}

void BackupRotation::undo() {
    if (madeFirst_) ::unlink(backupName(file_, 1).c_str());
    for (auto k = moved_.rbegin(); k != moved_.rend(); ++k)
        (void)moveWithoutReplacing(backupName(file_, *k + 1), backupName(file_, *k));
    if (!aside_.empty()) (void)moveWithoutReplacing(aside_, asideFrom_);
    moved_.clear();
    aside_.clear();
    madeFirst_ = false;
    warnings_.clear();
}

void BackupRotation::settle() {
    if (!aside_.empty()) ::unlink(aside_.c_str());
    aside_.clear();
}

namespace {

}  // namespace

std::filesystem::path backupName(const std::filesystem::path& file, int k) {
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

SaveResult SaveDefinitions(const BlockTree& tree, StringDefTable& table,
                           const std::filesystem::path& target, SaveMode mode) {
    table.foni = 0;
    return writeDefinitions(tree, table, target, mode);
}

SaveResult writeDefinitions(const BlockTree& tree, const StringDefTable& table,
                            const std::filesystem::path& target, SaveMode mode) {
    std::vector<uint8_t> bytes;
    try {
        bytes = encodeDefinitions(tree, table);
    } catch (const std::bad_alloc&) {
        return failed({WriteFailure::OutOfMemory, 0, target, {}});
    }
    // An unchanged working file needs no write at all, so a save into a read-only folder that
    // has nothing to change succeeds.
    if (mode == SaveMode::Working && fileHolds(target, bytes)) return {SAVE_UNCHANGED, target, {}, {}};

    DurableWriter writer(target);
    if (WriteResult r = writer.open(); !r.ok()) return failed(r);
    if (WriteResult r = writer.write(bytes); !r.ok()) return failed(r);
    if (WriteResult r = writer.finish(); !r.ok()) return failed(r);
    // The language file is replaced without backups.
    if (mode != SaveMode::Working) {
        if (WriteResult r = writer.commit(); !r.ok()) return failed(r);
        return {SAVE_WRITTEN, target, {}, {}};
    }
    // The working file keeps its earlier versions beside the file that is replaced (where a link
    // leads, not beside the link); put back as they were when the new content does not replace it.
    const std::filesystem::path& file = writer.replacedFile();
    const FolderLock lock(file);
    BackupRotation backups(file);
    if (WriteResult r = writer.commit(); !r.ok()) {
        backups.undo();
        return failed(r);
    }
    backups.settle();
    return {SAVE_WRITTEN, target, {}, backups.warnings()};
}

}  // namespace quorvel
