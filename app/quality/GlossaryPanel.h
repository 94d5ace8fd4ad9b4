#pragma once
// The glossaries in the editor: the file's own ("FILE.strdef.glossary.csv" or ".tbx" beside it,
// committed with it) and those of the session (--glossary). The terms of the selected string's
// default text are listed below the status line with their translations, Ctrl+1 to Ctrl+3 put
// one into the translation box, "Add to glossary" makes a term of the selected words, and the
// check "terms" runs with the other quality checks.
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <vector>

#include "app/controls/PanelContext.h"
#include "quality/TermIndex.h"


namespace quorvel {

class QualityState;

class GlossaryPanel : public QObject {
    Q_OBJECT
public:
    GlossaryPanel(const PanelContext& context, QualityState& quality);

    // The line below the status line that lists the selected string's terms.
    QLabel* line() const { return line_; }
    const TermIndex& index() const { return index_; }
    // The terms of the selected string's default text, in text order (one per term).
    const std::vector<TermMatch>& shownTerms() const { return shown_; }
    // What went wrong reading the glossaries, one line each.
    QStringList problems() const { return problems_; }

    // Puts the first translation of shown term k (0-based) at the caret of the translation box,
    // as one edit.
    void insertTerm(int k);
    // A term from what is selected in the default text box (else the whole default text) with
    // the translation selected in the translation box (else the whole translation), kept in the
    // file's own glossary. Empty when done, else why not.
    QString addSelectionToGlossary();
    // The file's own glossary, which "Add to glossary" writes.
    QString ownGlossaryFile() const;

    static constexpr int kShown = 3;

signals:
    // The line below the status line is wanted now, or no more (no glossary).
    void lineChanged();

public slots:
    void reload();    // the glossaries of the working file now open
    void showTerms();  // of the selected string

private:
    PanelContext ctx_;
    QualityState& quality_;
    TermIndex index_;
    std::vector<TermMatch> shown_;
    QStringList problems_;
    QLabel* line_;
};

}  // namespace quorvel
