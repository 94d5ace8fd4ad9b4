/*
 * Rewrites line breaks in one forward pass, or only looks for one that would be rewritten. Both
 * functions skip a CR LF pair as a unit, so they agree on what counts as a break.
 */
#include "model/LineBreaks.h"

namespace quorvel {

namespace {

bool isBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029'; }

bool isCrLfAt(std::u16string_view text, size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

}  // namespace

std::u16string withCrLfBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // c still holds the CR, so the pair is written once. An LF followed by a CR is two breaks
        // and gives two CR LF.
        if (isCrLfAt(text, i)) ++i;  // CR LF is one break
        if (isBreak(c)) out += u"\r\n";
        else out += c;
    }
    return out;
}

bool hasOtherBreaks(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (isCrLfAt(text, i)) ++i;
        else if (isBreak(text[i])) return true;
    }
    return false;
}

}  // namespace quorvel
