#pragma once
// The editor's keyboard shortcuts, in one table: the translator's tools make their actions from it and the
// help overlay lists it, so what the help says is what the keys do.
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace quorvel {

enum class ShortcutId {
    CommitAndNext,       // translation box: keep, mark translated unless blank, next untranslated
    CommitDraftAndNext,  // translation box: keep without marking, next untranslated
    NextUntranslated,
    PreviousUntranslated,
    CopyDefault,         // "copy →"
    InsertSpecial,       // "Insert" the chosen special character
    ToggleTranslated,    // the "Translated" box
    Find,
    FindNext,            // in the find bar
    FindPrevious,        // in the find bar
    CloseFindBar,
    Save,
    SaveAs,
    MergeReport,
    Overview,            // every string in one table
    Replace,             // find and replace in the translations
    Findings,            // every finding of the file in one list
    UndoQuality,         // takes back the last "Ignore this finding" or "Add to my dictionary"
    NextFinding,
    PreviousFinding,
    AddToGlossary,       // the selected words and their translation as a term
    UseTerm,             // Ctrl+1 to Ctrl+3: a term's translation into the translation box
    Concordance,         // every string that holds the selected words
    MergeConflicts,      // the conflicts a three-way merge (git) left in the file
    UseSuggestion,       // Alt+1 to Alt+3: the suggestions of the translation memory
    TranslationMemory,
    ShortcutHelp,
    About,
    // The dialog's own keys, which its controls handle themselves (no action of their own).
    TabToTranslation,
    CommitToTree,
    LineBreak,
    CloseAndSave,
};

struct ShortcutInfo {
    ShortcutId id;
    QList<QKeySequence> keys;  // the first is the one shown
    QString where;             // empty: anywhere in the window
    QString description;
};

const QList<ShortcutInfo>& shortcutTable();
QList<QKeySequence> keysOf(ShortcutId id);
// False for the keys the dialog's controls handle themselves.
bool hasOwnAction(ShortcutId id);

// "Keyboard shortcuts": the table drawn over the whole window. Any key or click closes it.
class ShortcutOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutOverlay(QWidget* window);

    // Covers the window as it is now and takes the focus.
    void popUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* panel_;
    QScrollArea* scroll_;  // the list, scrolled by the arrow and page keys where it is taller than the window
    QPointer<QWidget> returnFocusTo_;
};

}  // namespace quorvel
