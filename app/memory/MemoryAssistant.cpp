#include "app/memory/MemoryAssistant.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTextCursor>
#include <QTreeView>

#include "app/window/CQuorvelDlg.h"
#include "app/window/ControlIds.h"
#include "app/settings/EditorSettings.h"
#include "app/memory/MemoryDialog.h"
#include "app/translator/Shortcuts.h"
#include "app/window/TextBoxes.h"
#include "app/translator/TranslatorTools.h"
#include "tm/MemorySources.h"
#include "tm/Pretranslate.h"

namespace quorvel {

using namespace ids;

namespace {

QString placeText(const TranslationMemory& memory, const MemoryEntry& entry) {
    QString place = QFileInfo(QString::fromStdString(memory.originName(entry.place.origin))).fileName();
    if (entry.place.id) place += QStringLiteral(", id %1").arg(*entry.place.id);
    return place;
}

}  // namespace

MemoryAssistant::MemoryAssistant(CQuorvelDlg& dlg, TranslatorTools& tools, const QStringList& extraFiles)
    : QObject(&dlg),
      dlg_(dlg),
      tools_(tools),
      translation_(dlg.findChild<MultiLineBox*>(objectNameOf(IDC_TRANSLATION))),
      translated_(dlg.findChild<QCheckBox*>(objectNameOf(IDC_TRANSLATED))),
      panel_(new SuggestionPanel(&dlg)),
      extraFiles_(extraFiles) {
    tools.addLineBelow(panel_);

    for (int k = 0; k < SuggestionPanel::kRows; ++k) {
        auto* action = new QAction(QStringLiteral("Use suggestion %1").arg(k + 1), &dlg);
        action->setShortcut(keysOf(ShortcutId::UseSuggestion).value(k));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, k] { applySuggestion(k); });
        dlg.addAction(action);
    }
    auto* dialogAction = new QAction(QStringLiteral("Translation memory\u2026"), &dlg);
    dialogAction->setShortcuts(keysOf(ShortcutId::TranslationMemory));
    dialogAction->setShortcutContext(Qt::WindowShortcut);
    connect(dialogAction, &QAction::triggered, this, &MemoryAssistant::openDialog);
    dlg.addAction(dialogAction);

    connect(dlg.workingFile(), &WorkingFile::fileLoaded, this, &MemoryAssistant::onFileLoaded);
    connect(dlg.workingFile(), &WorkingFile::merged, this, &MemoryAssistant::rebuild);
    connect(dlg.treeView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MemoryAssistant::onSelectionChanged);
    connect(translation_, &MultiLineBox::killFocus, this, &MemoryAssistant::commitCurrent);
    connect(translated_, &QCheckBox::clicked, this, &MemoryAssistant::commitCurrent);
    onFileLoaded();
}

void MemoryAssistant::onFileLoaded() {
    if (EditorSettings* settings = dlg_.editorSettings()) {
        language_ = settings->memoryLanguage(dlg_.fileName());
        referenceFiles_ = settings->memoryFiles(language_);
    }
    for (const QString& file : extraFiles_)
        if (!referenceFiles_.contains(file)) referenceFiles_.append(file);
    // Before any file is open nothing asks for a suggestion: the reference files are read once,
    // when the first file opens, not also at the start.
    if (!dlg_.isLoaded() && !built_) return;
    rebuild();
}

QStringList MemoryAssistant::rememberedFiles(const QString& language) const {
    if (EditorSettings* settings = dlg_.editorSettings()) return settings->memoryFiles(language);
    return language == language_ ? referenceFiles_ : QStringList();
}

void MemoryAssistant::configure(const QString& language, const QStringList& referenceFiles) {
    language_ = language.trimmed();
    referenceFiles_ = referenceFiles;
    if (EditorSettings* settings = dlg_.editorSettings()) {
        if (dlg_.isLoaded()) settings->setMemoryLanguage(dlg_.fileName(), language_);
        settings->setMemoryFiles(language_, referenceFiles_);
    }
    rebuild();
}

void MemoryAssistant::rebuild() {
    built_ = true;
    memory_ = TranslationMemory();
    problems_.clear();
    ownOrigin_ = memory_.addOrigin(dlg_.fileName().toStdString());
    if (dlg_.isLoaded()) putTranslatedStrings(memory_, ownOrigin_, dlg_.table());
    for (const QString& file : referenceFiles_) {
        const ReferenceResult r = addReferenceFile(memory_, file.toStdString(), language_.toStdString());
        if (r.status != ReferenceStatus::Added) problems_.append(QString::fromStdString(r.message));
        for (const std::string& warning : r.warnings) problems_.append(QString::fromStdString(warning));
    }
    shownId_.reset();
    refreshSuggestions();
}

void MemoryAssistant::onSelectionChanged() {
    // The string left behind was committed by the dialog before this runs.
    if (shownId_) {
        if (const StringDef* previous = dlg_.table().find(*shownId_))
            putTranslatedString(memory_, ownOrigin_, *previous);
    }
    refreshSuggestions();
}

void MemoryAssistant::commitCurrent() {
    if (const StringDef* current = dlg_.currentDef()) putTranslatedString(memory_, ownOrigin_, *current);
}

void MemoryAssistant::refreshSuggestions() {
    const StringDef* current = dlg_.currentDef();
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
    if (!dlg_.currentDef() || k < 0 || k >= static_cast<int>(suggestions_.size())) return;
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
    dlg_.editTable([&](StringDefTable& table) { filled = pretranslate(table, memory_).filled; });
    return filled;
}

void MemoryAssistant::openDialog() {
    MemoryDialog dialog(*this, &dlg_);
    dialog.exec();
}

}  // namespace quorvel
