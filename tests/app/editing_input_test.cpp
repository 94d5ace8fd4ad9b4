// What the user's input turns into: every way of breaking a line stores CR LF, the panel never
// keeps showing a definition of a tree that was replaced, and the tree's selection stays on one
// item whatever the mouse and Ctrl do.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {


// The ways a break can reach the box: the Return key, Return with Shift, or a paste from the
// clipboard. The test below switches over it to pick the input.
enum class BreakInput { Key, ShiftKey, Paste };

}  // namespace

// Lets the enum travel in a QVariant, which the data table's addColumn and QFETCH need. The macro
// specializes a Qt template and so has to stand at global scope, after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(BreakInput)

class EditingInputTest : public QObject {
    Q_OBJECT
private slots:
    void everyLineBreakIsStoredAsCrLf_data();
    void everyLineBreakIsStoredAsCrLf();
    void developerBoxesStoreCrLfToo();
    void panelIsClearedWhenTheTreeIsReplaced_data();
    void panelIsClearedWhenTheTreeIsReplaced();
    void selectionStaysOnOneItem();
};

// Qt Test calls this by its name, the test's name plus _data, and then runs the test once per row.
// The two key rows leave "pasted" empty, because only the Paste case reads it.
void EditingInputTest::everyLineBreakIsStoredAsCrLf_data() {
    QTest::addColumn<BreakInput>("input");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("Enter") << BreakInput::Key << QString();
    QTest::newRow("Shift+Enter") << BreakInput::ShiftKey << QString();
    QTest::newRow("paste LF") << BreakInput::Paste << QStringLiteral("\n");
    QTest::newRow("paste CR LF") << BreakInput::Paste << QStringLiteral("\r\n");
    QTest::newRow("paste CR") << BreakInput::Paste << QStringLiteral("\r");
    // The Unicode line and paragraph separators. They are line breaks to a text document although
    // they contain neither CR nor LF, so a conversion that looks only for those two would miss
    // them.
    QTest::newRow("paste U+2028") << BreakInput::Paste << QString(QChar(0x2028));
    QTest::newRow("paste U+2029") << BreakInput::Paste << QString(QChar(0x2029));
}

void EditingInputTest::everyLineBreakIsStoredAsCrLf() {
    QFETCH(BreakInput, input);
    QFETCH(QString, pasted);
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    // BYE starts with an empty translation, so the committed text consists of nothing but what
    // this test puts in.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QPlainTextEdit* box = e.box(IDC_TRANSLATION);
    e.type(IDC_TRANSLATION, QStringLiteral("a"));
    switch (input) {
    case BreakInput::Key: QTest::keyClick(box, Qt::Key_Return); break;
    case BreakInput::ShiftKey: QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier); break;
    case BreakInput::Paste:
        // Text on both sides of the break shows that it lands in the middle and is stored once. In
        // the CR LF row a conversion that handled the two characters separately would give two
        // breaks.
        QGuiApplication::clipboard()->setText(QStringLiteral("b") + pasted + QStringLiteral("c"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    e.typeText(box, QStringLiteral("z"));
    e.clickItem(e.find({u"Errors", u"ERR"}));  // the commit
    // The paste gives "a" + "b", break, "c" + "z"; the keys give "a", break, "z". Whatever kind of
    // break went in, CR LF is expected.
    const std::u16string expected = input == BreakInput::Paste ? u"ab\r\ncz" : u"a\r\nz";
    QCOMPARE(e.def(2)->translation, expected);
}

// The same rule for the two boxes that only a developer can edit, hence Editor(true). Moving on to
// the second box commits the first, and the click in the tree commits the second, still into BYE.
void EditingInputTest::developerBoxesStoreCrLfToo() {
    QTemporaryDir dir;
    Editor e(true);
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    for (int id : {IDC_DEFAULT_TEXT, IDC_DESCRIPTION}) {
        e.box(id)->setFocus(Qt::MouseFocusReason);
        // The sample text has to go first, since the comparison below expects exactly x, break, y.
        e.box(id)->selectAll();
        e.typeText(e.box(id), QStringLiteral("x"));
        QTest::keyClick(e.box(id), Qt::Key_Return, Qt::ShiftModifier);
        e.typeText(e.box(id), QStringLiteral("y"));
    }
    e.clickItem(e.find({u"Errors", u"ERR"}));
    QCOMPARE(e.def(2)->defaultText, std::u16string(u"x\r\ny"));
    QCOMPARE(e.def(2)->description, std::u16string(u"x\r\ny"));
}

void EditingInputTest::panelIsClearedWhenTheTreeIsReplaced_data() {
    QTest::addColumn<bool>("merge");
    QTest::newRow("Open") << false;
    QTest::newRow("Merge") << true;
}

// Both buttons put a new tree in place of the one HELLO was selected in. The difference checked
// here is the file name: Open takes over the second file's, Merge keeps the first's.
void EditingInputTest::panelIsClearedWhenTheTreeIsReplaced() {
    QFETCH(bool, merge);
    QTemporaryDir dir;
    Editor e;
    const QString first = openSample(e, dir);
    const QString second = dir.filePath(QStringLiteral("second.strdef"));
    writeFile(second, sampleBytes(0x0200));
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Hallo"));

    // Queued beforehand, because the click on the button asks for a file and takes its answer from
    // this list.
    e.hooks.fileAnswers.append(second);
    e.click(merge ? IDC_MERGE : IDC_OPEN);
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(e.dlg->fileName(), merge ? first : second);
    QVERIFY(e.dlg->currentDef() == nullptr);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QString());
    QCOMPARE(e.boxText(IDC_DEFAULT_TEXT), QString());
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    QCOMPARE(e.line(IDC_INDEX)->text(), QStringLiteral("-"));

    // Typed into the emptied panel, the text goes nowhere and changes no definition.
    e.type(IDC_TRANSLATION, QStringLiteral("lost?"));
    // Taking the focus away is what would commit the box. With no current definition the text has
    // no target, and string 1 still reads "Hallo" in both rows.
    e.dlg->treeView()->setFocus();
    QCOMPARE(e.def(1)->translation, std::u16string(u"Hallo"));
}

void EditingInputTest::selectionStaysOnOneItem() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    QTreeView* tree = e.dlg->treeView();
    const BlockTree::Item hello = e.find({u"Menu", u"HELLO"});
    const BlockTree::Item bye = e.find({u"Menu", u"BYE"});
    e.clickItem(hello);
    QCOMPARE(e.dlg->selectedItem(), hello);

    // Ctrl+click and Ctrl+Space on the selected item keep it selected.
    const QPoint helloAt = tree->visualRect(e.dlg->treeModel()->indexOf(hello)).center();
    // In Qt's plain single selection mode this very click would deselect the item and leave the
    // panel without a string.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, helloAt);
    QCOMPARE(e.dlg->selectedItem(), hello);
    QTest::keyClick(tree, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(e.dlg->selectedItem(), hello);
    QCOMPARE(e.dlg->currentDef(), e.def(1));

    // A drag from HELLO over BYE selects nothing on the way.
    const QPoint byeAt = tree->visualRect(e.dlg->treeModel()->indexOf(bye)).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, helloAt);
    // Built by hand to state both button arguments: no button caused the move, but the left one is
    // held during it, and that makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(byeAt), tree->viewport()->mapToGlobal(QPointF(byeAt)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QCOMPARE(e.dlg->selectedItem(), hello);
    // A view's current index can move apart from its selection, so it is checked separately.
    QCOMPARE(tree->currentIndex(), e.dlg->treeModel()->indexOf(hello));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, byeAt);
    QCOMPARE(e.dlg->selectedItem(), hello);
    QCOMPARE(e.dlg->currentDef(), e.def(1));
}

QTEST_MAIN(EditingInputTest)
#include "editing_input_test.moc"
