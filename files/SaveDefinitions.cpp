#include "files/SaveDefinitions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/DefinitionFile.h"
#include "io/DurableWriter.h"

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
    return {r.failure == WriteFailure::Replace ? SAVE_RENAME_ERROR : SAVE_WRITE_ERROR, r.target, r.reason()};
}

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

bool RotateBackups(const std::filesystem::path& file) {
    for (int k = 8; k >= 1; --k) {
        ::unlink(backupName(file, k + 1).c_str());
        ::rename(backupName(file, k).c_str(), backupName(file, k + 1).c_str());
    }
    const std::filesystem::path first = backupName(file, 1);
    ::unlink(first.c_str());
    // Backup 1 becomes a second name of the file, so the file itself stays in place until the new
    // content replaces it in one rename: a crash in between never leaves it missing. A rename
    // where the file system has no hard links.
    if (::link(file.c_str(), first.c_str()) == 0) return true;
    return ::rename(file.c_str(), first.c_str()) == 0;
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
        return failed({WriteFailure::OutOfMemory, 0, target});
    }
    // An unchanged working file needs no write at all, so a save into a read-only folder that
    // has nothing to change succeeds.
    if (mode == SaveMode::Working && fileHolds(target, bytes)) return {SAVE_UNCHANGED, target, {}};

    DurableWriter writer(target);
    if (WriteResult r = writer.open(); !r.ok()) return failed(r);
    if (WriteResult r = writer.write(bytes); !r.ok()) return failed(r);
    if (WriteResult r = writer.finish(); !r.ok()) return failed(r);
    // The language file is replaced without backups; the working file keeps its earlier versions,
    // beside the file that is replaced (where a link leads, not beside the link).
    const std::filesystem::path& file = writer.replacedFile();
    const bool backedUp = mode == SaveMode::Working && RotateBackups(file);
    if (WriteResult r = writer.commit(); !r.ok()) {
        // Never leave the working file missing: where backup 1 was made by renaming it, put it back.
        if (backedUp && ::access(file.c_str(), F_OK) != 0) ::rename(backupName(file, 1).c_str(), file.c_str());
        return failed(r);
    }
    return {SAVE_WRITTEN, target, {}};
}

}  // namespace quorvel
