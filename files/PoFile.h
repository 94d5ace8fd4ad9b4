#pragma once
// Reading and writing gettext PO files through gettext's own PO library, so that escapes,
// multi-line strings, flags and comments are exactly as gettext defines them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// One message of a PO file. All texts are UTF-8.
struct PoEntry {
    bool hasContext = false;
    std::string context;             // msgctxt
    std::string msgid;
    std::string msgstr;
    bool fuzzy = false;
    bool noCFormat = false;          // written as "#, no-c-format"; not read back
    std::string extractedComment;    // the "#." lines, joined with '\n'
    std::vector<std::string> references;  // the "#:" places, "file" or "file:line"
    // The "#|" lines msgmerge --previous leaves on a fuzzy entry: what the entry it took the
    // translation from said. Read only.
    std::optional<std::string> previousContext;
    std::optional<std::string> previousMsgid;
};

// Why a PO file was not read or written. The texts are the lines in `errors` / `error`, which
// name the file and, for the library's findings, the line.
enum class PoFailure {
    None,
    Unreadable,   // missing, a directory, or the system refused to read it
    NulByte,      // the file holds a NUL byte, or an escape that stands for one, which the
                  // library would take as a text's end
    Malformed,    // the library found the syntax wrong, or the file starts with a byte order
                  // mark (errors carry the lines)
    Refused,      // well-formed, but holds what definitions cannot: plural forms, an unknown
                  // charset, bytes invalid in the declared charset
    CannotMake,   // the library could not make the PO text in full
    CannotWrite,  // the target (or standard output) could not be written
};

struct PoReadResult {
    PoFailure failure = PoFailure::None;
    // Each problem as "FILE:LINE: text" (or "FILE: text" where the library gives no line).
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::string header;             // the header entry's msgstr, converted to UTF-8
    std::vector<PoEntry> entries;   // in file order, without the header and obsolete entries
    // The header named a charset other than UTF-8 but the bytes are UTF-8 (with characters
    // beyond ASCII), as a tool that rewrote the file without its header leaves it: the texts
    // were read as UTF-8, with a warning.
    bool charsetMismatch = false;

    bool ok() const { return failure == PoFailure::None; }
};

// What a reader does with entries that have plural forms, which definitions cannot hold.
enum class PluralEntries {
    Refused,  // the file is refused (a file to take translations into definitions from)
    LeftOut,  // the entries are left out, each with a warning (a file only looked up in)
};

// Reads a PO file and converts its texts from the charset its header declares to UTF-8.
// Refuses a malformed file (errors carry the line numbers), a file with plural forms (unless
// `plurals` leaves them out), and texts that are not valid in the declared charset. Obsolete
// ("#~") entries are left out.
// The file is read once, to its end, so it may be standard input or a pipe as well as a regular
// file. Messages name it as `displayName` ("standard input"), or by its path when that is empty.
PoReadResult readPoFile(const std::filesystem::path& path, const std::string& displayName = {},
                        PluralEntries plurals = PluralEntries::Refused);

struct PoWriteResult {
    PoFailure failure = PoFailure::None;
    std::string error;  // what went wrong, naming the file

    bool ok() const { return failure == PoFailure::None; }
};

// Writes a UTF-8 PO file: the header entry (msgid "", msgstr `header`, fuzzy when
// `headerFuzzy`, as templates have it) followed by the entries in the given order. The file is written beside the target under a temporary name, flushed,
// and then renamed over the target, so a failure never leaves a partial file behind.
// The path "-" writes to standard output.
PoWriteResult writePoFile(const std::filesystem::path& path, const std::string& header,
                          const std::vector<PoEntry>& entries, bool headerFuzzy = false);

}  // namespace quorvel
