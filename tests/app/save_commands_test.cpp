// Saving without closing: Ctrl+S saves as closing does, Ctrl+Shift+S saves under another name
// that is the working file from then on, and a file that cannot be saved where it is says so
// when it opens and goes to Save As.
#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/document/FileLock.h"
#include "app/document/RecoveryFile.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

void trigger(Editor& e, const QString& name) {
    for (QAction* a : e.dlg->actions())
        if (a->objectName() == name) return a->trigger();
    QFAIL(qPrintable(QStringLiteral("no action ") + name));
}

std::u16string translationIn(const QString& file, uint16_t id) {
    BlockTree tree;
    StringDefTable table;
    if (!ReadDefinitions(QFile::encodeName(file).toStdString(), tree, table).ok()) return u"<unreadable>";
    const StringDef* def = table.find(id);
    return def ? std::u16string(def->translation) : u"<missing>";
}

std::filesystem::path pathOf(const QString& file) { return QFile::encodeName(file).toStdString(); }

}  // namespace

class SaveCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testStateFolder(); }
    void saveWritesWithoutClosing();
    void saveAsMovesTheWorkingFile();
    void aFileThatMayNotBeSavedOverGoesToSaveAs();
};

void SaveCommandsTest::saveWritesWithoutClosing() {
    QTemporaryDir dir;
    Editor e;
    const QString file = openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Ciao"));
    QVERIFY(e.dlg->windowTitle().contains(QLatin1Char('*')));
    trigger(e, QStringLiteral("save"));  // also with the text still in the box
    QCOMPARE(translationIn(file, 2), std::u16string(u"Ciao"));
    QVERIFY(!e.dlg->windowTitle().contains(QLatin1Char('*')));
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".bck1")));
    QCOMPARE(e.dlg->tools()->statusLine()->noticeText(), QStringLiteral("Saved \"%1\"").arg(file));
    QVERIFY(!std::filesystem::exists(recovery::fileFor(pathOf(file))));  // nothing left to recover
    QVERIFY(e.dlg->isVisible());
}

void SaveCommandsTest::saveAsMovesTheWorkingFile() {
    QTemporaryDir dir;
    Editor e;
    const QString file = openSample(e, dir);
    const QByteArray before = readFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Ciao"));
    const QString copy = dir.filePath(QStringLiteral("copy.strdef"));
    e.hooks.saveAnswers = {copy};
    trigger(e, QStringLiteral("saveAs"));
    QCOMPARE(e.hooks.lastSaveSuggestion, file);
    QCOMPARE(e.dlg->fileName(), copy);
    QCOMPARE(translationIn(copy, 2), std::u16string(u"Ciao"));
    QCOMPARE(readFile(file), before);  // the first file keeps its bytes, and is no longer locked
    QVERIFY(!QFileInfo::exists(QFile::decodeName(FileLock::lockFileOf(pathOf(file)).c_str())));
    QVERIFY(QFileInfo::exists(QFile::decodeName(FileLock::lockFileOf(pathOf(copy)).c_str())));
    // Later work is kept for the new file, and the close saves it there.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.type(IDC_TRANSLATION, QStringLiteral("!"));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QVERIFY(std::filesystem::exists(recovery::fileFor(pathOf(copy))));
    QVERIFY(e.dlg->close());
    QCOMPARE(readFile(file), before);
    QVERIFY(translationIn(copy, 1).find(u'!') != std::u16string::npos);
}

void SaveCommandsTest::aFileThatMayNotBeSavedOverGoesToSaveAs() {
    QTemporaryDir dir;
    std::vector<uint8_t> bytes = sampleBytes();
    bytes[bytes.size() - 8] = 1;  // foni: the header forbids saving over it
    const QString file = dir.filePath(QStringLiteral("locked.strdef"));
    writeFile(file, bytes);
    Editor e;
    e.dlg->openFile(file);
    e.hooks.messages.clear();  // the warning of the header
    QVERIFY(e.dlg->isReadOnly());
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Ciao"));
    const QString mine = dir.filePath(QStringLiteral("mine.strdef"));
    e.hooks.saveAnswers = {mine};
    trigger(e, QStringLiteral("save"));
    QCOMPARE(e.hooks.saveDialogs, 1);
    QCOMPARE(e.dlg->fileName(), mine);
    QVERIFY(!e.dlg->isReadOnly());
    QCOMPARE(translationIn(mine, 2), std::u16string(u"Ciao"));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())), readFile(file));
    QVERIFY(e.dlg->close());
    QVERIFY(e.hooks.choiceQuestions.isEmpty());  // nothing left to ask about
}

QTEST_MAIN(SaveCommandsTest)
#include "save_commands_test.moc"
