/*
 * Connects the findings held by a QualityState to the editor's widgets: marks and menus in the
 * tree, spelling entries in the translation box, notices for the status line. Ids from the working
 * file's stringChanged gather in committed_ until recheck() passes them to the state, whose
 * changed signal goes out again as findingsChanged. Accepting a finding and adding a word go
 * through the state first and, when it reports no error, are remembered in the single slot
 * undoable_ for undoLast(). When another file is opened, fileLoaded() has to run so that no ids or
 * findings of the earlier one remain.
 */
#include "app/quality/QualityPanel.h"

#include <QActionGroup>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QTextBlock>
#include <QTreeView>

#include "app/controls/BlockTreeModel.h"
#include "app/controls/BlockTreeView.h"
#include "app/controls/PanelContext.h"
#include "app/document/WorkingFile.h"
#include "app/quality/SpellHighlighter.h"
#include "app/controls/TextBoxes.h"
#include "font/StringChecks.h"
#include "app/controls/MarkColours.h"

namespace quorvel {

namespace {

QString lineOf(const QualityFinding& f) { return QString::fromStdString(findingLine(f)); }

}  // namespace

// Answers three roles; any other gets an invalid QVariant. The tooltip joins the lines without a
// trailing line break, so one finding gives a single line.
QVariant qualityMarkData(const StringQuality& quality, int role) {
    switch (role) {
    case Qt::DecorationRole: return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    case Qt::ForegroundRole: return QBrush(findingColour());
    case Qt::ToolTipRole: {
        QStringList lines;
        for (const QualityFinding& f : quality.findings) lines.append(lineOf(f));
        return lines.join(QLatin1Char('\n'));
    }
    default: return {};
    }
}

// state_ is a member and also a QObject child of this panel. Members are destroyed before the
// QObject base, so it has left the child list by the time the base deletes its children.
QualityPanel::QualityPanel(const PanelContext& context)
    : QObject(context.window), ctx_(context), translation_(context.translation), translated_(context.translated), state_(context.settings, this) {
    highlighter_ = new SpellHighlighter(translation_->document(), state_);
    connect(&state_, &QualityState::changed, this, &QualityPanel::findingsChanged);
    // A set, so a string committed several times between two checks is checked once.
    connect(context.doc, &WorkingFile::stringChanged, this, [this](uint16_t id) { committed_.insert(id); });

    // The tree itself keeps refusing context menus; only an item with a finding offers one,
    // caught where the click lands, on the viewport.
    context.tree->viewport()->installEventFilter(this);
    // With this policy the box emits customContextMenuRequested instead of opening its own menu.
    translation_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(translation_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = translationMenu(pos);
        // exec() returns only when the menu has closed, so the menu, which the caller owns, can be
        // deleted right after it.
        menu->exec(translation_->mapToGlobal(pos));
        delete menu;
    });
}

bool QualityPanel::eventFilter(QObject* watched, QEvent* event) {
    // The type first: other events reach the filter while the dialog is being torn down, when
    // it must not be asked for its tree any more.
    if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
    QWidget* viewport = ctx_.tree->viewport();
    if (watched == viewport) {
        // The cast is valid because the event type was checked above. The position is relative to
        // the viewport, as indexAt() in treeMenu() expects.
        const QPoint pos = static_cast<QContextMenuEvent*>(event)->pos();
        if (QMenu* menu = treeMenu(pos)) {
            menu->exec(viewport->mapToGlobal(pos));
            delete menu;
        }
        return true;  // nothing else happens on a right click in the tree
    }
    return QObject::eventFilter(watched, event);
}

// Pending ids belong to the earlier file and are dropped first. selectionChanged() comes last
// because load() replaces the box context and with it the default text set for the selected
// string.
void QualityPanel::fileLoaded() {
    committed_.clear();
    state_.load(ctx_.doc->isLoaded() ? ctx_.doc->fileName() : QString(), ctx_.doc->table());
    selectionChanged();
}

// Cleared only after the state has read the set, which is passed by reference.
void QualityPanel::recheck() {
    if (committed_.empty()) return;
    state_.recheckStrings(ctx_.doc->table(), committed_);
    committed_.clear();
}

// Every string is checked here, so the pending ids need no check of their own afterwards.
void QualityPanel::recheckAll() {
    committed_.clear();
    state_.recheck(ctx_.doc->table());
}

// The state does not recheck after this change, so marks keep showing the old result until the
// next recheck.
void QualityPanel::revokeAcceptances(const std::vector<uint16_t>& ids) {
    const QString error = state_.revokeStrings(ids);
    if (!error.isEmpty()) state_.showError(tr("acceptances of merged strings not revoked: ") + error);
}

// With no string selected the default text becomes empty, so that of the previous string no longer
// counts. The rehighlight has to follow the change of context, not precede it.
void QualityPanel::selectionChanged() {
    const StringDef* def = ctx_.panel->currentDef();
    state_.boxContext().setDefaultText(def ? std::u16string_view(def->defaultText) : std::u16string_view());
    highlighter_->rehighlight();
}

// Item data 0 means the item has no string. Otherwise the low 16 bits are the string id:
// 0x00030012 gives 0x0012, string 18.
QVariant QualityPanel::markData(uint32_t itemData, int role) const {
    if (itemData == 0) return {};
    const StringQuality* quality = state_.findingsOf(static_cast<uint16_t>(itemData & 0xFFFF));
    return quality ? qualityMarkData(*quality, role) : QVariant();
}

// Wider than markData(): a string without a quality finding still counts when checkString()
// reports a problem with its glyphs or text.
bool QualityPanel::hasFinding(uint32_t itemData) const {
    if (itemData == 0) return false;
    const uint16_t id = static_cast<uint16_t>(itemData & 0xFFFF);
    if (state_.findingsOf(id)) return true;
    const StringDef* def = ctx_.doc->table().find(id);
    return def && checkString(*def, ctx_.doc->glyphs()).hasProblem();
}

QStringList QualityPanel::editedFindings() {
    QStringList lines;
    const StringDef* current = ctx_.panel->currentDef();
    if (!current) return lines;
    // A copy, so what is being typed can be checked without changing the working file. It keeps
    // the id and default text of the stored string.
    StringDef edited = *current;
    edited.translation = translation_->text16();
    // Called on the copy after the new translation is in it, so the flag is worked out from the
    // typed text and not the stored one.
    edited.translated = edited.translatedWhen(translated_->isChecked());
    for (const QualityFinding& f : state_.checkEdited(edited, ctx_.doc->table()).findings) lines.append(lineOf(f));
    return lines;
}

// Returns nullptr for a click beside the items, an item without a string and a string without
// findings; the undo entry is therefore offered only on an item that has a finding.
QMenu* QualityPanel::treeMenu(const QPoint& viewportPos) {
    const QModelIndex index = ctx_.tree->indexAt(viewportPos);
    if (!index.isValid()) return nullptr;
    const uint32_t data = ctx_.doc->tree().data(ctx_.treeModel->itemOf(index));
    if (data == 0) return nullptr;
    const uint16_t id = static_cast<uint16_t>(data & 0xFFFF);
    const StringQuality* quality = state_.findingsOf(id);
    if (!quality) return nullptr;
    auto* menu = new QMenu(ctx_.tree);
    if (!undoable_.what.isEmpty()) {
        menu->addAction(undoText(), this, [this] { undoLast(); });
        menu->addSeparator();
    }
    // Copied out of the state, and the entries capture only the id and the check: quality points
    // into a map that any recheck refills, including the one an entry itself sets off.
    std::vector<std::pair<QualityCheck, QString>> findings;
    for (const QualityFinding& f : quality->findings) findings.emplace_back(f.check, lineOf(f));
    // A single finding is shown as a disabled line with the action below it. Several go into a
    // submenu, where each line is itself the action.
    if (findings.size() == 1) {
        menu->addAction(findings[0].second)->setEnabled(false);
        const QualityCheck check = findings[0].first;
        menu->addAction(tr("Ignore this finding"), this, [this, id, check] { ignore(id, check); });
    } else {
        QMenu* sub = menu->addMenu(tr("Ignore this finding"));
        for (const auto& [check, line] : findings)
            sub->addAction(line, this, [this, id, check = check] { ignore(id, check); });
    }
    return menu;
}

// Acceptance is kept by string and check, so it covers all findings of that check in the string.
// The line for the undo text has to be fetched before accept(), whose recheck removes the finding;
// of several with the same check the last one is used.
void QualityPanel::ignore(uint16_t id, QualityCheck check) {
    QString line;
    if (const StringQuality* quality = state_.findingsOf(id))
        for (const QualityFinding& f : quality->findings)
            if (f.check == check) line = lineOf(f);
    const QString error = state_.accept(id, check, ctx_.doc->table());
    if (!error.isEmpty()) {
        state_.showError(tr("not kept as accepted: ") + error);
        return;
    }
    // Replaces whatever was remembered before, so only one step can be taken back. After an error
    // above, the earlier step stays.
    undoable_ = {Undoable::Kind::Ignored, id, check, {}, {},
                 tr("ignoring \u201C%1\u201D of string %2").arg(line).arg(id)};
    emit notice(tr("Finding ignored; Ctrl+Alt+Z takes it back"));
}

void QualityPanel::addToDictionary(const QString& word) {
    // Remembered with the word, so that undoLast() reaches the right word list even after another
    // spelling language has been chosen.
    const QString language = state_.speller() ? QString::fromStdString(state_.speller()->language()) : QString();
    const QString error = state_.addToDictionary(word, ctx_.doc->table());
    // Done here in any case: the state signals a change only when findings of the table differ,
    // and a word so far only typed in the box changes none of them.
    highlighter_->rehighlight();
    if (!error.isEmpty()) {
        state_.showError(tr("not added to the word list: ") + error);
        return;
    }
    undoable_ = {Undoable::Kind::WordAdded, 0, {}, language, word,
                 tr("adding \u201C%1\u201D to my dictionary").arg(word)};
    emit notice(tr("\u201C%1\u201D added to my dictionary; Ctrl+Alt+Z takes it back").arg(word));
}

QString QualityPanel::undoText() const { return undoable_.what.isEmpty() ? QString() : tr("Undo %1").arg(undoable_.what); }

bool QualityPanel::undoLast() {
    const Undoable last = undoable_;
    if (last.kind == Undoable::Kind::None) {
        emit notice(tr("Nothing to take back: no finding ignored, no word added"));
        return false;
    }
    // Emptied before the state is called, because its recheck may emit findingsChanged and a
    // listener asking undoText() then must not get the step being taken back.
    undoable_ = {};
    const QString error = last.kind == Undoable::Kind::Ignored
                              ? state_.unaccept(last.id, last.check, ctx_.doc->table())
                              : state_.removeFromDictionary(last.language, last.word, ctx_.doc->table());
    highlighter_->rehighlight();
    if (!error.isEmpty()) {
        state_.showError(tr("not taken back: ") + error);
        // Put back, so the user can try again.
        undoable_ = last;
        return false;
    }
    emit notice(tr("Taken back: %1").arg(last.what));
    return true;
}

QMenu* QualityPanel::translationMenu(const QPoint& pos) {
    QMenu* menu = translation_->createStandardContextMenu(pos);
    addSpellingEntries(menu, pos);
    // Only an added word is offered here; an ignored finding has its undo entry in the tree menu.
    if (undoable_.kind == Undoable::Kind::WordAdded) {
        menu->addSeparator();
        menu->addAction(undoText(), this, [this] { undoLast(); });
    }
    menu->addSeparator();
    addLanguageMenu(menu);
    return menu;
}

// Puts the suggestions and the dictionary entry above the standard entries, for the unknown word
// at the position, if there is one.
void QualityPanel::addSpellingEntries(QMenu* menu, const QPoint& pos) {
    Speller* speller = state_.speller();
    if (!speller) return;
    const QTextCursor at = translation_->cursorForPosition(pos);
    const QTextBlock block = at.block();
    const std::u16string text = block.text().toStdU16String();
    const size_t column = static_cast<size_t>(at.positionInBlock());
    for (const WordRange& w : unknownWords(*speller, text, state_.boxContext())) {
        // The end counts as inside: a word at offset 4 with length 5 is hit by columns 4 to 9, so
        // a click just behind its last letter works too.
        if (column < w.offset || column > w.offset + w.length) continue;
        // Offsets count from the start of the block, cursor positions from the start of the
        // document: block 20 and offset 4 give 24.
        const int start = block.position() + static_cast<int>(w.offset);
        const int length = static_cast<int>(w.length);
        const std::u16string word = text.substr(w.offset, w.length);
        // Taken before anything is inserted, as the anchor that the new entries and the separator
        // go in front of.
        QAction* first = menu->actions().value(0);
        QList<QAction*> entries;
        const std::vector<std::u16string> suggestions = speller->suggestions(word);
        for (const std::u16string& s : suggestions) {
            const QString replacement = QString::fromStdU16String(s);
            auto* action = new QAction(replacement, menu);
            // The positions are fixed when the menu is made, so they fit only while the text stays
            // as it is. Inserting over the selection replaces the word in one undo step.
            connect(action, &QAction::triggered, this, [this, start, length, replacement] {
                QTextCursor c(translation_->document());
                c.setPosition(start);
                c.setPosition(start + length, QTextCursor::KeepAnchor);
                c.insertText(replacement);
            });
            entries.append(action);
        }
        if (suggestions.empty()) {
            auto* none = new QAction(tr("(no suggestions)"), menu);
            none->setEnabled(false);
            entries.append(none);
        }
        auto* add = new QAction(tr("Add to my dictionary"), menu);
        const QString w16 = QString::fromStdU16String(word);
        connect(add, &QAction::triggered, this, [this, w16] { addToDictionary(w16); });
        entries.append(add);
        menu->insertActions(first, entries);
        menu->insertSeparator(first);
        return;
    }
}

void QualityPanel::addLanguageMenu(QMenu* menu) {
    QMenu* languages = menu->addMenu(tr("Spelling language"));
    auto* group = new QActionGroup(languages);
    // Captures by reference, which is fine as it runs only within this function; the triggered
    // handler outlives it and so copies the language.
    auto add = [&](const QString& text, const QString& language) {
        QAction* action = languages->addAction(text);
        action->setCheckable(true);
        // Without a speller only "Off", whose language is empty, is checked.
        action->setChecked(state_.speller() ? state_.speller()->language() == language.toStdString() : language.isEmpty());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] {
            state_.setLanguage(language, ctx_.doc->table());
            highlighter_->rehighlight();
        });
    };
    add(tr("Off"), QString());
    for (const std::string& language : installedDictionaries())
        add(QString::fromStdString(language), QString::fromStdString(language));
}

}  // namespace quorvel
