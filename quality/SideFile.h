#pragma once
// The small text files kept beside a definition file and committed with it (FILE.strdef.accepted,
// FILE.strdef.budgets): one reader for all of them, so they refuse the same things alike.
#include <filesystem>
#include <string>

namespace quorvel {

// Files beside the definition file larger than this are refused: they are a few lines a string.
inline constexpr std::uintmax_t kLargestSideFile = 4 * 1024 * 1024;

// Reads the whole file into text (a missing file reads as empty, with exists false). Empty when
// done, else why not, naming the file: not a regular file, larger than 4 MiB, or unreadable.
std::string readSideFile(const std::filesystem::path& file, std::string& text, bool* exists = nullptr);

}  // namespace quorvel
