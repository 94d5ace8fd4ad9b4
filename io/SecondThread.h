#pragma once
// Work done beside the calling thread: on a second thread when one can be had, else at once on
// the calling one, so that a system that gives no thread still gets the same result.
#include <functional>
#include <system_error>
#include <thread>

namespace quorvel {

class SecondThread {
public:
    // Starts `job`, which must not throw, or runs it now when no thread can be started.
    explicit SecondThread(const std::function<void()>& job) {
        try {
            thread_ = std::thread(job);
        } catch (const std::system_error&) {
            job();
        }
    }
    ~SecondThread() { join(); }
    SecondThread(const SecondThread&) = delete;
    SecondThread& operator=(const SecondThread&) = delete;

    // Waits until the job is done.
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace quorvel
