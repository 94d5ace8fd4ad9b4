// The editing panel driven as a user would: selection, typing, commits when a box loses the
// focus, the check box, "copy →", "Insert", "Copy" and the two searches.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {


// The full message text, shared by the tests that expect a fruitless search.
const QString kNoMore = QStringLiteral("No more non-translated strings have been found.");

}  // namespace

// Each test has its own folder and its own Editor, so the order of the tests does not matter. The
// folder is declared first and therefore outlives the editor that has a file open in it. In the
// sample, string 1 is HELLO, 2 is BYE, 3 is DEEP and 4 is ERR, and def() takes these ids.
class EditingPanelTest : public QObject {
    Q_OBJECT
private slots:
    void stringThenBlock();
    void blankTranslationClearsTheFlag();
    void rightClickInTheTreeDoesNothing();
    void typingChecksTheBoxAndTheFlagFollowsAtTheCommit();
    void uncheckingTakesEffectAtOnce();
    void copyDefaultThenNextToTranslateLeavesTheTranslation();
    void insertSpecialCharacter_data();
    void insertSpecialCharacter();
    void insertIsOneUndoableEdit();
    void nextWrapsToTheFirstString();
    void nextWithASingleString();
    void searchesWrapInASingleTopLevelBlock();
    void nextToTranslateMessage_data();
    void nextToTranslateMessage();
    void stringWithoutDefinitionGetsAnEmptyOne();
    void developerCommitsAndCopySymbol();
    void untouchedBoxesGiveBackTheirTextExactly();
};

// Follows the panel from a string to a block and on to another string. A block has no definition,
// so the boxes must go empty without that emptying being taken for an edit.
void EditingPanelTest::stringThenBlock() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Hallo"));
    QCOMPARE(e.boxText(IDC_DEFAULT_TEXT), QStringLiteral("Hello"));
    QCOMPARE(e.boxText(IDC_DESCRIPTION), QStringLiteral("greeting"));
    QCOMPARE(e.line(IDC_INDEX)->text(), QStringLiteral("1"));
    QVERIFY(e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    QVERIFY(e.control(IDC_INDEX)->isEnabled());
    QVERIFY(e.control(IDC_NAME)->isEnabled());
    QVERIFY(e.box(IDC_DEFAULT_TEXT)->isReadOnly());  // read only for translators
    // Compares pointers: the panel works on the table's own entry, not on a copy of it.
    QCOMPARE(e.dlg->currentDef(), e.def(1));

    e.clickItem(e.find({u"Menu"}));
    for (int id : {IDC_DEFAULT_TEXT, IDC_TRANSLATION, IDC_DESCRIPTION}) QVERIFY(e.boxText(id).isEmpty());
    QVERIFY(e.line(IDC_NAME)->text().isEmpty());
    QCOMPARE(e.line(IDC_INDEX)->text(), QStringLiteral("-"));
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    // The translation box is not in this list. Text can still be typed there, which is why the end
    // of the test checks where such text goes.
    for (int id : {IDC_INDEX, IDC_NAME, IDC_COPY_SYMBOL, IDC_DEFAULT_TEXT}) QVERIFY(!e.control(id)->isEnabled());
    QVERIFY(!e.dlg->currentDef());
    // Emptying the boxes reached no definition.
    QCOMPARE(e.def(1)->translation, std::u16string(u"Hallo"));
    // Had the emptied box been committed to HELLO, the text would be gone and this flag would be
    // 0.
    QCOMPARE(e.def(1)->translated, 1);

    // Typing with a block selected reaches no definition either.
    e.type(IDC_TRANSLATION, QStringLiteral("lost"));
    // Leaving the box is the moment of the commit. "lost" must not slip into BYE, which becomes
    // the current string with the same click.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QCOMPARE(e.def(2)->translation, std::u16string());
    QCOMPARE(e.boxText(IDC_TRANSLATION), QString());
}

// The sample marks DEEP as translated although its text is only white space. Selecting the string
// is enough to correct the flag in the definition; nothing has to be typed or committed.
void EditingPanelTest::blankTranslationClearsTheFlag() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    QCOMPARE(e.def(3)->translated, 1);  // as the file has it
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));
    QCOMPARE(e.def(3)->translated, 0);
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral(" \t\n"));  // shown as stored
}

// The right clicks go to BYE while HELLO is selected, so a selection that followed the mouse would
// show at once.
void EditingPanelTest::rightClickInTheTreeDoesNothing() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QTreeView* tree = e.dlg->treeView();
    const QRect bye = tree->visualRect(e.dlg->treeModel()->indexOf(e.find({u"Menu", u"BYE"})));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, bye.center());
    QTest::mouseDClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, bye.center());
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.dlg->currentDef(), e.def(1));
    // An open context menu would be the active popup.
    QVERIFY(!QApplication::activePopupWidget());
    // Clicking the selected item's label again starts no editor.
    const QRect hello = tree->visualRect(e.dlg->treeModel()->indexOf(e.find({u"Menu", u"HELLO"})));
    // A click on the selected item and a double click are the two mouse gestures with which a Qt
    // item view can start editing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, hello.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, hello.center());
    // Qt's stock editor for an item's text is a line edit placed in the viewport, so finding none
    // means that no editing began.
    QVERIFY(!tree->viewport()->findChild<QLineEdit*>());  // no label editor
}

// Two states are kept apart here: the check box follows the text with every change, while the
// definition's text and flag stay as they are until the box loses the focus.
void EditingPanelTest::typingChecksTheBoxAndTheFlagFollowsAtTheCommit() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    auto* check = e.control<QCheckBox>(IDC_TRANSLATED);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QVERIFY(!check->isChecked());
    e.type(IDC_TRANSLATION, QStringLiteral(" "));
    QVERIFY(!check->isChecked());  // blank so far
    // The caret is still behind the blank typed before, so the whole text becomes " Tschüss",
    // leading blank included.
    e.type(IDC_TRANSLATION, QStringLiteral("Tsch\u00FCss"));
    QVERIFY(check->isChecked());
    QCOMPARE(e.def(2)->translated, 0);  // the definition waits for the commit
    QCOMPARE(e.def(2)->translation, std::u16string());

    // Selecting another item moves the focus to the tree: the box commits into BYE.
    e.clickItem(e.find({u"Errors", u"ERR"}));
    QCOMPARE(e.def(2)->translation, std::u16string(u" Tsch\u00FCss"));
    QCOMPARE(e.def(2)->translated, 1);
    QCOMPARE(e.def(4)->translation, std::u16string(u"Fehler"));  // untouched

    // Emptying the box clears the check box; the flag follows when the focus leaves.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.box(IDC_TRANSLATION)->setFocus();
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Delete);
    QVERIFY(!check->isChecked());
    // The check box is already clear, but the definition keeps its old flag until the box is left.
    QCOMPARE(e.def(2)->translated, 1);
    e.click(IDC_NEXT);  // a button takes the focus: the box commits
    QCOMPARE(e.def(2)->translation, std::u16string());
    QCOMPARE(e.def(2)->translated, 0);
}

// The opposite of typing: a click on the check box writes the flag to the definition immediately,
// without waiting for a commit.
void EditingPanelTest::uncheckingTakesEffectAtOnce() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    auto* check = e.control<QCheckBox>(IDC_TRANSLATED);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.click(IDC_TRANSLATED);
    QVERIFY(!check->isChecked());
    QCOMPARE(e.def(1)->translated, 0);
    // A freshly loaded box has its caret at the start, so this gives "!Hallo". Typing checks the
    // box again while the definition still has the 0 from the click.
    e.type(IDC_TRANSLATION, QStringLiteral("!"));
    QVERIFY(check->isChecked());
    QCOMPARE(e.def(1)->translated, 0);
    // The order decides the result. The commit stores the text while the box is checked, then the
    // click unchecks it and sets the flag to 0. A commit after the toggle would be working with a
    // different check box state.
    e.click(IDC_TRANSLATED);  // the click takes the focus first: the box commits with the box checked
    QCOMPARE(e.def(1)->translation, std::u16string(u"!Hallo"));
    QVERIFY(!check->isChecked());
    QCOMPARE(e.def(1)->translated, 0);

    // With a block selected a click only toggles the box.
    e.clickItem(e.find({u"Menu"}));
    e.click(IDC_TRANSLATED);
    QVERIFY(check->isChecked());
    // Without a current string the checked box has no definition to write to, so HELLO keeps the 0
    // from before.
    QCOMPARE(e.def(1)->translated, 0);
}

// A copied default text is only a draft in the box. The button has the focus, so the box has none
// to lose and nothing commits the draft when the search button is clicked.
void EditingPanelTest::copyDefaultThenNextToTranslateLeavesTheTranslation() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.click(IDC_COPY_DEFAULT);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Bye"));
    QVERIFY(e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    // This is the condition the rest relies on: were the focus in the box, the next click would
    // commit "Bye" and the search would find nothing.
    QCOMPARE(QApplication::focusWidget(), e.control(IDC_COPY_DEFAULT));
    QCOMPARE(e.def(2)->translation, std::u16string());

    // BYE is the only untranslated string: it is found again and shown afresh.
    e.click(IDC_NEXT_TO_TRANSLATE);
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"BYE"}));
    QCOMPARE(e.def(2)->translation, std::u16string());
    QCOMPARE(e.def(2)->translated, 0);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QString());
}

// "entry" is an index into the list of special characters. Equal values in selectFrom and selectTo
// mean a bare caret at that position, different ones a selection that the insert replaces.
void EditingPanelTest::insertSpecialCharacter_data() {
    QTest::addColumn<int>("entry");        // -1: nothing chosen
    QTest::addColumn<int>("selectFrom");   // selection in "Hallo" before the insert
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QString>("expected");
    // Positions 1 to 3 of "Hallo" cover "al". With nothing chosen, nothing takes their place, and
    // "Hlo" remains.
    QTest::newRow("nothing chosen removes the selection") << -1 << 1 << 3 << QStringLiteral("Hlo");
    QTest::newRow("<check> is U+2194") << 9 << 1 << 1 << QStringLiteral("H\u2194allo");
    // Position 5 is behind the last letter, so the character is appended.
    QTest::newRow("first entry without its suffix") << 0 << 5 << 5 << QStringLiteral("Hallo\u0008");
    QTest::newRow("wildcard replaces the selection") << 2 << 0 << 5 << QStringLiteral("\u25A1");
    QTest::newRow("last entry") << 19 << 0 << 0 << QStringLiteral("\uFFFCHallo");
}

void EditingPanelTest::insertSpecialCharacter() {
    QFETCH(int, entry);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QPlainTextEdit* box = e.box(IDC_TRANSLATION);
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    // The first call moves caret and anchor together; the second moves only the caret, which spans
    // the selection between them. The box works on its own cursor, so the result has to be handed
    // back with setTextCursor.
    cursor.setPosition(selectFrom);
    cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    e.control<QComboBox>(IDC_SPECIAL_CHARS)->setCurrentIndex(entry);
    e.click(IDC_INSERT);
    QCOMPARE(box->toPlainText(), expected);
    // The button returns the focus to the box, so typing can go on and the changed text is
    // committed when the focus next leaves.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QCOMPARE(e.def(1)->translation, std::u16string(u"Hallo"));  // until the commit
    // Takes the focus and so commits the box into string 1 before the selection moves on.
    e.click(IDC_NEXT);
    QCOMPARE(QString::fromStdU16String(std::u16string(e.def(1)->translation)), expected);
}

// The caret stands at the start of the freshly loaded box, so the character goes in front of
// "Hallo". A single Ctrl+Z has to take it out again.
void EditingPanelTest::insertIsOneUndoableEdit() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.control<QComboBox>(IDC_SPECIAL_CHARS)->setCurrentIndex(3);
    e.click(IDC_INSERT);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("\u25B2Hallo"));
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Hallo"));
}

// ERR is the last string of the sample. The walk goes on at the top, passes the block Menu, which
// is no string, and stops at its first child HELLO.
void EditingPanelTest::nextWrapsToTheFirstString() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Errors", u"ERR"}));
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Hallo"));
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"BYE"}));
    // The walk goes into a collapsed block and opens it.
    e.dlg->treeView()->collapse(e.dlg->treeModel()->indexOf(e.find({u"Menu", u"Sub"})));
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"Sub", u"DEEP"}));
    QVERIFY(e.dlg->treeView()->isExpanded(e.dlg->treeModel()->indexOf(e.find({u"Menu", u"Sub"}))));

    // With nothing selected the walk starts after the first top-level item.
    e.dlg->selectItem(BlockTree::NONE);
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"HELLO"}));
}

// The walk starts at the only string, wraps, and ends on it again. That has to terminate and
// counts as no failure, so no message appears.
void EditingPanelTest::nextWithASingleString() {
    QTemporaryDir dir;
    Editor e;
    BlockTree tree;
    StringDefTable table;
    // The 7 ties the tree item to the definition inserted under the same id on the next line.
    BlockTree::Item only = tree.insertLast(BlockTree::NONE, u"ONLY", 7);
    table.findOrInsert(7).defaultText = u"only";
    openInEditor(e, dir, tree, table);
    e.dlg->selectItem(only);
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), e.find({u"ONLY"}));
    QVERIFY(e.hooks.messages.isEmpty());
}

// Here the strings are all children of one block, so wrapping has to climb out of it and enter it
// again from the top: from B back to A.
void EditingPanelTest::searchesWrapInASingleTopLevelBlock() {
    QTemporaryDir dir;
    Editor e;
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"All", 0);
    tree.insertLast(block, u"A", 1);
    tree.insertLast(block, u"B", 2);
    table.findOrInsert(1).translation = u"a";
    // The same id again gives the entry made one line earlier, so text and flag end up in one
    // definition.
    table.findOrInsert(1).translated = 1;
    table.findOrInsert(2).translation = u"b";
    table.findOrInsert(2).translated = 1;
    openInEditor(e, dir, tree, table);
    e.clickItem(e.find({u"All", u"B"}));
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), e.find({u"All", u"A"}));
    // Both strings are flagged as translated. The search makes a full round, reports that nothing
    // was found and leaves the selection on A.
    e.click(IDC_NEXT_TO_TRANSLATE);
    QCOMPARE(e.hooks.texts(), QStringList{kNoMore});
    QCOMPARE(e.dlg->selectedItem(), e.find({u"All", u"A"}));
}

// Two ways for the search to come up empty: strings that are all done, or no strings at all
// because no file was opened.
void EditingPanelTest::nextToTranslateMessage_data() {
    QTest::addColumn<bool>("emptyTree");
    QTest::newRow("everything translated") << false;
    QTest::newRow("empty tree") << true;
}

void EditingPanelTest::nextToTranslateMessage() {
    QFETCH(bool, emptyTree);
    QTemporaryDir dir;
    Editor e;
    if (!emptyTree) {
        openSample(e, dir);
        e.clickItem(e.find({u"Menu", u"BYE"}));
        // BYE is untranslated from the start and DEEP becomes so when it is selected. Both need
        // text before the search can have nothing left to find.
        e.type(IDC_TRANSLATION, QStringLiteral("Tsch\u00FCss"));
        e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));  // commits BYE; DEEP loses its blank flag
        // Typed in front of DEEP's stored white space. The flag is still 0 at this point, so the
        // search below finds nothing only if it commits this box before it looks.
        e.type(IDC_TRANSLATION, QStringLiteral("Tief"));
    }
    e.click(IDC_NEXT_TO_TRANSLATE);
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.messages[0].text, kNoMore);
    QCOMPARE(e.hooks.messages[0].caption, QStringLiteral("Search result"));
    QCOMPARE(e.hooks.messages[0].icon, QMessageBox::Information);
    if (!emptyTree) {
        // "Tief" plus the old blank, tab and line break. The break is CR LF in the definition,
        // though the box itself shows it as a single line feed.
        QCOMPARE(e.def(3)->translation, std::u16string(u"Tief \t\r\n"));  // the search committed the box first
        QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"Sub", u"DEEP"}));
    }
    e.click(IDC_NEXT);  // "Next" shows nothing, found or not
    QCOMPARE(e.hooks.messages.size(), 1);
}

// A tree item may refer to an id that the table lacks. Opening the file leaves it that way;
// selecting the item adds an empty definition so that the panel has something to edit.
void EditingPanelTest::stringWithoutDefinitionGetsAnEmptyOne() {
    QTemporaryDir dir;
    Editor e;
    BlockTree tree;
    StringDefTable table;
    // 0x10009 & 0xFFFF = 9, so the definition is looked up and created under 9.
    tree.insertLast(BlockTree::NONE, u"GHOST", 0x10009);  // the low 16 bits give the id
    openInEditor(e, dir, tree, table);
    QVERIFY(!e.def(9));
    e.clickItem(e.find({u"GHOST"}));
    QVERIFY(e.def(9));
    QCOMPARE(e.line(IDC_INDEX)->text(), QStringLiteral("9"));
    // Exactly one entry: the definition was not added a second time under the untruncated value.
    // The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(e.dlg->table().count(), size_t(1));
}

// As a developer, name, default text and description can be edited as well. Going from one box to
// the next commits the one that was left, and the final button click commits the description.
void EditingPanelTest::developerCommitsAndCopySymbol() {
    QTemporaryDir dir;
    Editor e(/*developer=*/true);
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QVERIFY(e.control(IDC_DEFAULT_TEXT)->isEnabled());
    // A line edit has its caret behind the text it was given, so this appends: "HELLO_TEXT". The
    // text boxes start with the caret in front, hence "Oh, Hello" and "a greeting".
    e.type(IDC_NAME, QStringLiteral("_TEXT"));
    e.type(IDC_DEFAULT_TEXT, QStringLiteral("Oh, "));
    e.type(IDC_DESCRIPTION, QStringLiteral("a "));
    e.click(IDC_COPY_SYMBOL);
    QCOMPARE(e.def(1)->name, std::u16string(u"HELLO_TEXT"));
    QCOMPARE(e.def(1)->defaultText, std::u16string(u"Oh, Hello"));
    QCOMPARE(e.def(1)->description, std::u16string(u"a greeting"));
    // The symbol is "S_" plus the name, already with the text typed a moment ago.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("S_HELLO_TEXT"));

    e.line(IDC_NAME)->setFocus();
    e.line(IDC_NAME)->selectAll();
    QTest::keyClick(e.line(IDC_NAME), Qt::Key_Delete);
    // With an empty name only the prefix is copied, and no message objects to it.
    e.click(IDC_COPY_SYMBOL);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("S_"));
    QVERIFY(e.hooks.messages.isEmpty());

    // A block: the default text box is disabled again, the commits reach nothing.
    e.clickItem(e.find({u"Menu"}));
    QVERIFY(!e.control(IDC_DEFAULT_TEXT)->isEnabled());
    e.type(IDC_DESCRIPTION, QStringLiteral("nowhere"));
    // Selecting HELLO again takes the focus from the description box. What was typed for the block
    // must not end up in the string now being selected.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.def(1)->description, std::u16string(u"a greeting"));
}

// A text box cannot return such a text unchanged: its plain text has one kind of line break, and a
// no-break space comes back as an ordinary one. A commit of an unedited box must therefore leave
// the stored text alone rather than write back what the box shows.
void EditingPanelTest::untouchedBoxesGiveBackTheirTextExactly() {
    QTemporaryDir dir;
    Editor e(/*developer=*/true);
    BlockTree tree;
    StringDefTable table;
    tree.insertLast(BlockTree::NONE, u"S", 1);
    StringDef& d = table.findOrInsert(1);
    d.defaultText = u"lone\nfeed and\rreturn\r\n\u00A0";
    d.translation = u"a\nb\r\nc";
    d.translated = 1;
    openInEditor(e, dir, tree, table);
    e.clickItem(e.find({u"S"}));
    // The focus goes into both boxes and out again, so each has its chance to commit without
    // having been edited.
    e.box(IDC_DEFAULT_TEXT)->setFocus();
    e.box(IDC_TRANSLATION)->setFocus();
    e.click(IDC_NEXT);
    QCOMPARE(e.def(1)->defaultText, std::u16string(u"lone\nfeed and\rreturn\r\n\u00A0"));
    QCOMPARE(e.def(1)->translation, std::u16string(u"a\nb\r\nc"));

    // Edited text has CR LF line breaks and keeps its other characters.
    e.type(IDC_TRANSLATION, QStringLiteral("x"));
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Return);
    e.click(IDC_NEXT);
    QCOMPARE(e.def(1)->translation, std::u16string(u"x\r\na\r\nb\r\nc"));
}

QTEST_MAIN(EditingPanelTest)
#include "editing_panel_test.moc"
