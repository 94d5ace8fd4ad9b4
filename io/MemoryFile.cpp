/*
 * Drains a descriptor into a file that exists only in memory, through one 64 KB buffer however
 * long the input is. copyOf() gets the file from create(), then reads a piece, shows it to the
 * caller and writes it, until the input ends. Failed system calls are not thrown but left in the
 * object, so callers must ask it before using the copy. The object alone owns fd_, and moving
 * hands the descriptor over.
 */
#include "io/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quorvel {

MemoryFile MemoryFile::create() {
    MemoryFile file;
    file.fd_ = ::memfd_create("quorvel", MFD_CLOEXEC);
    if (file.fd_ < 0) file.error_ = errno;
    return file;
}

MemoryFile MemoryFile::copyOf(int in, const std::function<bool(std::string_view)>& piece) {
    MemoryFile file = create();
    if (file.fd_ < 0) return file;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) return file;
        if (n < 0) {
            if (errno == EINTR) continue;
            file.error_ = errno;
            file.readFailed_ = true;
            return file;
        }
        if (piece && !piece(std::string_view(buffer, static_cast<size_t>(n)))) {
            file.stopped_ = true;
            return file;
        }
        // A write may take only part of the piece, so the loop goes on from where the last one
        // ended. A write of 0 bytes is taken as ENOSPC, or this loop would never end.
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(file.fd_, buffer + written, static_cast<size_t>(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                file.error_ = w < 0 ? errno : ENOSPC;
                return file;
            }
            written += w;
        }
        file.size_ += static_cast<size_t>(n);
    }
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
MemoryFile::MemoryFile(MemoryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      error_(other.error_),
      readFailed_(other.readFailed_),
      stopped_(other.stopped_) {}

MemoryFile& MemoryFile::operator=(MemoryFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        error_ = other.error_;
        readFailed_ = other.readFailed_;
        stopped_ = other.stopped_;
    }
    return *this;
}

MemoryFile::~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace quorvel
