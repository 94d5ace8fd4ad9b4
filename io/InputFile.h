#pragma once
// Opening a file given as input without waiting forever: a regular file, a descriptor this
// process already holds (standard input, a shell's "<(...)"), or a FIFO (named pipe) that a
// writer opens within 10 seconds (its opening waits for none, as opening a FIFO otherwise would).
// A device (a terminal, /dev/zero) is refused: its reading may never end.
#include <filesystem>
#include <string>

namespace quorvel {

// A descriptor open for reading (blocking reads, close-on-exec), or -1 with `error` set to the
// cause in words ("Is a directory", "not a file but a device", ...).
int openInputFile(const std::filesystem::path& path, std::string& error);

enum class InputRead { Read, Failed, TooLarge };
// The whole input, opened as above, into `bytes`; at most `limit` bytes (TooLarge past them).
// On Failed, `error` says why.
InputRead readInputFile(const std::filesystem::path& path, size_t limit, std::string& bytes, std::string& error);

}  // namespace quorvel
