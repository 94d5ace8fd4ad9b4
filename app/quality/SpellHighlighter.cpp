/*
 * For every text block, underlines the words the checker reports as unknown; the speller and the
 * allowed words are asked of the QualityState anew each time.
 */
#include "app/quality/SpellHighlighter.h"

#include "app/quality/QualityState.h"
#include "app/controls/MarkColours.h"

namespace quorvel {

SpellHighlighter::SpellHighlighter(QTextDocument* document, QualityState& state)
    : QSyntaxHighlighter(document), state_(state) {}

void SpellHighlighter::highlightBlock(const QString& text) {
    Speller* speller = state_.speller();
    // Qt drops a block's old formats before this call, so returning here also clears earlier
    // underlines.
    if (!speller) return;
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(spellingColour());
    // Both string types count UTF-16 units, so the word offsets fit setFormat unchanged.
    const std::u16string block = text.toStdU16String();
    for (const WordRange& w : unknownWords(*speller, block, state_.boxContext()))
        setFormat(static_cast<int>(w.offset), static_cast<int>(w.length), underline);
}

}  // namespace quorvel
