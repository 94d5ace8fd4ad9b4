#pragma once
#include <cstdint>
#include <string>

#include "model/StringDefTable.h"

namespace quorvel {

// A version as the user sees it, "%x.%02x" of its high and low byte: 0x0100 gives "1.00",
// 0x010A gives "1.0a".
std::string versionText(uint16_t ver);

// The heading above the tree: "System strings (ver. 1.00)" when the table holds at least one
// definition, otherwise "System strings".
std::string treeHeadingText(const StringDefTable& table);

}  // namespace quorvel
