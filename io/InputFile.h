#pragma once
// Opening a file given as input. Only what can be read to its end at once is read: a regular
// file, or a descriptor this process already holds (standard input, a shell's "<(...)"), which
// may be a pipe. A FIFO or a device named on disk is refused before it is opened, since opening
// a FIFO waits for a writer and a device (a terminal, /dev/zero) may never end.
#include <filesystem>
#include <string>

namespace quorvel {

// A descriptor open for reading (blocking reads, close-on-exec), or -1 with `error` set to the
// cause in words ("Is a directory", "is a FIFO (named pipe), not a file ...").
int openInputFile(const std::filesystem::path& path, std::string& error);

}  // namespace quorvel
