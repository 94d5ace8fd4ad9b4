#include "device/FirmwareSources.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "device/TextData.h"
#include "io/DurableWriter.h"
#include "io/SystemError.h"
#include "io/Translation.h"

extern char** environ;

namespace quorvel {

namespace {

bool fitsMacroName(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// "3, 17, 40", or the first 20 ids and "and N more".
std::string idList(const std::vector<uint16_t>& ids) {
    constexpr size_t kShown = 20;
    std::string text;
    for (size_t i = 0; i < ids.size() && i < kShown; ++i) {
        if (!text.empty()) text += ", ";
        text += std::to_string(ids[i]);
    }
    if (ids.size() > kShown) text += " and " + std::to_string(ids.size() - kShown) + " more";
    return text;
}

// The macros: "S_MENU_TITLE (ids 100, 101); S_OK (ids 3, 7)", at most the first 10 names and "and N more".
std::string duplicateList(const StringDefTable& table, const std::vector<std::vector<uint16_t>>& groups) {
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < groups.size() && i < kShown; ++i) {
        text += text.empty() ? "S_" : "; S_";
        for (char16_t c : table.find(groups[i].front())->name) text += static_cast<char>(c);  // ASCII by now
        text += " (ids " + idList(groups[i]) + ")";
    }
    if (groups.size() > kShown) text += " and " + std::to_string(groups.size() - kShown) + " more";
    return text;
}

}  // namespace

std::vector<uint16_t> findUnfitNames(const StringDefTable& table) {
    std::vector<uint16_t> ids;
    for (const auto& [id, def] : table) {
        for (char16_t c : def.name) {
            if (!fitsMacroName(c)) {
                ids.push_back(id);
                break;
            }
        }
    }
    return ids;
}

std::vector<std::vector<uint16_t>> findDuplicateNames(const StringDefTable& table) {
    std::map<std::u16string_view, std::vector<uint16_t>> idsByName;
    for (const auto& [id, def] : table) idsByName[def.name].push_back(id);
    std::vector<std::vector<uint16_t>> groups;
    for (auto& [name, ids] : idsByName)
        if (ids.size() > 1) groups.push_back(std::move(ids));
    std::sort(groups.begin(), groups.end());  // by first id; each group is ascending already
    return groups;
}

std::string buildTextIdsHeader(const StringDefTable& table) {
    std::string text;
    for (const auto& [id, def] : table) {
        text += "#define S_";
        for (char16_t c : def.name) text += static_cast<char>(c);  // ASCII after findUnfitNames
        text += ' ';
        text += std::to_string(id);
        text += "\r\n";
    }
    return text;
}

// Held while a generator publishes its two files: two generators into one folder (make -j, a
// second editor) then publish one after the other, and the pair in the folder is always one
// run's. Where the folder cannot be locked, publishing goes on without.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // lets go of the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

std::string batchRefusal(const std::filesystem::path& dir) {
    const std::filesystem::path script = dir / MAKE_TEXTS_FILE;
    struct stat st {}, folder {};
    if (::lstat(script.c_str(), &st) != 0)
        return fillIn(translated("it cannot be checked: %s"), {systemErrorText(errno)});
    const uid_t me = ::geteuid();
    if (S_ISLNK(st.st_mode)) return translated("it is a symbolic link; only a file of its own is run");
    if (!S_ISREG(st.st_mode)) return translated("it is not a regular file");
    if (st.st_uid != me && st.st_uid != 0)
        return fillIn(translated("it belongs to another user (uid %s); only a file of yours or of root is run"),
                      {std::to_string(st.st_uid)});
    if ((st.st_mode & 022) != 0)
        return st.st_mode & 020 ? translated(
                                      "others may change it (mode group-writable); only a file no one else may "
                                      "write is run (chmod go-w)")
                                : translated(
                                      "others may change it (mode world-writable); only a file no one else may "
                                      "write is run (chmod go-w)");
    // Where others may rename files in the folder, the file checked could be swapped for
    // another before it runs.
    if (::stat(dir.c_str(), &folder) != 0)
        return fillIn(translated("its folder cannot be checked: %s"), {systemErrorText(errno)});
    if ((folder.st_mode & 022) != 0 && (folder.st_mode & S_ISVTX) == 0)
        return translated("its folder may be changed by others, who could replace the file before it runs");
    return {};
}

BatchRun runMakeTexts(const std::filesystem::path& dir) {
    BatchRun run;
    struct stat present {};
    if (::lstat((dir / MAKE_TEXTS_FILE).c_str(), &present) != 0 || S_ISDIR(present.st_mode)) return run;
    run.found = true;
    // It runs as the caller: only a file that no one else can have put there or changed.
    if (std::string refusal = batchRefusal(dir); !refusal.empty()) {
        run.refused = true;
        run.error = std::move(refusal);
        return run;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string shell = "sh", script = std::string("./") + MAKE_TEXTS_FILE;
    char* argv[] = {shell.data(), script.data(), nullptr};
    std::fflush(nullptr);  // the script's output follows ours
    // A stopped job stops its build step too. A termination signal that comes before the step
    // is known to the handler waits until it is: blocked here, not in the step.
    sigset_t termination, previous;
    sigemptyset(&termination);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&termination, signal);
    pthread_sigmask(SIG_BLOCK, &termination, &previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &previous);
    // The step and whatever it starts in the background form a process group of their own, so
    // that stopping the job (make, a CI timeout) stops them all. At a terminal they stay in the
    // job's group: Ctrl+C reaches them all there, and a step that reads the terminal is not
    // stopped for being in a background group.
    const bool ownGroup = !::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO) && !::isatty(STDERR_FILENO);
    short flags = POSIX_SPAWN_SETSIGMASK;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0) passTerminationTo(ownGroup ? -pid : pid);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (error != 0) {
        run.error = std::strerror(error);
        return run;
    }
    run.started = true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            passTerminationTo(0);
            run.error = std::strerror(errno);
            return run;
        }
    }
    passTerminationTo(0);
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.exitStatus = 128 + WTERMSIG(status);
    }
    return run;
}

FirmwareResult generateFirmwareSources(StringDefTable& table, const std::filesystem::path& dir, bool runBatch) {
    FirmwareResult result;
    if (table.empty()) {
        result.status = {DeviceError::NoDefinitions, {}, {}};
        return result;
    }
    if (auto unfit = findUnfitNames(table); !unfit.empty()) {
        result.status = {DeviceError::BadNames, idList(unfit), {}};
        return result;
    }
    if (auto duplicates = findDuplicateNames(table); !duplicates.empty()) {
        result.status = {DeviceError::DuplicateNames, duplicateList(table, duplicates), {}};
        return result;
    }

    // Everything is made in memory first, so a failure here writes nothing.
    std::string header;
    TextData text;
    try {
        header = buildTextIdsHeader(table);
    } catch (const std::bad_alloc&) {
        result.status = {DeviceError::OutOfMemory, {}, {}};
        return result;
    }
    if (DeviceStatus status = buildTextData(table, TextChoice::DefaultText, text); !status.ok()) {
        result.status = status;
        return result;
    }
    result.stringCount = text.stringCount;
    result.flags = text.flags;
    result.counts = text.counts;

    // Both files are made complete beside their targets before either is published; then the
    // table takes its name first and the header last, so a build never sees a new header beside
    // an old table without an error having been reported.
    DurableWriter textsFile(dir / TEXTS_FILE), headerFile(dir / TEXT_IDS_FILE);
    auto prepare = [&](DurableWriter& writer, const void* bytes, size_t size) {
        WriteResult r = writer.open();
        if (r.ok()) r = writer.write(bytes, size);
        if (r.ok()) r = writer.finish();
        if (!r.ok()) result.fileErrors.push_back(fromWriteResult(r));
    };
    prepare(headerFile, header.data(), header.size());
    prepare(textsFile, text.bytes.data(), text.bytes.size());
    if (result.fileErrors.empty()) {
        const FolderLock publishing(dir);
        if (WriteResult r = textsFile.commit(); !r.ok()) result.fileErrors.push_back(fromWriteResult(r));
        if (result.fileErrors.empty()) {
            if (WriteResult r = headerFile.commit(); !r.ok()) result.fileErrors.push_back(fromWriteResult(r));
        }
    }
    if (!result.fileErrors.empty()) {
        result.status = result.fileErrors.front();
        return result;
    }
    if (runBatch) result.batch = runMakeTexts(dir);
    return result;
}

}  // namespace quorvel
