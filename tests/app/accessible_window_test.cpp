// The window as assistive technology reads it: every control named with the right role, the
// hidden controls (developer controls outside the developer mode, the template's hidden ones,
// closed bars) absent, the preview described by its text as the device shows it, the status
// line read by its texts, and the focused box framed.
#include <QAccessible>
#include <QFocusFrame>
#include <QSet>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// Every object reachable from the window's interface, as a screen reader walks it.
QSet<QObject*> exposed(QWidget* window) {
    QSet<QObject*> out;
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        QAccessibleInterface* a = pending.takeLast();
        if (!a) continue;
        if (a->object()) out.insert(a->object());
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* child = a->child(i);
            if (child && child->parent() && child->parent()->object() == a->object()) pending.append(child);
        }
    }
    return out;
}

QAccessibleInterface* of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

}  // namespace

class AccessibleWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsNamedWithTheirRoles();
    void hiddenControlsAreNotExposed();
    void previewAndStatusLineReadAsShown();
    void focusedBoxIsFramed();
};

void AccessibleWindowTest::controlsNamedWithTheirRoles() {
    Editor e;
    struct Expected { int id; QAccessible::Role role; const char* name; };
    const Expected controls[] = {
        {IDC_TREE, QAccessible::Tree, "Blocks and strings"},
        {IDC_INDEX, QAccessible::EditableText, "Index"},
        {IDC_DEFAULT_TEXT, QAccessible::EditableText, "Default text"},
        {IDC_TRANSLATION, QAccessible::EditableText, "Translation"},
        {IDC_DESCRIPTION, QAccessible::EditableText, "Description"},
        {IDC_SPECIAL_CHARS, QAccessible::ComboBox, "Special character"},
        {IDC_PREVIEW, QAccessible::Graphic, "Preview on the device"},
        {IDC_TRANSLATED, QAccessible::CheckBox, "Translated"},
        {IDC_COPY_DEFAULT, QAccessible::Button, "Copy the default text"},
        {IDC_INSERT, QAccessible::Button, "Insert"},
        {IDC_NEXT, QAccessible::Button, "Next"},
        {IDC_OPEN, QAccessible::Button, "Open"},
    };
    const QSet<QObject*> reachable = exposed(e.dlg.get());
    for (const Expected& c : controls) {
        QWidget* w = e.control(c.id);
        QVERIFY2(reachable.contains(w), c.name);
        QCOMPARE(of(w)->role(), c.role);
        QCOMPARE(of(w)->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // No control that a screen reader reaches is without a name, scroll bars and the parts of
    // the toolkit's own controls aside.
    for (QObject* o : reachable) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->parent() != e.dlg.get()) continue;
        QVERIFY2(!of(w)->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    QVERIFY(!of(e.control(IDC_TRANSLATION))->text(QAccessible::Description).isEmpty());
}

void AccessibleWindowTest::hiddenControlsAreNotExposed() {
    const int developerOnly[] = {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_MOVE_OUT, IDC_MOVE_INTO_NEXT, IDC_LOAD,
                                 IDC_GENERATE, IDC_SAVE_EXTERNAL, IDC_NAME, IDC_COPY_SYMBOL, IDC_NAME_PREFIX};
    {
        Editor e;
        const QSet<QObject*> reachable = exposed(e.dlg.get());
        for (int id : developerOnly) QVERIFY2(!reachable.contains(e.control(id)), qPrintable(QString::number(id)));
        QVERIFY(!reachable.contains(e.control(IDC_DEFAULT_BUTTON)));  // "Button2"
        QVERIFY(!reachable.contains(e.control(IDC_UNUSED_STATIC)));
        QWidget* findBar = e.dlg->findChild<QWidget*>(QStringLiteral("findBar"));
        QVERIFY(!reachable.contains(findBar));
        QTest::keyClick(e.dlg.get(), Qt::Key_F, Qt::ControlModifier);  // opened, it is there
        QVERIFY(findBar->isVisible());
        QVERIFY(exposed(e.dlg.get()).contains(findBar));
    }
    Editor developer(true);
    const QSet<QObject*> reachable = exposed(developer.dlg.get());
    for (int id : developerOnly) QVERIFY2(reachable.contains(developer.control(id)), qPrintable(QString::number(id)));
    QCOMPARE(of(developer.control(IDC_MOVE_UP))->text(QAccessible::Name), QStringLiteral("Move up"));
    QCOMPARE(of(developer.control(IDC_MOVE_INTO_NEXT))->text(QAccessible::Name), QStringLiteral("Move into the next block"));
}

void AccessibleWindowTest::previewAndStatusLineReadAsShown() {
    Editor e;
    QTemporaryDir dir;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(of(e.control(IDC_PREVIEW))->text(QAccessible::Description), QStringLiteral("Hallo"));
    e.clickItem(e.find({u"Menu", u"BYE"}));  // untranslated: the device shows the default text
    QCOMPARE(of(e.control(IDC_PREVIEW))->text(QAccessible::Description), QStringLiteral("Bye"));
    // The status line reads as it shows: the progress by its text, what it is in the description.
    auto* progress = e.dlg->findChild<QWidget*>(QStringLiteral("progress"));
    QVERIFY(exposed(e.dlg.get()).contains(progress));
    QCOMPARE(of(progress)->text(QAccessible::Name), e.dlg->tools()->statusLine()->progressText());
    QVERIFY(!of(progress)->text(QAccessible::Name).isEmpty());
    QCOMPARE(of(progress)->text(QAccessible::Description), QStringLiteral("Progress"));
}

void AccessibleWindowTest::focusedBoxIsFramed() {
    Editor e;
    QTemporaryDir dir;
    openSample(e, dir);
    auto* mark = e.dlg->findChild<QFocusFrame*>(QStringLiteral("focusMark"));
    QVERIFY(mark);
    e.control(IDC_TREE)->setFocus();
    QTRY_COMPARE(mark->widget(), e.control(IDC_TREE));
    QVERIFY(mark->isVisible());
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QTest::keyClick(e.control(IDC_TREE), Qt::Key_Tab);  // to the translation box
    QTRY_COMPARE(mark->widget(), e.control(IDC_TRANSLATION));
    QCOMPARE(mark->palette().color(QPalette::WindowText), e.dlg->palette().color(QPalette::Active, QPalette::Highlight));
    QTest::mouseClick(e.control(IDC_NEXT), Qt::LeftButton);  // a button marks its focus itself
    e.control(IDC_NEXT)->setFocus();
    QTRY_VERIFY(!mark->isVisible());
}

QTEST_MAIN(AccessibleWindowTest)
#include "accessible_window_test.moc"
