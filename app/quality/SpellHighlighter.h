#pragma once
// Underlines the words of the translation box that the dictionary of the file's language does
// not know, as they are typed. Words of the selected string's default text and the file's string
// names are never underlined (QualityState::boxContext).
#include <QSyntaxHighlighter>

namespace quorvel {

class QualityState;

class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument* document, QualityState& state);

protected:
    void highlightBlock(const QString& text) override;

private:
    QualityState& state_;
};

}  // namespace quorvel
