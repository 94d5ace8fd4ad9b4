// The progress line of long batch jobs: drawn on a terminal's standard error and wiped before
// the command's own output, absent from pipes.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::cliPath;
using testing::runCli;
using testing::ScratchDir;
using testing::writeDefinitions;

const std::string kPo = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                        "msgctxt \"1 BACK\"\nmsgid \"Back\"\nmsgstr \"Zur\xC3\xBC" "ck\"\n";

// Runs `args` with standard output and error on a terminal and standard input from a pipe that
// gets `input` only after `wait`: the command is still reading when the progress line is due.
std::string runOnTerminal(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& input,
                          std::chrono::milliseconds wait) {
    const std::string program = cliPath().string();
    signal(SIGPIPE, SIG_IGN);  // a command that fails early must not end the test
    int feed[2];
    if (pipe(feed) != 0) return "pipe failed";
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return "forkpty failed";
    if (child == 0) {
        dup2(feed[0], STDIN_FILENO);
        close(feed[0]);
        close(feed[1]);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(feed[0]);
    std::string out;
    auto drain = [&](int timeoutMs) {
        pollfd p{terminal, POLLIN, 0};
        char buffer[4096];
        while (poll(&p, 1, timeoutMs) > 0) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0) return false;
            out.append(buffer, static_cast<size_t>(n));
        }
        return true;
    };
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until && drain(20)) {}
    if (write(feed[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) out += "[write failed]";
    close(feed[1]);
    while (drain(5000)) {}
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "[exit status " + std::to_string(status) + "]";
    return out;
}

TEST(CliProgress, ShownOnATerminalWipedBeforeTheSummaryAbsentFromPipes) {
    ScratchDir dir;
    writeDefinitions(dir / "release.strdef", {{1, u"BACK", u"Back", u"", 0, {}}});
    const std::vector<std::string> args = {"po-import", "release.strdef", "-", "-o", "out.strdef"};

    const std::string shown = runOnTerminal(dir, args, kPo, std::chrono::milliseconds(700));
    const size_t line = shown.find("\rquorvel-cli po-import: reading standard input (0 s)\x1b[K");
    ASSERT_NE(line, std::string::npos) << shown;
    const size_t summary = shown.find("Wrote out.strdef");
    ASSERT_NE(summary, std::string::npos) << shown;
    EXPECT_LT(line, summary);
    EXPECT_NE(shown.rfind("\r\x1b[K", summary), std::string::npos) << shown;  // wiped before it

    // A quick job on a terminal draws nothing; neither does a long one into a pipe.
    const std::string quick = runOnTerminal(dir, args, kPo, std::chrono::milliseconds(0));
    EXPECT_EQ(quick.find("reading"), std::string::npos) << quick;
    const testing::RunResult piped = runCli(args, {.workingDir = dir.path(), .input = kPo});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
    EXPECT_EQ(piped.err.find('\x1b'), std::string::npos) << piped.err;
}

}  // namespace
}  // namespace quorvel
