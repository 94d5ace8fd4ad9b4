#pragma once
// The text data of the device: the bytes of texts.bin, which are also the raw payload of the
// export file's "TD" chunk.
#include <cstdint>
#include <vector>

#include "device/DeviceStatus.h"
#include "device/TextPool.h"
#include "model/StringDefTable.h"

namespace quorvel {

struct TextData {
    std::vector<uint8_t> bytes;
    TextFlags flags = 0;
    size_t stringCount = 0;
    TextFlagCounts counts;
};

// Builds the text data of the table from the chosen texts. Fails with NoDefinitions for an empty
// table and OutOfMemory when a buffer cannot be obtained.
DeviceStatus buildTextData(const StringDefTable& table, TextChoice choice, TextData& out);

}  // namespace quorvel
