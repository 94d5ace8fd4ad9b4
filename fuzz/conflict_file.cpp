// Fuzzes the reader of merge conflict files with arbitrary text. A refusal points inside the
// text; whatever is read is written and read back to the very same conflicts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "files/ConflictFile.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ConflictFileRead read = readConflictFile(text);
    if (!read.ok()) {
        if (read.offset > size) {
            std::fprintf(stderr, "conflict_file: a refusal points beyond the end of the text\n");
            std::abort();
        }
        return 0;
    }
    const ConflictFileRead again = readConflictFile(conflictFileText(read.conflicts));
    if (!again.ok() || again.conflicts != read.conflicts) {
        std::fprintf(stderr, "conflict_file: writing what was read changes it\n");
        std::abort();
    }
    return 0;
}
