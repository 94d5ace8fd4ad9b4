// Temporary stand-ins until the real implementations land.
#include "files/DefinitionFile.h"
#include "files/Merge.h"
#include "files/Messages.h"
#include "files/SaveDefinitions.h"
#include "files/TreeHeading.h"

namespace quorvel {
// The error status is returned without touching tree or table, so a caller sees a failed load and
// keeps what it had.
LoadResult ReadDefinitions(const std::filesystem::path&, BlockTree&, StringDefTable&) { return {LOAD_READ_ERROR, 0, "not implemented"}; }
LoadResult ReadDefinitionsFromBytes(std::span<const uint8_t>, BlockTree&, StringDefTable&) { return {LOAD_READ_ERROR, 0, "not implemented"}; }
std::vector<uint8_t> WriteDefinitions(const BlockTree&, StringDefTable&) { return {}; }
// SAVE_WRITE_ERROR makes ok() false, and the target is passed back in the result; nothing on disk
// changes.
SaveResult SaveDefinitions(const BlockTree&, StringDefTable&, const std::filesystem::path& target, SaveMode) { return {SAVE_WRITE_ERROR, target, "not implemented"}; }
// Placed in the target's own folder; a bare file name has an empty parent path, so the result is
// then relative to the current directory.
std::filesystem::path TempFileFor(const std::filesystem::path& target) { return target.parent_path() / kTempFileName; }
// -1 is the answer for a file that cannot be opened, so it claims neither equal nor different
// contents.
int CompareWithTarget(const std::filesystem::path&, const std::filesystem::path&) { return -1; }
// The suffix follows the whole name, extension included: "a.def" with k = 3 gives "a.def.bck3". k
// is not range-checked here.
std::filesystem::path BackupName(const std::filesystem::path& file, int k) { return file.string() + ".bck" + std::to_string(k); }
bool RotateBackups(const std::filesystem::path&) { return false; }
MergeResult MergeDefinitions(BlockTree&, StringDefTable&, const BlockTree&, StringDefTable&) { return {}; }
MergeResult MergeFile(const std::filesystem::path&, const std::filesystem::path&, BlockTree&, StringDefTable&) { return {}; }
std::string VersionText(uint16_t) { return {}; }
std::string TreeHeadingText(const StringDefTable&) { return "System strings"; }
std::vector<UserMessage> loadMessages(const LoadResult&, const std::filesystem::path&, LoadCommand, int32_t) { return {}; }
std::vector<UserMessage> saveMessages(const SaveResult&) { return {}; }
std::vector<UserMessage> mergeMessages(const MergeResult&, const std::filesystem::path&) { return {}; }
std::string describeLoadFailure(const LoadResult&, const std::filesystem::path&) { return {}; }
}  // namespace quorvel
