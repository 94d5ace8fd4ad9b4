// Typing at speed: where the focus and the caret are after the shortcuts and Tab, "copy →" as
// one undoable edit, line breaks, the readable default text and description boxes, and the list
// of every key.
#include <QTextBlock>
#include <QTextLayout>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

#include "DeviceTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/Shortcuts.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

// Drives the keyboard through real key events and then looks at three things: which widget has the
// focus, where the caret is, and what the box or definition holds. Each test opens its own file in
// a fresh Editor.
class EditorKeysTest : public QObject {
    Q_OBJECT
private slots:
    void shortcutsLeaveTheCaretAtTheEndOfTheTranslation_data();
    void shortcutsLeaveTheCaretAtTheEndOfTheTranslation();
    void nextUntranslatedLeavesTheFocusWhenNothingIsLeft();
    void copyDefaultIsOneUndoableEdit();
    void shiftEnterBreaksTheLineAsEnterDoes();
    void defaultTextAndDescriptionAreReadable();
    void shortcutListNamesTheDialogsOwnKeys();
};

// Key and modifiers are stored as int and cast back in the test. The test checks focus and caret
// but not which string is selected, so the Tab row can share its checks with the shortcuts that
// move on.
void EditorKeysTest::shortcutsLeaveTheCaretAtTheEndOfTheTranslation_data() {
    QTest::addColumn<bool>("fromBox");  // pressed in the translation box, else in the tree
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Enter") << true << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Enter") << true << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+L in the tree") << false << int(Qt::Key_L) << int(Qt::ControlModifier);
    QTest::newRow("F3 in the tree") << false << int(Qt::Key_F3) << int(Qt::NoModifier);
    QTest::newRow("F3 in the box") << true << int(Qt::Key_F3) << int(Qt::NoModifier);
    QTest::newRow("Tab in the tree") << false << int(Qt::Key_Tab) << int(Qt::NoModifier);
}

void EditorKeysTest::shortcutsLeaveTheCaretAtTheEndOfTheTranslation() {
    QFETCH(bool, fromBox);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Untranslated drafts, so the box the keys lead to holds text to put the caret after.
    QTemporaryDir dir;
    BlockTree tree;
    StringDefTable table;
    for (uint16_t id = 1; id <= 3; ++id) {
        // Gives S1, S2 and S3: u'0' + 2 is the character '2'. This works for single digits only,
        // which is enough for three strings.
        const std::u16string name = u"S" + std::u16string(1, char16_t(u'0' + id));
        tree.insertLast(BlockTree::NONE, name, id);
        StringDef& d = table.findOrInsert(id);
        d.name = name;
        d.defaultText = u"text " + name;
        d.translation = u"draft " + name;
        // Only S1, where the test starts, is translated. S2 and S3 have text but a flag of 0, so a
        // search for untranslated strings stops at one of them.
        d.translated = id == 1 ? 1 : 0;
    }
    Editor e;
    openInEditor(e, dir, tree, table, QStringLiteral("drafts.strdef"));
    e.clickItem(e.find({u"S1"}));
    // The cast gives both branches of the conditional a common pointer type.
    QWidget* target = fromBox ? static_cast<QWidget*>(e.box(IDC_TRANSLATION)) : e.dlg->treeView();
    target->setFocus(Qt::MouseFocusReason);
    // Puts the caret as far from the expected place as possible, so that the check at the end
    // cannot succeed by leaving it where it was.
    if (fromBox) e.box(IDC_TRANSLATION)->moveCursor(QTextCursor::Start);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QPlainTextEdit* box = e.box(IDC_TRANSLATION);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QVERIFY(!box->toPlainText().isEmpty());
    // characterCount includes the document's closing separator. "draft S2" has 8 characters, the
    // count is 9, and the caret behind the last letter is at position 8.
    QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
    QVERIFY(e.hooks.messages.isEmpty());
}

void EditorKeysTest::nextUntranslatedLeavesTheFocusWhenNothingIsLeft() {
    // A block selected and nothing left to translate: the translation box belongs to no string,
    // and what was typed there would go nowhere.
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    // Marks every string as done directly in the table, which leaves the search nothing to find.
    e.dlg->editTable([](StringDefTable& table) {
        for (auto& [id, def] : table) {
            def.translation = u"done";
            def.translated = 1;
        }
    });
    e.clickItem(e.find({u"Menu"}));
    QVERIFY(!e.dlg->currentDef());
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_L)}) {
        // Both keys have to produce the message by themselves, so the one from the round before
        // must not be counted.
        e.hooks.messages.clear();
        e.dlg->treeView()->setFocus(Qt::MouseFocusReason);
        QTest::keySequence(e.dlg->treeView(), keys);
        QCOMPARE(e.hooks.texts(), QStringList{QStringLiteral("No more non-translated strings have been found.")});
        // The focus stays in the tree where the key was pressed, unlike after a successful search,
        // which leads into the translation box.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.dlg->treeView()));
    }
}

// "copy →" replaces the whole draft, and the undo history must record that as one step. Had the
// text been set afresh, Qt would have dropped the history and with it the way back to "Tsch".
void EditorKeysTest::copyDefaultIsOneUndoableEdit() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Tsch"));
    e.click(IDC_COPY_DEFAULT);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Bye"));
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Tsch"));  // the draft is back
    // Ctrl+Shift+Z is redo, so the copied text returns in one step as well.
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Bye"));

    // A copied text keeps its line breaks exactly when the box commits it.
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));
    e.click(IDC_COPY_DEFAULT);
    // Copying alone commits nothing. The box is given the focus and loses it to the tree, which is
    // the moment its text is stored.
    e.box(IDC_TRANSLATION)->setFocus(Qt::MouseFocusReason);
    e.dlg->treeView()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(e.def(3)->translation, std::u16string(u"Deep\r\ninside"));
}

// In a stock Qt text box Shift+Enter puts a line separator inside the paragraph, while Enter
// starts a new one. One text with both kinds shows that the stored result does not tell them
// apart.
void EditorKeysTest::shiftEnterBreaksTheLineAsEnterDoes() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("a"));
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Return, Qt::ShiftModifier);
    Editor::typeText(e.box(IDC_TRANSLATION), QStringLiteral("b"));
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Return);
    Editor::typeText(e.box(IDC_TRANSLATION), QStringLiteral("c"));
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.def(2)->translation, std::u16string(u"a\r\nb\r\nc"));
}

// Without developer rights the two boxes are read only, yet stay enabled so that their text can be
// selected and scrolled. Tab passes them by, which keeps the way from the tree to the translation
// short.
void EditorKeysTest::defaultTextAndDescriptionAreReadable() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    for (int id : {IDC_DEFAULT_TEXT, IDC_DESCRIPTION}) {
        QPlainTextEdit* box = e.box(id);
        QVERIFY(box->isEnabled());  // normal colours, wheel and selection work
        QVERIFY(box->isReadOnly());
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(!(box->focusPolicy() & Qt::TabFocus));
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
    // Clicking into them commits nothing new and changes nothing.
    e.box(IDC_DEFAULT_TEXT)->setFocus(Qt::MouseFocusReason);
    e.box(IDC_DEFAULT_TEXT)->selectAll();
    // With all the text selected, a key in an editable box would replace it with "x". The focus
    // change after it gives the box its chance to commit, and "Hello" must still be there.
    QTest::keyClick(e.box(IDC_DEFAULT_TEXT), Qt::Key_X);
    e.dlg->treeView()->setFocus();
    QCOMPARE(e.def(1)->defaultText, std::u16string(u"Hello"));

    // A 10,000-character translation wraps: no sideways scrolling, many lines.
    QPlainTextEdit* translation = e.box(IDC_TRANSLATION);
    translation->setFocus();
    // One word without a space, so wrapping has to break inside it and not just between words.
    translation->setPlainText(QString(10000, QLatin1Char('w')));
    // Gives the pending layout and scroll bar updates a chance to run before they are measured.
    QCoreApplication::processEvents();
    QCOMPARE(translation->horizontalScrollBar()->maximum(), 0);
    // The text has no line break and is a single block, so all its wrapped lines are counted in
    // the first block's layout.
    QVERIFY(translation->document()->firstBlock().layout()->lineCount() > 20);
}

// Compares the list shown to the user with the keys that really work, so neither can change
// without the other being noticed.
void EditorKeysTest::shortcutListNamesTheDialogsOwnKeys() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F1, Qt::ShiftModifier);
    ShortcutOverlay* help = e.dlg->tools()->shortcutHelp();
    QVERIFY(help->isVisible());
    // The texts of all labels are joined, so it does not matter which label contains an expected
    // entry. The line feed keeps neighbouring labels from running together into a false match.
    QString listed;
    for (QLabel* l : help->findChildren<QLabel*>()) listed += l->text() + QLatin1Char('\n');
    for (const char* expected : {"Esc", "Shift+Enter", "Tab", "Close the editor; the file is saved", "line break"})
        QVERIFY2(listed.contains(QLatin1String(expected)), expected);
    // Every key of the list does what it says: the ones with their own action are wired.
    QList<QKeySequence> wired;
    for (QAction* a : e.dlg->actions()) wired += a->shortcuts();
    for (QAction* a : e.box(IDC_TRANSLATION)->actions()) wired += a->shortcuts();
    for (const ShortcutInfo& info : shortcutTable())
        if (hasOwnAction(info.id))
            for (const QKeySequence& k : info.keys) QVERIFY2(wired.contains(k), qPrintable(k.toString()));
}

QTEST_MAIN(EditorKeysTest)
#include "editor_keys_test.moc"
