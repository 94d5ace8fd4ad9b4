#include "app/quality/SpellHighlighter.h"

#include "app/quality/QualityState.h"

namespace quorvel {

SpellHighlighter::SpellHighlighter(QTextDocument* document, QualityState& state)
    : QSyntaxHighlighter(document), state_(state) {}

void SpellHighlighter::highlightBlock(const QString& text) {
    Speller* speller = state_.speller();
    if (!speller) return;
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(QColor(0xD0, 0x20, 0x20));
    const std::u16string block = text.toStdU16String();
    for (const WordRange& w : unknownWords(*speller, block, state_.boxContext()))
        setFormat(static_cast<int>(w.offset), static_cast<int>(w.length), underline);
}

}  // namespace quorvel
