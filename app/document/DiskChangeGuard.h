#pragma once
// Notices that the working file was changed on disk behind the editor's back (another program
// wrote it, a version-control update replaced it). It remembers the file's identity and the hash
// of its content when the file was read or saved; a later look compares the identity first and
// reads the content only when the identity differs, so a file rewritten with the same bytes does
// not count as changed.
#include <QByteArray>
#include <filesystem>
#include <sys/types.h>

namespace quorvel {

// The SHA-256 of the file's content; empty when it cannot be read.
QByteArray contentHashOfFile(const std::filesystem::path& file);
QByteArray contentHashOf(const QByteArray& bytes);

class DiskChangeGuard {
public:
    // Takes the file as it is now as the editor's own version.
    void remember(const std::filesystem::path& file);
    void forget() { known_ = false; }

    // True when the file now holds other content than it held when remembered. A file that is
    // gone, or was never remembered, is no change: nobody's work is in it.
    bool changedOnDisk(const std::filesystem::path& file) const;

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        long long changedNs = 0;
        bool operator==(const Identity&) const = default;
    };
    static bool identityOf(const std::filesystem::path& file, Identity& out);

    bool known_ = false;
    Identity identity_;
    QByteArray hash_;
};

}  // namespace quorvel
