#pragma once
// Control IDs of the main dialog's template 102. Each widget carries its ID as objectName
// ("1014", ...), so tests and tools find the controls by the numbers the layout table uses.
#include <QString>

namespace quorvel::ids {

enum ControlId : int {
    IDC_TREE = 1000,               // the block tree
    IDC_UNUSED_STATIC = 1004,      // "Static", hidden
    IDC_DEFAULT_BUTTON = 1006,     // hidden default push button: the Enter key
    IDC_INDEX = 1007,              // the id of the current definition
    IDC_NAME = 1008,               // its name, behind the prefix "S_"
    IDC_DEFAULT_TEXT = 1009,       // its default text
    IDC_COPY_SYMBOL = 1010,        // "Copy": the firmware symbol to the clipboard
    IDC_GENERATE = 1011,           // "Generate for src."
    IDC_LOAD = 1012,               // "Load"
    IDC_DESCRIPTION = 1013,        // its description
    IDC_TRANSLATION = 1014,        // its translation
    IDC_SPECIAL_CHARS = 1015,      // list of special characters
    IDC_INSERT = 1016,             // "Insert"
    IDC_MOVE_UP = 1017,            // "^"
    IDC_MOVE_DOWN = 1018,          // "v"
    IDC_MOVE_OUT = 1019,           // "^-"
    IDC_MOVE_INTO_NEXT = 1020,     // "-v"
    IDC_NAME_PREFIX = 1021,        // "S_"
    IDC_COPYRIGHT = 1022,          // the copyright line
    IDC_OPEN = 1023,               // "Open"
    IDC_TRANSLATED = 1024,         // "Translated"
    IDC_COPY_DEFAULT = 1025,       // "copy →"
    IDC_NEXT_TO_TRANSLATE = 1026,  // "Next to be translated"
    IDC_MERGE = 1027,              // "Merge"
    IDC_MERGE_TREE = 1028,         // scratch tree of merging (no widget here)
    IDC_EXPORT = 1029,             // "Export with font"
    IDC_NEXT = 1030,               // "Next"
    IDC_CHOOSE_FONT = 1032,        // "Choose Font"
    IDC_PREVIEW = 1034,            // the preview of the selected text
    IDC_SAVE_EXTERNAL = 1035,      // "Save for external"
    IDC_TREE_HEADING = 1036,       // heading above the tree
};

inline QString objectNameOf(int id) { return QString::number(id); }

}  // namespace quorvel::ids
