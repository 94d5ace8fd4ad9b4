#include "app/memory/MemoryAssistant.h"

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
    connect(context.doc, &WorkingFile::merged, this, &MemoryAssistant::rebuild);
    connect(context.panelSignals, &PanelSignals::definitionShown, this,
            &MemoryAssistant::onSelectionChanged);
    connect(context.panelSignals, &PanelSignals::translationCommitted, this, &MemoryAssistant::commitCurrent);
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
    built_ = true;
    memory_ = TranslationMemory();
    problems_.clear();
    ownOrigin_ = memory_.addOrigin(ctx_.doc->fileName().toStdString());
    if (ctx_.doc->isLoaded()) putTranslatedStrings(memory_, ownOrigin_, ctx_.doc->table());
    for (const QString& file : referenceFiles_) {
        const ReferenceResult r = addReferenceFile(memory_, file.toStdString(), language_.toStdString());
        if (r.status != ReferenceStatus::Added) problems_.append(QString::fromStdString(r.message));
        for (const std::string& warning : r.warnings) problems_.append(QString::fromStdString(warning));
    }
    // The index is built right after the window has shown the file, not at the first string
    // selected (a lookup before then builds what it needs itself).
    QTimer::singleShot(0, this, [this] { memory_.prepareLookups(SuggestOptions{}.minScore); });
    shownId_.reset();
    refreshSuggestions();
}

void MemoryAssistant::onSelectionChanged() {
    // The string left behind was committed by the dialog before this runs.
    if (shownId_) {
        if (const StringDef* previous = ctx_.doc->table().find(*shownId_))
            putTranslatedString(memory_, ownOrigin_, *previous);
    }
    refreshSuggestions();
}

void MemoryAssistant::commitCurrent() {
    if (const StringDef* current = ctx_.panel->currentDef()) putTranslatedString(memory_, ownOrigin_, *current);
}

void MemoryAssistant::refreshSuggestions() {
    const StringDef* current = ctx_.panel->currentDef();
    suggestions_.clear();
    shownId_.reset();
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

size_t MemoryAssistant::fillUntranslated() {
    size_t filled = 0;
    ctx_.panel->editTable([&](StringDefTable& table) { filled = pretranslate(table, memory_).filled; });
    return filled;
}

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
