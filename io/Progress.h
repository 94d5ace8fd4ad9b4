#pragma once
// How a long job of the core reports how far it got and learns that it should stop: the batch
// tool draws a progress line from it, the editor a progress dialog with a Cancel button.
#include <cstddef>

namespace quorvel {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // `done` of `total` steps are done (0 <= done <= total). Called from the thread that
    // started the job, often: an implementation decides itself how often to show it. Returns
    // false to stop the job, which then changes nothing and says it was cancelled.
    virtual bool step(size_t done, size_t total) = 0;
};

}  // namespace quorvel
