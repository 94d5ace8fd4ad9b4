#pragma once
// Helpers of the tests that kill a save or an export: a child process run under ptrace and killed
// at a chosen system call stop, or killed after a chosen time; and seeded content.
#include <signal.h>
#include <sys/ptrace.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::testing {

inline constexpr int kNoTrace = 121;  // the child could not be traced

struct ChildEnd {
    bool killed = false;   // killed at the chosen stop
    int exitCode = -1;     // when it ended by itself
    long stops = 0;        // system call stops passed before the end or the kill
};

// Runs job in a child process that is killed with SIGKILL at stop number killAt (from 0); with a
// negative killAt it runs to its end. The child ends with _exit, so nothing of this process
// (test output, leak checks at exit) runs twice.
inline ChildEnd runUntilStop(const std::function<int()>& job, long killAt) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kNoTrace);
        ::raise(SIGSTOP);
        ::_exit(job());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildEnd end;
    if (WIFEXITED(status)) {  // tracing refused
        end.exitCode = WEXITSTATUS(status);
        return end;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int pass = 0;  // a signal to hand on to the child
    for (;;) {
        if (end.stops == killAt) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            end.killed = true;
            return end;
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(pass)));
        pass = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status)) {
            end.exitCode = WEXITSTATUS(status);
            return end;
        }
        if (WIFSIGNALED(status)) {
            end.exitCode = 128 + WTERMSIG(status);
            return end;
        }
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) ++end.stops;
        else pass = WSTOPSIG(status);
    }
}

// How a child process ended, from its wait status.
inline ChildEnd childEnd(int status) {
    ChildEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) end.killed = true;
    else if (WIFSIGNALED(status)) end.exitCode = 128 + WTERMSIG(status);
    return end;
}

// Runs job in a child process and kills it with SIGKILL after delay, unless it ended before.
inline ChildEnd runUntilDelay(const std::function<int()>& job, std::chrono::nanoseconds delay) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) ::_exit(job());
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);  // no effect on a child that has ended already
    int status = 0;
    ::waitpid(pid, &status, 0);
    return childEnd(status);
}

// Wall time of job in a child process, from the fork to its end.
inline std::chrono::nanoseconds timeChild(const std::function<int()>& job) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) ::_exit(job());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::steady_clock::now() - start;
}

// Moments drawn from a fixed seed over one and a half times span, so that kills come before,
// during and after the job.
inline std::vector<std::chrono::nanoseconds> killMoments(uint32_t seed, std::chrono::nanoseconds span, size_t count) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int64_t> pick(0, span.count() * 3 / 2);
    std::vector<std::chrono::nanoseconds> moments(count);
    for (auto& m : moments) m = std::chrono::nanoseconds(pick(rng));
    return moments;
}

// Stops a job run in a child process: runUntilStop or runUntilDelay with its stop or moment.
using Killer = std::function<ChildEnd(const std::function<int()>&)>;
// One kill and the inspection after it; `which` names the stop or moment in messages.
using KillRound = std::function<void(long which, const Killer& kill)>;

// A round for every system call stop from 0 to `stops`, until a test assertion fails.
inline void killAtEveryStop(long stops, const KillRound& round) {
    for (long stop = 0; stop <= stops; ++stop) {
        round(stop, [stop](const std::function<int()>& job) { return runUntilStop(job, stop); });
        if (::testing::Test::HasFailure()) return;
    }
}

// `count` rounds killing at moments drawn from seed over the time job takes, until a test
// assertion fails. The round must lay out the files again; job is only timed here.
inline void killAtRandomMoments(uint32_t seed, const std::function<int()>& job, size_t count, const KillRound& round) {
    const auto moments = killMoments(seed, timeChild(job), count);
    for (size_t i = 0; i < moments.size(); ++i) {
        const auto moment = moments[i];
        round(static_cast<long>(i), [moment](const std::function<int()>& j) { return runUntilDelay(j, moment); });
        if (::testing::Test::HasFailure()) return;
    }
}

inline std::u16string randomText(std::mt19937& rng, size_t maxLength) {
    std::u16string text(std::uniform_int_distribution<size_t>(0, maxLength)(rng), u' ');
    for (char16_t& c : text) c = static_cast<char16_t>(std::uniform_int_distribution<int>(0x20, 0x17F)(rng));
    return text;
}

// A tree of blocks with string items and a table of definitions for them.
inline void makeDefinitions(std::mt19937& rng, size_t strings, BlockTree& tree, StringDefTable& table) {
    tree.clear();
    table.clear();
    table.ver = static_cast<uint16_t>(std::uniform_int_distribution<int>(0x100, 0x2FF)(rng));
    BlockTree::Item block = BlockTree::NONE;
    for (size_t i = 0; i < strings; ++i) {
        if (i % 7 == 0) block = tree.insertLast(BlockTree::NONE, u"Block " + randomText(rng, 10), 0);
        const uint16_t id = static_cast<uint16_t>(i + 1);
        StringDef& def = table.findOrInsert(id);
        def.name = u"S_" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + def.idText();
        def.defaultText = randomText(rng, 60);
        def.translation = randomText(rng, 60);
        def.translated = static_cast<int32_t>(i % 2) * 15;
        def.description = randomText(rng, 20);
        tree.insertLast(block, def.name, id);
    }
}

// Whether this process may trace its children at all.
inline bool traceable() { return runUntilStop([] { return 0; }, -1).exitCode != kNoTrace; }

}  // namespace quorvel::testing
