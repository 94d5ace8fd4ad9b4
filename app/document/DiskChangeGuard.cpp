/*
 * Detects new content by pairing a stat identity with a SHA-256 hash; a failed stat or read ends
 * as "not changed", not as an error.
 */
#include "app/document/DiskChangeGuard.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>

namespace quorvel {

QByteArray contentHashOfFile(const std::filesystem::path& file) {
    QFile f(QFile::decodeName(file.c_str()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return hash.result();
}

QByteArray contentHashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool DiskChangeGuard::identityOf(const std::filesystem::path& file, Identity& out) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    out.device = st.st_dev;
    out.inode = st.st_ino;
    out.size = st.st_size;
    // Widened before multiplying, so the product is computed in long long; 2 s and 5 ns give
    // 2000000005.
    out.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

void DiskChangeGuard::remember(const std::filesystem::path& file) {
    known_ = identityOf(file, identity_);
    hash_ = known_ ? contentHashOfFile(file) : QByteArray();
    // Without a hash there is nothing to compare later, so an unreadable file counts as never
    // remembered.
    if (hash_.isEmpty()) known_ = false;
}

bool DiskChangeGuard::changedOnDisk(const std::filesystem::path& file) const {
    if (!known_) return false;
    Identity now;
    if (!identityOf(file, now)) return false;
    if (now == identity_) return false;
    const QByteArray hash = contentHashOfFile(file);
    // identity_ stays as it was, so a file rewritten with the same bytes is hashed again on each
    // call until remember().
    return !hash.isEmpty() && hash != hash_;
}

}  // namespace quorvel
