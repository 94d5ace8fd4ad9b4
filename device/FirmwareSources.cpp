#include "device/FirmwareSources.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "device/TextData.h"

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

// Deletes path (a missing file is fine) and writes bytes into a new file there. Each failure
// is added to errors.
void replaceFile(const std::filesystem::path& path, const void* bytes, size_t size,
                 std::vector<DeviceStatus>& errors) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        errors.push_back({DeviceError::CannotDelete, path.string(), std::strerror(errno)});
        return;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        errors.push_back({DeviceError::CannotCreate, path.string(), std::strerror(errno)});
        return;
    }
    const auto* at = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, at + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) errors.push_back({DeviceError::CannotWrite, path.string(), std::strerror(error)});
}

}  // namespace

std::vector<uint16_t> FindUnfitNames(const StringDefTable& table) {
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

std::string BuildTextIdsHeader(const StringDefTable& table) {
    std::string text;
    for (const auto& [id, def] : table) {
        text += "#define S_";
        for (char16_t c : def.name) text += static_cast<char>(c);  // ASCII after FindUnfitNames
        text += ' ';
        text += std::to_string(id);
        text += "\r\n";
    }
    return text;
}

BatchRun RunMakeTexts(const std::filesystem::path& dir) {
    BatchRun run;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(dir / MAKE_TEXTS_FILE, ignored)) return run;
    run.found = true;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string shell = "sh", script = std::string("./") + MAKE_TEXTS_FILE;
    char* argv[] = {shell.data(), script.data(), nullptr};
    std::fflush(nullptr);  // the script's output follows ours
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        run.error = std::strerror(error);
        return run;
    }
    run.started = true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            run.error = std::strerror(errno);
            return run;
        }
    }
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.exitStatus = 128 + WTERMSIG(status);
    }
    return run;
}

FirmwareResult GenerateFirmwareSources(StringDefTable& table, const std::filesystem::path& dir, bool runBatch) {
    FirmwareResult result;
    if (table.empty()) {
        result.status = {DeviceError::NoDefinitions, {}, {}};
        return result;
    }
    if (auto unfit = FindUnfitNames(table); !unfit.empty()) {
        result.status = {DeviceError::BadNames, idList(unfit), {}};
        return result;
    }

    // Everything is made in memory first, so a failure here writes nothing.
    std::string header;
    TextData text;
    try {
        header = BuildTextIdsHeader(table);
    } catch (const std::bad_alloc&) {
        result.status = {DeviceError::OutOfMemory, {}, {}};
        return result;
    }
    if (DeviceStatus status = BuildTextData(table, TextChoice::DefaultText, text); !status.ok()) {
        result.status = status;
        return result;
    }
    result.stringCount = text.stringCount;
    result.flags = text.flags;
    result.counts = text.counts;

    replaceFile(dir / TEXT_IDS_FILE, header.data(), header.size(), result.fileErrors);
    replaceFile(dir / TEXTS_FILE, text.bytes.data(), text.bytes.size(), result.fileErrors);
    if (!result.fileErrors.empty()) {
        result.status = result.fileErrors.front();
        return result;
    }
    if (runBatch) result.batch = RunMakeTexts(dir);
    return result;
}

}  // namespace quorvel
