#pragma once
// A PO file's bytes, read once into a private anonymous file in memory. The checks of the bytes
// and gettext's PO library then read the very same bytes, and standard input, a pipe or a
// process substitution can be read as often as a regular file.
#include <filesystem>
#include <string>
#include <string_view>

#include "files/PoFile.h"
#include "io/MemoryFile.h"

namespace quorvel {

class PoSource {
public:
    // Reads `path` to its end. Messages name the file as `fileName`.
    PoSource(const std::filesystem::path& path, const std::string& fileName);
    ~PoSource();
    PoSource(const PoSource&) = delete;
    PoSource& operator=(const PoSource&) = delete;

    // Unreadable (with error() saying why), NulByte (with the line), or None.
    PoFailure failure() const { return failure_; }
    const std::string& error() const { return error_; }

    // All bytes of the file; empty unless read.
    std::string_view bytes() const { return {static_cast<const char*>(mapped_), mapped_ ? copy_.size() : 0}; }
    // A path by which the library reads the copy.
    std::string libraryPath() const { return copy_.path(); }

private:
    void copyFrom(int in, const std::string& fileName);

    PoFailure failure_ = PoFailure::None;
    std::string error_;
    MemoryFile copy_;
    void* mapped_ = nullptr;
};

}  // namespace quorvel
