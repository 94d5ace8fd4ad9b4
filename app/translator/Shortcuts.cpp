/*
 * Holds the table of keys with their help texts and draws that table as a list over the whole
 * window. keysOf looks up the keys of one id, hasOwnAction tells which ids are left to the focused
 * control, and the overlay's constructor turns each row into a pair of labels. The list is built
 * once; popUp then measures it against the window, remembers the focus and takes it. A key or a
 * click hides the overlay and hands the focus back, after which it can be popped up again.
 */
#include "app/translator/Shortcuts.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel {

// The table is a function-local static, made at the first call and unchanged afterwards. Its texts
// are translated at that moment, so the application's translators have to be installed before the
// first shortcut is asked for; a language chosen later does not reach them.
const QList<ShortcutInfo>& shortcutTable() {
    // The order of the rows is that of the help list, not that of the enum. Enter and Return are
    // both given because Qt reports them as different keys. One key may stand in several rows:
    // plain Enter belongs to FindNext, CommitToTree and LineBreak, told apart by where the focus
    // is. The third field is written to follow "In the", so it has no article and no capital.
    static const QList<ShortcutInfo> table = {
        {ShortcutId::CommitAndNext, {QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)},
         QCoreApplication::translate("quorvel::Shortcuts", "translation box"),
         QCoreApplication::translate("quorvel::Shortcuts", "Keep the text, mark it translated (unless blank), go to the next untranslated string")},
        {ShortcutId::CommitDraftAndNext,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)},
         QCoreApplication::translate("quorvel::Shortcuts", "translation box"),
         QCoreApplication::translate("quorvel::Shortcuts", "Keep the text without marking it translated, go to the next untranslated string")},
        {ShortcutId::NextUntranslated, {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F3)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Next untranslated string, as \"Next to be translated\"")},
        {ShortcutId::PreviousUntranslated, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), QKeySequence(Qt::SHIFT | Qt::Key_F3)},
         {}, QCoreApplication::translate("quorvel::Shortcuts", "Previous untranslated string")},
        {ShortcutId::CopyDefault, {QKeySequence(Qt::CTRL | Qt::Key_D)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "\"copy \u2192\": take over the default text, as one edit that Ctrl+Z takes back")},
        {ShortcutId::InsertSpecial, {QKeySequence(Qt::CTRL | Qt::Key_I)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "\"Insert\": the special character chosen in the list, at the caret")},
        {ShortcutId::ToggleTranslated, {QKeySequence(Qt::CTRL | Qt::Key_T)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Check or clear \"Translated\"")},
        {ShortcutId::Find, {QKeySequence(Qt::CTRL | Qt::Key_F)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Find in id, name, default text, translation and description")},
        {ShortcutId::FindNext, {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)}, QCoreApplication::translate("quorvel::Shortcuts", "find bar"),
         QCoreApplication::translate("quorvel::Shortcuts", "Next match, going round at the end")},
        {ShortcutId::FindPrevious, {QKeySequence(Qt::SHIFT | Qt::Key_Enter), QKeySequence(Qt::SHIFT | Qt::Key_Return)},
         QCoreApplication::translate("quorvel::Shortcuts", "find bar"), QCoreApplication::translate("quorvel::Shortcuts", "Previous match")},
        {ShortcutId::CloseFindBar, {QKeySequence(Qt::Key_Escape)}, QCoreApplication::translate("quorvel::Shortcuts", "find bar"),
         QCoreApplication::translate("quorvel::Shortcuts", "Close the find bar")},
        {ShortcutId::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Save now, as closing does (a file that cannot be saved where it is: Save As)")},
        {ShortcutId::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Save as another file, which is the working file from then on")},
        {ShortcutId::Replace, {QKeySequence(Qt::CTRL | Qt::Key_H)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Replace in the translations of the whole file, shown before it is done")},
        {ShortcutId::Findings, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Every finding of the file in one list, with its whole text")},
        {ShortcutId::UndoQuality, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Take back the last \"Ignore this finding\" or \"Add to my dictionary\"")},
        {ShortcutId::NextFinding, {QKeySequence(Qt::Key_F8)}, {}, QCoreApplication::translate("quorvel::Shortcuts", "Next string with a finding")},
        {ShortcutId::PreviousFinding, {QKeySequence(Qt::SHIFT | Qt::Key_F8)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Previous string with a finding")},
        {ShortcutId::AddToGlossary, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Add the words selected in the default text, with the translation selected, to the file's glossary")},
        {ShortcutId::UseTerm,
         {QKeySequence(Qt::CTRL | Qt::Key_1), QKeySequence(Qt::CTRL | Qt::Key_2), QKeySequence(Qt::CTRL | Qt::Key_3)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Ctrl+1 to Ctrl+3: put that term's translation into the translation box")},
        {ShortcutId::Concordance, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Concordance: every string of the file and of the memory whose default text holds the selected words")},
        {ShortcutId::Overview, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "All strings in one table: sort, filter by state or finding, choose one to edit it")},
        {ShortcutId::MergeReport, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Show the report of the last merge again")},
        {ShortcutId::MergeConflicts, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "The conflicts a merge of two branches left in the file, to resolve one by one")},
        {ShortcutId::UseSuggestion,
         {QKeySequence(Qt::ALT | Qt::Key_1), QKeySequence(Qt::ALT | Qt::Key_2), QKeySequence(Qt::ALT | Qt::Key_3)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Alt+1 to Alt+3: put that suggestion of the translation memory into the translation box, "
                        "not marked translated")},
        {ShortcutId::TranslationMemory, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Translation memory: reference files, filling untranslated strings")},
        {ShortcutId::ShortcutHelp, {QKeySequence(Qt::SHIFT | Qt::Key_F1)}, {}, QCoreApplication::translate("quorvel::Shortcuts", "This list")},
        {ShortcutId::About, {QKeySequence(Qt::Key_F1)}, {}, QCoreApplication::translate("quorvel::Shortcuts", "About Quorvel")},
        {ShortcutId::TabToTranslation, {QKeySequence(Qt::Key_Tab)}, QCoreApplication::translate("quorvel::Shortcuts", "tree"),
         QCoreApplication::translate("quorvel::Shortcuts", "Go to the end of the translation box")},
        {ShortcutId::CommitToTree, {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)},
         QCoreApplication::translate("quorvel::Shortcuts", "tree and the name box"), QCoreApplication::translate("quorvel::Shortcuts", "Keep the text typed and put the focus on the tree")},
        {ShortcutId::LineBreak,
         {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter),
          QKeySequence(Qt::SHIFT | Qt::Key_Return)},
         QCoreApplication::translate("quorvel::Shortcuts", "text boxes"), QCoreApplication::translate("quorvel::Shortcuts", "Line break")},
        {ShortcutId::CloseAndSave, {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_F4)}, {},
         QCoreApplication::translate("quorvel::Shortcuts", "Close the editor; the file is saved")},
    };
    return table;
}

// Walks the table to the row of the id and returns its keys in table order. That order matters for
// the numbered shortcuts: UseTerm gives Ctrl+1, Ctrl+2, Ctrl+3, so index 0 belongs to the first
// term.
QList<QKeySequence> keysOf(ShortcutId id) {
    for (const ShortcutInfo& info : shortcutTable())
        if (info.id == id) return info.keys;
    // An id without a row gives an empty list, not an error, so a new enum value has no key until
    // it gets a row in the table.
    return {};
}

// Besides the four ids the enum sets apart, the three find bar keys are false too. Plain Enter and
// Escape mean something else in other controls, so one action for the whole window could not serve
// them.
bool hasOwnAction(ShortcutId id) {
    switch (id) {
    case ShortcutId::FindNext:
    case ShortcutId::FindPrevious:
    case ShortcutId::CloseFindBar:
    case ShortcutId::TabToTranslation:
    case ShortcutId::CommitToTree:
    case ShortcutId::LineBreak:
    case ShortcutId::CloseAndSave: return false;
    // A new id counts as having an action unless it gets a case above.
    default: return true;
    }
}

// Builds the whole list once, with a key label and a description label for each row of the table.
// The description widths are left open, because they depend on the window's size, which popUp
// reads each time. popUp finds the two kinds of label by their object names, so the names have to
// match in both places.
ShortcutOverlay::ShortcutOverlay(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("shortcutHelp"));
    setFocusPolicy(Qt::StrongFocus);
    // Mouse events the overlay leaves unhandled stop here instead of going on to the window it
    // covers.
    setAttribute(Qt::WA_NoMousePropagation);
    // A child made before its window is first shown would appear together with it; the explicit
    // hide keeps the overlay away until popUp.
    hide();

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shortcutPanel"));
    // The panel paints its own background, so the text does not stand on the dimmed window that
    // paintEvent lets through.
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(frame);
    auto* title = new QLabel(tr("<b>Keyboard shortcuts</b>"), frame);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    // Two columns of keys, the descriptions wrapped: the whole list fits the window at its
    // smallest size.
    const int perColumn = static_cast<int>((shortcutTable().size() + 1) / 2);
    // perColumn is rounded up, so with an odd count the left half gets the extra row. With the
    // table's 32 rows it is 33 / 2 = 16: rows 0 to 15 stand on the left, 16 to 31 on the right.
    int row = 0;
    for (const ShortcutInfo& info : shortcutTable()) {
        // Looking at the first key of a sequence is enough, as each sequence in the table is a
        // single key with its modifiers. LineBreak, with four sequences, is listed as Enter and
        // Shift+Enter. A row with Return alone would show no key at all.
        QStringList keys;
        // Enter and Return are one key for people: the Enter of each pair is listed.
        for (const QKeySequence& k : info.keys)
            if (k[0].key() != Qt::Key_Return) keys.append(k.toString(QKeySequence::NativeText));
        auto* keyLabel = new QLabel(keys.join(QStringLiteral(", ")), frame);
        keyLabel->setObjectName(QStringLiteral("keys"));
        QString text = info.description;
        // The place goes before the description, whose first letter becomes small: "find bar" and
        // "Previous match" give "In the find bar: previous match". at(0) needs a character, so a
        // row with a place must have a description.
        if (!info.where.isEmpty()) text = tr("In the %1: ").arg(info.where) + text.at(0).toLower() + text.mid(1);
        auto* what = new QLabel(text, frame);
        what->setObjectName(QStringLiteral("description"));
        what->setWordWrap(true);  // as wide as the window leaves room for: see popUp
        // The grid has five columns: keys and description in 0 and 1, a gap in 2, the same pair
        // again in 3 and 4. Row 16 of the table comes to grid row 16 % 16 = 0, column 3, the top
        // of the right half.
        const int column = row < perColumn ? 0 : 3;
        grid->addWidget(keyLabel, row % perColumn, column, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(what, row % perColumn, column + 1, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    }
    grid->setColumnMinimumWidth(2, 24);  // between the two columns
    layout->addLayout(grid);
    auto* hint = new QLabel(tr("The arrow and page keys scroll; any other key or a click closes this list."), frame);
    hint->setEnabled(false);
    layout->addWidget(hint);
    panel_ = frame;
    scroll_ = new QScrollArea(this);
    scroll_->setFocusPolicy(Qt::NoFocus);  // the overlay keeps the keys
    scroll_->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the panel's parent and owner here; panel_ is just a pointer to reach
    // it. The area is not told to resize its widget, so the panel keeps the size popUp gives it
    // and can be taller than the visible part.
    scroll_->setWidget(frame);
}

// Fits the list to the window in a fixed order: first the widths of the descriptions, then the
// panel's size, which follows from how the text wraps, then the part that is visible. It needs a
// parent widget, whose rectangle it takes over.
void ShortcutOverlay::popUp() {
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    // The descriptions share what the window leaves beside the two columns of keys.
    const int margin = 8;
    // The width comes from the size hint, as the bar need not be on screen yet. It is taken off
    // even where no scrolling turns out to be needed, since the height is not known before the
    // width.
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    // The widest key label of both halves is reckoned for both, so neither key column takes more
    // than was set aside.
    int keysWidth = 0;
    for (QLabel* keys : panel_->findChildren<QLabel*>(QStringLiteral("keys")))
        keysWidth = std::max(keysWidth, keys->sizeHint().width());
    const QMargins frame = panel_->layout()->contentsMargins();
    // The 14 and the 24 are the grid's spacing and its gap column from the constructor and have to
    // change with them. In a window 1000 wide, with a bar of 16, panel margins of 9 on each side
    // and keys 120 wide, 1000 - 16 - 16 - 18 - 4 - 240 - 42 - 24 leaves 640 for the two
    // descriptions.
    const int room = width() - 2 * margin - bar - frame.left() - frame.right() - 4 - 2 * keysWidth -
                     3 * 14 - 24;
    // Each description gets half the room, kept between 24 and 60 average characters. With
    // characters 6 wide the limits are 144 and 360, so 640 / 2 = 320 stands as it is.
    const int descriptionWidth = std::clamp(room / 2, fontMetrics().averageCharWidth() * 24,
                                            fontMetrics().averageCharWidth() * 60);
    for (QLabel* what : panel_->findChildren<QLabel*>(QStringLiteral("description"))) what->setFixedWidth(descriptionWidth);
    // Nothing else resizes the panel, so it has to take its new size before its height is read
    // below.
    panel_->adjustSize();
    // The whole list where it fits, else as much as fits, scrolled by the keys.
    const bool tall = panel_->height() > height() - 2 * margin;
    // A list that is too tall gets the bar's width added, so that the bar stands beside the text
    // and not over it. In a window 600 high the limit is 600 - 16 = 584: a panel of 700 is
    // scrolled, one of 500 is shown whole.
    const int w = std::min(panel_->width() + (tall ? bar : 0), width() - 2 * margin);
    const int h = std::min(panel_->height(), height() - 2 * margin);
    scroll_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    // The bar keeps its position while hidden, so a list scrolled down last time would open there.
    scroll_->verticalScrollBar()->setValue(0);
    // Read before setFocus below, which makes the overlay itself the window's focus widget. A
    // QPointer turns null when its widget is deleted, and the closing code then leaves the focus
    // alone.
    returnFocusTo_ = window->focusWidget();
    show();
    // Children added to the window after the overlay would otherwise lie above it.
    raise();
    setFocus(Qt::OtherFocusReason);
}

// Black at 110 of 255, about 43 percent, darkens the window but lets its content show through.
void ShortcutOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void ShortcutOverlay::keyPressEvent(QKeyEvent* event) {
    // Modifiers alone do not close it: Shift+F1 opened it and Shift is still held.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt ||
        event->key() == Qt::Key_Meta) {
        event->accept();
        return;
    }
    event->accept();  // not even Escape reaches the window: it would close it
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Each scroll key returns before the hide below. Where the whole list fits, the bar has no
    // range, so these keys move nothing but still leave the list open.
    switch (event->key()) {
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); return;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); return;
    default: break;
    }
    hide();
    // Qt moves the focus on by itself when the focused widget is hidden, so it is given back after
    // the hide, not before.
    if (returnFocusTo_) returnFocusTo_->setFocus(Qt::OtherFocusReason);
}

// A press on the list arrives here as well, since the labels and the panel leave it unhandled. A
// press on the scroll bar is taken by the bar and leaves the list open.
void ShortcutOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    hide();
    if (returnFocusTo_) returnFocusTo_->setFocus(Qt::OtherFocusReason);
}

}  // namespace quorvel
