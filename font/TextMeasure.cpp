/*
 * Sums glyph advances in one pass, closing a line at each CR LF and keeping the largest sum with
 * its line number.
 */
#include "font/TextMeasure.h"

#include <climits>

namespace quorvel {

TextMeasure measureText(const RenderedFont& font, std::u16string_view text) {
    TextMeasure measure;
    int64_t line = 0;
    size_t lineNumber = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t code = text[i];
        // A lone CR or LF, even a CR at the very end, is measured like any other unit.
        if (code == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            if (line > measure.width) {
                measure.width = line;
                measure.widestLine = lineNumber;
            }
            line = 0;
            ++lineNumber;
            if (measure.lines < INT_MAX) ++measure.lines;
            ++i;  // the LF; neither has a glyph, so neither has width
            continue;
        }
        line += font.glyph(code).advance;
    }
    // No CR LF closes the last line: with advances of 10, "A\r\nBC" gets width 20 and widestLine 1
    // only here.
    if (line > measure.width) {
        measure.width = line;
        measure.widestLine = lineNumber;
    }
    return measure;
}

}  // namespace quorvel
