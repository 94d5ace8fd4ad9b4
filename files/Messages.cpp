// Every message text of loading, saving and merging definition files.
#include "files/Messages.h"

#include "files/TreeHeading.h"

namespace quorvel {

namespace {

constexpr const char* kError = "ERROR";
constexpr const char* kWarning = "WARNING";
constexpr const char* kNotification = "Notification";

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The report of a file that could not be opened: names the file and the cause.
UserMessage cannotOpen(const std::filesystem::path& path, const std::string& cause) {
    return {"Cannot open " + quoted(path) + ": " + cause + ".", kError, MessageIcon::Error};
}

}  // namespace

std::vector<UserMessage> loadMessages(const LoadResult& result, const std::filesystem::path& path,
                                      LoadCommand command, int32_t foni) {
    std::vector<UserMessage> boxes;
    if (result.status == LOAD_OPEN_ERROR) {
        boxes.push_back(cannotOpen(path, result.detail));
        return boxes;
    }
    if (result.ok()) {
        if (foni != 0 && command != LoadCommand::Merge)
            boxes.push_back({"You won't be able to save the changes on this file", kWarning, MessageIcon::Warning});
        return boxes;
    }
    if (result.status == LOAD_READ_ERROR) boxes.push_back({"can't load file", kError, MessageIcon::Error});
    if (command == LoadCommand::Open) boxes.push_back({"Can't load file", kError, MessageIcon::Error});
    if (command == LoadCommand::Merge) boxes.push_back({"Can't load file for merging", kError, MessageIcon::Error});
    return boxes;
}

std::vector<UserMessage> saveMessages(const SaveResult& result) {
    switch (result.status) {
        case SAVE_WRITTEN:
        case SAVE_UNCHANGED: {
            std::vector<UserMessage> warnings;
            for (const std::string& warning : result.warnings)
                warnings.push_back({"Saved, but " + warning + ".", kWarning, MessageIcon::Warning});
            return warnings;
        }
        case SAVE_WRITE_ERROR:
            return {{"Cannot write " + quoted(result.file) + ": " + result.detail + ".", kError, MessageIcon::Error}};
        case SAVE_RENAME_ERROR:
            return {{"Cannot replace " + quoted(result.file) + ": " + result.detail + ".", kError, MessageIcon::Error}};
    }
    return {};
}

std::string olderVersionText(uint16_t incomingVer, uint16_t currentVer) {
    return "The file to be merged (" + versionText(incomingVer) + ") with is older than the existing (" +
           versionText(currentVer) + ")";
}

std::vector<UserMessage> mergeMessages(const MergeResult& result, const std::filesystem::path& chosen) {
    switch (result.status) {
        case MERGE_OK: return {};
        case MERGE_SAME_FILE:
            return {{"It's no use merging with the same file that is already loaded", kNotification,
                     MessageIcon::Information}};
        case MERGE_LOAD_FAILED: return loadMessages(result.load, chosen, LoadCommand::Merge);
        case MERGE_OLDER_VERSION:
            return {{olderVersionText(result.incomingVer, result.currentVer), kNotification, MessageIcon::Information}};
    }
    return {};
}

std::string describeLoadFailure(const LoadResult& result, const std::filesystem::path& path) {
    const std::string at = " at byte " + std::to_string(result.offset);
    std::string cause;
    switch (result.status) {
        case LOAD_OK: cause = "loaded"; break;
        case LOAD_BAD_MAGIC: cause = "not a definition file: " + result.detail; break;
        case LOAD_BAD_HEADER: cause = "bad header: " + result.detail + at; break;
        case LOAD_BAD_CODE: cause = "bad tree: " + result.detail + at; break;
        case LOAD_READ_ERROR:
            cause = "can't load file: " + result.detail + (result.cause == LoadCause::CutShort ? at : "");
            break;
        case LOAD_OPEN_ERROR: cause = "cannot open: " + result.detail; break;
    }
    return path.string() + ": " + cause;
}

}  // namespace quorvel
