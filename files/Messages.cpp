// Every message text of loading, saving and merging definition files.
#include "files/Messages.h"

#include "files/TreeHeading.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

// The titles of the message boxes.
const char* errorTitle() { return translated("ERROR"); }
const char* warningTitle() { return translated("WARNING"); }
const char* notificationTitle() { return translated("Notification"); }

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The report of a file that could not be opened: names the file and the cause.
UserMessage cannotOpen(const std::filesystem::path& path, const std::string& cause) {
    return {fillIn(translated("Cannot open %s: %s."), {quoted(path), cause}), errorTitle(), MessageIcon::Error};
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
            boxes.push_back({translated("You won't be able to save the changes on this file"), warningTitle(),
                             MessageIcon::Warning});
        return boxes;
    }
    if (result.status == LOAD_READ_ERROR)
        boxes.push_back({translated("can't load file"), errorTitle(), MessageIcon::Error});
    if (command == LoadCommand::Open)
        boxes.push_back({translated("Can't load file"), errorTitle(), MessageIcon::Error});
    if (command == LoadCommand::Merge)
        boxes.push_back({translated("Can't load file for merging"), errorTitle(), MessageIcon::Error});
    return boxes;
}

std::vector<UserMessage> saveMessages(const SaveResult& result) {
    switch (result.status) {
        case SAVE_WRITTEN:
        case SAVE_UNCHANGED: {
            std::vector<UserMessage> warnings;
            for (const std::string& warning : result.warnings)
                warnings.push_back(
                    {fillIn(translated("Saved, but %s."), {warning}), warningTitle(), MessageIcon::Warning});
            return warnings;
        }
        case SAVE_WRITE_ERROR:
            return {{fillIn(translated("Cannot write %s: %s."), {quoted(result.file), result.detail}), errorTitle(),
                     MessageIcon::Error}};
        case SAVE_RENAME_ERROR:
            return {{fillIn(translated("Cannot replace %s: %s."), {quoted(result.file), result.detail}), errorTitle(),
                     MessageIcon::Error}};
    }
    return {};
}

std::string olderVersionText(uint16_t incomingVer, uint16_t currentVer) {
    return fillIn(translated("The file to be merged (%s) with is older than the existing (%s)"),
                  {versionText(incomingVer), versionText(currentVer)});
}

std::vector<UserMessage> mergeMessages(const MergeResult& result, const std::filesystem::path& chosen) {
    switch (result.status) {
        case MERGE_OK: return {};
        case MERGE_SAME_FILE:
            return {{translated("It's no use merging with the same file that is already loaded"), notificationTitle(),
                     MessageIcon::Information}};
        case MERGE_LOAD_FAILED: return loadMessages(result.load, chosen, LoadCommand::Merge);
        case MERGE_OLDER_VERSION:
            return {{olderVersionText(result.incomingVer, result.currentVer), notificationTitle(),
                     MessageIcon::Information}};
    }
    return {};
}

std::string describeLoadFailure(const LoadResult& result, const std::filesystem::path& path) {
    const std::string offset = std::to_string(result.offset);
    std::string cause;
    switch (result.status) {
    case LOAD_OK:
        cause = translated("loaded");
        break;
    case LOAD_BAD_MAGIC:
        cause = fillIn(translated("not a definition file: %s"), {result.detail});
        break;
    case LOAD_BAD_HEADER:
        cause = fillIn(translated("bad header: %s at byte %s"), {result.detail, offset});
        break;
    case LOAD_BAD_CODE:
        cause = fillIn(translated("bad tree: %s at byte %s"), {result.detail, offset});
        break;
    case LOAD_READ_ERROR:
        cause = result.cause == LoadCause::CutShort
                    ? fillIn(translated("can't load file: %s at byte %s"), {result.detail, offset})
                    : fillIn(translated("can't load file: %s"), {result.detail});
        break;
    case LOAD_OPEN_ERROR:
        cause = fillIn(translated("cannot open: %s"), {result.detail});
        break;
    }
    return path.string() + ": " + cause;
}

}  // namespace quorvel
