#pragma once
// The marks of string items in the tree that have a real device problem: the chosen font lacks
// some of their characters, or the text is longer than the device keeps. A marked item shows a
// warning icon and dark red text, and its tooltip names the problem. The checks are those of
// font/StringChecks, the ones the batch tool's check and the export use.
#include <QVariant>
#include <cstdint>

#include "font/RenderedFont.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The data of `role` for a tree item whose item data is `itemData` (0: a block, never marked),
// checked against the table's definition with the rendered font (nullptr: no font yet, only the
// length is checked). An invalid QVariant where there is nothing to show.
QVariant treeMarkData(const StringDefTable& table, const RenderedFont* font, uint32_t itemData, int role);

// The mark of a string whose text is over its budget: the problem's icon and colour, `tooltip`
// as its tooltip. Invalid for other roles.
QVariant budgetMarkData(const QString& tooltip, int role);

}  // namespace quorvel
