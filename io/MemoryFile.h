#pragma once
// A private file in memory that holds a copy of what a descriptor gives to its end. Standard
// input, a pipe or a socket can be read only once; their copy can be opened by path and read as
// often as a regular file, by code that only takes paths (the readers, gettext's PO library).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

class MemoryFile {
public:
    // An empty one, to be written by path (error() tells when none could be made).
    static MemoryFile create();
    // Copies `in` to its end. `piece` sees every piece read before it is kept; when it returns
    // false, the copy stops there (the pieces before it are kept, stopped() tells).
    static MemoryFile copyOf(int in, const std::function<bool(std::string_view)>& piece = {});

    MemoryFile() = default;
    MemoryFile(MemoryFile&& other) noexcept;
    MemoryFile& operator=(MemoryFile&& other) noexcept;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile();

    // The copy is complete (and not stopped): no error.
    bool ok() const { return error_ == 0 && !stopped_; }
    // errno of the failed step, and whether it was the reading of `in` (else the file in memory).
    int error() const { return error_; }
    bool readFailed() const { return readFailed_; }
    bool stopped() const { return stopped_; }

    int fd() const { return fd_; }
    size_t size() const { return size_; }
    // The path by which the copy is opened, from its first byte each time; valid while it lives.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
    size_t size_ = 0;
    int error_ = 0;
    bool readFailed_ = false;
    bool stopped_ = false;
};

}  // namespace quorvel
