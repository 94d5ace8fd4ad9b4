#pragma once
// The progress line of a long batch job on standard error: "quorvel-cli pretranslate: looking
// up 12,345 of 65,535 texts in the memory (18%)", or for a step that reports no counts, what it
// does and for how long: "quorvel-cli po-export: writing de.po (2 s)". A thread of its own
// redraws it in place ten times a second, so that a step that cannot report (a library's call)
// shows too. It shows only where a person watches: standard error is a terminal and the command
// writes no --json; and only once the job has run a moment, so that a quick job prints nothing.
// Messages (printError, printWarning) wipe it first, and it is wiped when the job ends, so what
// the command prints starts on a clean line.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "io/Progress.h"

namespace quorvel::cli {

class ProgressLine : public ProgressSink {
public:
    // `what`: what the job does, as "writing de.po"; or, with counts, "looking up %1 of %2
    // texts", %1 and %2 the counts step() gives.
    ProgressLine(std::string_view command, std::string what, bool machineOutput = false);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool step(size_t done, size_t total) override;  // never stops the job
    // What the job does from now on, as the constructor's `what`; the counts start again.
    void phase(std::string what);
    void finish();  // stops drawing and wipes the line

private:
    void run(std::stop_token stop);
    std::string text() const;

    std::string prefix_;
    mutable std::mutex mutex_;  // guards what_
    std::string what_;
    std::atomic<size_t> done_{0}, total_{0};
    std::chrono::steady_clock::time_point start_, phaseStart_;
    std::condition_variable_any wake_;
    std::jthread drawer_;  // only when the line is shown
};

// Wipes the progress line being shown, if any, for a message to go on a line of its own.
void wipeProgressLine();

// The text of the line: the prefix, `what` with the counts in (grouped by thousands) and the
// percentage when `total` is not 0, else the seconds since the step began.
std::string progressText(std::string_view prefix, std::string_view what, size_t done, size_t total, long seconds);

}  // namespace quorvel::cli
