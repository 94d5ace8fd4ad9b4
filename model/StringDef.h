#pragma once
#include <cstdint>
#include <string>

namespace quorvel {

// One string of the device: its number, firmware name, texts and the translator's note.
struct StringDef {
    uint16_t id = 0;
    std::u16string name;
    std::u16string defaultText;
    std::u16string translation;
    int32_t translated = 0;  // 0: the translation is not used; any other value: it is
    std::u16string description;

    // The id as decimal text, "0" to "65535".
    std::u16string idText() const;

    // The text the device shows: when translated, the translation is trimmed in place and used
    // unless it is then empty; otherwise the default text, untouched.
    std::u16string effectiveText();
};

}  // namespace quorvel
