/*
 * Searches the strings of the block tree by text, by a finding filter or by both, and moves the
 * panel's selection from match to match. matches() decides for one item, and the two find methods
 * and the counter share it, so they agree on what a match is. Each walks the tree in pre-order
 * from the document as it stands, with no stored result list. A successful find goes through
 * select(), which moves the selection and then refreshes the count. Changing the text or the
 * filter recounts but leaves the selection alone.
 */
#include "app/translator/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>

#include "app/controls/BlockTreeModel.h"
#include "app/controls/BlockTreeView.h"
#include "app/controls/PanelContext.h"
#include "app/document/WorkingFile.h"
#include "app/controls/QtText.h"
#include "app/translator/Shortcuts.h"

namespace quorvel {

// Looks for the query as a substring, ignoring case: "sto" finds "Store". Fields are tested one at
// a time, so a query cannot match across two of them. An empty query matches nothing, although
// every text contains the empty string.
bool definitionMatches(const StringDef& def, QStringView query) {
    if (query.isEmpty()) return false;
    auto holds = [&](std::u16string_view text) {
        return toQStringView(text).contains(query, Qt::CaseInsensitive);
    };
    return holds(def.idText()) || holds(def.name) || holds(def.defaultText) || holds(def.translation) ||
           holds(def.description);
}

// Handles Enter on the main keys and the keypad, with Shift for backwards. The event is accepted
// and not passed on, so it does not reach the dialog, where Enter could press a default button.
void FindField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier) emit findPrevious();
        else emit findNext();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

FindBar::FindBar(const PanelContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
    setObjectName(QStringLiteral("findBar"));
    setAccessibleName(tr("Find bar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* label = new QLabel(tr("Find:"), this);
    field_ = new FindField(this);
    field_->setObjectName(QStringLiteral("findField"));
    field_->setPlaceholderText(tr("id, name, default text, translation, description"));
    field_->setClearButtonEnabled(true);
    label->setBuddy(field_);
    previous_ = new QPushButton(tr("&Previous"), this);
    previous_->setObjectName(QStringLiteral("findPrevious"));
    next_ = new QPushButton(tr("&Next"), this);
    next_->setObjectName(QStringLiteral("findNext"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("findCount"));
    count_->setAccessibleName(tr("Matches"));
    onlyFindings_ = new QCheckBox(tr("Only strings with a &finding"), this);
    onlyFindings_->setObjectName(QStringLiteral("findOnlyFindings"));
    onlyFindings_->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus in the field
    close_ = new QPushButton(tr("&Close"), this);
    close_->setObjectName(QStringLiteral("findClose"));
    for (QPushButton* b : {previous_, next_, close_}) {
        b->setAutoDefault(false);  // Enter in the field finds; it never clicks these
        b->setFocusPolicy(Qt::TabFocus);  // reached by Tab; a click leaves the focus in the field
    }
    layout->addWidget(label);
    layout->addWidget(field_, 1);
    layout->addWidget(previous_);
    layout->addWidget(next_);
    layout->addWidget(onlyFindings_);
    layout->addWidget(count_, 1);
    layout->addWidget(close_);

    // Typing only recounts; the selection moves on Enter or a button, so a half-typed query does
    // not jump through the tree.
    connect(field_, &QLineEdit::textChanged, this, &FindBar::updateCount);
    connect(onlyFindings_, &QCheckBox::toggled, this, &FindBar::updateCount);
    connect(field_, &FindField::findNext, this, &FindBar::findNext);
    connect(field_, &FindField::findPrevious, this, &FindBar::findPrevious);
    connect(next_, &QPushButton::clicked, this, &FindBar::findNext);
    connect(previous_, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(close_, &QPushButton::clicked, this, &FindBar::close);
    // Escape closes the bar instead of reaching the dialog, which it would close.
    auto* escape = new QShortcut(keysOf(ShortcutId::CloseFindBar).value(0), this, this, &FindBar::close);
    // Limits the shortcut to times when the focus is in the bar or one of its children; elsewhere
    // Escape keeps its usual meaning.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Hidden explicitly, so showing the parent does not bring the bar up with it; open() does
    // that.
    hide();
}

// Also serves a bar already open: the focus returns to the field with its text selected, so typing
// replaces the old query. The recount is needed because the document or the selection may have
// changed since the last one.
void FindBar::open() {
    if (isHidden()) {
        show();
        emit visibilityChanged();
    }
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
    updateCount();
}

void FindBar::close() {
    // A second close emits no second visibilityChanged.
    if (isHidden()) return;
    const bool hadFocus = isAncestorOf(QWidget::focusWidget());
    hide();
    emit visibilityChanged();
    if (hadFocus) ctx_.tree->setFocus(Qt::OtherFocusReason);
}

void FindBar::paintEvent(QPaintEvent*) {
    // A rule between the dialog's controls and the bar.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    const QMargins m = layout()->contentsMargins();
    // Drawn in the top pixel row, which the layout's top margin keeps free, and inset like the
    // controls: a width of 300 with side margins of 6 gives a line from 6 to 293.
    painter.drawLine(m.left(), 0, width() - 1 - m.right(), 0);
}

// The predicate gets the item's whole data value, not just the string id. Until one is set,
// ticking the box matches nothing.
void FindBar::setFindingFilter(std::function<bool(uint32_t itemData)> hasFinding) { hasFinding_ = std::move(hasFinding); }

// The ticked box is a search by itself, so with an empty field the find methods step through every
// string with a finding.
bool FindBar::searching() const { return !field_->text().isEmpty() || onlyFindings_->isChecked(); }

// With the box ticked and a text entered, both conditions must hold. The low 16 bits of the item's
// data are the string id: 0x0001002A stands for string 42.
bool FindBar::matches(BlockTree::Item item) const {
    const uint32_t data = ctx_.doc->tree().data(item);
    if (data == 0) return false;  // a block
    if (onlyFindings_->isChecked()) {
        if (!hasFinding_ || !hasFinding_(data)) return false;
        // Has to be answered here, as definitionMatches() refuses an empty query.
        if (field_->text().isEmpty()) return true;
    }
    const QString query = field_->text();
    if (const StringDef* def = ctx_.doc->table().find(static_cast<uint16_t>(data & 0xFFFF))) return definitionMatches(*def, query);
    StringDef empty;  // an item without a definition still has its number
    empty.id = static_cast<uint16_t>(data & 0xFFFF);
    return definitionMatches(empty, query);
}

// Returns true in every case, so the find methods can return its result directly as "found".
bool FindBar::select(BlockTree::Item item) {
    // Read before selectItem(), which moves the focus; without it, a second Enter in the field
    // would not find the next match.
    const bool fieldHadFocus = field_->hasFocus();
    ctx_.panel->selectItem(item);  // shows it as a click would; that moves the focus to the tree
    if (fieldHadFocus) field_->setFocus(Qt::OtherFocusReason);
    // The selected item's rank has changed even though the number of matches has not.
    updateCount();
    return true;
}

bool FindBar::findNext() {
    const BlockTree& tree = ctx_.doc->tree();
    if (tree.empty() || !searching()) return false;
    const BlockTree::Item selected = ctx_.panel->selectedItem();
    // With nothing selected there is no place to continue from, so the first match from the top is
    // taken.
    if (selected == BlockTree::NONE) {
        for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
            if (matches(i)) return select(i);
        updateCount();
        return false;
    }
    // Pre-order and round, as "Next" goes: the selected item itself comes last.
    BlockTree::Item item = selected;
    // Ends at the latest on returning to the selected item, which must therefore be part of the
    // walk. With items 1 to 5, item 4 selected and matches 2 and 4, it tests 5, 1 and 2, and stops
    // at 2. If the selected item is the only match, it is selected again and counts as found.
    for (;;) {
        item = tree.nextInPreOrder(item);
        if (item == BlockTree::NONE) item = tree.firstTopLevel();
        if (matches(item)) return select(item);
        if (item == selected) {
            updateCount();
            return false;
        }
    }
}

// With matches 2, 4 and 7, going back from 4 gives 2, and from 2 goes round to 7. With nothing
// selected, the last match of the tree is taken.
bool FindBar::findPrevious() {
    const BlockTree& tree = ctx_.doc->tree();
    if (tree.empty() || !searching()) return false;
    const BlockTree::Item selected = ctx_.panel->selectedItem();
    // One walk: the last match before the selected item, else (going round) the last of all.
    BlockTree::Item before = BlockTree::NONE, last = BlockTree::NONE;
    bool passedSelected = false;
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i)) {
        // Set before the match test, so a selected item that is no match still marks the place,
        // and one that matches is not taken as its own predecessor.
        if (i == selected) passedSelected = true;
        if (!matches(i)) continue;
        if (!passedSelected) before = i;
        last = i;
    }
    const BlockTree::Item found = before != BlockTree::NONE ? before : last;
    if (found == BlockTree::NONE) {
        updateCount();
        return false;
    }
    return select(found);
}

// Walks the whole tree on each call. The rank counts from 1, so 0 can mean that the selected item
// is no match: the label then reads "7 matches" and not "3 of 7".
void FindBar::updateCount() {
    matchCount_ = 0;
    size_t selectedRank = 0;
    if (searching()) {
        const BlockTree& tree = ctx_.doc->tree();
        const BlockTree::Item selected = ctx_.panel->selectedItem();
        for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i)) {
            if (!matches(i)) continue;
            ++matchCount_;
            if (i == selected) selectedRank = matchCount_;
        }
    }
    // Without a search the label is empty, which keeps "No matches" for searches that found
    // nothing.
    if (!searching()) count_->clear();
    else if (matchCount_ == 0) count_->setText(tr("No matches"));
    else if (selectedRank) count_->setText(tr("%1 of %2").arg(selectedRank).arg(matchCount_));
    else count_->setText(matchCount_ == 1 ? tr("1 match") : tr("%1 matches").arg(matchCount_));
}

}  // namespace quorvel
