// The window that grows: the template's layout at the smallest size, the extra room to the tree
// and the text boxes, the lines below the controls at the bottom; and the title naming the file.
#include <QTemporaryDir>

#include "DeviceTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"
#include "app/controls/WindowLayout.h"
#include "app/window/WindowTitle.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// Every numbered control's place, by its ID.
QMap<QString, QRect> places(const Editor& e) {
    QMap<QString, QRect> out;
    for (QWidget* w : e.dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bool numeric = false;
        w->objectName().toInt(&numeric);
        if (numeric) out.insert(w->objectName(), w->geometry());
    }
    return out;
}

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void extraRoomGoesToTheTreeAndTheBoxes();
    void windowKeepsTheHeightTheUserGaveIt();
    void titleNamesTheFileAndItsState_data();
    void titleNamesTheFileAndItsState();
    void titleFollowsEditsAndReadOnlyFiles();
    void titleShowsWhatARenderTrimmed();
};

void WindowLayoutTest::extraRoomGoesToTheTreeAndTheBoxes() {
    QTemporaryDir dir;
    Editor e;
    QVERIFY(e.dlg->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize smallest = e.dlg->size();
    QCOMPARE(e.dlg->minimumSize(), smallest);
    QVERIFY(e.dlg->maximumSize().width() > 10000);
    openSample(e, dir);
    // The lines below the controls (status line, suggestions) take a strip at the bottom; the
    // window grows by it, so the controls keep their template room.
    StatusLine* status = e.dlg->tools()->statusLine();
    auto* suggestions = e.dlg->findChild<QWidget*>(QStringLiteral("suggestionPanel"));
    QVERIFY(suggestions && suggestions->isVisible());
    const int strip = e.dlg->windowLayout()->bottomStrip();
    QCOMPARE(strip, status->height() + suggestions->height());
    QCOMPARE(e.dlg->minimumSize(), QSize(smallest.width(), smallest.height() + strip));
    const int suggestionsHeight = suggestions->height();
    const QMap<QString, QRect> template_ = places(e);

    const int dx = 300, dy = 200;
    e.dlg->resize(e.dlg->width() + dx, e.dlg->height() + dy);
    QCoreApplication::processEvents();
    const QMap<QString, QRect> grown = places(e);
    auto was = [&](int id) { return template_.value(QString::number(id)); };
    auto now = [&](int id) { return grown.value(QString::number(id)); };
    QCOMPARE(now(IDC_TREE).height(), was(IDC_TREE).height() + dy);
    QVERIFY(now(IDC_TREE).width() > was(IDC_TREE).width());
    int widthGained = now(IDC_TREE).width() - was(IDC_TREE).width();
    for (int box : {IDC_DEFAULT_TEXT, IDC_TRANSLATION}) {
        QVERIFY(now(box).width() > was(box).width());
        QVERIFY(now(box).height() > was(box).height());
        widthGained += now(box).width() - was(box).width();
    }
    QCOMPARE(widthGained, dx);  // tree and the two upper columns take all the extra width
    QCOMPARE(now(IDC_DESCRIPTION).width() - was(IDC_DESCRIPTION).width(),
             (now(IDC_DEFAULT_TEXT).width() - was(IDC_DEFAULT_TEXT).width()) +
                 (now(IDC_TRANSLATION).width() - was(IDC_TRANSLATION).width()));
    QCOMPARE(now(IDC_DESCRIPTION).bottom() - was(IDC_DESCRIPTION).bottom(), dy);
    QCOMPARE(now(IDC_PREVIEW).size(), was(IDC_PREVIEW).size());
    QCOMPARE(now(IDC_PREVIEW).right(), was(IDC_PREVIEW).right() + dx);
    QCOMPARE(now(IDC_NEXT).y(), was(IDC_NEXT).y() + dy);
    // Nothing leaves the window or runs into its neighbours; the lines below keep their heights,
    // the status line right under the controls, the suggestions at the bottom.
    const QRect controlsArea(0, 0, e.dlg->width(), e.dlg->height() - strip);
    for (auto it = grown.cbegin(); it != grown.cend(); ++it) QVERIFY2(controlsArea.contains(*it), qPrintable(it.key()));
    QVERIFY(now(IDC_TREE).right() < now(IDC_DEFAULT_TEXT).left());
    QVERIFY(now(IDC_DEFAULT_TEXT).right() < now(IDC_SPECIAL_CHARS).left());
    QVERIFY(now(IDC_SPECIAL_CHARS).right() < now(IDC_TRANSLATION).left());
    QVERIFY(now(IDC_DESCRIPTION).right() < now(IDC_PREVIEW).left());
    QCOMPARE(e.dlg->windowLayout()->bottomStrip(), strip);
    QCOMPARE(status->y(), controlsArea.height());
    QCOMPARE(suggestions->height(), suggestionsHeight);
    QCOMPARE(suggestions->y(), status->geometry().bottom() + 1);
    QCOMPARE(suggestions->geometry().bottom(), e.dlg->height() - 1);
    QCOMPARE(status->width(), e.dlg->width());
    QCOMPARE(suggestions->width(), e.dlg->width());

    // Back at the smallest size every control stands at its template place again.
    e.dlg->resize(e.dlg->minimumSize());
    QCoreApplication::processEvents();
    QCOMPARE(places(e), template_);
}

void WindowLayoutTest::windowKeepsTheHeightTheUserGaveIt() {
    // Lines come and go below the controls: the window grows only as far as they need and goes
    // back to the height the user gave it, not to its smallest.
    Editor e;
    WindowLayout* layout = e.dlg->windowLayout();
    layout->setBottomStrip(0);
    QCoreApplication::processEvents();
    const int smallest = e.dlg->minimumSize().height();
    e.dlg->resize(e.dlg->width(), smallest + 30);
    QCoreApplication::processEvents();
    layout->setBottomStrip(20);  // fits in the room the user gave
    QCoreApplication::processEvents();
    QCOMPARE(e.dlg->height(), smallest + 30);
    layout->setBottomStrip(80);  // needs more
    QCoreApplication::processEvents();
    QCOMPARE(e.dlg->height(), smallest + 80);
    layout->setBottomStrip(0);
    QCoreApplication::processEvents();
    QCOMPARE(e.dlg->height(), smallest + 30);
}

void WindowLayoutTest::titleNamesTheFileAndItsState_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("title");
    const QString caption = QStringLiteral("Vard-5 text definition editor v1.1");
    QTest::newRow("no file") << QString() << true << true << caption;
    QTest::newRow("saved") << "/x/demo.strdef" << false << false << QStringLiteral("demo.strdef \u2013 ") + caption;
    QTest::newRow("changed") << "/x/demo.strdef" << true << false << QStringLiteral("demo.strdef* \u2013 ") + caption;
    QTest::newRow("read-only") << "/x/demo.strdef" << false << true
                               << QStringLiteral("demo.strdef (read-only) \u2013 ") + caption;
}

void WindowLayoutTest::titleNamesTheFileAndItsState() {
    QFETCH(QString, path);
    QFETCH(bool, modified);
    QFETCH(bool, readOnly);
    QFETCH(QString, title);
    QCOMPARE(windowTitleFor(path, modified, readOnly), title);
}

void WindowLayoutTest::titleFollowsEditsAndReadOnlyFiles() {
    QTemporaryDir dir;
    Editor e;
    const QString file = openSample(e, dir);
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(file, false, false));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(file, false, false));  // selecting changes nothing
    e.type(IDC_TRANSLATION, QStringLiteral("Tsch"));
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(file, true, false));  // typing, not yet committed
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(file, true, false));  // committed

    // Opening another file saves this one; a file that forbids saving over it is read-only.
    std::vector<uint8_t> bytes = sampleBytes();
    bytes[bytes.size() - 8] = 1;  // foni
    const QString locked = dir.filePath(QStringLiteral("locked.strdef"));
    writeFile(locked, bytes);
    e.dlg->openFile(locked);
    QVERIFY(e.dlg->isReadOnly());
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(locked, false, true));
    e.dlg->openFile(file);
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(file, false, false));
    QCOMPARE(e.def(2)->translation, std::u16string(u"Tsch"));  // it was saved
}

void WindowLayoutTest::titleShowsWhatARenderTrimmed() {
    // Rendering takes the texts as the device shows them and trims translations in the table:
    // the file has an unsaved change then, which closing saves.
    QTemporaryDir dir;
    BlockTree tree;
    StringDefTable table;
    tree.insertLast(BlockTree::NONE, u"HELLO", 1);
    StringDef& def = table.findOrInsert(1);
    def.name = u"HELLO";
    def.defaultText = u"Hello";
    def.translation = u"Hallo  ";
    def.translated = 1;
    Editor e;
    const QString file = openInEditor(e, dir, tree, table, QStringLiteral("spaces.strdef"));
    QCOMPARE(e.dlg->windowTitle(), windowTitleFor(file, false, false));
    chooseFont(e);
    QVERIFY(e.dlg->renderedFont());
    QCOMPARE(e.def(1)->translation, std::u16string(u"Hallo"));
    // A change outside the text boxes shows once the whole table has been compared, when idle.
    QTRY_COMPARE(e.dlg->windowTitle(), windowTitleFor(file, true, false));
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
