#pragma once
// Comparisons whose failures are readable: texts as a unified diff, bytes as a diff of their hex
// dumps, so a wrong line or byte stands out in a long output.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::testing {

// A unified diff of two texts ("diff -u"), empty when they are equal.
std::string textDiff(std::string_view expected, std::string_view actual);
// Bytes as "FF FE ..." with a line break every 16 bytes.
std::string hexDump(std::span<const uint8_t> bytes);

// Success when the texts are equal; otherwise a failure that shows their diff.
::testing::AssertionResult sameText(std::string_view expected, std::string_view actual);
// Success when the bytes are equal; otherwise a failure that shows the diff of their hex dumps
// and the first offset where they differ.
::testing::AssertionResult sameBytes(std::span<const uint8_t> expected, std::span<const uint8_t> actual);

}  // namespace quorvel::testing
