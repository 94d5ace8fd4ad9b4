#pragma once
// The progress line of a long batch job on standard error: "quorvel-cli pretranslate: looking
// up 12,345 of 65,535 texts (18%)", redrawn in place at most ten times a second. It shows only
// where a person watches: standard error is a terminal and the command writes no --json; and
// only once the job has run a moment, so that a quick job prints nothing. It is wiped when the
// job ends, so that what the command prints next starts on a clean line.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "io/Progress.h"

namespace quorvel::cli {

class ProgressLine : public ProgressSink {
public:
    // `what` names the steps: "looking up %1 of %2 texts", %1 and %2 the counts.
    ProgressLine(std::string_view command, std::string what, bool machineOutput = false);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool step(size_t done, size_t total) override;  // never stops the job
    void finish();  // wipes the line, if it was drawn

private:
    std::string prefix_, what_;
    bool shown_ = false;  // standard error is a terminal and the output is for people
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

// The text of the line: the prefix, `what` with the counts in (grouped by thousands) and the
// percentage.
std::string progressText(std::string_view prefix, std::string_view what, size_t done, size_t total);

}  // namespace quorvel::cli
