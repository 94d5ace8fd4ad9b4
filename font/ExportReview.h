#pragma once
// What an export of a table's texts with a rendered font must refuse, and what it warns of, in
// the same words for the editor and the batch tool.
#include <optional>
#include <string>
#include <vector>

#include "device/TextPool.h"
#include "font/RenderedFont.h"
#include "model/StringDefTable.h"

namespace quorvel {

struct ExportReview {
    std::string refusal;                // not empty: the export must not be written
    std::vector<std::string> warnings;  // written all the same, but the device shows it so
};

// Before the export is written. `textsHoldNul`: a U+0000 was among the characters collected
// (only then is the table walked again for the strings it ends early).
ExportReview reviewExport(const RenderedFont& font, const StringDefTable& table, bool textsHoldNul);
// After it was written: the strings the full text pool cut or left out.
std::optional<std::string> textPoolWarning(const TextFlagCounts& counts);

// "U+0416 U+00E4 and 3 more": at most `shown` code units, then how many more.
std::string codeUnitList(const std::vector<uint16_t>& units, size_t shown);

}  // namespace quorvel
