#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

    // The text the device shows: when translated, the trimmed translation unless that is empty;
    // otherwise the default text. Changes nothing; the view holds until the definition changes.
    std::u16string_view effectiveText() const;

    // Trims the stored translation in place when it is translated, as the generators and the
    // renderer do to the table they work on before they use effectiveText().
    void trimTranslation();

    bool operator==(const StringDef&) const = default;
};

}  // namespace quorvel
