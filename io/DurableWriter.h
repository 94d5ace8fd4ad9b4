#pragma once
// Writing a whole file all or nothing. Every writer of the project goes through here:
//
//   1. a temporary file is created beside the target (same file system, so the final rename is
//      atomic) under a short name unique to this writer: ".qvtmp-<target hash>-<host>-<pid>-XXXXXX",
//      created exclusively, never through a planted link;
//   2. the bytes are written with every step checked (write, flush, fsync, close);
//   3. the temporary file takes the target's mode and group, and its owner where the process may
//      set it (root); a new file: the umask's mode;
//   4. it is renamed over the target, and the folder is flushed so the rename survives a crash.
//
// A failure at any step removes the temporary file and leaves the target untouched. Errors name
// the user's target, never the temporary file. A temporary file left by a killed writer is
// recognisable by its name, and removed by the next writer of the same target once its process
// is gone. A target that is a character device or a FIFO (/dev/null, a pipe) is written straight
// into, since such a target cannot be replaced; so is a name of one of this process's open
// descriptors (/dev/stdout, /dev/fd/3, a shell's ">(...)"), through that very descriptor.
//
// Symbolic links, one rule for the editor and the batch tool: a target that is a link is written
// through it (the file it leads to is replaced, the link stays a link) only when every link on
// the way belongs to this user and lies in a folder that only its owner (this user or root) may
// change: a link the user made in their own folder. A link of another user, or one in a folder
// others may write (group- or world-writable, sticky or not), is refused and named, since anyone
// there could have planted it to redirect the write. Nothing is ever created through a link: a
// link to a file that does not exist is refused as well.
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "io/SystemError.h"

namespace quorvel {

// What went wrong, one cause per step; the texts are in io/DurableWriter.cpp, kWriteFailureTexts.
enum class WriteFailure {
    None,
    IsDirectory,   // the target is a directory
    ReadOnly,      // the target exists and has no write permission: refused rather than replaced
    Create,        // the temporary file could not be created (folder missing or not writable, ...)
    Write,         // writing, flushing, syncing or closing the temporary file failed
    Replace,       // the complete temporary file could not be renamed over the target
    OutOfMemory,   // the content could not be made
    Link,          // the target is a symbolic link that may not be followed (detail says why)
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    int error = 0;                 // errno of the failed step, 0 where there is none
    std::filesystem::path target;  // the user's file
    std::string detail;            // the cause in words where errno cannot tell it (Link)

    bool ok() const { return failure == WriteFailure::None; }
    // The cause in words, e.g. "No space left on device" or "the file is read-only".
    std::string reason() const;
    // One line for the user: "Cannot write "TARGET": REASON" (no final full stop).
    std::string message() const;
};

// A target written all or nothing. Use: open(), write() or stream() as often as needed, then
// commit(); a writer destroyed before commit() removes its temporary file.
class DurableWriter {
public:
    explicit DurableWriter(std::filesystem::path target);
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Checks the target and creates the temporary file beside it.
    WriteResult open();
    // Appends bytes. After a failure, further writes do nothing and commit() fails.
    WriteResult write(const void* data, size_t size);
    WriteResult write(std::span<const uint8_t> bytes) { return write(bytes.data(), bytes.size()); }
    // A stdio stream on the temporary file, for libraries that write through stdio (libpng). Its
    // errors are found by commit(). Do not mix with write() without fflush in between.
    std::FILE* stream();
    // Makes the temporary file complete on disk (flush, fsync, mode, close) without renaming it,
    // for callers that publish several files together. commit() calls it when needed.
    WriteResult finish();
    // Renames the complete temporary file over the target and flushes the folder.
    WriteResult commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::filesystem::path& target() const { return target_; }
    // The file that is replaced: the target, or where the target's symbolic links lead.
    const std::filesystem::path& replacedFile() const { return file_; }
    // The temporary file while there is one (empty before open() and after commit/discard).
    const std::filesystem::path& temporaryFile() const { return temp_; }

private:
    WriteResult fail(WriteFailure failure, int error);
    WriteResult refuseLink(std::string detail);

    std::filesystem::path target_;
    std::filesystem::path file_;  // the target with its links followed (set by open)
    std::filesystem::path temp_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int live_ = -1;          // where the temporary file is listed for removal on termination
    bool direct_ = false;    // writing straight into a device or FIFO
    bool finished_ = false;
    WriteResult failed_;     // the first failure; later steps report it again
    unsigned mode_ = 0;
    long owner_ = -1;
    long group_ = -1;
};

// The whole content at once: open, write, commit.
WriteResult writeFileDurably(const std::filesystem::path& target, std::span<const uint8_t> bytes);
WriteResult writeFileDurably(const std::filesystem::path& target, const std::string& text);

// Where a path leads when its last part is a symbolic link, through every link in turn (a relative
// link read from the folder that holds it); the path itself when it is no link. Fails with ELOOP
// for a loop or too long a chain, with the system's error where a link cannot be read.
std::filesystem::path followLinks(const std::filesystem::path& path, int& error);

// The descriptor of this process that a name stands for: 1 for /dev/stdout, 3 for /dev/fd/3 or
// /proc/self/fd/3; -1 for any other name.
int descriptorNamedBy(const std::filesystem::path& target);

// Why a symbolic link at `path` (and every link it leads through) may not be followed for a
// write, in words; empty when it may (see the rule above) or when `path` is no link.
std::string linkRefusal(const std::filesystem::path& path);

// Makes SIGINT, SIGTERM, SIGHUP, SIGPIPE and every other signal that ends a process remove the
// temporary files of the writers open at that moment before the process ends as the signal would
// have ended it; the signals other than those four also print one line naming the signal on
// standard error. SIGXFSZ (a file size limit, ulimit -f) is ignored instead, so that the write
// that passed the limit fails with "File too large" and is reported as any failed write. For
// programs that have no handling of these signals of their own (the batch tool, stopped by make
// or a CI timeout). `program` starts the line ("quorvel-cli: ...").
void removeTemporaryFilesOnTermination(const char* program = nullptr);

// The child process the program waits for at this moment (a build step it runs), or 0 for none;
// as kill() takes it, a negative value is the process group the child leads. A signal that ends
// the program through the handler above is passed on to it first (SIGTERM for SIGPIPE), so that
// it does not go on alone after the job was stopped.
void passTerminationTo(pid_t child);

// Every target this process has replaced so far (committed, not written straight into), in order:
// for a program to say that its files were written when a later step, such as printing its
// report, fails.
std::vector<std::filesystem::path> targetsReplacedSoFar();

// Whether a file name is one of our temporary files (for tests and for cleaning up).
bool isTemporaryFileName(const std::string& name);

// Flushes a folder so that a rename in it survives a crash. Failures change nothing for callers.
void syncFolderOf(const std::filesystem::path& file);

}  // namespace quorvel
