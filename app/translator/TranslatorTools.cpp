#include "app/translator/TranslatorTools.h"

#include <QApplication>
#include <QStyle>
#include <QFont>
#include <QAction>
#include <QIcon>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <QLayout>
#include <QTreeView>

#include "app/controls/BlockTreeModel.h"
#include "app/controls/BlockTreeView.h"
#include "app/controls/PanelContext.h"
#include "app/document/FilePaths.h"
#include "app/document/RecoveryFile.h"
#include "app/document/WorkingFile.h"
#include "app/controls/ControlIds.h"
#include "app/translator/ConflictsWindow.h"
#include "app/translator/FindBar.h"
#include "app/translator/FindingsList.h"
#include "app/translator/MergeReportWindow.h"
#include "app/quality/QualityPanel.h"
#include "app/translator/ReplaceDialog.h"
#include "app/translator/StatusLine.h"
#include "app/translator/StringOverview.h"
#include "app/controls/TextBoxes.h"
#include "app/quality/BudgetTracker.h"
#include "app/quality/GlossaryPanel.h"
#include "app/translator/TreeMarks.h"
#include "app/controls/WindowLayout.h"
#include "files/MergeReport.h"
#include "font/RenderedFont.h"
#include "font/StringChecks.h"
#include "model/Trim.h"

namespace quorvel {

using namespace ids;

TranslatorTools::TranslatorTools(const PanelContext& context)
    : QObject(context.window),
      ctx_(context),
      translation_(context.translation),
      translated_(context.translated) {
    findBar_ = new FindBar(context, context.window);
    statusLine_ = new StatusLine(context.window);
    renderTyped_ = new QTimer(this);
    renderTyped_->setSingleShot(true);
    renderTyped_->setInterval(150);  // a pause in the typing, not every key
    connect(renderTyped_, &QTimer::timeout, this, &TranslatorTools::renderTypedCharacters);
    statusLine_->hide();
    mergeReport_ = new MergeReportWindow(context.window);
    // It appears after a merge without taking the keyboard from the translator.
    mergeReport_->setAttribute(Qt::WA_ShowWithoutActivating);
    conflicts_ = new ConflictsWindow(context, context.window);
    conflicts_->setAttribute(Qt::WA_ShowWithoutActivating);
    shortcutHelp_ = new ShortcutOverlay(context.window);
    quality_ = new QualityPanel(context);
    budgets_ = new BudgetTracker(*context.doc, this);
    glossary_ = new GlossaryPanel(context, quality_->state());
    overview_ = new StringOverview(context, quality_->state(), *budgets_, context.window);
    findings_ = new FindingsList(context, *overview_->model(), context.window);
    replace_ = new ReplaceDialog(context, context.window);
    findBar_->setFindingFilter([quality = quality_, budgets = budgets_](uint32_t itemData) {
        return quality->hasFinding(itemData) || (itemData != 0 && budgets->isOver(static_cast<uint16_t>(itemData & 0xFFFF)));
    });
    // Both lines start where the tree does and end as far from the right edge.
    const int side = context.tree->x();
    for (QWidget* w : {static_cast<QWidget*>(findBar_), static_cast<QWidget*>(statusLine_)}) {
        const QMargins m = w->layout()->contentsMargins();
        w->layout()->setContentsMargins(side, m.top(), side, m.bottom());
    }

    // The one-key workflow works wherever the focus is in the window: the translation box, the
    // other boxes, a button (which the keys then do not press), the tree.
    auto boxAction = [this](ShortcutId id, const QString& text, bool mark) {
        auto* action = new QAction(text, ctx_.window);
        action->setShortcuts(keysOf(id));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, mark] { commitAndNext(mark); });
        ctx_.window->addAction(action);
    };
    boxAction(ShortcutId::CommitAndNext, tr("Keep, mark translated and go on"), true);
    boxAction(ShortcutId::CommitDraftAndNext, tr("Keep without marking and go on"), false);

    // The others work anywhere in the window and are listed in its context menu.
    addWindowAction(ShortcutId::NextUntranslated, tr("Next untranslated string"),
                    &TranslatorTools::nextUntranslated);
    addWindowAction(ShortcutId::Find, tr("Find..."), nullptr);
    addWindowAction(ShortcutId::PreviousUntranslated, tr("Previous untranslated string"),
                    &TranslatorTools::previousUntranslated);
    mergeReportAction_ =
        addWindowAction(ShortcutId::MergeReport, tr("Merge report"), &TranslatorTools::showMergeReport);
    mergeReportAction_->setEnabled(false);
    conflictsAction_ = addWindowAction(ShortcutId::MergeConflicts, tr("Merge conflicts"),
                                       &TranslatorTools::showConflicts);
    conflictsAction_->setEnabled(false);
    addWindowAction(ShortcutId::Overview, tr("All strings"), &TranslatorTools::showOverview);
    addWindowAction(ShortcutId::Replace, tr("Replace in translations..."), &TranslatorTools::showReplace);
    addWindowAction(ShortcutId::Findings, tr("Findings"), nullptr);
    addWindowAction(ShortcutId::UndoQuality, tr("Undo ignore or add to dictionary"), nullptr);
    connect(quality_, &QualityPanel::notice, this, [this](const QString& text) { statusLine_->showNotice(text); });
    // The steps work in the list's own window too.
    findings_->addAction(addWindowAction(ShortcutId::NextFinding, tr("Next finding"), nullptr));
    findings_->addAction(addWindowAction(ShortcutId::PreviousFinding, tr("Previous finding"), nullptr));
    auto* addTerm = new QAction(tr("Add to glossary"), ctx_.window);
    addTerm->setObjectName(QStringLiteral("addToGlossary"));
    addTerm->setShortcuts(keysOf(ShortcutId::AddToGlossary));
    addTerm->setShortcutContext(Qt::WindowShortcut);
    connect(addTerm, &QAction::triggered, this, [this] {
        const QString error = glossary_->addSelectionToGlossary();
        statusLine_->showNotice(error.isEmpty() ? tr("Added to %1").arg(glossary_->ownGlossaryFile())
                                                : tr("Not added to the glossary: ") + error);
    });
    ctx_.window->addAction(addTerm);
    addWindowAction(ShortcutId::ShortcutHelp, tr("Keyboard shortcuts"), nullptr);

    // After the panel's own handlers, which say what they did.
    connect(context.panelSignals, &PanelSignals::definitionShown, this, [this] {
        showTextBeforeMerge();
        quality_->selectionChanged();
        refresh();
        if (!findBar_->isHidden()) findBar_->updateCount();
    });
    connect(context.panelSignals, &PanelSignals::translationEdited, this, &TranslatorTools::refreshChecks);
    connect(context.panelSignals, &PanelSignals::translationCommitted, this, [this] {
        quality_->recheck();
        refresh();
        refreshCurrentMark();
        if (!findBar_->isHidden()) findBar_->updateCount();
    });
    // The strings a replace, a fill or a bring-back changed are checked again, as commits are.
    connect(context.panelSignals, &PanelSignals::tableEdited, this, [this] {
        quality_->recheck();
        refresh();
        if (!findBar_->isHidden()) findBar_->updateCount();
    });
    // A default text changed changes which strings share it.
    connect(context.panelSignals, &PanelSignals::defaultTextCommitted, this, [this] {
        quality_->recheckAll();
        refresh();
    });
    connect(context.treeModel, &QAbstractItemModel::modelReset, this, [this] {
        refresh();
        if (!findBar_->isHidden()) findBar_->updateCount();
    });
    connect(context.doc, &WorkingFile::glyphsRendered, this, [this] {
        refresh();
        ctx_.treeModel->allItemsChanged();
    });
    connect(context.doc, &WorkingFile::merged, this, &TranslatorTools::onMerged);
    connect(context.doc, &WorkingFile::fileLoaded, this, &TranslatorTools::onFileLoaded);
    connect(findBar_, &FindBar::visibilityChanged, this, &TranslatorTools::relayout);
    // Other strings' marks follow too: consistency links strings, acceptances and the spelling
    // language change many at once.
    connect(quality_, &QualityPanel::findingsChanged, this, [this] {
        ctx_.treeModel->allItemsChanged();
        refreshChecks();
        if (!findBar_->isHidden()) findBar_->updateCount();
    });
    context.tree->installEventFilter(this);
    connect(context.layout, &WindowLayout::applied, this, &TranslatorTools::placeLines);
    connect(mergeReport_, &MergeReportWindow::stringChosen, this, &TranslatorTools::selectString);
    // Translations a merge did not carry over come back as drafts, for review, in place of what
    // the merge left in their strings; one step, as a fill from the memory.
    connect(mergeReport_, &MergeReportWindow::bringBack, this,
            [this](const std::vector<MergeReportWindow::LostTranslation>& lost) {
                ctx_.panel->editTable([&](StringDefTable& table) {
                    for (const MergeReportWindow::LostTranslation& l : lost) {
                        StringDef* def = table.find(l.id);
                        if (!def || def->translation == l.translation) continue;
                        def->translation = l.translation;
                        def->translated = 0;
                    }
                });
                statusLine_->showNotice(tr("%1 translation(s) brought back as drafts").arg(lost.size()));
                for (const MergeReportWindow::LostTranslation& l : lost) settleReported(l.id);
            });
    // A string the merge changed is settled once the translator commits it (confirms or edits).
    connect(context.doc, &WorkingFile::stringChanged, this, &TranslatorTools::settleReported);

    // Strings over their budgets are marked and stepped through like other findings.
    connect(budgets_, &BudgetTracker::changed, overview_, &StringOverview::findingsChanged);
    connect(quality_, &QualityPanel::findingsChanged, overview_, &StringOverview::findingsChanged);
    connect(budgets_, &BudgetTracker::changed, findings_, &FindingsList::findingsChanged);
    connect(quality_, &QualityPanel::findingsChanged, findings_, &FindingsList::findingsChanged);
    connect(context.doc, &WorkingFile::stringChanged, findings_, &FindingsList::findingsChanged);
    connect(context.doc, &WorkingFile::contentReplaced, findings_, &FindingsList::findingsChanged);
    connect(context.doc, &WorkingFile::glyphsRendered, findings_, &FindingsList::findingsChanged);
    // The blocks' summaries follow every change of strings, findings and budgets.
    connect(context.doc, &WorkingFile::stringChanged, this, &TranslatorTools::blocksChanged);
    connect(context.doc, &WorkingFile::contentReplaced, this, &TranslatorTools::blocksChanged);
    connect(quality_, &QualityPanel::findingsChanged, this, &TranslatorTools::blocksChanged);
    connect(context.doc, &WorkingFile::glyphsRendered, this, &TranslatorTools::blocksChanged);
    connect(budgets_, &BudgetTracker::changed, this, &TranslatorTools::blocksChanged);
    for (auto signal : {&QTreeView::expanded, &QTreeView::collapsed})
        connect(context.tree, signal, this, [this](const QModelIndex& index) {
            emit ctx_.treeModel->dataChanged(index, index, {Qt::DecorationRole});
        });
    connect(budgets_, &BudgetTracker::changed, this, [this] {
        ctx_.treeModel->allItemsChanged();
        refreshChecks();
        if (!findBar_->isHidden()) findBar_->updateCount();
    });

    // A device problem's mark first, then a text over its budget; a quality finding's lighter
    // mark where there is neither.
    context.treeModel->setRoleProvider([this](BlockTree::Item item, int role) {
        const uint32_t data = ctx_.doc->tree().data(item);
        if (data == 0) return blockData(item, role);
        // An untranslated string in italics, whatever its marks.
        if (role == Qt::FontRole) {
            const StringDef* def = ctx_.doc->table().find(static_cast<uint16_t>(data & 0xFFFF));
            if (def && def->translated == 0) {
                QFont italic = ctx_.tree->font();
                italic.setItalic(true);
                return QVariant(italic);
            }
            return QVariant();
        }
        const QVariant device = treeMarkData(ctx_.doc->table(), ctx_.doc->glyphs(), data, role);
        if (device.isValid()) return device;
        if (data != 0 && budgets_->isOver(static_cast<uint16_t>(data & 0xFFFF))) {
            const uint16_t id = static_cast<uint16_t>(data & 0xFFFF);
            const StringDef* def = ctx_.doc->table().find(id);
            const std::optional<BudgetUse> use = def ? budgets_->check(id, def->effectiveText()) : std::nullopt;
            const QString tip = use ? tr("budget: ") + QString::fromStdString(budgetStatusText(*use)) : QString();
            const QVariant mark = budgetMarkData(tip, role);
            if (mark.isValid()) return mark;
        }
        return quality_->markData(data, role);
    });
    addLineBelow(glossary_->line());
    connect(glossary_, &GlossaryPanel::lineChanged, this, &TranslatorTools::relayout);
    relayout();
}

TranslatorTools::~TranslatorTools() { ctx_.treeModel->setRoleProvider({}); }

const TranslatorTools::BlockSummary& TranslatorTools::summaryOf(BlockTree::Item block) const {
    const auto cached = blockSummaries_.find(block);
    if (cached != blockSummaries_.end()) return cached->second;
    BlockSummary s;
    const BlockTree& tree = ctx_.doc->tree();
    // The block's items in pre-order, down to the next item that is not inside it.
    const BlockTree::Item end = [&] {
        for (BlockTree::Item up = block; up != BlockTree::NONE; up = tree.parent(up))
            if (const BlockTree::Item next = tree.nextSibling(up); next != BlockTree::NONE) return next;
        return BlockTree::NONE;
    }();
    for (BlockTree::Item i = tree.nextInPreOrder(block); i != end && i != BlockTree::NONE; i = tree.nextInPreOrder(i)) {
        const uint32_t data = tree.data(i);
        if (data == 0) continue;
        const uint16_t id = static_cast<uint16_t>(data & 0xFFFF);
        ++s.strings;
        const StringDef* def = ctx_.doc->table().find(id);
        if (def && def->translated != 0) ++s.translated;
        if (budgets_->isOver(id) || quality_->hasFinding(data) ||
            (def && checkString(*def, ctx_.doc->glyphs()).hasProblem()))
            ++s.withFindings;
    }
    return blockSummaries_.emplace(block, s).first->second;
}

QVariant TranslatorTools::blockData(BlockTree::Item block, int role) const {
    if (role == Qt::ToolTipRole) {
        const BlockSummary& s = summaryOf(block);
        return tr("%1 of %2 translated%3")
            .arg(s.translated)
            .arg(s.strings)
            .arg(s.withFindings ? tr(", %1 with a finding").arg(s.withFindings) : QString());
    }
    if (role != Qt::DecorationRole) return {};
    // A collapsed block says what it hides: findings first, then untranslated strings. An open
    // one shows its strings' own marks, and costs nothing to ask.
    const QModelIndex index = ctx_.treeModel->indexOf(block);
    if (!index.isValid() || ctx_.tree->isExpanded(index)) return {};
    const BlockSummary& s = summaryOf(block);
    // Made once: the style reads the pictures from its files at each call.
    if (blockIcons_.empty())
        blockIcons_ = {QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
    if (s.withFindings) return blockIcons_[0];
    if (s.translated < s.strings) return blockIcons_[1];
    return {};
}

void TranslatorTools::blocksChanged() { blockSummaries_.clear(); }

QAction* TranslatorTools::addWindowAction(ShortcutId id, const QString& text, void (TranslatorTools::*slot)()) {
    auto* action = new QAction(text, ctx_.window);
    action->setShortcuts(keysOf(id));
    action->setShortcutContext(Qt::WindowShortcut);
    if (slot) {
        connect(action, &QAction::triggered, this, slot);
    } else if (id == ShortcutId::Find) {
        connect(action, &QAction::triggered, findBar_, &FindBar::open);
    } else if (id == ShortcutId::Findings) {
        connect(action, &QAction::triggered, findings_, &FindingsList::showList);
    } else if (id == ShortcutId::UndoQuality) {
        connect(action, &QAction::triggered, quality_, &QualityPanel::undoLast);
    } else if (id == ShortcutId::NextFinding || id == ShortcutId::PreviousFinding) {
        const bool backwards = id == ShortcutId::PreviousFinding;
        connect(action, &QAction::triggered, this, [this, backwards] {
            if (!findings_->step(backwards)) statusLine_->showNotice(tr("No findings in the file"));
        });
    } else if (id == ShortcutId::ShortcutHelp) {
        connect(action, &QAction::triggered, shortcutHelp_, &ShortcutOverlay::popUp);
    }
    ctx_.window->addAction(action);
    return action;
}

void TranslatorTools::commitAndNext(bool mark) {
    if (ctx_.panel->currentDef()) {
        // As leaving the box commits: the text, and the flag from the check box.
        translated_->setChecked(mark && !isBlank(translation_->text16()));
        ctx_.panel->commitTranslation();
    }
    ctx_.panel->nextToTranslate();
    focusTranslation();
    refresh();
}

void TranslatorTools::previousUntranslated() {
    // "Next to be translated" backwards: the pre-order walk from the selected item, round the tree.
    ctx_.panel->commitTranslation();
    const BlockTree& tree = ctx_.doc->tree();
    if (tree.empty()) return;
    std::vector<BlockTree::Item> order;
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i)) order.push_back(i);
    const BlockTree::Item selected = ctx_.panel->selectedItem();
    size_t start = order.size();
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == selected) start = k;
    for (size_t step = 1; step <= order.size(); ++step) {
        const size_t k = (start + order.size() - step) % order.size();
        const uint32_t data = tree.data(order[k]);
        if (data == 0) continue;
        const StringDef* def = ctx_.doc->table().find(static_cast<uint16_t>(data & 0xFFFF));
        if (!def || def->translated == 0) {
            ctx_.panel->selectItem(order[k]);
            focusTranslation();
            return;
        }
    }
}

void TranslatorTools::nextUntranslated() {
    ctx_.panel->nextToTranslate();
    focusTranslation();
}

void TranslatorTools::focusTranslation() {
    // Typing goes on at the end of the text, wherever the keys were pressed; with no string
    // selected the box belongs to nothing, and typed text would go nowhere.
    if (!ctx_.panel->currentDef()) return;
    translation_->setFocus(Qt::OtherFocusReason);
    translation_->moveCursor(QTextCursor::End);
}

bool TranslatorTools::eventFilter(QObject* watched, QEvent* event) {
    // Tab from the tree goes straight to the translation box, to the end of the string's text
    // (Shift+Tab, and Tab with no string selected, keep the template's order).
    if (watched == ctx_.tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && ctx_.panel->currentDef() &&
            translation_->isEnabled()) {
            focusTranslation();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TranslatorTools::showMergeReport() {
    if (!mergeReport_->hasReport()) return;
    mergeReport_->show();
    mergeReport_->raise();
}

void TranslatorTools::onMerged(const StringDefTable& before, const QString& keptIn) {
    const StringDefTable& after = ctx_.doc->table();
    const MergeReport report = compareForMerge(before, after);
    quality_->revokeAcceptances(report.otherStrings());
    quality_->recheckAll();
    mergeReport_->setReport(report, before.ver, after.ver, keptIn);
    mergeReportAction_->setEnabled(true);
    keptReport_ = {report, before.ver, after.ver, toPath(keptIn).native(), {}};
    hasKeptReport_ = true;
    keepReport();
    showMergeReport();
    refresh();
}

void TranslatorTools::keepReport() {
    if (!hasKeptReport_ || !ctx_.doc->isLoaded()) return;
    const std::string error = recovery::writeMergeReport(toPath(ctx_.doc->fileName()), keptReport_);
    if (!error.empty())
        statusLine_->showNotice(tr("The merge report is not kept for the next start: ") +
                                QString::fromStdString(error));
}

void TranslatorTools::settleReported(uint16_t id) {
    if (!hasKeptReport_ || keptReport_.isSettled(id)) return;
    if (!keptReport_.report.find(id)) return;
    keptReport_.settle(id);
    mergeReport_->withdraw(id);
    keepReport();
    if (beforeMergeShown_) showTextBeforeMerge();
}

void TranslatorTools::showTextBeforeMerge() {
    // A string whose default text the merge changed shows its text and translation before the
    // merge until the translator commits it.
    const StringDef* current = ctx_.panel->currentDef();
    const MergeReportEntry* entry =
        current && hasKeptReport_ && !keptReport_.isSettled(current->id) ? keptReport_.report.find(current->id) : nullptr;
    if (!entry || entry->change != MergeChange::DefaultChanged) {
        if (beforeMergeShown_) statusLine_->showNotice({});
        beforeMergeShown_ = false;
        return;
    }
    QString text = tr("Before the merge: \u201C%1\u201D").arg(oneLine(entry->oldDefault));
    if (!entry->oldTranslation.empty())
        text += tr(", translated \u201C%1\u201D").arg(oneLine(entry->oldTranslation));
    statusLine_->showNotice(text + tr(" (commit to confirm)"));
    beforeMergeShown_ = true;
}

void TranslatorTools::showReplace() {
    replace_->show();
    replace_->raise();
    replace_->activateWindow();
    replace_->findField()->setFocus();
}

void TranslatorTools::showOverview() {
    overview_->show();
    overview_->raise();
    overview_->activateWindow();
    overview_->followSelection();
}

void TranslatorTools::showConflicts() {
    if (conflicts_->count() == 0) return;
    conflicts_->show();
    conflicts_->raise();
}

void TranslatorTools::onFileLoaded() {
    // Conflicts a merge of two branches left: named at once, and listed.
    QString problem;
    const bool conflicted = conflicts_->load(problem);
    conflictsAction_->setEnabled(conflicted);
    if (!conflicted) conflicts_->hide();
    quality_->fileLoaded();
    mergeReport_->discard();
    statusLine_->showNotice({});  // what a command said was about the file before
    beforeMergeShown_ = false;
    mergeReportAction_->setEnabled(false);
    // The report of the last merge into this file, from an earlier session: offered again.
    std::string reportError;
    hasKeptReport_ = ctx_.doc->isLoaded() &&
                     recovery::readMergeReport(toPath(ctx_.doc->fileName()), keptReport_, reportError);
    if (hasKeptReport_) {
        mergeReport_->setReport(keptReport_.report, keptReport_.previousVer, keptReport_.mergedVer,
                                fromPath(keptReport_.keptIn), keptReport_.settled);
        mergeReportAction_->setEnabled(true);
        statusLine_->showNotice(tr("The report of the last merge is kept (Ctrl+Shift+M)"));
    } else if (!reportError.empty()) {
        statusLine_->showNotice(tr("The report of the last merge cannot be read: ") +
                                QString::fromStdString(reportError));
    }
    if (!problem.isEmpty()) statusLine_->showNotice(tr("The merge conflicts cannot be read: ") + problem);
    if (conflicted) {
        statusLine_->showNotice(tr("%1 conflict(s) of a merge are left in this file (Ctrl+Shift+K)")
                                    .arg(conflicts_->count()));
        showConflicts();
    }
    refresh();
}

void TranslatorTools::addLineBelow(QWidget* line) {
    const int side = ctx_.tree->x();  // starts where the tree does, as the status line
    if (line->layout()) {
        const QMargins m = line->layout()->contentsMargins();
        line->layout()->setContentsMargins(side, m.top(), side, m.bottom());
    } else {
        const QMargins m = line->contentsMargins();
        line->setContentsMargins(side, m.top(), side, m.bottom());
    }
    linesBelow_.append(line);
    relayout();
}

void TranslatorTools::selectString(uint16_t id) { ctx_.selectString(id); }

void TranslatorTools::refresh() {
    statusLine_->showProgress(ctx_.doc->progress());
    refreshChecks();
    relayout();
}

void TranslatorTools::refreshChecks() {
    const StringDef* current = ctx_.panel->currentDef();
    if (!current) {
        statusLine_->showBudget({}, false);
        emit budgetShown(-1);
        statusLine_->showChecks(std::nullopt);
        statusLine_->showQuality({}, quality_->state().note());
        return;
    }
    // The text as it stands in the boxes, as it would be once committed.
    StringDef edited = *current;
    edited.translation = translation_->text16();
    edited.translated = edited.translatedWhen(translated_->isChecked());
    const TextCheck check = checkString(edited, ctx_.doc->glyphs());
    statusLine_->showChecks(check);
    // Characters the last render has not seen are rendered as they are typed, in the same face.
    if (!check.notRendered.empty()) renderTyped_->start();
    // The text as typed against its budget; its edge in the preview.
    if (const std::optional<BudgetUse> use = budgets_->check(edited.id, edited.effectiveText())) {
        // The preview field itself, the budget of every string without one, is named only when
        // the text does not fit it.
        const bool named = use->applied.scope != BudgetScope::Field || !use->fits();
        statusLine_->showBudget(named ? QString::fromStdString(budgetStatusText(*use)) : QString(), !use->fits());
        emit budgetShown(use->applied.budget.width);
    } else {
        statusLine_->showBudget({}, false);
        emit budgetShown(-1);
    }
    statusLine_->showQuality(quality_->editedFindings(), quality_->state().note());
}

void TranslatorTools::renderTypedCharacters() {
    const RenderedFont* font = ctx_.doc->glyphs();
    if (!font) return;
    std::vector<uint16_t> codes = font->codes;
    const size_t before = codes.size();
    for (char16_t c : translation_->text16())
        if (!std::binary_search(font->codes.begin(), font->codes.end(), static_cast<uint16_t>(c)))
            codes.push_back(static_cast<uint16_t>(c));
    if (codes.size() == before) return;
    std::variant<RenderedFont, FontError> rendered = renderGlyphs(font->face, codes);
    // A face gone since, or a glyph set grown past the table: the export says so; until then
    // the status line keeps naming what is not rendered.
    if (auto* glyphs = std::get_if<RenderedFont>(&rendered)) ctx_.doc->setGlyphs(std::move(*glyphs));
}

void TranslatorTools::refreshCurrentMark() {
    const BlockTree::Item item = ctx_.panel->selectedItem();
    if (item != BlockTree::NONE) ctx_.treeModel->itemChanged(item);
}

void TranslatorTools::relayout() {
    // Below the dialog's controls, which keep their room: the find bar, then the status line,
    // which shows while a file is loaded.
    int strip = 0;
    if (!findBar_->isHidden()) strip += findBar_->sizeHint().height();
    // The status line and the lines added below it show while a file is loaded.
    statusLine_->setVisible(ctx_.doc->isLoaded());
    if (ctx_.doc->isLoaded()) strip += statusLine_->height();
    // A line that has nothing to show says so with the property "lineWanted".
    for (QWidget* line : linesBelow_) {
        const QVariant wanted = line->property("lineWanted");
        const bool shown = ctx_.doc->isLoaded() && (!wanted.isValid() || wanted.toBool());
        line->setVisible(shown);
        if (shown) strip += line->height();
    }
    ctx_.layout->setBottomStrip(strip);
    placeLines();
}

void TranslatorTools::placeLines() {
    const int width = ctx_.window->width();
    int y = ctx_.layout->controlsArea().height();
    if (!findBar_->isHidden()) {
        const int h = findBar_->sizeHint().height();
        findBar_->setGeometry(0, y, width, h);
        y += h;
    }
    if (!statusLine_->isHidden()) {
        statusLine_->setGeometry(0, y, width, statusLine_->height());
        y += statusLine_->height();
    }
    for (QWidget* line : linesBelow_) {
        if (line->isHidden()) continue;
        line->setGeometry(0, y, width, line->height());
        y += line->height();
    }
}

}  // namespace quorvel
