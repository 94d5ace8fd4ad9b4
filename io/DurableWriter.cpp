#include "io/DurableWriter.h"


#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>
#include <fstream>

#include "io/SystemError.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

constexpr const char* kTempPrefix = ".qvtmp-";

struct FailureText {
    WriteFailure failure;
    const char* text;  // used where the failure has no errno of its own
};
// The words for each cause, in one place.
constexpr FailureText kWriteFailureTexts[] = {
    {WriteFailure::None, N_("no error")},
    {WriteFailure::IsDirectory, N_("Is a directory")},
    {WriteFailure::ReadOnly, N_("the file is read-only")},
    {WriteFailure::Create, N_("cannot create a file beside it")},
    {WriteFailure::Write, N_("write error")},
    {WriteFailure::Replace, N_("cannot replace it")},
    {WriteFailure::OutOfMemory, N_("out of memory")},
    {WriteFailure::Link, N_("it is a symbolic link that is not followed")},
};

uint32_t fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string hex(uint32_t value, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 15];
    return text;
}

std::string hostTag() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = 0;
    return hex(fnv1a(name), 4);
}

// ".qvtmp-<target hash>-<host>-": what every temporary file of this target on this host starts
// with. 20 bytes plus the process id and six random characters: a 255-byte target name still fits
// the folder because only its hash is used.
std::string prefixFor(const std::filesystem::path& target) {
    return kTempPrefix + hex(fnv1a(target.filename().string()), 8) + "-" + hostTag() + "-";
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The extended attributes of the file being replaced (an access control list, a label, a note
// a user or a file manager put there) go over to the new one, where this process may set them.
void copyExtendedAttributes(const std::filesystem::path& from, int to) {
    ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<size_t>(size));
    size = ::listxattr(from.c_str(), names.data(), names.size());  // fails if they grew meanwhile
    if (size <= 0) return;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<size_t>(length));
        const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0) (void)::fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0);
    }
}

// The process's umask, without changing it where the kernel tells it.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Removes temporary files of this target that writers on this host left when they were killed.
void removeLeftovers(const std::filesystem::path& target) {
    const std::string prefix = prefixFor(target);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

// The temporary files open at this moment, for a signal handler to remove: fixed slots, so that
// nothing is allocated or locked on either side. A path is listed once it is complete and taken
// off only after the file is gone or renamed.
struct LiveTemporary {
    std::atomic<bool> taken{false};
    std::atomic<bool> listed{false};
    char path[PATH_MAX] = {};
};
LiveTemporary g_live[16];

int listTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < static_cast<int>(std::size(g_live)); ++i) {
        if (g_live[i].taken.exchange(true)) continue;
        std::memcpy(g_live[i].path, path.c_str(), path.size() + 1);
        g_live[i].listed.store(true);
        return i;
    }
    return -1;  // more writers at once than slots: that file is only left as after a kill
}

void unlistTemporary(int& slot) {
    if (slot < 0) return;
    g_live[slot].listed.store(false);
    g_live[slot].taken.store(false);
    slot = -1;
}

std::mutex g_replacedMutex;
std::vector<std::filesystem::path> g_replaced;

std::atomic<pid_t> g_waitedChild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);  // read in the signal handler
const char* g_program = nullptr;

// The sanitizers report faults through handlers of their own, which must stay.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUORVEL_SANITIZED 1
#endif
#endif

struct SignalName {
    int signal;
    const char* name;  // with what it stands for, as the line on standard error says it
};
// The signals that end a process by default, other than the four a job is stopped with.
constexpr SignalName kFatalSignals[] = {
    {SIGQUIT, "SIGQUIT (quit)"},
    {SIGALRM, "SIGALRM (alarm clock)"},
    {SIGUSR1, "SIGUSR1 (user signal 1)"},
    {SIGUSR2, "SIGUSR2 (user signal 2)"},
    {SIGXCPU, "SIGXCPU (CPU time limit exceeded)"},
    {SIGVTALRM, "SIGVTALRM (virtual timer expired)"},
    {SIGPROF, "SIGPROF (profiling timer expired)"},
    {SIGIO, "SIGIO (I/O possible)"},
    {SIGPWR, "SIGPWR (power failure)"},
#ifdef SIGSTKFLT
    {SIGSTKFLT, "SIGSTKFLT (stack fault)"},
#endif
#ifndef QUORVEL_SANITIZED
    {SIGSEGV, "SIGSEGV (segmentation fault, a fault in the program)"},
    {SIGBUS, "SIGBUS (bus error: a file being read shrank, or a fault in the program)"},
    {SIGFPE, "SIGFPE (arithmetic fault in the program)"},
    {SIGILL, "SIGILL (illegal instruction, a fault in the program)"},
    {SIGABRT, "SIGABRT (aborted)"},
    {SIGSYS, "SIGSYS (bad system call)"},
    {SIGTRAP, "SIGTRAP (trace trap)"},
#endif
};

void writeText(const char* text) {
    if (text) (void)!::write(STDERR_FILENO, text, std::strlen(text));
}

extern "C" void removeTemporariesAndEnd(int signal) {
    const int saved = errno;
    if (const pid_t child = g_waitedChild.load(); child != 0) ::kill(child, signal == SIGPIPE ? SIGTERM : signal);
    bool removed = false;
    for (LiveTemporary& live : g_live)
        if (live.listed.load() && ::unlink(live.path) == 0) removed = true;
    for (const SignalName& each : kFatalSignals) {
        if (each.signal != signal) continue;
        // Only what is safe in a signal handler: write(2) of fixed texts.
        writeText(g_program ? g_program : "stopped");
        writeText(": ended by signal ");
        writeText(each.name);
        writeText(removed ? "; the files being written were left as they were, their temporary files removed\n"
                          : "\n");
    }
    errno = saved;
    ::raise(signal);  // the handler was reset: ends the process once this returns
}

}  // namespace

void removeTemporaryFilesOnTermination(const char* program) {
    g_program = program;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    for (const SignalName& each : kFatalSignals) signals.push_back(each.signal);
    for (int signal : signals) {
        struct sigaction old {};
        // A signal the caller's parent set to be ignored (nohup, a shell's background job) stays so.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    // Past a file size limit, the write fails with EFBIG and is reported as any failed write.
    ::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::filesystem::path> targetsReplacedSoFar() {
    const std::lock_guard lock(g_replacedMutex);
    return g_replaced;
}

void passTerminationTo(pid_t child) { g_waitedChild.store(child); }

bool isTemporaryFileName(const std::string& name) { return name.rfind(kTempPrefix, 0) == 0; }

std::filesystem::path followLinks(const std::filesystem::path& path, int& error) {
    error = 0;
    std::filesystem::path at = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
        if (n < 0 || static_cast<size_t>(n) >= sizeof link) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return path;
        }
        const std::filesystem::path next(std::string(link, static_cast<size_t>(n)));
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    error = ELOOP;
    return path;
}

std::string linkRefusal(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    const uid_t me = ::geteuid();
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
        // The target itself ("it ...") or a link on the way to it ("its link "PATH" ...").
        const bool itself = hops == 0;
        const std::string linkName = at.string();
        if (st.st_uid != me) {
            const std::string uid = std::to_string(st.st_uid);
            return itself
                       ? fillIn(translated("it is a symbolic link of another user (uid %s), not followed"), {uid})
                       : fillIn(translated("its link \"%s\" is a symbolic link of another user (uid %s), not followed"),
                                {linkName, uid});
        }
        const std::filesystem::path folder = folderOf(at);
        struct stat fs {};
        if (::stat(folder.c_str(), &fs) != 0) {
            const std::string cause = systemErrorText(errno);
            return itself
                       ? fillIn(translated("it is a symbolic link in a folder that cannot be checked (%s)"), {cause})
                       : fillIn(
                             translated("its link \"%s\" is a symbolic link in a folder that cannot be checked (%s)"),
                             {linkName, cause});
        }
        if ((fs.st_mode & 022) != 0) {
            return itself
                       ? fillIn(translated("it is a symbolic link in a folder others may write (\"%s\"), not followed: "
                                           "anyone there could have put it in place"),
                                {folder.string()})
                       : fillIn(translated("its link \"%s\" is a symbolic link in a folder others may write (\"%s\"), "
                                           "not followed: anyone there could have put it in place"),
                                {linkName, folder.string()});
        }
        if (fs.st_uid != me && fs.st_uid != 0) {
            return itself
                       ? fillIn(translated("it is a symbolic link in a folder of another user (\"%s\"), not followed"),
                                {folder.string()})
                       : fillIn(translated("its link \"%s\" is a symbolic link in a folder of another user (\"%s\"), "
                                           "not followed"),
                                {linkName, folder.string()});
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
        if (n < 0 || static_cast<size_t>(n) >= sizeof link) return {};  // followLinks reports it
        const std::filesystem::path next(std::string(link, static_cast<size_t>(n)));
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return {};
}

int descriptorNamedBy(const std::filesystem::path& target) {
    const std::string name = target.lexically_normal().string();
    if (name == "/dev/stdin") return STDIN_FILENO;
    if (name == "/dev/stdout") return STDOUT_FILENO;
    if (name == "/dev/stderr") return STDERR_FILENO;
    const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"), ownFolder}) {
        if (!name.starts_with(folder)) continue;
        const std::string number = name.substr(folder.size());
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(number);
    }
    return -1;
}

void syncFolderOf(const std::filesystem::path& file) {
    const int fd = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string WriteResult::reason() const {
    if (failure == WriteFailure::Link && !detail.empty()) return detail;
    if (failure == WriteFailure::None || failure == WriteFailure::OutOfMemory || error == 0) {
        for (const auto& entry : kWriteFailureTexts)
            if (entry.failure == failure) return translated(entry.text);
    }
    // The new content goes into a new file beside the target first: a target that exists and
    // may be written can still fail here, because of its folder, which is then named as the cause.
    if (failure == WriteFailure::Create && error == ELOOP) return translated("its symbolic links lead round in a loop");
    if (failure == WriteFailure::Create && error != ENOENT && error != ENOTDIR)
        return fillIn(translated("no file can be created in its folder: %s"), {systemErrorText(error)});
    return systemErrorText(error);
}

std::string WriteResult::message() const {
    return fillIn(translated("Cannot write \"%s\": %s"), {target.string(), reason()});
}

DurableWriter::DurableWriter(std::filesystem::path target) : target_(std::move(target)) { failed_.target = target_; }

DurableWriter::~DurableWriter() { discard(); }

WriteResult DurableWriter::fail(WriteFailure failure, int error) {
    if (failed_.ok()) {
        failed_.failure = failure;
        failed_.error = error;
    }
    discard();
    return failed_;
}

WriteResult DurableWriter::refuseLink(std::string detail) {
    if (failed_.ok()) failed_.detail = std::move(detail);
    return fail(WriteFailure::Link, 0);
}

WriteResult DurableWriter::open() {
    if (!failed_.ok()) return failed_;
    if (const int named = descriptorNamedBy(target_); named >= 0) {
        // What the shell made of it decides (a pipe, a terminal, a log file opened to append):
        // written straight into through the same open file. Following the name instead would
        // reach a pipe's "pipe:[N]", which is no path, or replace the file and lose what it held.
        fd_ = ::fcntl(named, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) return fail(WriteFailure::Create, errno);
        file_ = target_;
        direct_ = true;
        return {WriteFailure::None, 0, target_, {}};
    }
    // Through a link the user may keep, the file it leads to is replaced: renaming over the link
    // itself would cut the user's file off from its other name, which stays as it was. Any other
    // link is refused (the rule in DurableWriter.h).
    if (std::string refusal = linkRefusal(target_); !refusal.empty()) return refuseLink(std::move(refusal));
    int linkError = 0;
    file_ = followLinks(target_, linkError);
    if (linkError != 0) return fail(WriteFailure::Create, linkError);
    struct stat st {};
    const int statError = ::stat(file_.c_str(), &st) == 0 ? 0 : errno;
    if (statError != 0 && file_ != target_)
        return refuseLink(statError == ENOENT
                              ? fillIn(translated("it is a symbolic link to \"%s\", which does not exist; nothing is "
                                                  "created through a link"),
                                       {file_.string()})
                              : fillIn(translated("it is a symbolic link to \"%s\", which cannot be reached (%s); "
                                                  "nothing is created through a link"),
                                       {file_.string(), systemErrorText(statError)}));
    if (statError == 0) {
        if (S_ISDIR(st.st_mode)) return fail(WriteFailure::IsDirectory, EISDIR);
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            fd_ = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) return fail(WriteFailure::Create, errno);
            direct_ = true;
            return {WriteFailure::None, 0, target_, {}};
        }
        // A file the user has made read-only is not replaced behind their back (root included,
        // whom the system would let write it).
        // A file of another user that only they may write is not read-only: the system's own
        // reason says why this one may not.
        if ((st.st_mode & 0222) == 0) return fail(WriteFailure::ReadOnly, 0);
        if (::access(file_.c_str(), W_OK) != 0) return fail(WriteFailure::ReadOnly, errno);
        mode_ = st.st_mode & 07777;
        owner_ = static_cast<long>(st.st_uid);
        group_ = static_cast<long>(st.st_gid);
    } else {
        mode_ = 0666 & ~currentUmask();
    }

    removeLeftovers(file_);
    std::string pattern = (folderOf(file_) / (prefixFor(file_) + std::to_string(::getpid()) + "-XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return fail(WriteFailure::Create, errno);
    temp_ = pattern;
    live_ = listTemporary(pattern);
    return {WriteFailure::None, 0, target_, {}};
}

WriteResult DurableWriter::write(const void* data, size_t size) {
    if (!failed_.ok()) return failed_;
    if (fd_ < 0) return fail(WriteFailure::Write, EBADF);
    if (stream_) {
        if (size > 0 && std::fwrite(data, 1, size, stream_) != size) return fail(WriteFailure::Write, errno ? errno : EIO);
        return {WriteFailure::None, 0, target_, {}};
    }
    const auto* at = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, at + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(WriteFailure::Write, errno);
        }
        done += static_cast<size_t>(n);
    }
    return {WriteFailure::None, 0, target_, {}};
}

std::FILE* DurableWriter::stream() {
    if (!stream_ && fd_ >= 0 && failed_.ok()) stream_ = ::fdopen(fd_, "wb");
    return stream_;
}

WriteResult DurableWriter::finish() {
    if (!failed_.ok() || finished_) return failed_;
    if (fd_ < 0) return fail(WriteFailure::Write, EBADF);
    if (stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_))) return fail(WriteFailure::Write, errno ? errno : EIO);
    if (!direct_) {
        if (owner_ >= 0) copyExtendedAttributes(file_, fd_);  // before the mode, which an access list follows
        if (::fsync(fd_) != 0) return fail(WriteFailure::Write, errno);
        ::fchmod(fd_, static_cast<mode_t>(mode_));
        // Keep the owner where this process may: root saving a translator's file leaves it
        // theirs, not root's, so they can still save it. Keep the group where the user may set
        // it; where not, the folder's default stays.
        if (owner_ >= 0 && ::geteuid() == 0) (void)!::fchown(fd_, static_cast<uid_t>(owner_), static_cast<gid_t>(-1));
        if (group_ >= 0) (void)!::fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(group_));
    }
    const int closed = stream_ ? std::fclose(stream_) : ::close(fd_);
    stream_ = nullptr;
    fd_ = -1;
    if (closed != 0 && !direct_) return fail(WriteFailure::Write, errno);
    finished_ = true;
    return failed_;
}

WriteResult DurableWriter::commit() {
    if (WriteResult r = finish(); !r.ok()) return r;
    if (direct_) return failed_;
    if (::rename(temp_.c_str(), file_.c_str()) != 0) return fail(WriteFailure::Replace, errno);
    unlistTemporary(live_);
    temp_.clear();
    syncFolderOf(file_);
    try {
        const std::lock_guard lock(g_replacedMutex);
        g_replaced.push_back(target_);
    } catch (...) {  // only a message would miss it
    }
    return failed_;
}

void DurableWriter::discard() {
    if (stream_) std::fclose(stream_);
    else if (fd_ >= 0) ::close(fd_);
    stream_ = nullptr;
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    unlistTemporary(live_);
    temp_.clear();
}

WriteResult writeFileDurably(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    DurableWriter writer(target);
    if (WriteResult r = writer.open(); !r.ok()) return r;
    if (WriteResult r = writer.write(bytes); !r.ok()) return r;
    return writer.commit();
}

WriteResult writeFileDurably(const std::filesystem::path& target, const std::string& text) {
    return writeFileDurably(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace quorvel
