#pragma once
// The find bar below the dialog's controls: a case-insensitive search for a text in the id, name,
// default text, translation and description of the strings of the tree, with next and previous
// that go round the tree as "Next" does, and the number of matches. "Only strings with a finding"
// narrows the search (or, with no text, makes it) to strings with a device problem or a quality
// finding.
#include <QLineEdit>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

class QCheckBox;
class QLabel;
class QPushButton;

#include "app/controls/PanelContext.h"

namespace quorvel {


// Whether a definition holds the text (case-insensitive) in its id, name, default text,
// translation or description. An empty query matches nothing.
bool definitionMatches(const StringDef& def, QStringView query);

// The search field: Enter finds the next match, Shift+Enter the previous one; neither reaches
// the dialog, whose Enter would otherwise click its hidden default button.
class FindField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void findNext();
    void findPrevious();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(const PanelContext& context, QWidget* parent);

    // Shows the bar (if hidden) and puts the focus into the field with its text selected.
    void open();
    // Hides the bar; the focus goes back to the tree.
    void close();

    // Selects the next / previous string item that matches, going round the tree; false (and
    // nothing selected) when none matches.
    bool findNext();
    bool findPrevious();

    // Counts the matches again and shows "k of n" (k: the selected item, when it matches).
    void updateCount();
    size_t matchCount() const { return matchCount_; }

    // What "Only strings with a finding" asks of a string item's data.
    void setFindingFilter(std::function<bool(uint32_t itemData)> hasFinding);
    QCheckBox* onlyFindings() const { return onlyFindings_; }

    FindField* field() const { return field_; }
    QLabel* countLabel() const { return count_; }

signals:
    void visibilityChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool matches(BlockTree::Item item) const;
    bool select(BlockTree::Item item);
    // A text to find, or the filter on: there is something to look for.
    bool searching() const;

    PanelContext ctx_;
    FindField* field_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* close_;
    QLabel* count_;
    QCheckBox* onlyFindings_;
    std::function<bool(uint32_t)> hasFinding_;
    size_t matchCount_ = 0;
};

}  // namespace quorvel
