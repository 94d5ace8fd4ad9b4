#pragma once
// "How did I translate this word before?": every string of the working file and of the
// memory's reference files whose default text holds the words asked for, with its translation
// and the words highlighted, beside the string being edited.
#include <QDialog>

#include "app/controls/PanelContext.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace quorvel {

class TranslationMemory;

class ConcordanceWindow : public QDialog {
    Q_OBJECT
public:
    ConcordanceWindow(const PanelContext& context, const TranslationMemory& memory, QWidget* parent);

    QLineEdit* phrase() const { return phrase_; }
    QTreeWidget* results() const { return results_; }
    // Searches for the phrase in the field; shows the window.
    void search();

    enum Column { ColumnFrom, ColumnId, ColumnSource, ColumnTranslation, ColumnCount };

signals:
    // Before the memory is read: whoever prepares it finishes first.
    void aboutToReadMemory();

private:
    PanelContext ctx_;
    const TranslationMemory& memory_;
    QLineEdit* phrase_;
    QTreeWidget* results_;
    QLabel* summary_;
};

}  // namespace quorvel
