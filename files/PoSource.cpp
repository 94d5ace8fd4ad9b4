/*
 * Copies a PO input into an in-memory file and maps that copy read-only, so bytes() and
 * libraryPath() serve the same content. The constructor opens the input, lets copyFrom fill copy_,
 * then maps it. A failed step records failure_ and error_ and leaves mapped_ null, which bytes()
 * reports as an empty view.
 */
#include "files/PoSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/InputFile.h"
#include "io/SystemError.h"
#include "io/Translation.h"

namespace quorvel {

PoSource::PoSource(const std::filesystem::path& path, const std::string& fileName) {
    std::string refusal;
    const int in = openInputFile(path, refusal);
    if (in < 0) {
        failure_ = PoFailure::Unreadable;
        error_ =
            fileName + ": " +
            (refusal == systemErrorText(EISDIR) ? std::string(translated("is a directory, not a PO file")) : refusal);
        return;
    }
    copyFrom(in, fileName);
    ::close(in);
    // An empty file ends here with failure_ still None, because mmap rejects a length of zero.
    if (failure_ != PoFailure::None || copy_.size() == 0) return;
    mapped_ = ::mmap(nullptr, copy_.size(), PROT_READ, MAP_SHARED, copy_.fd(), 0);
    if (mapped_ == MAP_FAILED) {
        // MAP_FAILED is not null, so it is reset: bytes() and the destructor both take any
        // non-null mapped_ as a live mapping.
        mapped_ = nullptr;
        failure_ = PoFailure::Unreadable;
        error_ = fileName + ": " + systemErrorText(errno);
    }
}

PoSource::~PoSource() {
    if (mapped_ != nullptr) ::munmap(mapped_, copy_.size());
}

// The library reads texts as C strings: a NUL byte would cut one short unseen, so the copy
// stops at the first one.
void PoSource::copyFrom(int in, const std::string& fileName) {
    size_t lines = 1;
    copy_ = MemoryFile::copyOf(in, [&lines](std::string_view piece) {
        const size_t nul = piece.find('\0');
        const std::string_view before = piece.substr(0, nul);
        lines += static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        return nul == std::string_view::npos;
    });
    if (copy_.stopped()) {
        failure_ = PoFailure::NulByte;
        error_ = fillIn(translated("%s:%s: the file holds a NUL byte, which no PO text may contain"),
                        {fileName, std::to_string(lines)});
    } else if (!copy_.ok()) {
        failure_ = PoFailure::Unreadable;
        error_ = fileName + ": " + systemErrorText(copy_.error());
    }
}

}  // namespace quorvel
