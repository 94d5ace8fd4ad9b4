#include "app/document/RecoveryFile.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

#include "files/DefinitionFile.h"
#include "files/RecoveryJournal.h"
#include "io/DurableWriter.h"

namespace quorvel::recovery {

namespace {

bool sameStrings(const StringDef& a, const StringDef& b) {
    return a.name == b.name && a.defaultText == b.defaultText && a.translation == b.translation &&
           (a.translated != 0) == (b.translated != 0) && a.description == b.description;
}

bool modifiedTime(const std::filesystem::path& file, timespec& out) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    out = st.st_mtim;
    return true;
}

bool isNewerThan(const std::filesystem::path& file, const std::filesystem::path& other) {
    timespec a{}, b{};
    if (!modifiedTime(file, a)) return false;
    if (!modifiedTime(other, b)) return true;
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The first line of a text file, or empty.
std::string firstLineOf(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Whether the editor that keeps "HASH.INSTANCE.strdef" (its instance is its process number) still
// runs: then that is its live work, to be left alone, not work left behind. A number the system
// has given to another program since counts as gone.
bool keptByARunningEditor(const std::string& instance) {
    char* end = nullptr;
    const long pid = std::strtol(instance.c_str(), &end, 10);
    if (instance.empty() || *end != '\0' || pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    const std::string program = firstLineOf("/proc/" + instance + "/comm");
    return program.empty() || program == firstLineOf("/proc/self/comm");
}

// The recovery files hold the texts being translated: their folder must be the user's own and
// closed to everyone else, or another user could read the work or put a file of theirs in its
// place, to be restored over the working file.
bool folderIsPrivate(const std::filesystem::path& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

uint64_t modifiedNsOf(const struct stat& st) {
    return static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
}

std::filesystem::path keptFileFor(const std::filesystem::path& workingFile) {
    std::filesystem::path kept = fileFor(workingFile);
    kept.replace_extension(".kept.strdef");
    return kept;
}

}  // namespace

std::filesystem::path folder() {
    // The XDG base directories: a relative value is to be ignored.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::filesystem::path(state) / "quorvel";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state" / "quorvel";
    // A session started without HOME: the home the system has for the user, else a folder of the
    // user's own in /tmp (made private when written, refused when it is not).
    if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return std::filesystem::path(user->pw_dir) / ".local" / "state" / "quorvel";
    return "/tmp/quorvel-state-" + std::to_string(::geteuid());
}

std::filesystem::path fileFor(const std::filesystem::path& workingFile, const std::string& instance) {
    // One file whichever name it was opened by: links and ".." resolved where they exist.
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(workingFile, error);
    if (error) real = workingFile.lexically_normal();
    const QByteArray key = QByteArray::fromStdString(real.native());
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    return folder() / (hash.toStdString() + (instance.empty() ? "" : "." + instance) + ".strdef");
}

namespace {

// The folder of the recovery files, made if missing; the error text, empty when it may be used.
std::string usableFolder() {
    const std::filesystem::path stateFolder = folder();
    std::error_code ec;
    std::filesystem::create_directories(stateFolder, ec);
    if (ec) return stateFolder.string() + ": " + ec.message();
    // Only the user may read what is being translated.
    ::chmod(stateFolder.c_str(), 0700);
    if (!folderIsPrivate(stateFolder))
        return stateFolder.string() + ": " +
               QCoreApplication::translate("quorvel::recovery", "the folder is another user's, or others may use it")
                   .toStdString();
    return {};
}

// The records appended after the state may grow to this before the journal starts anew.
constexpr size_t kMinCompactBytes = 1 << 20;

}  // namespace

std::string write(const std::filesystem::path& workingFile, const std::string& instance, const BlockTree& tree,
                  const StringDefTable& table) {
    Journal journal;
    return journal.start(workingFile, instance, tree, table);
}

LoadResult read(const std::filesystem::path& recoveryFile, BlockTree& tree, StringDefTable& table) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(recoveryFile, std::ios::binary);
        if (!in) return {LOAD_OPEN_ERROR, 0, std::strerror(errno), LoadCause::OpenFailed};
        try {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::bad_alloc&) {
            return {LOAD_READ_ERROR, 0, "out of memory", LoadCause::OutOfMemory};
        }
        if (in.bad()) return {LOAD_READ_ERROR, 0, std::strerror(errno), LoadCause::ReadFailed};
    }
    if (!journal::startsAsJournal(bytes)) return readDefinitionsFromBytes(bytes, tree, table);
    return journal::replay(bytes, tree, table).load;
}

std::string Journal::start(const std::filesystem::path& workingFile, const std::string& instance,
                           const BlockTree& tree, const StringDefTable& table) {
    close();
    if (std::string error = usableFolder(); !error.empty()) return error;
    std::vector<uint8_t> bytes;
    try {
        bytes = journal::magic();
        // Which file it is for, so that it is found again after a rename of the file or its folder.
        struct stat st {};
        if (::stat(workingFile.c_str(), &st) == 0) {
            std::error_code ec;
            std::filesystem::path real = std::filesystem::weakly_canonical(workingFile, ec);
            if (ec) real = workingFile;
            const std::vector<uint8_t> origin = journal::originRecord(
                {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), modifiedNsOf(st),
                 static_cast<uint64_t>(st.st_size), real.native()});
            bytes.insert(bytes.end(), origin.begin(), origin.end());
        }
        const std::vector<uint8_t> state = journal::stateRecord(tree, table);
        bytes.insert(bytes.end(), state.begin(), state.end());
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
    const std::filesystem::path file = fileFor(workingFile, instance);
    const WriteResult result = writeFileDurably(file, bytes);
    if (!result.ok()) return result.message();
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return file.string() + ": " + std::strerror(errno);
    fd_ = fd;
    file_ = file;
    stateBytes_ = bytes.size();
    appendedBytes_ = 0;
    return {};
}

std::string Journal::append(const std::vector<uint8_t>& record) {
    if (fd_ < 0) return QCoreApplication::translate("quorvel::recovery", "the recovery journal is not open").toStdString();
    size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(fd_, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string error = file_.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            // A part of the record may be in the file: the reader drops it as a torn tail, and
            // the next start writes the journal anew.
            close();
            return error;
        }
        done += static_cast<size_t>(n);
    }
    if (::fdatasync(fd_) != 0) {
        const std::string error = file_.string() + ": " + std::strerror(errno);
        close();
        return error;
    }
    appendedBytes_ += record.size();
    return {};
}

bool Journal::wantsCompacting() const {
    return appendedBytes_ > std::max(kMinCompactBytes, stateBytes_);
}

void Journal::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void remove(const std::filesystem::path& workingFile, const std::string& instance) {
    ::unlink(fileFor(workingFile, instance).c_str());
}

std::filesystem::path offered(const std::filesystem::path& workingFile) {
    // Whatever the working file's time: another program may have changed it after a crash, and
    // work kept for later is older than the saves that followed.
    struct stat st {};
    if (!folderIsPrivate(folder())) return {};
    const std::filesystem::path current = fileFor(workingFile);
    if (::stat(current.c_str(), &st) == 0) return current;
    // "HASH.INSTANCE.strdef" of an editor that shared the file with another one.
    const std::string stem = current.stem().native() + ".";
    const std::filesystem::path kept = keptFileFor(workingFile);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
        const std::string name = entry.path().filename().native();
        if (!name.starts_with(stem) || !name.ends_with(".strdef") || entry.path() == kept) continue;
        const std::string instance = name.substr(stem.size(), name.size() - stem.size() - std::strlen(".strdef"));
        if (!keptByARunningEditor(instance)) return entry.path();
    }
    if (::stat(kept.c_str(), &st) == 0) return kept;
    return movedFrom(workingFile);
}

std::filesystem::path movedFrom(const std::filesystem::path& workingFile) {
    struct stat file {};
    if (::stat(workingFile.c_str(), &file) != 0 || !folderIsPrivate(folder())) return {};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
        const std::string name = entry.path().filename().native();
        if (!name.ends_with(".strdef") || name.ends_with(".kept.strdef") || name.find(".before-merge-") != std::string::npos)
            continue;
        const std::optional<journal::Origin> origin = originIn(entry.path());
        // The same file, as it was: a new file that got the inode of a removed one differs in
        // its time or size.
        if (!origin || origin->device != static_cast<uint64_t>(file.st_dev) ||
            origin->inode != static_cast<uint64_t>(file.st_ino) || origin->modifiedNs != modifiedNsOf(file) ||
            origin->size != static_cast<uint64_t>(file.st_size))
            continue;
        // The same file: unless another editor still works on it under its old name.
        const std::string stem = entry.path().stem().native();
        const size_t dot = stem.find('.');
        if (dot != std::string::npos && keptByARunningEditor(stem.substr(dot + 1))) continue;
        if (std::filesystem::exists(origin->path) && fileFor(origin->path) == fileFor(workingFile)) continue;
        return entry.path();
    }
    return {};
}

std::optional<journal::Origin> originIn(const std::filesystem::path& recoveryFile) {
    std::ifstream in(recoveryFile, std::ios::binary);
    std::vector<uint8_t> head(8 + 8 + 17 + 4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return journal::originOf(head);
}

bool changedSince(const std::filesystem::path& workingFile, const std::filesystem::path& recoveryFile) {
    return isNewerThan(workingFile, recoveryFile);
}

void keepForLater(const std::filesystem::path& workingFile) {
    ::rename(fileFor(workingFile).c_str(), keptFileFor(workingFile).c_str());
}

std::filesystem::path keepBeforeMerge(const std::filesystem::path& workingFile, const BlockTree& tree,
                                      const StringDefTable& table, std::string& error) {
    error = usableFolder();
    if (!error.empty()) return {};
    std::vector<uint8_t> bytes;
    try {
        bytes = encodeDefinitions(tree, table);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return {};
    }
    const std::string stem = fileFor(workingFile).stem().native() + ".before-merge-";
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path kept;
    struct stat st {};
    for (int n = 1;; ++n) {
        kept = folder() / (stem + date + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".strdef");
        if (::lstat(kept.c_str(), &st) != 0) break;
    }
    const WriteResult result = writeFileDurably(kept, bytes);
    if (!result.ok()) {
        error = result.message();
        return {};
    }
    return kept;
}

namespace {

std::filesystem::path mergeReportFileFor(const std::filesystem::path& workingFile) {
    std::filesystem::path file = fileFor(workingFile);
    file.replace_extension(".merge-report.json");
    return file;
}

}  // namespace

std::string writeMergeReport(const std::filesystem::path& workingFile, const KeptMergeReport& kept) {
    if (std::string error = usableFolder(); !error.empty()) return error;
    const WriteResult result = writeFileDurably(mergeReportFileFor(workingFile), encodeMergeReport(kept));
    return result.ok() ? std::string() : result.message();
}

bool readMergeReport(const std::filesystem::path& workingFile, KeptMergeReport& kept, std::string& error) {
    error.clear();
    const std::filesystem::path file = mergeReportFileFor(workingFile);
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return false;
    // Written by this program: a few bytes per string; anything far larger is no report of it.
    if (!S_ISREG(st.st_mode) || st.st_size > 64 * 1024 * 1024) {
        error = file.string() + ": not a report this program wrote";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!decodeMergeReport(text, kept, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

size_t countChangedStrings(const StringDefTable& a, const StringDefTable& b) {
    size_t changed = 0;
    for (const auto& [id, def] : a) {
        const StringDef* other = b.find(id);
        if (!other || !sameStrings(def, *other)) ++changed;
    }
    for (const auto& [id, def] : b)
        if (!a.find(id)) ++changed;
    return changed;
}

}  // namespace quorvel::recovery
