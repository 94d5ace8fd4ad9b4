#include "device/ExportFile.h"

namespace quorvel {

DeviceStatus BuildExport(StringDefTable&, const ExportGlyphs&, std::vector<uint8_t>& out, ExportSummary*) {
    out.clear();
    return {DeviceError::OutOfMemory, {}, {}};
}

DeviceStatus WriteExportFile(const std::filesystem::path&, StringDefTable&, const ExportGlyphs&, ExportSummary*) {
    return {DeviceError::OutOfMemory, {}, {}};
}

}  // namespace quorvel
