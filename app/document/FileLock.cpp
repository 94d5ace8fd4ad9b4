#include "app/document/FileLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "io/DurableWriter.h"

namespace quorvel {

namespace {

constexpr size_t kMaxLockSize = 4096;  // a lock file is a few lines; anything larger is no lock

std::string thisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

std::string thisUser() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return std::to_string(::getuid());
}

std::string nowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::string contentOf(const LockHolder& h) {
    return "user=" + h.user + "\nhost=" + h.host + "\npid=" + std::to_string(h.pid) + "\nsince=" + h.since + "\n";
}

bool readAll(const std::filesystem::path& file, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    out.clear();
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || out.size() + static_cast<size_t>(n) > kMaxLockSize) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool parseLockHolder(const std::string& text, LockHolder& holder) {
    LockHolder h;
    bool sawPid = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "user") h.user = value;
        else if (key == "host") h.host = value;
        else if (key == "since") h.since = value;
        else if (key == "pid") {
            char* rest = nullptr;
            h.pid = std::strtol(value.c_str(), &rest, 10);
            sawPid = rest && *rest == '\0' && !value.empty();
        }
    }
    holder = h;
    return sawPid && !h.host.empty();
}

// A process of this host that is gone. Our own process id counts as alive: another editor in
// this process may hold the lock.
bool isStale(const LockHolder& h) {
    if (h.host != thisHost() || h.pid <= 0) return false;
    if (h.pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

bool readLockHolder(const std::filesystem::path& lockFile, LockHolder& holder) {
    std::string text;
    return readAll(lockFile, text) && parseLockHolder(text, holder);
}

FileLock::FileLock(FileLock&& other) noexcept
    : lockFile_(std::exchange(other.lockFile_, {})), content_(std::exchange(other.content_, {})) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        lockFile_ = std::exchange(other.lockFile_, {});
        content_ = std::exchange(other.content_, {});
    }
    return *this;
}

FileLock::~FileLock() { release(); }

std::filesystem::path FileLock::lockFileOf(const std::filesystem::path& file) {
    // Beside the file a link leads to: an editor that opened the link and one that opened the
    // file itself must meet at the same lock. A link that cannot be followed: beside the name.
    int error = 0;
    const std::filesystem::path real = followLinks(file, error);
    return real.parent_path() / (".~" + real.filename().native() + "#");
}

FileLock::Result FileLock::take(const std::filesystem::path& file, LockHolder& holder) {
    release();
    const std::filesystem::path lockFile = lockFileOf(file);
    const LockHolder me{thisUser(), thisHost(), static_cast<long>(::getpid()), nowUtc()};
    const std::string content = contentOf(me);
    // Two rounds: the second follows the removal of a stale lock.
    for (int round = 0; round < 2; ++round) {
        const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written = writeAll(fd, content);
            if (::close(fd) != 0 || !written) {
                ::unlink(lockFile.c_str());
                return Result::NotPossible;
            }
            lockFile_ = lockFile;
            content_ = content;
            return Result::Taken;
        }
        if (errno != EEXIST) return Result::NotPossible;
        std::string seen, again;
        holder = {};
        if (!readAll(lockFile, seen) || !parseLockHolder(seen, holder) || !isStale(holder))
            return Result::HeldByOther;
        // Removed only while it still holds what was judged stale: another editor taking it over
        // at the same moment may have written its own lock in between.
        if (!readAll(lockFile, again) || again != seen) return Result::HeldByOther;
        ::unlink(lockFile.c_str());
    }
    return Result::HeldByOther;
}

void FileLock::release() {
    if (lockFile_.empty()) return;
    std::string now;
    // Someone may have taken the file over ("open anyway" does not, a stale take-over may):
    // only our own lock is removed.
    if (readAll(lockFile_, now) && now == content_) ::unlink(lockFile_.c_str());
    lockFile_.clear();
    content_.clear();
}

}  // namespace quorvel
