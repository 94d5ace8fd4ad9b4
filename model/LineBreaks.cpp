#include "model/LineBreaks.h"

namespace quorvel {

std::u16string withCrLfBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;  // CR LF is one break
        if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') out += u"\r\n";
        else out += c;
    }
    return out;
}

}  // namespace quorvel
