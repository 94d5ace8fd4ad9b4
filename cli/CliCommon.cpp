#include "cli/CliCommon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <utility>

#include "cli/Commands.h"
#include "cli/ProgressLine.h"
#include "files/DefinitionFile.h"
#include "files/Messages.h"
#include "font/ExportReview.h"
#include "font/StringChecks.h"
#include "io/DurableWriter.h"
#include "io/MemoryFile.h"
#include "io/SystemError.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
size_t utf8SequenceLength(std::string_view text) {
    // Reads byte 0 unconditionally, so text must not be empty.
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    // Only the second byte has a range that depends on the lead. E0 80 80 would be an overlong
    // U+0000, ED A0 80 the surrogate U+D800, and F4 90 80 80 would be U+110000, above the limit.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, and C0 and C1 could only start overlong forms of ASCII;
    // both groups end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end of text is rejected before its
    // missing bytes are read.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Standard input, read once: the file in memory that holds its bytes, or why it could not be read.
struct StandardInputCopy {
    MemoryFile file;
    // Empty on success; inputPath decides by this field whether to use the file or throw.
    std::string error;
};

// Reopening /dev/stdin fails for a pipe another user owns and for a socket, and a pipe cannot
// be read twice; file descriptor 0 itself can always be read, once. A terminal or another
// device is refused as the readers refuse it: reading it would wait or never end.
StandardInputCopy copyStandardInput() {
    const auto failed = [](const char* what, int error) {
        return StandardInputCopy{
            {}, fillIn(translated("standard input: %s: %s"), {translated(what), systemErrorText(error)})};
    };
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) != 0) return failed(N_("cannot open"), errno);
    if (S_ISDIR(st.st_mode)) return failed(N_("cannot open"), EISDIR);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return {{}, translated("standard input: cannot open: not a file but a device")};
    MemoryFile copy = MemoryFile::copyOf(STDIN_FILENO);
    if (!copy.ok()) return failed(copy.readFailed() ? N_("cannot read") : N_("cannot hold it in memory"), copy.error());
    return {std::move(copy), {}};
}

}  // namespace

// Any other argument is returned unchecked. For standard input the static runs the copy on the
// first call only; later calls return the same path, so two arguments naming it see the same
// bytes. A failed copy is kept as well, and each later call throws again.
std::filesystem::path inputPath(const std::string& argument) {
    if (!isStdStream(argument)) return argument;
    // Kept to the end of the process: the path names its descriptor.
    static const StandardInputCopy standardInput = copyStandardInput();
    if (!standardInput.error.empty()) throw StandardInputError(standardInput.error);
    return standardInput.file.path();
}

std::string inputName(const std::string& argument) {
    return isStdStream(argument) ? translated("standard input") : displayText(argument);
}

std::string outputName(const std::string& argument) {
    return isStdStream(argument) ? translated("standard output") : displayText(argument);
}

// Bytes 41 0A FF become A\x0A\xFF; a line feed is escaped too, so a message stays on one line.
// Backslashes are left as they are, so text shown twice does not change the second time. This
// matters because names from inputName and outputName are built into messages that printError
// passes through here again.
std::string displayText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8SequenceLength(text);
        // Unsigned, so that 0xFF is printed as FF and does not compare as a negative number below
        // 0x20.
        const auto first = static_cast<unsigned char>(text[0]);
        if (length == 0 || (length == 1 && (first < 0x20 || first == 0x7F))) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", first);
            shown += escape;
            // Just one byte is dropped, so a valid character right after a malformed byte is still
            // recognised.
            text.remove_prefix(1);
        } else {
            shown.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return shown;
}

void printError(std::string_view command, std::string_view message) {
    wipeProgressLine();
    std::cerr << "quorvel-cli" << (command.empty() ? "" : " ") << command << ": " << displayText(message) << '\n';
}

// The exit code from usageError is dropped here; a caller that gets nullopt has to return its own.
std::optional<FontChoice> fontChoiceOrUsage(std::string_view command, const std::string& text) {
    auto choice = parseFontChoice(text);
    if (auto* wrong = std::get_if<std::string>(&choice)) {
        usageError(command, "--font: " + *wrong);
        return std::nullopt;
    }
    return std::get<FontChoice>(std::move(choice));
}

int usageError(std::string_view command, std::string_view what) {
    const std::string prefix = command.empty() ? std::string("quorvel-cli") : "quorvel-cli " + std::string(command);
    std::cerr << prefix << ": " << displayText(what) << '\n'
              << fillIn(translated("Try '%s --help' for more information."), {prefix}) << '\n';
    return EXIT_USAGE;
}

void printWarning(std::string_view command, std::string_view message) {
    wipeProgressLine();
    std::cerr << "quorvel-cli " << command << ": " << translated("warning: ") << displayText(message) << '\n';
}

std::string flagWords(TextFlags flags) {
    if (flags == 0) return "none";
    std::string text;
    for (const std::string& word : textFlagWords(flags)) text += (text.empty() ? "" : ", ") + word;
    return text;
}

void warnOfFullTextPool(std::string_view command, const TextFlagCounts& counts) {
    if (const std::optional<std::string> warning = textPoolWarning(counts)) printWarning(command, *warning);
}

// Returns an empty text on success, otherwise the message without printing it. The exception from
// inputPath is turned into such a message, so callers have one kind of failure to handle.
std::string loadDefinitions(const std::string& file, BlockTree& tree, StringDefTable& table) {
    std::filesystem::path path;
    try {
        path = inputPath(file);
    } catch (const StandardInputError& e) {
        return e.what();
    }
    const LoadResult result = ReadDefinitions(path, tree, table);
    if (result.ok()) return {};
    return describeLoadFailure(result, inputName(file));
}

bool loadDefinitionsOrReport(std::string_view command, const std::string& file, BlockTree& tree,
                             StringDefTable& table) {
    const std::string error = loadDefinitions(file, tree, table);
    if (error.empty()) return true;
    printError(command, error);
    return false;
}

Saved saveDefinitionsOrReport(std::string_view command, const BlockTree& tree, StringDefTable& table,
                              const std::string& output, SaveMode mode) {
    if (isStdStream(output)) {
        const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
        return writeStandardOutputOrReport(command, bytes) ? Saved::Written : Saved::Failed;
    }
    const SaveResult result = SaveDefinitions(tree, table, output, mode);
    for (const UserMessage& message : saveMessages(result)) {
        if (message.icon == MessageIcon::Warning) printWarning(command, message.text);
        else printError(command, message.text);
    }
    if (!result.ok()) return Saved::Failed;
    return result.status == SAVE_UNCHANGED ? Saved::Unchanged : Saved::Written;
}

bool foniAllowsOutputOrReport(std::string_view command, const std::string& input, int32_t foni,
                              const std::string& output) {
    if (foni == 0 || isStdStream(input) || isStdStream(output) || !sameFile(input, output)) return true;
    printError(command,
               fillIn(translated("%s: You won't be able to save the changes on this file (foni %s); nothing written"),
                      {inputName(input), std::to_string(foni)}));
    return false;
}

bool outputIsNotInputOrReport(std::string_view command, const std::string& input, const std::string& output,
                              std::string_view kind, std::string_view held) {
    if (isStdStream(input) || isStdStream(output) || !sameFile(input, output)) return true;
    // TRANSLATORS: "%1$s is the definition file %2$s itself: writing it would replace the definitions"
    printError(command, fillIn(translated("%1$s is %2$s %3$s itself: writing it would replace %4$s; nothing written"),
                               {outputName(output), translated(std::string(kind).c_str()), inputName(input),
                                translated(std::string(held).c_str())}));
    return false;
}

// Also true for a path that names another descriptor open on the same file, such as descriptor 3
// duplicated from 1: device and inode are then equal. If either fstat fails, the answer is false.
bool outputIsStandardOutput(const std::string& output) {
    if (isStdStream(output)) return true;
    const int named = descriptorNamedBy(output);
    if (named < 0) return false;
    if (named == STDOUT_FILENO) return true;
    struct stat own {}, standard {};
    return ::fstat(named, &own) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 && own.st_dev == standard.st_dev &&
           own.st_ino == standard.st_ino;
}

bool binaryOutputAllowedOrReport(std::string_view command) {
    if (!isatty(STDOUT_FILENO)) return true;
    printError(command,
               translated("binary output is not written to a terminal: redirect standard output or name a file"));
    return false;
}

bool writeStandardOutputOrReport(std::string_view command, std::span<const uint8_t> bytes) {
    // std::cout and stdout may both hold text; flushing the stream first keeps what was printed
    // earlier in front of these bytes.
    std::cout.flush();
    // fwrite may only fill a buffer, so an error such as a full disk can first show in fflush.
    // Both must succeed before the output counts as written.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
    printStandardOutputError(command, errno);
    return false;
}

bool writeStandardOutputOrReport(std::string_view command, std::string_view text) {
    return writeStandardOutputOrReport(command,
                                       std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void printStandardOutputError(std::string_view command, int error) {
    printError(command, fillIn(translated("standard output: %s"),
                               {error != 0 ? systemErrorText(error) : std::string(translated("cannot be written"))}));
}

}  // namespace quorvel::cli
