// The keyboard reaches every command of the panel: Ctrl+Enter commits and moves on wherever the
// focus is (a focused button is not pressed by it), copy →, Insert and Translated have keys, and
// Shift+F3 goes back to the previous untranslated string.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

class KeyboardFirstTest : public QObject {
    Q_OBJECT
private slots:
    void panelCommandsFromTheKeyboard();
    void everyBoxIsNamedForAScreenReader();
};

void KeyboardFirstTest::panelCommandsFromTheKeyboard() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QVERIFY(e.def(2)->translated == 0);
    e.type(IDC_TRANSLATION, QStringLiteral("Ciao"));
    // The focus on "Next": Ctrl+Enter keeps the text, marks it and goes to the next untranslated.
    auto* next = e.control<QPushButton>(IDC_NEXT);
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(std::u16string(e.def(2)->translation), std::u16string(u"Ciao"));
    QVERIFY(e.def(2)->translated != 0);
    // On to the next untranslated string, or told there is none: never "Next".
    QVERIFY(e.dlg->currentDef());
    QVERIFY2(e.dlg->currentDef()->id != 2 ||
                 e.hooks.texts().contains(QStringLiteral("No more non-translated strings have been found.")),
             qPrintable(e.hooks.texts().join('\n')));
    const uint16_t after = e.dlg->currentDef()->id;

    // Ctrl+D takes over the default text into the box; Ctrl+T checks and clears "Translated".
    QTest::keyClick(e.dlg->treeView(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(e.box(IDC_TRANSLATION)->toPlainText(), QString::fromStdU16String(std::u16string(e.def(after)->defaultText)));
    const bool checked = e.control<QCheckBox>(IDC_TRANSLATED)->isChecked();
    QTest::keyClick(e.dlg->treeView(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(e.control<QCheckBox>(IDC_TRANSLATED)->isChecked(), !checked);
    // Ctrl+I puts the chosen special character at the caret.
    e.control<QComboBox>(IDC_SPECIAL_CHARS)->setCurrentIndex(12);  // the degree sign
    QTest::keyClick(e.dlg->treeView(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(e.box(IDC_TRANSLATION)->toPlainText().contains(QChar(0x00B0)));

    // Shift+F3 goes back to an untranslated string before this one.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.click(IDC_TRANSLATED);  // BYE untranslated again
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    e.clickItem(e.find({u"Errors", u"ERR"}));
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(e.dlg->currentDef());
    QCOMPARE(e.dlg->currentDef()->translated, 0);

    // Tab reaches every control of the find bar from its field.
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F, Qt::ControlModifier);
    QWidget* field = e.dlg->findChild<QWidget*>(QStringLiteral("findField"));
    QVERIFY(field && field->hasFocus());
    QStringList reached;
    for (QWidget* w = field->nextInFocusChain(); w != field; w = w->nextInFocusChain())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) reached.append(w->objectName());
    for (const char* name : {"findPrevious", "findNext", "findOnlyFindings", "findClose"})
        QVERIFY2(reached.contains(QString::fromLatin1(name)), name);
}

void KeyboardFirstTest::everyBoxIsNamedForAScreenReader() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    const std::pair<int, const char*> named[] = {
        {IDC_TREE, "Blocks and strings"}, {IDC_INDEX, "Index"}, {IDC_DEFAULT_TEXT, "Default text"},
        {IDC_TRANSLATION, "Translation"}, {IDC_DESCRIPTION, "Description"}, {IDC_SPECIAL_CHARS, "Special character"},
        {IDC_PREVIEW, "Preview on the device"},
    };
    for (const auto& [id, name] : named) {
        QWidget* w = e.dlg->findChild<QWidget*>(objectNameOf(id));
        QVERIFY(w);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(name));
    }
    // The preview tells the text it shows.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QWidget* preview = e.dlg->findChild<QWidget*>(objectNameOf(IDC_PREVIEW));
    preview->repaint();
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(preview->accessibleDescription(), QString::fromStdU16String(std::u16string(e.def(1)->effectiveText())));
}

QTEST_MAIN(KeyboardFirstTest)
#include "keyboard_first_test.moc"
