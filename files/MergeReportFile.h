#pragma once
// The last merge's report kept beside the editor's recovery state, so it outlives a restart: what
// the merge changed, the releases it joined, where the work before it was kept, and which of its
// offers the translator has settled since (a dropped translation brought back, a changed string
// confirmed or edited). JSON, ASCII only, one document.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/MergeReport.h"

namespace quorvel {

struct KeptMergeReport {
    MergeReport report;
    uint16_t previousVer = 0;
    uint16_t mergedVer = 0;
    std::string keptIn;            // the file holding the work before the merge; empty: none
    std::vector<uint16_t> settled;  // ascending ids whose offer is no longer made

    bool isSettled(uint16_t id) const;
    void settle(uint16_t id);
};

std::string encodeMergeReport(const KeptMergeReport& kept);
// Reads what encodeMergeReport wrote; false with `error` set for anything else.
bool decodeMergeReport(std::string_view text, KeptMergeReport& kept, std::string& error);

}  // namespace quorvel
