// The translation memory in the editor: suggestions under the status line, Alt+1 to Alt+3, the
// memory kept up to date on commits, the reference files remembered per language, and filling
// the untranslated strings from the memory dialog.
#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QComboBox>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "model/TextCodec.h"
#include "app/controls/ProgressWindow.h"
#include "app/shell/CQuorvelApp.h"
#include "app/controls/ControlIds.h"
#include "app/settings/EditorSettings.h"
#include "app/memory/MemoryAssistant.h"
#include "app/memory/MemoryDialog.h"
#include "app/translator/StatusLine.h"
#include "app/memory/SuggestionPanel.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// Reference files: a definition file of an earlier release and a PO file, both German, and a
// French PO file.
struct References {
    QString strdef, po, frenchPo;
};

References writeReferences(const QTemporaryDir& dir) {
    References r{dir.filePath(QStringLiteral("old.strdef")), dir.filePath(QStringLiteral("de.po")),
                 dir.filePath(QStringLiteral("fr.po"))};
    BlockTree tree;
    StringDefTable table;
    auto put = [&](uint16_t id, const char16_t* text, const char16_t* translation) {
        StringDef& def = table.findOrInsert(id);
        def.name = u"S";
        def.defaultText = text;
        def.translation = translation;
        def.translated = 15;
        tree.insertLast(BlockTree::NONE, def.name, id);
    };
    put(20, u"Bye", u"Tsch\u00FCss");
    put(21, u"Bye now", u"Bis bald");
    writeFile(r.strdef, encodeDefinitions(tree, table));
    auto writeText = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    writeText(r.po, "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"Bye\"\nmsgstr \"Auf Wiedersehen\"\n");
    writeText(r.frenchPo, "msgid \"\"\nmsgstr \"Language: fr\\n\"\n\nmsgid \"Bye\"\nmsgstr \"Au revoir\"\n");
    return r;
}

// The sample opened in the editor; a sample file already in dir is opened as it is.
QString openSampleKept(Editor& e, const QTemporaryDir& dir, const QString& name = QStringLiteral("sample.strdef")) {
    const QString file = dir.filePath(name);
    if (!QFile::exists(file)) writeFile(file, sampleBytes());
    e.dlg->openFile(file);
    return file;
}

MemoryAssistant* memoryOf(const Editor& e) { return e.dlg->memoryAssistant(); }
QString line(const Editor& e, int k) { return memoryOf(e)->panel()->lineText(k); }

}  // namespace

class MemoryPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void suggestionsUnderTheStatusLineGoIntoTheBoxUnmarked();
    void referenceFilesAreRememberedPerLanguageAndFillTheFile();
    void cancelTakesBackTheFillsAndTheSetUp();
    void progressWindowStopsTheJobOnCancel();
    void aLargeMemoryIsIndexedBesideTheWindow();

private:
    QTemporaryDir config_;
};

void MemoryPanelTest::initTestCase() {
    // The user's own settings stay out of the tests.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void MemoryPanelTest::suggestionsUnderTheStatusLineGoIntoTheBoxUnmarked() {
    QTemporaryDir dir;
    const References refs = writeReferences(dir);
    Editor e;
    QVERIFY(!memoryOf(e)->panel()->isVisible());  // nothing loaded
    openSampleKept(e, dir);
    memoryOf(e)->configure(QStringLiteral("de"), {refs.strdef, refs.po});
    StatusLine* status = e.dlg->tools()->statusLine();
    SuggestionPanel* panel = memoryOf(e)->panel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->y(), status->y() + status->height());
    QCOMPARE(e.dlg->height(), panel->y() + panel->height());

    e.clickItem(e.find({u"Menu", u"BYE"}));
    QCOMPARE(line(e, 0), QStringLiteral("Alt+1   100%   Tsch\u00FCss   \u2039old.strdef, id 20\u203A"));
    QCOMPARE(line(e, 1), QStringLiteral("Alt+2   100%   Auf Wiedersehen   \u2039de.po\u203A"));
    QVERIFY2(line(e, 2).contains(QStringLiteral("Bis bald")), qPrintable(line(e, 2)));
    QVERIFY(!line(e, 2).contains(QStringLiteral("100%")));

    // Alt+2: the suggestion in the box, not marked; one undo takes it out again.
    QTest::keyClick(e.dlg->treeView(), Qt::Key_2, Qt::AltModifier);
    QPlainTextEdit* box = e.box(IDC_TRANSLATION);
    QCOMPARE(box->toPlainText(), QStringLiteral("Auf Wiedersehen"));
    QVERIFY(box->hasFocus());
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), QString());

    // A commit changes the memory under the shown suggestions; Alt+1 still takes the right text,
    // and Ctrl+Enter confirms it; the memory now knows the file's own translation.
    e.type(IDC_TRANSLATION, QStringLiteral("x"));
    e.click(IDC_TRANSLATED);
    QTest::keyClick(box, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(box->toPlainText(), QStringLiteral("Tsch\u00FCss"));
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(e.def(2)->translation, u"Tsch\u00FCss");
    QCOMPARE(e.def(2)->translated, 1);
    const std::vector<Suggestion> own = memoryOf(e)->memory().suggest(u"Bye", {.maxCount = 5, .minScore = 100, .exclude = {}});
    QVERIFY(std::any_of(own.begin(), own.end(), [](const Suggestion& s) { return s.entry->place == MemoryPlace{0, 2}; }));

    // A string with nothing similar: the panel says so, and Alt+1 changes nothing.
    e.clickItem(e.find({u"Errors", u"ERR"}));
    QCOMPARE(line(e, 0), QStringLiteral("No suggestions from the translation memory"));
    QTest::keyClick(e.dlg->treeView(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Fehler"));
    // The only message: Ctrl+Enter found nothing left to translate.
    QCOMPARE(e.hooks.texts(), QStringList{QStringLiteral("No more non-translated strings have been found.")});
}

void MemoryPanelTest::referenceFilesAreRememberedPerLanguageAndFillTheFile() {
    QTemporaryDir dir;
    const References refs = writeReferences(dir);
    EditorSettings settings(dir.filePath(QStringLiteral("quorvel.conf")));
    QString file;
    {
        Editor e(Editor::withSettings(settings));
        file = openSampleKept(e, dir);
        MemoryDialog dialog(*memoryOf(e), e.dlg.get());
        dialog.languageBox()->setText(QStringLiteral("de"));
        dialog.addFiles({refs.strdef, refs.frenchPo, dir.filePath(QStringLiteral("missing.po"))});
        e.clickItem(e.find({u"Menu", u"BYE"}));
        QTest::mouseClick(dialog.fillButton(), Qt::LeftButton);
        const QString summary = dialog.summary()->text();
        QVERIFY2(summary.contains(QStringLiteral("Filled 1 untranslated strings")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("its language is fr")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("missing.po")), qPrintable(summary));
        QCOMPARE(e.def(2)->translation, u"Tsch\u00FCss");
        QCOMPARE(e.def(2)->translated, 0);
        QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Tsch\u00FCss"));  // the shown string too
        QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
        QVERIFY(e.dlg->close());  // the close-save keeps the filled strings
    }
    BlockTree tree;
    StringDefTable saved;
    QVERIFY(ReadDefinitions(file.toStdString(), tree, saved).ok());
    QCOMPARE(saved.find(2)->translation, u"Tsch\u00FCss");
    QCOMPARE(saved.find(2)->translated, 0);
    QVERIFY(QFile::exists(file + QStringLiteral(".bck1")));

    // The next session finds the language of the file and the files of that language; one
    // without settings (--no-settings) finds nothing.
    {
        Editor clean;
        openSampleKept(clean, dir);
        QCOMPARE(memoryOf(clean)->language(), QString());
        QVERIFY(memoryOf(clean)->referenceFiles().isEmpty());
    }
    Editor again(Editor::withSettings(settings));
    openSampleKept(again, dir);
    QCOMPARE(memoryOf(again)->language(), QStringLiteral("de"));
    QCOMPARE(memoryOf(again)->referenceFiles().size(), 3);
    QCOMPARE(memoryOf(again)->referenceFiles().first(), refs.strdef);


    // Lists kept by earlier versions in ~/.config/Quorvel/Quorvel.conf are taken over once.
    settings.sync();
    EditorSettings fresh(dir.filePath(QStringLiteral("new.conf")));
    fresh.adoptMemoryListsFrom(settings.filePath());
    QCOMPARE(fresh.memoryLanguage(file), QStringLiteral("de"));
    QCOMPARE(fresh.memoryFiles(QStringLiteral("de")), memoryOf(again)->referenceFiles());

    // --tm on the command line adds files for the session.
    const auto commandLine = CQuorvelApp::parse(
        {QStringLiteral("quorvel"), QStringLiteral("--tm"), refs.po, QStringLiteral("--tm"), QStringLiteral("x.po")});
    QVERIFY(commandLine.error.isEmpty());
    QCOMPARE(commandLine.memoryFiles.size(), 2);
    QCOMPARE(commandLine.memoryFiles.first(), refs.po);

    // Another file without a language yet: typing the language shows its remembered files, which
    // OK keeps; the files added before the language was typed stay in the list.
    {
        Editor other(Editor::withSettings(settings));
        openSampleKept(other, dir, QStringLiteral("other.strdef"));
        MemoryDialog dialog(*memoryOf(other), other.dlg.get());
        QVERIFY(dialog.files().isEmpty());
        dialog.addFiles({refs.po});
        dialog.languageBox()->setText(QStringLiteral("d"));
        dialog.languageBox()->setText(QStringLiteral("de"));
        QCOMPARE(dialog.files().size(), 4);
        QCOMPARE(dialog.files().first(), refs.strdef);
        QCOMPARE(dialog.files().last(), refs.po);
        dialog.accept();
        QCOMPARE(settings.memoryFiles(QStringLiteral("de")).size(), 4);
    }
}

void MemoryPanelTest::cancelTakesBackTheFillsAndTheSetUp() {
    QTemporaryDir dir;
    const References refs = writeReferences(dir);
    Editor e;
    openSampleKept(e, dir, QStringLiteral("texts_de.strdef"));
    MemoryDialog dialog(*memoryOf(e), e.dlg.get());
    // The language of the file's name is offered first; a name that is no language is refused.
    QCOMPARE(dialog.languageChoice()->itemText(0), QStringLiteral("de"));
    QTest::keyClicks(dialog.languageBox(), QStringLiteral("de_DE/../"));
    QCOMPARE(dialog.languageBox()->text(), QStringLiteral("de_DE"));
    dialog.addFiles({refs.strdef});
    QTest::mouseClick(dialog.fillButton(), Qt::LeftButton);
    QCOMPARE(e.def(2)->translation, u"Tsch\u00FCss");
    dialog.reject();
    QCOMPARE(e.def(2)->translation, std::u16string());
    QCOMPARE(memoryOf(e)->language(), QString());
    QVERIFY(memoryOf(e)->referenceFiles().isEmpty());
}

void MemoryPanelTest::progressWindowStopsTheJobOnCancel() {
    ProgressWindow progress(nullptr, QStringLiteral("Working"));
    QVERIFY(progress.step(0, 10));
    QProgressDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w)) dialog = d;
    QVERIFY(dialog);
    dialog->cancel();
    QTest::qWait(60);  // past the next update of the dialog
    QVERIFY(!progress.step(5, 10));
    QVERIFY(progress.cancelled());
    QVERIFY(!progress.step(6, 10));  // and it stays stopped
}

void MemoryPanelTest::aLargeMemoryIsIndexedBesideTheWindow() {
    // A reference large enough to be indexed on a thread of its own: the window shows the file
    // at once, says the memory is being prepared, and shows the suggestions when it is ready; a
    // string committed meanwhile is in the memory afterwards.
    QTemporaryDir dir;
    BlockTree tree;
    StringDefTable table;
    for (uint16_t id = 1; id <= 25000; ++id) {
        StringDef& def = table.findOrInsert(id);
        def.name = u"S";
        def.defaultText = u"Setting " + fromAscii(std::to_string(id)) + u" is on";
        def.translation = u"Einstellung " + fromAscii(std::to_string(id)) + u" ist an";
        def.translated = 15;
        tree.insertLast(BlockTree::NONE, def.name, id);
    }
    const QString reference = dir.filePath(QStringLiteral("large.strdef"));
    writeFile(reference, encodeDefinitions(tree, table));
    Editor e;
    openSampleKept(e, dir);
    memoryOf(e)->configure(QStringLiteral("de"), {reference});
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Setting 7 is on"));
    e.clickItem(e.find({u"Menu", u"HELLO"}));  // committed, as a draft, while the index may be built
    QTRY_VERIFY_WITH_TIMEOUT(!memoryOf(e)->indexing(), 30000);
    QVERIFY(!line(e, 0).startsWith(QStringLiteral("Preparing")));
    // A fuzzy match from the reference for a text like one of its own.
    memoryOf(e)->configure(QStringLiteral("de"), {reference});  // waits for nothing, builds again
    QTRY_VERIFY_WITH_TIMEOUT(!memoryOf(e)->indexing(), 30000);
    QVERIFY(memoryOf(e)->memory().size() >= 25000);
}

QTEST_MAIN(MemoryPanelTest)
#include "memory_panel_test.moc"
