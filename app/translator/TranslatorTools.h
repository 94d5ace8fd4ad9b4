#pragma once
// What the editor offers translators beyond the dialog's own controls, which keep their places,
// texts and reactions: the one-key workflow, the find bar, the status line with the progress and
// the device checks, the marks of problem strings in the tree, the report of the last merge, the
// quality checks of the translations, and the list of shortcuts. The find bar and the status line lie below the dialog's controls; the
// window grows downwards for them and shrinks back when they go.
#include <QList>
#include <QObject>
#include <QTimer>
#include <QSize>
#include <QIcon>
#include <QVariant>
#include <vector>
#include <unordered_map>

#include "files/MergeReportFile.h"
#include "model/BlockTree.h"

#include "app/translator/Shortcuts.h"
#include "model/StringDefTable.h"

class QAction;
class QCheckBox;

#include "app/controls/PanelContext.h"

namespace quorvel {

class FindBar;
class ConflictsWindow;
class ReplaceDialog;
class StringOverview;
class FindingsList;
class MergeReportWindow;
class MultiLineBox;
class BudgetTracker;
class GlossaryPanel;
class QualityPanel;
class ShortcutOverlay;
class StatusLine;

class TranslatorTools : public QObject {
    Q_OBJECT
public:
    // Made by the dialog when its controls are in place.
    explicit TranslatorTools(const PanelContext& context);
    ~TranslatorTools() override;

    FindBar* findBar() const { return findBar_; }
    StatusLine* statusLine() const { return statusLine_; }
    QualityPanel* quality() const { return quality_; }
    BudgetTracker* budgets() const { return budgets_; }
    GlossaryPanel* glossary() const { return glossary_; }
    MergeReportWindow* mergeReport() const { return mergeReport_; }
    ConflictsWindow* conflicts() const { return conflicts_; }
    StringOverview* overview() const { return overview_; }
    FindingsList* findings() const { return findings_; }
    ReplaceDialog* replace() const { return replace_; }
    void showReplace();
    // Shows every string in one table.
    void showOverview();
    // Shows the conflicts a three-way merge left in the file, if there are any.
    void showConflicts();
    ShortcutOverlay* shortcutHelp() const { return shortcutHelp_; }

    // The one-key workflow of the translation box: the text is kept as leaving the box keeps it,
    // marked translated when `mark` is set and the text is not blank (else not translated), and
    // the next untranslated string is selected, with the focus back in the translation box.
    void commitAndNext(bool mark);
    // "Next to be translated", then the focus to the end of the translation box.
    void nextUntranslated();
    // The same backwards (Shift+F3).
    void previousUntranslated();

    // Shows the merge report again, if there is one.
    void showMergeReport();

    // Adds a line below the status line (and the lines added before), shown while a file is
    // loaded; it keeps the height it has.
    void addLineBelow(QWidget* line);
    // Places the lines below the dialog's controls and sizes the window to hold them.
    void relayout();

signals:
    // The width of the selected string's budget in device pixels, for the preview's frame; -1:
    // none is measured (no string, no glyphs).
    void budgetShown(int width);

public slots:
    // After a merge: `before` holds the definitions as they were before it.
    void onMerged(const StringDefTable& before, const QString& keptIn);
    // After a file was read (or failed to be): the last merge report goes.
    void onFileLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a block holds, counted once and kept until a string, a finding or a budget changes.
    struct BlockSummary {
        size_t strings = 0, translated = 0, withFindings = 0;
    };
    const BlockSummary& summaryOf(BlockTree::Item block) const;
    QVariant blockData(BlockTree::Item block, int role) const;
    void blocksChanged();
    mutable std::unordered_map<BlockTree::Item, BlockSummary> blockSummaries_;
    mutable std::vector<QIcon> blockIcons_;  // findings, untranslated
    QAction* addWindowAction(ShortcutId id, const QString& text, void (TranslatorTools::*slot)());
    void focusTranslation();
    void placeLines();  // the find bar and the status line below the controls
    void refresh();        // progress and checks
    void refreshChecks();  // checks of the text in the boxes
    void refreshCurrentMark();
    void selectString(uint16_t id);

    PanelContext ctx_;
    MultiLineBox* translation_;
    QCheckBox* translated_;
    FindBar* findBar_;
    StatusLine* statusLine_;
    MergeReportWindow* mergeReport_;
    ConflictsWindow* conflicts_;
    StringOverview* overview_ = nullptr;
    FindingsList* findings_ = nullptr;
    ReplaceDialog* replace_ = nullptr;
    QAction* conflictsAction_ = nullptr;
    ShortcutOverlay* shortcutHelp_;
    QualityPanel* quality_;
    BudgetTracker* budgets_;
    GlossaryPanel* glossary_ = nullptr;
    QAction* mergeReportAction_ = nullptr;
    // The last merge's report as kept for the working file, and whether there is one.
    KeptMergeReport keptReport_;
    bool hasKeptReport_ = false;
    bool beforeMergeShown_ = false;  // the status line names a string's text before the merge
    void keepReport();
    void settleReported(uint16_t id);
    void showTextBeforeMerge();
    QTimer* renderTyped_ = nullptr;
    void renderTypedCharacters();
    QList<QWidget*> linesBelow_;
};

}  // namespace quorvel
