/*
 * Compares texts and bytes for tests and explains a mismatch through the external diff program.
 * Bytes are first turned into hex lines, so both kinds of comparison end in the same text diff.
 * Equal inputs return early and start no process.
 */
#include "support/Compare.h"

#include <algorithm>
#include <cstdio>

#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel::testing {

std::string textDiff(std::string_view expected, std::string_view actual) {
    if (expected == actual) return {};
    ScratchDir dir;
    writeBytes(dir / "expected", Bytes(expected.begin(), expected.end()));
    writeBytes(dir / "actual", Bytes(actual.begin(), actual.end()));
    // Running inside the scratch directory keeps its random path out of the diff's header lines.
    // If diff cannot be started, its output is empty and the fixed text below is returned.
    const RunResult r = runProgram("diff", {"-u", "expected", "actual"}, {.workingDir = dir.path()});
    return r.out.empty() ? "(the texts differ)" : r.out;
}

std::string hexDump(std::span<const uint8_t> bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        out += buf;
        out += (i % 16 == 15) ? '\n' : ' ';
    }
    return out;
}

::testing::AssertionResult sameText(std::string_view expected, std::string_view actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the texts differ:\n" << textDiff(expected, actual);
}

::testing::AssertionResult sameBytes(std::span<const uint8_t> expected, std::span<const uint8_t> actual) {
    if (std::ranges::equal(expected, actual)) return ::testing::AssertionSuccess();
    // When one side is only a prefix of the other, the offset is the length of the shorter one.
    const auto [e, a] = std::ranges::mismatch(expected, actual);
    return ::testing::AssertionFailure() << expected.size() << " bytes expected, " << actual.size()
                                         << " found, first difference at offset " << (e - expected.begin()) << ":\n"
                                         << textDiff(hexDump(expected), hexDump(actual));
}

}  // namespace quorvel::testing
