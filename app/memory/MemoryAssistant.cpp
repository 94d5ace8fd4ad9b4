#include "app/memory/MemoryAssistant.h"

#include "app/controls/ProgressWindow.h"

#include <optional>

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QTreeView>

#include "app/controls/BlockTreeModel.h"
#include "app/controls/BlockTreeView.h"
#include "app/controls/ControlIds.h"
#include "app/controls/PanelContext.h"
#include "app/controls/TextBoxes.h"
#include "app/document/WorkingFile.h"
#include "app/memory/ConcordanceWindow.h"
#include "app/memory/MemoryDialog.h"
#include "app/settings/EditorSettings.h"
#include "app/translator/Shortcuts.h"
#include "app/translator/TranslatorTools.h"
#include "tm/MemorySources.h"
#include "tm/Pretranslate.h"

namespace quorvel {

using namespace ids;

namespace {

QString placeText(const TranslationMemory& memory, const MemoryEntry& entry) {
    QString place = QFileInfo(QString::fromStdString(memory.originName(entry.place.origin))).fileName();
    if (entry.place.id) place += QCoreApplication::translate("quorvel::MemoryAssistant", ", id %1").arg(*entry.place.id);
    return place;
}

}  // namespace

MemoryAssistant::MemoryAssistant(const PanelContext& context, TranslatorTools& tools, const QStringList& extraFiles)
    : QObject(context.window),
      ctx_(context),
      tools_(tools),
      translation_(context.translation),
      translated_(context.translated),
      panel_(new SuggestionPanel(context.window)),
      extraFiles_(extraFiles) {
    tools.addLineBelow(panel_);

    for (int k = 0; k < SuggestionPanel::kRows; ++k) {
        auto* action = new QAction(tr("Use suggestion %1").arg(k + 1), context.window);
        action->setShortcut(keysOf(ShortcutId::UseSuggestion).value(k));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, k] { applySuggestion(k); });
        context.window->addAction(action);
    }
    auto* dialogAction = new QAction(tr("Translation memory\u2026"), context.window);
    dialogAction->setShortcuts(keysOf(ShortcutId::TranslationMemory));
    dialogAction->setShortcutContext(Qt::WindowShortcut);
    connect(dialogAction, &QAction::triggered, this, &MemoryAssistant::openDialog);
    concordance_ = new ConcordanceWindow(context, memory_, context.window);
    connect(concordance_, &ConcordanceWindow::aboutToReadMemory, this, &MemoryAssistant::finishIndexing);
    auto* concordanceAction = new QAction(tr("Concordance..."), context.window);
    concordanceAction->setShortcuts(keysOf(ShortcutId::Concordance));
    concordanceAction->setShortcutContext(Qt::WindowShortcut);
    connect(concordanceAction, &QAction::triggered, this, [this] {
        // The words selected where the focus is: the default text, the translation, the find field.
        QString selected;
        QWidget* focus = QApplication::focusWidget();
        if (auto* line = qobject_cast<QLineEdit*>(focus)) selected = line->selectedText();
        else if (auto* box = qobject_cast<QPlainTextEdit*>(focus)) selected = box->textCursor().selectedText();
        showConcordance(selected.replace(QChar(0x2029), QLatin1Char(' ')).trimmed());
    });
    context.window->addAction(concordanceAction);
    context.window->addAction(dialogAction);

    connect(context.doc, &WorkingFile::fileLoaded, this, &MemoryAssistant::onFileLoaded);
    connect(context.doc, &WorkingFile::merged, this, &MemoryAssistant::onMerged);
    connect(context.panelSignals, &PanelSignals::definitionShown, this,
            &MemoryAssistant::onSelectionChanged);
    connect(context.panelSignals, &PanelSignals::translationCommitted, this, &MemoryAssistant::commitCurrent);
    // Strings changed many at once (a replace of marked translations) change in the memory too.
    connect(context.doc, &WorkingFile::stringChanged, this, [this](uint16_t id) { editedOutsidePanel_.push_back(id); });
    connect(context.panelSignals, &PanelSignals::translationCommitted, this, [this] { editedOutsidePanel_.clear(); });
    connect(context.panelSignals, &PanelSignals::tableEdited, this, [this] {
        std::vector<uint16_t> ids = std::move(editedOutsidePanel_);
        editedOutsidePanel_.clear();
        if (indexing()) {
            putWhenIndexed_.insert(putWhenIndexed_.end(), ids.begin(), ids.end());
            return;
        }
        for (uint16_t id : ids)
            if (const StringDef* def = ctx_.doc->table().find(id)) putTranslatedString(memory_, ownOrigin_, *def);
    });
    onFileLoaded();
}

void MemoryAssistant::onFileLoaded() {
    if (EditorSettings* settings = ctx_.settings) {
        language_ = settings->memoryLanguage(ctx_.doc->fileName());
        referenceFiles_ = settings->memoryFiles(language_);
    }
    for (const QString& file : extraFiles_)
        if (!referenceFiles_.contains(file)) referenceFiles_.append(file);
    // Before any file is open nothing asks for a suggestion: the reference files are read once,
    // when the first file opens, not also at the start.
    if (!ctx_.doc->isLoaded() && !built_) return;
    rebuild();
}

QStringList MemoryAssistant::rememberedFiles(const QString& language) const {
    if (EditorSettings* settings = ctx_.settings) return settings->memoryFiles(language);
    return language == language_ ? referenceFiles_ : QStringList();
}

void MemoryAssistant::configure(const QString& language, const QStringList& referenceFiles) {
    language_ = language.trimmed();
    referenceFiles_ = referenceFiles;
    if (EditorSettings* settings = ctx_.settings) {
        if (ctx_.doc->isLoaded()) settings->setMemoryLanguage(ctx_.doc->fileName(), language_);
        settings->setMemoryFiles(language_, referenceFiles_);
    }
    rebuild();
}

void MemoryAssistant::rebuild() {
    finishIndexing();  // the memory is made anew: the thread must be done with the old one
    built_ = true;
    memory_ = TranslationMemory();
    problems_.clear();
    ownOrigin_ = memory_.addOrigin(ctx_.doc->fileName().toStdString());
    if (ctx_.doc->isLoaded()) putTranslatedStrings(memory_, ownOrigin_, ctx_.doc->table());
    // Large references take a while: their progress shows file by file, and Cancel leaves the
    // files not read yet out of the memory for this session.
    std::optional<ProgressWindow> progress;
    if (!referenceFiles_.isEmpty())
        progress.emplace(ctx_.window, tr("Reading the reference files of the translation memory\u2026"));
    const size_t count = static_cast<size_t>(referenceFiles_.size());
    for (size_t k = 0; k < count; ++k) {
        if (!progress->step(k, count)) {
            problems_.append(tr("Reading the reference files was cancelled: %1 of %2 not read this time")
                                 .arg(count - k)
                                 .arg(count));
            break;
        }
        const QString& file = referenceFiles_[static_cast<qsizetype>(k)];
        const ReferenceResult r = addReferenceFile(memory_, file.toStdString(), language_.toStdString());
        if (r.status != ReferenceStatus::Added) problems_.append(QString::fromStdString(r.message));
        for (const std::string& warning : r.warnings) problems_.append(QString::fromStdString(warning));
    }
    progress.reset();
    startIndexing();
    shownId_.reset();
    refreshSuggestions();
}

MemoryAssistant::~MemoryAssistant() { finishIndexing(); }

void MemoryAssistant::startIndexing() {
    // A small memory's index takes a moment: built right after the window has shown the file, not
    // at the first string selected (a lookup before then builds what it needs itself). A large
    // one's takes about a second for 100,000 entries, which the window does not wait for.
    constexpr size_t kIndexBesideTheWindowFrom = 20000;
    if (memory_.size() < kIndexBesideTheWindowFrom) {
        QTimer::singleShot(0, this, [this] {
            if (!indexing()) memory_.prepareLookups(SuggestOptions{}.minScore);
        });
        return;
    }
    indexer_ = std::thread([this] {
        memory_.prepareLookups(SuggestOptions{}.minScore);
        QMetaObject::invokeMethod(this, &MemoryAssistant::onIndexReady, Qt::QueuedConnection);
    });
}

void MemoryAssistant::finishIndexing() {
    if (!indexer_.joinable()) return;
    indexer_.join();
    for (uint16_t id : putWhenIndexed_)
        if (const StringDef* def = ctx_.doc->table().find(id)) putTranslatedString(memory_, ownOrigin_, *def);
    putWhenIndexed_.clear();
}

void MemoryAssistant::onIndexReady() {
    if (!indexing()) return;  // already waited for
    finishIndexing();
    refreshSuggestions();
}

void MemoryAssistant::onMerged(const StringDefTable& before) {
    finishIndexing();
    if (!built_) {
        rebuild();
        return;
    }
    // The reference files are as they were: only the file's own strings that the merge changed
    // change in the memory, so a merge of a large release costs what it changed.
    const StringDefTable& after = ctx_.doc->table();
    for (const auto& [id, def] : before)
        if (!after.find(id)) memory_.remove(MemoryPlace{ownOrigin_, id});
    for (const auto& [id, def] : after) {
        const StringDef* old = before.find(id);
        if (old && old->translated == def.translated && old->defaultText == def.defaultText &&
            old->translation == def.translation)
            continue;
        putTranslatedString(memory_, ownOrigin_, def);
    }
    shownId_.reset();
    refreshSuggestions();
}

void MemoryAssistant::onSelectionChanged() {
    // The string left behind was committed by the dialog before this runs.
    if (shownId_) {
        if (indexing())
            putWhenIndexed_.push_back(*shownId_);
        else if (const StringDef* previous = ctx_.doc->table().find(*shownId_))
            putTranslatedString(memory_, ownOrigin_, *previous);
    }
    refreshSuggestions();
}

void MemoryAssistant::commitCurrent() {
    const StringDef* current = ctx_.panel->currentDef();
    if (!current) return;
    if (indexing())
        putWhenIndexed_.push_back(current->id);
    else
        putTranslatedString(memory_, ownOrigin_, *current);
}

void MemoryAssistant::refreshSuggestions() {
    const StringDef* current = ctx_.panel->currentDef();
    suggestions_.clear();
    shownId_.reset();
    if (current && indexing()) {
        // Asked again when the index is done.
        shownId_ = current->id;
        panel_->showNote(tr("Preparing the translation memory\u2026"));
        return;
    }
    if (current) {
        shownId_ = current->id;
        SuggestOptions options;
        options.maxCount = SuggestionPanel::kRows;
        options.exclude = MemoryPlace{ownOrigin_, current->id};
        for (const Suggestion& s : memory_.suggest(current->defaultText, options))
            suggestions_.push_back({s.score, *s.entry});
    }
    QList<SuggestionPanel::Row> rows;
    for (const Shown& s : suggestions_)
        rows.append({s.score, QString::fromStdU16String(s.entry.translation), placeText(memory_, s.entry)});
    panel_->showSuggestions(rows);
}

void MemoryAssistant::applySuggestion(int k) {
    if (!ctx_.panel->currentDef() || k < 0 || k >= static_cast<int>(suggestions_.size())) return;
    const QString text = QString::fromStdU16String(suggestions_[k].entry.translation);
    // One edit block: a single undo takes the whole suggestion back out.
    QTextCursor cursor(translation_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    // Typing checks the box; a suggestion is not confirmed until the translator says so.
    translated_->setChecked(false);
    translation_->setFocus(Qt::ShortcutFocusReason);
    translation_->moveCursor(QTextCursor::End);
}

std::vector<uint16_t> MemoryAssistant::fillUntranslated(bool* cancelled) {
    finishIndexing();
    std::vector<uint16_t> filled;
    ProgressWindow progress(ctx_.window, tr("Filling untranslated strings from the memory\u2026"));
    ctx_.panel->editTable([&](StringDefTable& table) {
        PretranslateSummary summary = pretranslate(table, memory_, 100, &progress);
        filled = std::move(summary.filledIds);
        if (cancelled) *cancelled = summary.cancelled;
    });
    return filled;
}

QString MemoryAssistant::fileName() const { return ctx_.doc->isLoaded() ? ctx_.doc->fileName() : QString(); }

void MemoryAssistant::showConcordance(const QString& phrase) {
    if (!phrase.isEmpty()) concordance_->phrase()->setText(phrase);
    concordance_->search();
    concordance_->activateWindow();
}

void MemoryAssistant::openDialog() {
    MemoryDialog dialog(*this, ctx_.window);
    dialog.exec();
}

}  // namespace quorvel
