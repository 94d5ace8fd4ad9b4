#pragma once
// The device's character set and the text pool: the device texts as zero-terminated UTF-8, end to
// end in one 64 KiB buffer, with the flags that record what the device cannot show or hold.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDefTable.h"

namespace quorvel {

// The 112 characters of the device font: printable ASCII, then the device's special characters.
extern const std::array<char16_t, 112> DeviceCharset;
bool inDeviceCharset(char16_t c);

using TextFlags = uint32_t;
constexpr TextFlags TEXTFLAG_OUTSIDE_CHARSET = 0x0001;  // a code unit outside DeviceCharset
constexpr TextFlags TEXTFLAG_POOL_FULL = 0x0100;        // a text did not fit completely

// A device text is the chosen text cut to this many UTF-16 code units.
constexpr size_t DEVICE_TEXT_MAX_UNITS = 1023;

// The part of a chosen text that the device keeps: its first DEVICE_TEXT_MAX_UNITS code units.
inline std::u16string_view deviceText(std::u16string_view chosen) {
    return chosen.substr(0, std::min(chosen.size(), DEVICE_TEXT_MAX_UNITS));
}

// Where the pool's zero byte ends a device text early: the position of a U+0000 that has more of
// the text after it (never shown on the device), or npos.
inline size_t endOfShownText(std::u16string_view device) {
    const size_t nul = device.find(u'\0');
    return nul != std::u16string_view::npos && nul + 1 < device.size() ? nul : std::u16string_view::npos;
}

class TextPool {
public:
    static constexpr size_t kCapacity = 65536;

    // Obtains the buffer (once) and empties the pool. False when the buffer cannot be obtained.
    bool Reset();

    // Appends the text's code units, each encoded by itself (surrogate halves are not combined),
    // and a zero byte. A unit is written whole or not at all; what does not fit sets
    // TEXTFLAG_POOL_FULL, and the rest of the text (and its zero) is left out. Returns the start
    // offset, also when the text did not fit. Requires a successful Reset.
    int32_t Append(std::u16string_view text, TextFlags& flags);

    // The write position: the number of bytes in use.
    size_t size() const { return position_; }
    std::span<const uint8_t> bytes() const { return {buffer_.get(), position_}; }

private:
    std::unique_ptr<uint8_t[]> buffer_;
    size_t position_ = 0;
};

enum class TextChoice {
    DefaultText,    // firmware sources
    EffectiveText,  // export: the translation when translated and not blank
};

// The two parallel tables from which the text search table is built: ids ascending, and the
// pool offset of each id's text.
struct TextTables {
    std::vector<uint16_t> ids;
    std::vector<int32_t> offsets;
    std::vector<TextFlags> flags;  // what the append of each text recorded on its own
};

// How many texts set each flag.
struct TextFlagCounts {
    size_t outsideCharset = 0;
    size_t poolFull = 0;
};

// Appends the device text of every definition, in ascending id order, and fills the tables.
// The caller has reset the pool and zeroed the flags. Returns the number of definitions.
// Only reads the table (an effective text is a trimmed view of the translation), so other
// threads may read it meanwhile.
size_t FillTextPool(const StringDefTable& table, TextChoice choice, TextPool& pool, TextTables& tables,
                    TextFlags& flags, TextFlagCounts* counts = nullptr);

// The flags in words, one phrase per set flag, e.g. "characters outside the device set";
// unknown bits are named by their value.
std::vector<std::string> textFlagWords(TextFlags flags);

}  // namespace quorvel
