/*
 * Works out a definition's id as text and the text in effect without changing it;
 * trimTranslation() alone alters a field, and leaves an unused translation as it is.
 */
#include "model/StringDef.h"

#include "model/Trim.h"

namespace quorvel {

std::u16string StringDef::idText() const {
    std::string digits = std::to_string(static_cast<unsigned>(id));
    // Decimal digits are ASCII, so each char widens to one UTF-16 unit.
    return std::u16string(digits.begin(), digits.end());
}

std::u16string_view StringDef::effectiveText() const {
    if (translated == 0) return defaultText;
    const std::u16string_view text = trimmedView(translation);
    return text.empty() ? std::u16string_view(defaultText) : text;
}

void StringDef::trimTranslation() {
    if (translated != 0) trimInPlace(translation);
}

}  // namespace quorvel
