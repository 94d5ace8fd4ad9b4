/*
 * Builds the tree's heading text, falling back to a heading without a version when the table has
 * no definitions.
 */
#include "files/TreeHeading.h"

#include <cstdio>

#include "io/Translation.h"

namespace quorvel {

std::string versionText(uint16_t ver) {
    // Two bytes in hex give at most "ff.ff", six characters with the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x.%02x", static_cast<unsigned>(ver >> 8), static_cast<unsigned>(ver & 0xFF));
    return buf;
}

std::string treeHeadingText(const StringDefTable& table) {
    if (table.count() == 0) return translated("System strings");
    return fillIn(translated("System strings (ver. %s)"), {versionText(table.ver)});
}

}  // namespace quorvel
