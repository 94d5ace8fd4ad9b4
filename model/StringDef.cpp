#include "model/StringDef.h"

#include "model/Trim.h"

namespace quorvel {

std::u16string StringDef::idText() const {
    std::string digits = std::to_string(static_cast<unsigned>(id));
    return std::u16string(digits.begin(), digits.end());
}

std::u16string StringDef::effectiveText() {
    if (translated == 0) return defaultText;
    trimInPlace(translation);
    return translation.empty() ? defaultText : translation;
}

}  // namespace quorvel
