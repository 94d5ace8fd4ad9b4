#pragma once
// The slim line below the dialog's controls: the translation progress on the left, the device
// checks of the selected string on the right (its width in device pixels with the current
// glyphs, the characters the chosen font lacks, characters beyond the built-in set, a text longer
// than the device keeps). Only the texts are decided here; font/StringChecks finds them.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "font/StringChecks.h"

class QLabel;

namespace quorvel {

class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    void showProgress(const TranslationProgress& progress);
    // The checks of the selected string's text as it stands in the boxes; nothing: no string is
    // selected.
    void showChecks(const std::optional<TextCheck>& check);
    // The quality findings of the selected string's text ("placeholders: lacks %d"), after the
    // device checks in a lighter colour, and a note about the file's checks (no dictionary).
    void showQuality(const QStringList& findings, const QString& note);
    // The selected string's text against its budget ("12 px too wide for its 120 px"), after
    // the device checks; `over` shows it as a problem. Empty: no budget is measured.
    void showBudget(const QString& text, bool over);
    // A note of what a command did or why it could not (empty: none), shown until the next one.
    void showNotice(const QString& text);
    QString noticeText() const;

    QString progressText() const;
    QString checksText() const;  // the whole text, also where the line shows it shortened
    bool showsProblem() const { return problem_ || (!deviceText_.isEmpty() && overBudget_); }
    bool showsQualityFinding() const { return !quality_.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void elide();
    void compose();

    QLabel* progress_;
    QLabel* notice_;
    QLabel* icon_;
    QLabel* checks_;
    QString checksText_;
    QString deviceText_;
    QString budgetText_;
    bool overBudget_ = false;
    QStringList quality_;
    QString note_;
    bool problem_ = false;
};

// The checks in one line, e.g. "Width 87 px · the font lacks Ж (U+0416) · beyond the built-in
// set: ä (U+00E4)".
QString checksLine(const TextCheck& check);

}  // namespace quorvel
