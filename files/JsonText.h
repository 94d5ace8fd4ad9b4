#pragma once
// JSON of UTF-16 texts, for the dump of a definition file and the conflict file of a merge.
// Written lossless and ASCII only: every code unit outside 0x20..0x7E becomes its own \uXXXX
// escape, so texts that are not valid Unicode (a lone surrogate) come out unchanged; read back
// the same way, every escape giving its very code unit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDef.h"

namespace quorvel {

// Appends text as a quoted JSON string.
void appendJsonString(std::string& out, std::u16string_view text);

// Appends a definition as one JSON object on one line:
// {"id": N, "name": "...", "defaultText": "...", "translation": "...", "translated": N, "description": "..."}
void appendJsonDefinition(std::string& out, const StringDef& def);

// A JSON value as read: objects keep their members in order, numbers are whole, strings are
// UTF-16 with every \uXXXX escape giving its code unit as it is (a lone surrogate too).
struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    size_t at = 0;  // offset of its first byte in the text
    int64_t number = 0;  // a Number (whole, within about 2^40 either way); a Bool: 1 for true
    std::u16string text;
    std::vector<JsonValue> items;        // an Array's; an Object's member values
    std::vector<std::string> names;      // an Object's member names, beside their values in items

    // The first member of that name, or nullptr.
    const JsonValue* member(std::string_view name) const;
};

struct JsonRead {
    JsonValue value;
    std::string error;  // what is wrong, empty when the text was one JSON document
    size_t offset = 0;  // where, in bytes from the start
    bool ok() const { return error.empty(); }
};

// Reads one JSON document of at most maxDepth levels (a scalar at the top is one level), such
// as the files this program writes; fractions and exponents are refused. Recurses no deeper
// than maxDepth.
JsonRead readJson(std::string_view text, int maxDepth);

}  // namespace quorvel
