#pragma once
// The conflict file of a three-way merge, "<file>.conflicts" beside the merged file: every
// conflict with the three versions, for the editor to open and for people to read. JSON, ASCII
// only (texts as files/JsonText.h writes them), one conflict per line so that it diffs well:
//
//   {"quorvelConflicts": 1,
//    "conflicts": [
//     {"subject": "header", "field": "ver", "kept": "ours", "base": 256, "ours": 257, "theirs": 258},
//     {"subject": "string", "id": 1042, "field": "translation", "kept": "ours", "base": "...", "ours": "...", "theirs": "..."},
//     {"subject": "string", "id": 7, "field": "presence", "kept": "ours", "base": {DEF}, "ours": null, "theirs": {DEF}},
//     {"subject": "tree", "id": 1042, "path": ["Menus", "MENU_SETTINGS"], "field": "place", "kept": "ours",
//      "base": ["Menus"], "ours": ["Menus", "Old"], "theirs": []}
//    ]}
//
// subject: "header", "string" (id: the definition's) or "tree" (id: the item's data, 0 for a
// block; path: its labels from the top level, where ours has it, else theirs; a tree conflict
// of the top level's order has an empty path). field and what its three values are:
//   format, ver, translated          numbers
//   name, defaultText, translation,  texts
//   description, label
//   presence of a string             the definition as `dump` writes it ({DEF}), or null
//   presence of a tree item          the item's path, or null
//   place                            the path of the item's block ([] for the top level), or null
//   order                            the labels of the block's children in that side's order
// kept: "ours" or "theirs", whose version the merged file holds.
#include <string>
#include <string_view>
#include <vector>

#include "files/Merge3.h"

namespace quorvel {

// The field's name in the conflict file, e.g. "defaultText".
std::string_view conflictFieldName(ConflictField field);
std::string_view conflictSubjectName(ConflictSubject subject);

// The whole conflict file.
std::string conflictFileText(const std::vector<MergeConflict>& conflicts);

// Appends one side's value of a conflict as the conflict file has it.
void appendConflictValue(std::string& out, const MergeConflict& conflict, const ConflictValue& value);

struct ConflictFileRead {
    std::string error;  // what is wrong ("conflict 3: no field"), empty when the file was read
    size_t offset = 0;  // where it was found, in bytes from the start of the text
    std::vector<MergeConflict> conflicts;
    bool ok() const { return error.empty(); }
};

// Reads a conflict file back, exactly as conflictFileText wrote it or after a person edited it
// (any JSON layout, members in any order, UTF-8 besides the escapes). Refuses anything else,
// nesting deeper than the format has and numbers out of range included; never recurses deeper
// than that.
ConflictFileRead readConflictFile(std::string_view text);

}  // namespace quorvel
