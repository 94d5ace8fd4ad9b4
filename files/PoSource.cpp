#include "files/PoSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

// Reads what there is, retrying interruptions; -1 on an error.
ssize_t readSome(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

PoSource::PoSource(const std::filesystem::path& path, const std::string& fileName) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        failure_ = PoFailure::Unreadable;
        error_ = fileName + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(in, &st) == 0 && S_ISDIR(st.st_mode)) {
        failure_ = PoFailure::Unreadable;
        error_ = fileName + ": is a directory, not a PO file";
    } else {
        copyFrom(in, fileName);
    }
    ::close(in);
    if (failure_ != PoFailure::None || size_ == 0) return;
    mapped_ = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd_, 0);
    if (mapped_ == MAP_FAILED) {
        mapped_ = nullptr;
        failure_ = PoFailure::Unreadable;
        error_ = fileName + ": " + std::strerror(errno);
    }
}

PoSource::~PoSource() {
    if (mapped_ != nullptr) ::munmap(mapped_, size_);
    if (fd_ >= 0) ::close(fd_);
}

// The library reads texts as C strings: a NUL byte would cut one short unseen, so the copy
// stops at the first one.
bool PoSource::copyFrom(int in, const std::string& fileName) {
    fd_ = ::memfd_create("po", MFD_CLOEXEC);
    if (fd_ < 0) {
        failure_ = PoFailure::Unreadable;
        error_ = fileName + ": " + std::strerror(errno);
        return false;
    }
    size_t lines = 1;
    char buffer[65536];
    for (;;) {
        const ssize_t n = readSome(in, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0 || !writeAll(fd_, buffer, static_cast<size_t>(n))) {
            failure_ = PoFailure::Unreadable;
            error_ = fileName + ": " + std::strerror(errno);
            return false;
        }
        const auto* nul = static_cast<const char*>(std::memchr(buffer, 0, static_cast<size_t>(n)));
        const char* end = nul != nullptr ? nul : buffer + n;
        for (const char* c = buffer; c != end; ++c) lines += *c == '\n';
        if (nul != nullptr) {
            failure_ = PoFailure::NulByte;
            error_ = fileName + ":" + std::to_string(lines) +
                     ": the file holds a NUL byte, which no PO text may contain";
            return false;
        }
        size_ += static_cast<size_t>(n);
    }
}

}  // namespace quorvel
