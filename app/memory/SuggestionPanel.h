#pragma once
// The slim panel below the status line with the translation memory's suggestions for the
// selected string: up to three lines "Alt+1  100%  translation  ‹file, id›".
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace quorvel {

class SuggestionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 3;

    struct Row {
        int score = 0;
        QString translation;
        QString place;  // the file and the id it comes from
    };

    explicit SuggestionPanel(QWidget* parent);

    // Up to kRows suggestions, best first; none shows that the memory has nothing for it.
    void showSuggestions(const QList<Row>& rows);
    // One greyed line instead of suggestions, e.g. while the memory is being prepared.
    void showNote(const QString& note);
    // The text of line k (0 to kRows - 1), as shown before eliding; empty when unused. Without
    // suggestions, line 0 says that there are none.
    QString lineText(int k) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QLabel* lines_[kRows];
    QString texts_[kRows];
};

// A translation in one line: line breaks shown as "↵".
QString oneLine(const QString& text);

}  // namespace quorvel
