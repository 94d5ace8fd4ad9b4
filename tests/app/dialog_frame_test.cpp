// The main dialog's frame: layout of template 102, start-up state, developer mode, the Enter
// key, the About box and closing without a file.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "EditorTestSupport.h"
#include "app/window/CAboutDlg.h"
#include "app/shell/CQuorvelApp.h"
#include "app/controls/ControlIds.h"
#include "app/controls/DialogUnits.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

// Builds a real main dialog through the Editor helper for each window test and reads its widgets
// back, so no state passes from one test to the next. Controls are looked up by numeric id, and
// expected positions come from a table in dialog units. The recording hooks stand in for message
// boxes, which lets a test prove that no message appeared. Only the test of the single-line box
// loads a definition file; the other window tests look at the dialog with nothing open. The
// command line test needs no window and calls the parser directly.
class DialogFrameTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheTemplate();
    void startState();
    void specialCharacterList();
    void developerModeShowsTheHiddenControls();
    void enterKeepsTheDialogOpenWithTheFocusOnTheTree();
    void enterInASingleLineBoxCommitsIt();
    void aboutBoxFromF1AndTheContextMenu();
    void closingWithoutAFileWritesNothing();
    void commandLine();
};

void DialogFrameTest::layoutFollowsTheTemplate() {
    Editor e;
    // The expected pixels are worked out from the dialog's own font, so the comparison holds
    // whatever font the machine supplies.
    const DialogUnits du(e.dlg->font());
    QCOMPARE(e.dlg->windowTitle(), QStringLiteral("Vard-5 text definition editor v1.1"));
    QCOMPARE(e.dlg->size(), du.size(464, 249));
    QCOMPARE(e.dlg->minimumSize(), du.size(464, 249));  // the template is the smallest size

    struct Place { int id, x, y, w, h; };
    // The row order matters as well as the numbers: the tab order check below uses each row's
    // index, so the rows must not be sorted by id. Rows may share a place: 1020 and 1023 both
    // start at 178, 227, and in the start state only 1023 is visible.
    const Place places[] = {
        {1004, 7, 7, 30, 14},    {1000, 7, 18, 144, 207},  {1036, 7, 7, 96, 8},     {1006, 449, 0, 8, 8},
        {1007, 184, 17, 34, 12}, {1008, 284, 17, 173, 12}, {1009, 164, 47, 116, 59}, {1010, 227, 16, 38, 14},
        {1021, 266, 18, 10, 10}, {1012, 411, 226, 46, 16}, {1011, 264, 226, 84, 16}, {1013, 162, 128, 172, 75},
        {1014, 332, 47, 116, 59}, {1015, 284, 79, 44, 12}, {1016, 289, 93, 34, 13},  {1017, 156, 211, 16, 15},
        {1018, 156, 227, 16, 15}, {1019, 178, 211, 16, 15}, {1020, 178, 227, 16, 15}, {1022, 231, 18, 222, 8},
        {1023, 178, 227, 39, 15}, {1024, 358, 37, 57, 8},  {1025, 286, 44, 39, 11},  {1026, 71, 228, 77, 14},
        {1027, 236, 227, 45, 15}, {1029, 365, 227, 65, 15}, {1032, 373, 122, 57, 13}, {1034, 344, 141, 113, 34},
        {1035, 393, 200, 64, 15}, {1030, 9, 228, 43, 14},
    };
    for (const Place& p : places) {
        QWidget* w = e.control(p.id);
        QVERIFY2(w, qPrintable(QString::number(p.id)));
        // Qt gives a widget's geometry relative to its parent, so a control moved into a container
        // of its own would no longer match these dialog coordinates.
        QCOMPARE(w->geometry(), du.rect(p.x, p.y, p.w, p.h));
    }
    QVERIFY(!e.control(IDC_MERGE_TREE));  // the scratch tree of merging is no widget

    // Template order is the tab order: the focus chain meets the controls in that order.
    QList<int> templateOrder;
    for (const Place& p : places) templateOrder.append(p.id);
    QList<int> chain;
    QWidget* w = e.dlg->treeView();
    // The focus chain is a ring, so the walk ends when it is back at the tree. The test comes
    // after the body because the walk also starts there.
    do {
        bool numeric = false;
        const int id = w->objectName().toInt(&numeric);
        // The chain also holds widgets without a numeric object name and ones that Tab skips;
        // neither belongs to the order under test.
        if (numeric && (w->focusPolicy() & Qt::TabFocus) && !chain.contains(id)) chain.append(id);
        w = w->nextInFocusChain();
    } while (w != e.dlg->treeView());
    // With an empty or very short chain the loop below would compare almost nothing and still
    // pass.
    QVERIFY(chain.size() > 20);
    // Comparing neighbours is enough to prove the whole order. For example, 1012 has index 9 and
    // 1011 has index 10, so if Tab reaches both, 1012 must come first despite its higher number.
    for (int i = 1; i < chain.size(); ++i)
        QVERIFY2(templateOrder.indexOf(chain[i - 1]) < templateOrder.indexOf(chain[i]),
                 qPrintable(QStringLiteral("%1 before %2").arg(chain[i - 1]).arg(chain[i])));

    QCOMPARE(e.control<QAbstractButton>(IDC_COPY_DEFAULT)->text(), QStringLiteral("copy \u2192"));
    QCOMPARE(e.control<QAbstractButton>(IDC_NEXT_TO_TRANSLATE)->text(), QStringLiteral("Next to be translated"));
}

void DialogFrameTest::startState() {
    Editor e;
    QCOMPARE(e.dlg->treeModel()->rowCount(), 0);
    QCOMPARE(e.control<QLabel>(IDC_TREE_HEADING)->text(), QStringLiteral("System strings"));
    for (int id : {IDC_DEFAULT_TEXT, IDC_TRANSLATION, IDC_DESCRIPTION}) QVERIFY(e.boxText(id).isEmpty());
    for (int id : {IDC_NAME, IDC_INDEX}) QVERIFY(e.line(id)->text().isEmpty());
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    QCOMPARE(e.dlg->table().format, 1);
    QCOMPARE(e.dlg->table().ver, 0x0100);
    QCOMPARE(e.dlg->table().count(), size_t(0));
    QVERIFY(!e.dlg->isLoaded());
    QVERIFY(!e.dlg->isReadOnly());
    // QCOMPARE needs the same type on both sides, hence the cast to QWidget.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.dlg->treeView()));

    // A child of a hidden window is never visible, so these checks mean something only because the
    // later list proves that other controls are visible in the same dialog.
    for (int id : {1004, 1006, 1008, 1010, 1021, 1011, 1012, 1017, 1018, 1019, 1020, 1035})
        QVERIFY2(!e.control(id)->isVisible(), qPrintable(QString::number(id)));
    bool translationCaptionShown = false;
    for (QLabel* label : e.dlg->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Translation")) translationCaptionShown = label->isVisible();
    QVERIFY(!translationCaptionShown);
    for (int id : {IDC_DEFAULT_TEXT, IDC_INDEX, IDC_NAME, IDC_COPY_SYMBOL})
        QVERIFY2(!e.control(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(e.box(IDC_DESCRIPTION)->isReadOnly());  // readable, not editable
    for (int id : {1000, 1014, 1024, 1015, 1016, 1025, 1026, 1030, 1023, 1027, 1029, 1032, 1034})
        QVERIFY2(e.control(id)->isVisible() && e.control(id)->isEnabled(), qPrintable(QString::number(id)));

    // Labels are not edited, items not dragged, and a right click opens no menu.
    QTreeView* tree = e.dlg->treeView();
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!tree->dragEnabled());
    QCOMPARE(tree->contextMenuPolicy(), Qt::PreventContextMenu);
}

void DialogFrameTest::specialCharacterList() {
    Editor e;
    auto* combo = e.control<QComboBox>(IDC_SPECIAL_CHARS);
    const QStringList expected = {
        QStringLiteral("\u0008 (inverted)"), QStringLiteral("\u0007 (normal)"), QStringLiteral("\u25A1 (wildcard)"),
        QStringLiteral("\u25B2"), QStringLiteral("\u25BA"), QStringLiteral("\u25BC"), QStringLiteral("\u25C4"),
        QStringLiteral("\u00AB"), QStringLiteral("\u00BB"), QStringLiteral("<check>"), QStringLiteral("\u2195"),
        QStringLiteral("\u00A9"), QStringLiteral("\u00B0"), QStringLiteral("\u00B1"), QStringLiteral("\u00B2"),
        QStringLiteral("\u00B5"), QStringLiteral("\u00D7"), QStringLiteral("\u2248"), QStringLiteral("\u266A"),
        QStringLiteral("\uFFFC"),
    };
    QStringList shown;
    // Gathering the items first lets one comparison cover their number, order and text.
    for (int i = 0; i < combo->count(); ++i) shown.append(combo->itemText(i));
    QCOMPARE(shown, expected);
    // Qt normally makes the first item current when an empty combo box is filled, so having no
    // selection is a state the dialog must set up.
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(!combo->isEditable());
}

void DialogFrameTest::developerModeShowsTheHiddenControls() {
    Editor e(/*developer=*/true);
    for (int id : {1008, 1010, 1021, 1011, 1012, 1017, 1018, 1019, 1020, 1035})
        QVERIFY2(e.control(id)->isVisible(), qPrintable(QString::number(id)));
    for (int id : {1011, 1012, 1017, 1018, 1019, 1020, 1035, 1009, 1013})
        QVERIFY2(e.control(id)->isEnabled(), qPrintable(QString::number(id)));
    // The name box and "Copy" wait for a string item, as without the flag.
    QVERIFY(!e.control(IDC_NAME)->isEnabled());
    QVERIFY(!e.control(IDC_COPY_SYMBOL)->isEnabled());
    // Still hidden: the template's own hidden controls.
    for (int id : {1004, 1006}) QVERIFY(!e.control(id)->isVisible());
}

void DialogFrameTest::enterKeepsTheDialogOpenWithTheFocusOnTheTree() {
    Editor e;
    // In an ordinary QDialog, Return presses the default button, which could close the window.
    QTest::keyClick(e.dlg->treeView(), Qt::Key_Return);
    QVERIFY(e.dlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.dlg->treeView()));

    // A focused button takes Enter itself; the multi-line boxes keep Enter as a line break.
    e.type(IDC_TRANSLATION, QStringLiteral("a"));
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Return);
    QVERIFY(e.dlg->isVisible());
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("a\n"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.box(IDC_TRANSLATION)));
}

void DialogFrameTest::enterInASingleLineBoxCommitsIt() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    // The name box is disabled until a string item is selected, so this click must come before the
    // typing.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.type(IDC_NAME, QStringLiteral("_X"));
    QTest::keyClick(e.line(IDC_NAME), Qt::Key_Enter);
    QVERIFY(e.dlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.dlg->treeView()));
    // The typed text went on the end of the old name, HELLO plus _X, and has reached the table
    // entry with id 1, not just the box.
    QCOMPARE(e.def(1)->name, std::u16string(u"HELLO_X"));
    e.hooks.yesNoAnswers.clear();
}

void DialogFrameTest::aboutBoxFromF1AndTheContextMenu() {
    Editor e;
    QStringList seen;
    // Runs while the About box is open: notes its title and non-empty labels, then clicks the
    // button named 1 so that the box closes. If no modal window is up, the list stays empty and
    // the comparison fails.
    auto answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen.append(modal->windowTitle());
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty()) seen.append(label->text());
        QTest::mouseClick(modal->findChild<QAbstractButton*>(QStringLiteral("1")), Qt::LeftButton);
    };
    const QStringList expected = {QStringLiteral("About Quorvel"), QStringLiteral("Quorvel, Version 1.1"),
                                  QString::fromLatin1(CAboutDlg::kCopyrightLine)};

    // Queued before the key press because the box holds up the caller until it is closed; the
    // timer fires inside the box's own event loop.
    QTimer::singleShot(0, answer);
    QTest::keyClick(e.dlg.get(), Qt::Key_F1);
    QCOMPARE(seen, expected);

    seen.clear();
    // Under this policy Qt builds the context menu from the widget's actions, so triggering the
    // action takes the menu's path without opening a popup.
    QCOMPARE(e.dlg->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* about = nullptr;
    for (QAction* a : e.dlg->actions())
        if (a->text() == QStringLiteral("&About Quorvel...")) about = a;
    QVERIFY(about);
    QTimer::singleShot(0, answer);
    about->trigger();
    QCOMPARE(seen, expected);
    QVERIFY(e.dlg->isVisible());
    QVERIFY(e.hooks.messages.isEmpty());
}

void DialogFrameTest::closingWithoutAFileWritesNothing() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // Anything written under a relative path would now land in the empty directory that is
    // inspected at the end.
    QDir::setCurrent(dir.path());
    {
        // The inner scope destroys the editor before the directory is listed, so a file written
        // during destruction would be noticed too.
        Editor e;
        e.type(IDC_TRANSLATION, QStringLiteral("typed with nothing loaded"));
        QVERIFY(e.dlg->close());
        QVERIFY(!e.dlg->isVisible());
        QVERIFY(e.hooks.messages.isEmpty());
    }
    QDir::setCurrent(previous);
    // Hidden entries are included so that a dot file would also count as written.
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void DialogFrameTest::commandLine() {
    auto parse = [](QStringList args) {
        // The first argument is the program name, as in a real start, so the cases below list only
        // what follows it.
        args.prepend(QStringLiteral("quorvel"));
        return CQuorvelApp::parse(args);
    };
    auto plain = parse({});
    QVERIFY(plain.error.isEmpty());
    QVERIFY(!plain.developer);
    QVERIFY(plain.file.isEmpty());
    auto both = parse({QStringLiteral("--developer"), QStringLiteral("x.strdef")});
    QVERIFY(both.error.isEmpty());
    QVERIFY(both.developer);
    // A relative file name comes back absolute, resolved against the current directory at the time
    // of parsing.
    QCOMPARE(both.file, QDir::current().absoluteFilePath(QStringLiteral("x.strdef")));
    auto version = parse({QStringLiteral("--version")});
    QVERIFY(version.version && version.error.isEmpty());
    // An unknown option and a second file name are both reported through the error text, so the
    // caller decides what to do with them.
    QVERIFY(!parse({QStringLiteral("--bogus")}).error.isEmpty());
    QVERIFY(!parse({QStringLiteral("a.strdef"), QStringLiteral("b.strdef")}).error.isEmpty());
}

// Supplies a main function with a QApplication, which widgets need, and runs the private slots as
// separate tests.
QTEST_MAIN(DialogFrameTest)
#include "dialog_frame_test.moc"
