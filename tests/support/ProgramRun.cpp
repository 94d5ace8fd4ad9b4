#include "support/ProgramRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "support/FileTestSupport.h"

extern char** environ;

namespace quorvel::testing {
namespace {

// The variables that choose the language of messages: the child gets them only from the test,
// so the English texts the tests compare do not depend on the desktop they run on.
bool choosesLanguage(const std::string& name) {
    return name == "LANGUAGE" || name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANG";
}

// The test's environment with the additions, each replacing a variable of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::pair<std::string, std::string>>& additions) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = choosesLanguage(name);
        for (const auto& [n, v] : additions) replaced = replaced || n == name;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : additions) env.push_back(name + "=" + value);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (std::string& w : words) out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
    // Output goes through files, so a large output never blocks on a full pipe.
    ScratchDir files;
    const std::string outFile = (files / "out").string();
    const std::string errFile = (files / "err").string();
    const bool socketInput = options.input && options.inputThroughSocket;
    const std::string inFile = options.input && !socketInput ? (files / "in").string() : std::string("/dev/null");
    if (options.input && !socketInput) writeBytes(inFile, Bytes(options.input->begin(), options.input->end()));
    int sockets[2] = {-1, -1};  // the test's end, the child's standard input
    if (socketInput && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        throw std::runtime_error("socketpair failed");
    writeBytes(outFile, {});  // there even when the child fails before it opens them
    writeBytes(errFile, {});

    // Everything the child needs is made before the fork: after it only system calls run.
    std::vector<std::string> argWords{program.string()};
    argWords.insert(argWords.end(), args.begin(), args.end());
    std::vector<std::string> envWords = childEnvironment(options.env);
    std::vector<char*> argv = pointers(argWords);
    std::vector<char*> envp = pointers(envWords);
    const std::string dir = options.workingDir.string();
    const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = socketInput ? sockets[1] : ::open(inFile.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
        if (options.addressSpaceLimit && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
        ::execvpe(argv[0], argv.data(), envp.data());  // a bare name is looked up in PATH
        ::_exit(127);
    }
    if (socketInput) {
        // The child writes into files, so it reads all of its input or ends: neither side waits
        // for the other. A child that ends early leaves the rest unsent.
        ::close(sockets[1]);
        for (size_t sent = 0; sent < options.input->size();) {
            const ssize_t n = ::send(sockets[0], options.input->data() + sent, options.input->size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(sockets[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readText(outFile);
    r.err = readText(errFile);
    return r;
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
        const size_t end = std::min(line.find(' ', at), line.size());
        out.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

std::string commandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
    return line;
}

std::filesystem::path cliPath() { return QUORVEL_CLI_PATH; }

RunResult runCli(const std::vector<std::string>& args, const RunOptions& options) {
    return runProgram(cliPath(), args, options);
}

}  // namespace quorvel::testing
