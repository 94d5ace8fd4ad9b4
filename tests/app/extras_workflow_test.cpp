// The additions for translators, driven on the real dialog: the one-key workflow, "next
// untranslated" keys, the find bar and the list of shortcuts. The dialog's own controls keep
// their places while the find bar comes and goes below them.
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/FindBar.h"
#include "app/memory/MemoryAssistant.h"
#include "app/translator/Shortcuts.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// The sample opened in the editor, checked to be loaded.
void openLoadedSample(Editor& e, const QTemporaryDir& dir) {
    openSample(e, dir);
    QVERIFY(e.dlg->isLoaded());
}

QString progress(const Editor& e) { return e.dlg->tools()->statusLine()->progressText(); }
FindBar* findBar(const Editor& e) { return e.dlg->tools()->findBar(); }
uint16_t selectedId(const Editor& e) { return e.dlg->currentDef() ? e.dlg->currentDef()->id : 0; }

// Types into the translation box in place of its whole text.
void replaceTranslation(const Editor& e, const QString& text) {
    QPlainTextEdit* box = e.box(IDC_TRANSLATION);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    Editor::typeText(box, text);
}

void keyInTranslation(const Editor& e, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(e.box(IDC_TRANSLATION), key, modifiers);
}

}  // namespace

class ExtrasWorkflowTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlEnterKeepsMarksAndMovesOn();
    void ctrlEnterWithABlankTextDoesNotMark();
    void ctrlShiftEnterKeepsWithoutMarking();
    void ctrlLAndF3GoToTheNextUntranslated();
    void findBarSearchesEveryFieldAndGoesRound();
    void findBarOpensBelowTheControlsAndEscapeClosesIt();
    void everyShortcutIsListedAndWired();
};

void ExtrasWorkflowTest::ctrlEnterKeepsMarksAndMovesOn() {
    QTemporaryDir dir;
    Editor e;
    openLoadedSample(e, dir);
    QCOMPARE(progress(e), QStringLiteral("3 of 4 translated (75%)"));
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));  // its blank translation loses the flag
    QCOMPARE(progress(e), QStringLiteral("2 of 4 translated (50%)"));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    replaceTranslation(e, QStringLiteral("Tsch\u00FCss"));
    keyInTranslation(e, Qt::Key_Return, Qt::ControlModifier);

    QCOMPARE(e.def(2)->translation, std::u16string(u"Tsch\u00FCss"));
    QCOMPARE(e.def(2)->translated, 1);
    QCOMPARE(selectedId(e), uint16_t(3));
    QVERIFY(e.box(IDC_TRANSLATION)->hasFocus());
    QCOMPARE(progress(e), QStringLiteral("3 of 4 translated (75%)"));
    QVERIFY(e.hooks.messages.isEmpty());

    // Unchecked by hand, Ctrl+Enter (the keypad's) still marks it. Nothing is left after it.
    replaceTranslation(e, QStringLiteral("Tief"));
    e.control<QCheckBox>(IDC_TRANSLATED)->setChecked(false);
    keyInTranslation(e, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(e.def(3)->translation, std::u16string(u"Tief"));
    QCOMPARE(e.def(3)->translated, 1);
    QCOMPARE(progress(e), QStringLiteral("4 of 4 translated (100%)"));
    QCOMPARE(e.hooks.texts(), QStringList{QStringLiteral("No more non-translated strings have been found.")});
    QCOMPARE(e.hooks.messages.first().caption, QStringLiteral("Search result"));
    QCOMPARE(selectedId(e), uint16_t(3));
}

void ExtrasWorkflowTest::ctrlEnterWithABlankTextDoesNotMark() {
    QTemporaryDir dir;
    Editor e;
    openLoadedSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    replaceTranslation(e, QStringLiteral(" "));
    keyInTranslation(e, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(e.def(1)->translation, std::u16string(u" "));
    QCOMPARE(e.def(1)->translated, 0);
    QCOMPARE(selectedId(e), uint16_t(2));
}

void ExtrasWorkflowTest::ctrlShiftEnterKeepsWithoutMarking() {
    QTemporaryDir dir;
    Editor e;
    openLoadedSample(e, dir);
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Entwurf"));
    QVERIFY(e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());  // typing checked it
    keyInTranslation(e, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.def(2)->translation, std::u16string(u"Entwurf"));
    QCOMPARE(e.def(2)->translated, 0);
    QCOMPARE(selectedId(e), uint16_t(3));  // the next untranslated one after BYE
    QVERIFY(e.box(IDC_TRANSLATION)->hasFocus());
    QCOMPARE(progress(e), QStringLiteral("2 of 4 translated (50%)"));
}

void ExtrasWorkflowTest::ctrlLAndF3GoToTheNextUntranslated() {
    QTemporaryDir dir;
    Editor e;
    openLoadedSample(e, dir);
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QTest::keyClick(e.dlg->treeView(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(selectedId(e), uint16_t(2));
    QVERIFY(e.box(IDC_TRANSLATION)->hasFocus());  // where the typing goes
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F3);
    QCOMPARE(selectedId(e), uint16_t(3));
    // From the translation box the text typed is kept first, and the focus comes back.
    replaceTranslation(e, QStringLiteral("Tief"));
    keyInTranslation(e, Qt::Key_F3, Qt::NoModifier);
    QCOMPARE(e.def(3)->translation, std::u16string(u"Tief"));
    QCOMPARE(e.def(3)->translated, 1);
    QCOMPARE(selectedId(e), uint16_t(2));  // round the tree back to BYE
    QVERIFY(e.box(IDC_TRANSLATION)->hasFocus());
    QVERIFY(e.hooks.messages.isEmpty());
}

void ExtrasWorkflowTest::findBarSearchesEveryFieldAndGoesRound() {
    QTemporaryDir dir;
    Editor e;
    openLoadedSample(e, dir);
    FindBar* bar = findBar(e);
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->field()->hasFocus());

    struct Case {
        const char* query;
        size_t matches;
    };
    // id, name, default text, translation, description; any letter case.
    for (const Case& c : {Case{"4", 1}, Case{"bye", 1}, Case{"INSIDE", 1}, Case{"hALLo", 1}, Case{"Two Lines", 1},
                          Case{"e", 4}, Case{"zzz", 0}}) {
        bar->field()->setText(QString::fromLatin1(c.query));
        QCOMPARE(bar->matchCount(), c.matches);
    }
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("No matches"));
    QVERIFY(!bar->findNext());

    // "e": HELLO, BYE, DEEP (its name) and ERR, in the order of the tree.
    bar->field()->selectAll();
    Editor::typeText(bar->field(), QStringLiteral("e"));
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("4 matches"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    QCOMPARE(selectedId(e), uint16_t(1));
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("1 of 4"));
    QVERIFY(bar->field()->hasFocus());
    QVERIFY(e.dlg->isVisible());  // Enter in the field never reaches the dialog
    for (uint16_t id : {2, 3, 4, 1}) {  // round the tree, as "Next" goes
        QTest::keyClick(bar->field(), Qt::Key_Return);
        QCOMPARE(selectedId(e), id);
    }
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);  // back round to the last
    QCOMPARE(selectedId(e), uint16_t(4));
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("4 of 4"));
    QTest::mouseClick(bar->findChild<QAbstractButton*>(QStringLiteral("findPrevious")), Qt::LeftButton);
    QCOMPARE(selectedId(e), uint16_t(3));

    // A translation kept after the search started is found.
    bar->field()->setText(QStringLiteral("Servus"));
    QCOMPARE(bar->matchCount(), size_t(0));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Servus"));
    bar->field()->setFocus();
    QCOMPARE(bar->matchCount(), size_t(1));
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("1 of 1"));
    QVERIFY(bar->findNext());  // the only match is the selected one: it stays selected
    QCOMPARE(selectedId(e), uint16_t(2));
}

void ExtrasWorkflowTest::findBarOpensBelowTheControlsAndEscapeClosesIt() {
    QTemporaryDir dir;
    Editor e;
    const QSize templateSize = e.dlg->size();
    QVERIFY(!e.dlg->tools()->statusLine()->isVisible());  // nothing loaded: the window is the template
    openLoadedSample(e, dir);
    StatusLine* status = e.dlg->tools()->statusLine();
    QVERIFY(status->isVisible());
    QCOMPARE(status->y(), templateSize.height());
    const int below = e.dlg->memoryAssistant()->panel()->height();  // the suggestions, under the status line
    QCOMPARE(e.dlg->size(), QSize(templateSize.width(), templateSize.height() + status->height() + below));

    QList<QRect> places;
    for (QWidget* w : e.dlg->findChildren<QWidget*>()) {
        bool numeric = false;
        w->objectName().toInt(&numeric);
        if (numeric) places.append(w->geometry());
    }
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F, Qt::ControlModifier);
    FindBar* bar = findBar(e);
    QCOMPARE(bar->y(), templateSize.height());
    QCOMPARE(status->y(), templateSize.height() + bar->height());
    QCOMPARE(e.dlg->height(), templateSize.height() + bar->height() + status->height() + below);
    QCOMPARE(e.dlg->minimumSize(), e.dlg->size());  // the controls keep their smallest room
    QList<QRect> placesWithBar;
    for (QWidget* w : e.dlg->findChildren<QWidget*>()) {
        bool numeric = false;
        w->objectName().toInt(&numeric);
        if (numeric) placesWithBar.append(w->geometry());
    }
    QCOMPARE(placesWithBar, places);

    QTest::keyClick(bar->field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(e.dlg->isVisible());  // Escape closed the bar, not the window
    QVERIFY(e.dlg->treeView()->hasFocus());
    QCOMPARE(e.dlg->height(), templateSize.height() + status->height() + below);
}

void ExtrasWorkflowTest::everyShortcutIsListedAndWired() {
    QTemporaryDir dir;
    Editor e;
    openLoadedSample(e, dir);
    // Each key of the table has its action: in the window, or in the translation box.
    QList<QKeySequence> wired;
    for (QAction* a : e.dlg->actions()) wired += a->shortcuts();
    for (QAction* a : e.box(IDC_TRANSLATION)->actions()) wired += a->shortcuts();
    for (const ShortcutInfo& info : shortcutTable()) {
        if (!hasOwnAction(info.id)) continue;  // keys of the find field and the controls, tested elsewhere
        for (const QKeySequence& k : info.keys) QVERIFY2(wired.contains(k), qPrintable(k.toString()));
    }

    // Shift+F1 lists them over the window; any key closes the list, Escape without the window.
    QWidget* before = QApplication::focusWidget();
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F1, Qt::ShiftModifier);
    ShortcutOverlay* help = e.dlg->tools()->shortcutHelp();
    QVERIFY(help->isVisible());
    QCOMPARE(help->geometry(), e.dlg->rect());
    QStringList listed;
    for (QLabel* l : help->findChildren<QLabel*>(QStringLiteral("keys"))) listed.append(l->text());
    QCOMPARE(listed.size(), shortcutTable().size());
    for (const ShortcutInfo& info : shortcutTable()) {
        const QString first = info.keys.first().toString(QKeySequence::NativeText);
        QVERIFY2(std::any_of(listed.begin(), listed.end(), [&](const QString& s) { return s.startsWith(first); }),
                 qPrintable(first));
    }
    QTest::keyClick(help, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(e.dlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), before);
    QVERIFY(e.hooks.messages.isEmpty());
}

QTEST_MAIN(ExtrasWorkflowTest)
#include "extras_workflow_test.moc"
