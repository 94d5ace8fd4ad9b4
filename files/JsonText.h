#pragma once
// JSON strings of UTF-16 texts, lossless and ASCII only: every code unit outside 0x20..0x7E
// becomes its own \uXXXX escape, so texts that are not valid Unicode (a lone surrogate) come out
// unchanged and a JSON reader gives back the very code units. Used by the dump of a definition
// file and by the conflict file of a merge.
#include <string>
#include <string_view>

#include "model/StringDef.h"

namespace quorvel {

// Appends text as a quoted JSON string.
void appendJsonString(std::string& out, std::u16string_view text);

// Appends a definition as one JSON object on one line:
// {"id": N, "name": "...", "defaultText": "...", "translation": "...", "translated": N, "description": "..."}
void appendJsonDefinition(std::string& out, const StringDef& def);

}  // namespace quorvel
