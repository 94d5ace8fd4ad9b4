/*
 * Formats up to three suggestions, or one greyed note, as full lines in texts_ and shows shortened
 * copies in the labels. showSuggestions() and showNote() both rewrite texts_ and end in elide(),
 * which a resize calls again, so a wider panel reveals more without being given the rows anew.
 */
#include "app/memory/SuggestionPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

SuggestionPanel::SuggestionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("suggestionPanel"));
    setAccessibleName(tr("Suggestions of the translation memory"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 4);
    layout->setSpacing(0);
    for (int k = 0; k < kRows; ++k) {
        lines_[k] = new QLabel(this);
        lines_[k]->setObjectName(QStringLiteral("suggestion%1").arg(k + 1));
        lines_[k]->setTextFormat(Qt::PlainText);
        layout->addWidget(lines_[k]);
    }
    // The height stays the same however many rows are in use, so the window does not shift between
    // strings. With a font height of 16 it is 0 + 4 + 3 * 16 = 52.
    setFixedHeight(layout->contentsMargins().top() + layout->contentsMargins().bottom() +
                   kRows * QFontMetrics(font()).height());
    showSuggestions({});
}

QString oneLine(const QString& text) {
    QString out = text;
    // The pair goes first; otherwise "a\r\nb" would get two signs for one line break.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\u21B5"));
    out.replace(QLatin1Char('\r'), QStringLiteral("\u21B5"));
    return out;
}

void SuggestionPanel::showSuggestions(const QList<Row>& rows) {
    for (int k = 0; k < kRows; ++k) {
        if (k < rows.size()) {
            const Row& row = rows[k];
            // Translation and place go into one arg() call, which replaces both in a single pass,
            // so a "%4" inside a translation stays as it is.
            texts_[k] = QStringLiteral("Alt+%1   %2%   %3   \u2039%4\u203A")
                            .arg(k + 1)
                            .arg(row.score)
                            .arg(oneLine(row.translation), row.place);
        } else {
            texts_[k].clear();
        }
        // Undoes the greying left by an earlier note or empty result.
        lines_[k]->setEnabled(true);
    }
    if (rows.isEmpty()) {
        texts_[0] = tr("No suggestions from the translation memory");
        lines_[0]->setEnabled(false);  // greyed
    }
    elide();
}

void SuggestionPanel::showNote(const QString& note) {
    for (int k = 0; k < kRows; ++k) texts_[k].clear();
    texts_[0] = note;
    lines_[0]->setEnabled(false);
    elide();
}

QString SuggestionPanel::lineText(int k) const { return k >= 0 && k < kRows ? texts_[k] : QString(); }

void SuggestionPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void SuggestionPanel::elide() {
    for (int k = 0; k < kRows; ++k) {
        // Starts from texts_ and not from the label, whose text may already be cut and could not
        // grow back.
        const QFontMetrics metrics(lines_[k]->font());
        lines_[k]->setText(metrics.elidedText(texts_[k], Qt::ElideRight, qMax(0, lines_[k]->width())));
        lines_[k]->setToolTip(texts_[k]);
    }
}

}  // namespace quorvel
