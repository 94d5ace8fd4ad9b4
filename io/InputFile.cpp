#include "io/InputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/DurableWriter.h"
#include "io/SystemError.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

// Why a file of this kind is not read; empty for a kind that is.
std::string kindRefusal(mode_t mode) {
    if (S_ISDIR(mode)) return systemErrorText(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return translated("not a file but a device");
    if (S_ISSOCK(mode)) return translated("is a socket, not a file");
    return {};
}

constexpr int kWriterWaitMs = 10000;

// A FIFO opened without waiting: waits a while for a writer to come, or fails.
bool writerCame(int fd) {
    struct pollfd wait {fd, POLLIN, 0};
    for (int waited = 0; waited < kWriterWaitMs; waited += 100) {
        const int n = ::poll(&wait, 1, 100);
        if (n > 0) return true;  // data, or a writer that came and went
        if (n < 0 && errno != EINTR) return false;
    }
    return false;
}

}  // namespace

int openInputFile(const std::filesystem::path& path, std::string& error) {
    const bool held = descriptorNamedBy(path) >= 0;  // already open: a pipe there is read to its end
    struct stat st {};
    if (!held) {
        if (::stat(path.c_str(), &st) != 0) {
            error = systemErrorText(errno);
            return -1;
        }
        if (error = kindRefusal(st.st_mode); !error.empty()) return -1;
    }
    // Without waiting, in case the file was swapped for a FIFO since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = systemErrorText(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        error = systemErrorText(errno);
        ::close(fd);
        return -1;
    }
    error = kindRefusal(st.st_mode);
    if (error.empty() && S_ISFIFO(st.st_mode) && !held && !writerCame(fd))
        error = fillIn(translated("is a FIFO (named pipe) into which nothing was written within %s seconds"),
                       {std::to_string(kWriterWaitMs / 1000)});
    if (!error.empty()) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

InputRead readInputFile(const std::filesystem::path& path, size_t limit, std::string& bytes, std::string& error) {
    const int fd = openInputFile(path, error);
    if (fd < 0) return InputRead::Failed;
    bytes.clear();
    char chunk[65536];
    InputRead result = InputRead::Read;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = systemErrorText(errno);
            result = InputRead::Failed;
            break;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            result = InputRead::TooLarge;
            break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace quorvel
