// The quality checks in the editor, driven on the real dialog: the lighter tree mark and its
// tooltip, the findings of the text being typed in the status line, "Ignore this finding" and
// its file, the find bar's filter, and spelling in the translation box (underline, suggestions,
// the personal word list, the file's language).
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/settings/EditorSettings.h"
#include "app/translator/FindBar.h"
#include "app/quality/QualityPanel.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// Menu{FILES:1 OFF:2 OFF_TOO:3 CONNECT:4 PLAIN:5}
QString writeMenu(const QTemporaryDir& dir, const QString& name, uint16_t draftId = 0) {
    BlockTree tree;
    StringDefTable table;
    const BlockTree::Item menu = tree.insertLast(BlockTree::NONE, u"Menu", 0);
    auto put = [&](uint16_t id, const char16_t* label, const char16_t* source, const char16_t* target) {
        tree.insertLast(menu, label, id);
        StringDef& d = table.findOrInsert(id);
        d.name = label;
        d.defaultText = source;
        d.translation = target;
        d.translated = id == draftId ? 0 : 1;
    };
    put(1, u"FILES", u"%d files", u"Dateien");
    put(2, u"OFF", u"Off", u"Aus");
    put(3, u"OFF_TOO", u"Off", u"Aus");
    put(4, u"CONNECT", u"Connect Quorbox", u"Quorbox verbindne");
    put(5, u"PLAIN", u"Plain", u"Schlicht");
    const QString file = dir.filePath(name);
    writeFile(file, encodeDefinitions(tree, table));
    return file;
}

QualityPanel* quality(const Editor& e) { return e.dlg->tools()->quality(); }
StatusLine* status(const Editor& e) { return e.dlg->tools()->statusLine(); }

BlockTree::Item itemOf(const Editor& e, uint16_t id) {
    const BlockTree& tree = e.dlg->blockTree();
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
        if (tree.data(i) == id) return i;
    return BlockTree::NONE;
}

QVariant mark(const Editor& e, uint16_t id, int role) {
    return e.dlg->treeModel()->data(e.dlg->treeModel()->indexOf(itemOf(e, id)), role);
}

QList<uint16_t> markedIds(const Editor& e) {
    QList<uint16_t> ids;
    for (uint16_t id = 1; id <= 5; ++id)
        if (mark(e, id, Qt::DecorationRole).isValid()) ids.append(id);
    return ids;
}

QPoint pointOf(const Editor& e, uint16_t id) {
    QTreeView* tree = e.dlg->treeView();
    const QModelIndex index = e.dlg->treeModel()->indexOf(itemOf(e, id));
    tree->expandAll();
    tree->scrollTo(index);
    return tree->visualRect(index).center();
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = actionNamed(a->menu(), text)) return inner;
    }
    return nullptr;
}

// The ranges of the translation box's first line drawn with the spelling underline.
QList<QPair<int, int>> underlined(const Editor& e) {
    QList<QPair<int, int>> ranges;
    const QTextBlock block = e.box(IDC_TRANSLATION)->document()->firstBlock();
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) ranges.append({r.start, r.length});
    return ranges;
}

}  // namespace

class QualityEditorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void marksStatusLineAndIgnoring();
    void defaultTextChangedByTheDeveloper();
    void findBarFilter();
    void spellingInTheTranslationBox();
    void aDraftShownStaysADraft();
    void languageIsRememberedAndAMissingDictionaryNoted();

private:
    QTemporaryDir config_;
};

void QualityEditorTest::initTestCase() {
    // The personal word lists and the remembered languages go into a scratch folder.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
}

void QualityEditorTest::marksStatusLineAndIgnoring() {
    QTemporaryDir dir;
    const QString file = writeMenu(dir, QStringLiteral("menu.strdef"));  // no language: no spelling
    Editor e;
    e.dlg->openFile(file);
    QCOMPARE(markedIds(e), (QList<uint16_t>{1}));
    QCOMPARE(mark(e, 1, Qt::ToolTipRole).toString(), QStringLiteral("placeholders: lacks %d"));
    QCOMPARE(mark(e, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(0x8A, 0x6A, 0x00));

    // As typed: the finding goes when the placeholder is there, before the box is left.
    e.clickItem(itemOf(e, 1));
    QVERIFY(status(e)->checksText().endsWith(QStringLiteral("placeholders: lacks %d")));
    QVERIFY(status(e)->showsQualityFinding() && !status(e)->showsProblem());
    e.type(IDC_TRANSLATION, QStringLiteral(" %d"));
    QVERIFY(!status(e)->showsQualityFinding());
    QVERIFY(mark(e, 1, Qt::DecorationRole).isValid());  // not committed yet
    e.clickItem(itemOf(e, 3));
    QVERIFY(markedIds(e).isEmpty());

    // A different translation of "Off" marks both strings, naming the other.
    e.type(IDC_TRANSLATION, QStringLiteral("geschaltet"));
    e.clickItem(itemOf(e, 5));
    QCOMPARE(markedIds(e), (QList<uint16_t>{2, 3}));
    QCOMPARE(mark(e, 2, Qt::ToolTipRole).toString(),
             QStringLiteral("consistency: the same default text is translated differently in id 3"));

    // Blocks and strings without findings offer no menu; "Ignore this finding" keeps it beside the file.
    QVERIFY(!quality(e)->treeMenu(pointOf(e, 5)));
    std::unique_ptr<QMenu> menu(quality(e)->treeMenu(pointOf(e, 2)));
    QVERIFY(menu);
    QAction* ignore = actionNamed(menu.get(), QStringLiteral("Ignore this finding"));
    QVERIFY(ignore);
    ignore->trigger();
    QCOMPARE(markedIds(e), (QList<uint16_t>{3}));
    QCOMPARE(readFile(file + QStringLiteral(".accepted")), QByteArray("2 consistency\n"));

    // Ctrl+Alt+Z takes it back; the second time there is nothing left to take back.
    QTest::keyClick(e.dlg->treeView(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(markedIds(e), (QList<uint16_t>{2, 3}));
    QCOMPARE(readFile(file + QStringLiteral(".accepted")), QByteArray());
    QVERIFY(!quality(e)->undoLast());
    menu.reset(quality(e)->treeMenu(pointOf(e, 2)));
    actionNamed(menu.get(), QStringLiteral("Ignore this finding"))->trigger();

    // Opened again, the acceptance holds.
    e.dlg->openFile(file);
    QCOMPARE(markedIds(e), (QList<uint16_t>{3}));
}

// The developer gives a string another string's default text: once the box is left, both are
// marked, and the other string shows the finding as soon as it is selected.
void QualityEditorTest::defaultTextChangedByTheDeveloper() {
    QTemporaryDir dir;
    Editor e(true);
    e.dlg->openFile(writeMenu(dir, QStringLiteral("menu.strdef")));
    e.clickItem(itemOf(e, 5));
    e.box(IDC_DEFAULT_TEXT)->selectAll();
    e.type(IDC_DEFAULT_TEXT, QStringLiteral("Connect Quorbox"));
    e.clickItem(itemOf(e, 4));
    QCOMPARE(markedIds(e), (QList<uint16_t>{1, 4, 5}));
    QVERIFY(status(e)->checksText().contains(QStringLiteral("translated differently in id 5")));
}

void QualityEditorTest::findBarFilter() {
    QTemporaryDir dir;
    Editor e;
    e.dlg->openFile(writeMenu(dir, QStringLiteral("menu.strdef")));
    FindBar* bar = e.dlg->tools()->findBar();
    bar->open();
    QVERIFY(!bar->findNext());  // nothing asked for yet
    bar->onlyFindings()->setChecked(true);
    QCOMPARE(bar->matchCount(), size_t(1));
    QVERIFY(bar->findNext());
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(1));
    // With a text, both must hold.
    bar->field()->setText(QStringLiteral("Aus"));
    QCOMPARE(bar->matchCount(), size_t(0));
    bar->onlyFindings()->setChecked(false);
    QCOMPARE(bar->matchCount(), size_t(2));
}

void QualityEditorTest::spellingInTheTranslationBox() {
    QTemporaryDir dir;
    Editor e;
    e.dlg->openFile(writeMenu(dir, QStringLiteral("menu_de.strdef")));  // German from the name
    QCOMPARE(quality(e)->state().language(), QStringLiteral("de"));
    QCOMPARE(markedIds(e), (QList<uint16_t>{1, 4}));
    QCOMPARE(mark(e, 4, Qt::ToolTipRole).toString(), QStringLiteral("spelling: unknown word: verbindne"));

    // "Quorbox" is a word of the default text: never underlined.
    e.clickItem(itemOf(e, 4));
    QCOMPARE(underlined(e), (QList<QPair<int, int>>{{8, 9}}));
    // For the README: QUORVEL_SCREENSHOT=FILE.png keeps a picture of the window at this point.
    if (const QString shot = qEnvironmentVariable("QUORVEL_SCREENSHOT"); !shot.isEmpty()) {
        e.dlg->treeView()->expandAll();
        QVERIFY(e.dlg->grab().save(shot));
    }
    QMenu* box = nullptr;
    std::unique_ptr<QMenu> menu;
    {
        QPlainTextEdit* edit = e.box(IDC_TRANSLATION);
        QTextCursor c(edit->document());
        c.setPosition(10);
        menu.reset(quality(e)->translationMenu(edit->cursorRect(c).center()));
        box = menu.get();
    }
    QAction* suggestion = actionNamed(box, QStringLiteral("verbinde"));
    QVERIFY2(suggestion, "a suggestion for verbindne");
    QVERIFY(actionNamed(box, QStringLiteral("Add to my dictionary")));
    suggestion->trigger();
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Quorbox verbinde"));
    QVERIFY(underlined(e).isEmpty());
    QVERIFY(status(e)->checksText().indexOf(QStringLiteral("spelling")) < 0);

    // A word of one's own, added from the menu, is known from then on.
    e.box(IDC_TRANSLATION)->moveCursor(QTextCursor::End);
    e.type(IDC_TRANSLATION, QStringLiteral(" Zentralix"));
    QCOMPARE(underlined(e), (QList<QPair<int, int>>{{17, 9}}));
    QPlainTextEdit* edit = e.box(IDC_TRANSLATION);
    QTextCursor c(edit->document());
    c.setPosition(20);
    menu.reset(quality(e)->translationMenu(edit->cursorRect(c).center()));
    actionNamed(menu.get(), QStringLiteral("Add to my dictionary"))->trigger();
    QVERIFY(underlined(e).isEmpty());
    const QString words = config_.filePath(QStringLiteral("quorvel/words-de_DE.txt"));
    QVERIFY(readFile(words).contains("Zentralix\n"));

    // Taken back from the box's menu: unknown again, and out of the list.
    menu.reset(quality(e)->translationMenu(edit->cursorRect(c).center()));
    QAction* undo = actionNamed(menu.get(), QStringLiteral("Undo adding \u201CZentralix\u201D to my dictionary"));
    QVERIFY(undo);
    undo->trigger();
    QCOMPARE(underlined(e), (QList<QPair<int, int>>{{17, 9}}));
    QVERIFY(!readFile(words).contains("Zentralix"));
}

// The spelling underline is repainted whenever a string is shown; that is no typing, and a
// translation not marked translated (a draft for review) stays unmarked when it is only looked at.
void QualityEditorTest::aDraftShownStaysADraft() {
    QTemporaryDir dir;
    Editor e;
    e.dlg->openFile(writeMenu(dir, QStringLiteral("menu_de.strdef"), 4));
    QVERIFY(quality(e)->state().speller());
    e.clickItem(itemOf(e, 4));
    QCOMPARE(underlined(e), (QList<QPair<int, int>>{{8, 9}}));
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    e.clickItem(itemOf(e, 5));
    QCOMPARE(e.dlg->table().find(4)->translated, 0);
    QCOMPARE(e.dlg->table().find(4)->translation, std::u16string(u"Quorbox verbindne"));
}

void QualityEditorTest::languageIsRememberedAndAMissingDictionaryNoted() {
    QTemporaryDir dir;
    const QString file = writeMenu(dir, QStringLiteral("menu_de.strdef"));
    EditorSettings settings(dir.filePath(QStringLiteral("quorvel.conf")));
    {
        Editor e(Editor::withSettings(settings));
        e.dlg->openFile(file);
        QVERIFY(quality(e)->state().speller());
        std::unique_ptr<QMenu> menu(quality(e)->translationMenu(QPoint(1, 1)));
        actionNamed(menu.get(), QStringLiteral("Off"))->trigger();
        QVERIFY(!quality(e)->state().speller());
        QCOMPARE(markedIds(e), (QList<uint16_t>{1}));
    }
    {
        Editor e;  // nothing is remembered without settings
        e.dlg->openFile(file);
        QVERIFY(quality(e)->state().speller());
    }
    Editor e(Editor::withSettings(settings));
    e.dlg->openFile(file);
    QVERIFY(!quality(e)->state().speller());  // remembered for this file
    e.dlg->openFile(writeMenu(dir, QStringLiteral("menu_xx.strdef")));
    QCOMPARE(quality(e)->state().note(), QStringLiteral("no dictionary for \"xx\": spelling is off"));
    QVERIFY(status(e)->checksText().endsWith(quality(e)->state().note()));
    QCOMPARE(markedIds(e), (QList<uint16_t>{1}));
}

QTEST_MAIN(QualityEditorTest)
#include "quality_editor_test.moc"
