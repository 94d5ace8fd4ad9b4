#pragma once
// Small helpers the batch commands share: file arguments ("-" for standard input and output,
// names shown readably whatever their bytes), loading and saving definition files with the
// error printed the same way everywhere ("quorvel-cli CMD: FILE: cause"), warnings, and the
// words for flags and code units.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device/TextPool.h"
#include "files/SaveDefinitions.h"
#include "font/FontChoice.h"
#include "io/Translation.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::cli {

// The file argument that stands for standard input or standard output.
inline bool isStdStream(std::string_view argument) { return argument == "-"; }

// Whether an output's bytes go where the summary lines go: "-", or a name of standard output
// itself (/dev/stdout, /dev/fd/1, or another descriptor open on the same file or pipe). A
// summary printed after such an output would end up inside it.
bool outputIsStandardOutput(const std::string& output);

// Whether the two names lead to one existing file, however they are written ("./a", an absolute
// path, a symbolic link).
inline bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// What to open for an input file argument. For "-", standard input is read to its end on the
// first call into an anonymous file in memory, and every call gives that file: a regular file
// any reader can open and read again, whoever owns the pipe or socket the bytes came through.
// Throws StandardInputError when standard input cannot be read; main reports it.
std::filesystem::path inputPath(const std::string& argument);

// Why standard input could not be read, as a message naming it ("standard input: cause").
class StandardInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How messages name a file argument: "-" as "standard input" / "standard output", any other
// name through displayText.
std::string inputName(const std::string& argument);
std::string outputName(const std::string& argument);

// Text for a terminal or a log: valid UTF-8 stays as it is; bytes that are not (a file name in
// another encoding) and control characters become \xNN, so every name the system allows can
// be shown and told apart.
std::string displayText(std::string_view text);

// Prints "quorvel-cli <command>: <message>" and a line break to stderr, the message through
// displayText; without a command, "quorvel-cli: <message>".
void printError(std::string_view command, std::string_view message);
// A wrong command line, as gettext's tools report it, on two lines of standard error: what is
// wrong, and "Try 'quorvel-cli [<command>] --help' for more information.". Returns EXIT_USAGE.
int usageError(std::string_view command, std::string_view what);
// The --font text as a font choice; a text that is none is a wrong command line, reported here
// as usageError does (the answer is then empty).
std::optional<FontChoice> fontChoiceOrUsage(std::string_view command, const std::string& text);
// Prints "quorvel-cli <command>: warning: <message>" and a line break to stderr.
void printWarning(std::string_view command, std::string_view message);

// "none", or each set flag in words, joined by ", ".
std::string flagWords(TextFlags flags);
// Warns on stderr of strings the text pool had no room for, which the device shows cut or not
// at all: a build that keeps only standard error, or writes to standard output, still hears of it.
void warnOfFullTextPool(std::string_view command, const TextFlagCounts& counts);

// Reads a definition file ("-": standard input) into tree and table. Returns nothing on
// success, else which file and why (the refusal, where it was detected, or the system's error).
std::string loadDefinitions(const std::string& file, BlockTree& tree, StringDefTable& table);
// The same, printing the failure; false when it failed.
bool loadDefinitionsOrReport(std::string_view command, const std::string& file, BlockTree& tree,
                             StringDefTable& table);

enum class Saved { Failed, Written, Unchanged };
// Saves as the editor does (see SaveDefinitions); "-" writes the file to standard output
// instead (check binaryOutputAllowedOrReport first). On failure prints the file and the cause.
Saved saveDefinitionsOrReport(std::string_view command, const BlockTree& tree, StringDefTable& table,
                              const std::string& output, SaveMode mode);

// An output that is the very file read as INPUT would replace the translator's definitions (or,
// for `kind` "the PO file", translations) with another kind of file: a slip in a script or a
// shell's history. Prints why nothing is written and returns false then; call it before doing
// the work.
bool outputIsNotInputOrReport(std::string_view command, const std::string& input, const std::string& output,
                              std::string_view kind = N_("the definition file"),
                              std::string_view held = N_("the definitions"));

// The editor never saves over a file loaded with foni set: a command may write its work to
// another file, not over the one it read. Prints why nothing is written and returns false when
// `output` is that file; call it once the input is read.
bool foniAllowsOutputOrReport(std::string_view command, const std::string& input, int32_t foni,
                              const std::string& output);

// Binary data goes to standard output only when that is no terminal. When it is one, prints why
// nothing is written and returns false; call it before doing the work.
bool binaryOutputAllowedOrReport(std::string_view command);
// Writes all bytes to standard output and flushes them. On failure prints the cause and
// returns false.
bool writeStandardOutputOrReport(std::string_view command, std::span<const uint8_t> bytes);
bool writeStandardOutputOrReport(std::string_view command, std::string_view text);
// Prints "quorvel-cli <command>: standard output: <the system's text for error>", the one
// way every command reports output it could not write.
void printStandardOutputError(std::string_view command, int error);

}  // namespace quorvel::cli
