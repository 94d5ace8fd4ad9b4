#pragma once
// The texts the front ends show for the results of loading, saving and merging. Every message
// text of the definition files is in Messages.cpp.
#include <filesystem>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/SaveDefinitions.h"

namespace quorvel {

enum class MessageIcon { Error, Warning, Information };

struct UserMessage {
    std::string text;     // UTF-8
    std::string caption;  // "ERROR", "WARNING" or "Notification"
    MessageIcon icon = MessageIcon::Error;
};

// Which command the load belongs to: the follow-up message differs.
enum class LoadCommand {
    Load,   // "Load" alone
    Open,   // "Open": a load that did not succeed is followed by "Can't load file"
    Merge,  // "Merge": followed by "Can't load file for merging"
};

// The message boxes, in order, for a finished load of `path` that left the table with
// `foni` (the value read from the file; pass 0 when unknown). LOAD_OK with foni 0 shows none.
std::vector<UserMessage> loadMessages(const LoadResult& result, const std::filesystem::path& path,
                                      LoadCommand command, int32_t foni = 0);

// The message boxes for a save (none when it succeeded).
std::vector<UserMessage> saveMessages(const SaveResult& result);

// The message boxes for a merge (none when it succeeded), the load messages included.
std::vector<UserMessage> mergeMessages(const MergeResult& result, const std::filesystem::path& chosen);

// "The file to be merged (1.00) with is older than the existing (1.01)".
std::string olderVersionText(uint16_t incomingVer, uint16_t currentVer);

// One line for logs and the batch tool: "<path>: <cause>" for a load that did not succeed.
std::string describeLoadFailure(const LoadResult& result, const std::filesystem::path& path);

}  // namespace quorvel
