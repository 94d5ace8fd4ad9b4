/*
 * Sorts a path into a usable descriptor or a FontError: kindError judges the file type and
 * systemError the errno, both for the look by name and for the look at what was opened.
 */
#include "font/FontFile.h"
#include "io/Translation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

// What a path that is not a regular file is, in the words of the error message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return translated("it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return translated("it is a device");
    if (S_ISFIFO(mode)) return translated("it is a named pipe (FIFO)");
    if (S_ISSOCK(mode)) return translated("it is a socket");
    return translated("it is not a regular file");
}

FontError kindError(const std::string& path, mode_t mode) {
    if (S_ISREG(mode)) return {};
    return FontError{FontStatus::NotAFontFile, path, kindOf(mode)};
}

FontError systemError(const std::string& path, int error) {
    // ENOTDIR comes from a path like "a.ttf/b" where a.ttf is a plain file, so it counts as
    // missing too.
    if (error == ENOENT || error == ENOTDIR)
        return FontError{FontStatus::FontNotFound, path, translated("no such file")};
    if (error == ELOOP)
        return FontError{FontStatus::CannotOpen, path, translated("its symbolic links lead round in a loop")};
    return FontError{FontStatus::CannotOpen, path, std::strerror(error)};
}

}  // namespace

FontFileHandle::~FontFileHandle() {
    // The descriptor is -1 after release() or a move, so one handed on is not closed here.
    if (fd_ >= 0) ::close(fd_);
}

FontError checkFontFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links: a link to a regular file passes, a dangling one gives ENOENT.
    if (::stat(path.c_str(), &info) != 0) return systemError(path, errno);
    return kindError(path, info.st_mode);
}

std::variant<FontFileHandle, FontError> openFontFile(const std::string& path) {
    // Looking first keeps a FIFO from being opened at all (opening its read end wakes a writer).
    if (FontError error = checkFontFile(path); !error.ok()) return error;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return systemError(path, errno);
    // Holds the descriptor so that the error returns below close it; the size is not known yet.
    FontFileHandle file(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return systemError(path, errno);
    if (FontError error = kindError(path, info.st_mode); !error.ok()) return error;
    // release() must empty `file` first, or its destructor would close the descriptor the returned
    // handle owns.
    return FontFileHandle(file.release(), static_cast<uint64_t>(info.st_size));
}

}  // namespace quorvel
