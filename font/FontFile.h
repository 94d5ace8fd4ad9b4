#pragma once
// Opening a font file named by a path. Only a regular file is a font file: a folder, a device
// (/dev/zero would never end), a FIFO (would block until someone writes) or a socket is refused
// as what it is before anything reads from it.
#include <cstdint>
#include <string>
#include <variant>

#include "font/FontStatus.h"

namespace quorvel {

// An open font file: owns the descriptor and knows its size when it was opened.
class FontFileHandle {
public:
    FontFileHandle(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FontFileHandle();
    FontFileHandle(FontFileHandle&& other) noexcept : fd_(other.release()), size_(other.size_) {}
    FontFileHandle& operator=(FontFileHandle&&) = delete;
    FontFileHandle(const FontFileHandle&) = delete;
    FontFileHandle& operator=(const FontFileHandle&) = delete;

    int fd() const { return fd_; }
    uint64_t size() const { return size_; }
    // Gives up ownership of the descriptor: the caller closes it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
    uint64_t size_;
};

// Ok when `path` leads to a regular file. Otherwise FontNotFound ("no such file") for a missing
// file, NotAFontFile saying what the path is for a folder, device, FIFO or socket, and CannotOpen
// with the system's reason for anything else (a loop of symbolic links, no permission). Does not
// open the file.
FontError checkFontFile(const std::string& path);

// Opens `path` for reading, without blocking and without making a terminal the controlling one,
// and checks what was opened (not what the path named a moment before). Errors as checkFontFile.
std::variant<FontFileHandle, FontError> openFontFile(const std::string& path);

}  // namespace quorvel
