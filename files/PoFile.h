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

struct PoReadResult {
    bool ok = false;
    // Each problem as "FILE:LINE: text" (or "FILE: text" where the library gives no line).
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::string header;             // the header entry's msgstr, converted to UTF-8
    std::vector<PoEntry> entries;   // in file order, without the header and obsolete entries
};

// Reads a PO file and converts its texts from the charset its header declares to UTF-8.
// Refuses a malformed file (errors carry the line numbers), a file with plural forms, and texts
// that are not valid in the declared charset. Obsolete ("#~") entries are left out.
PoReadResult ReadPoFile(const std::filesystem::path& path);

struct PoWriteResult {
    bool ok = false;
    std::string error;  // what went wrong, naming the file
};

// Writes a UTF-8 PO file: the header entry (msgid "", msgstr `header`, fuzzy when
// `headerFuzzy`, as templates have it) followed by the entries in the given order. The file is written beside the target under a temporary name, flushed,
// and then renamed over the target, so a failure never leaves a partial file behind.
// The path "-" writes to standard output.
PoWriteResult WritePoFile(const std::filesystem::path& path, const std::string& header,
                          const std::vector<PoEntry>& entries, bool headerFuzzy = false);

}  // namespace quorvel
