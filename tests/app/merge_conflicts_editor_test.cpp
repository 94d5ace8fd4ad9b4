// The conflicts of a three-way merge in the editor: a file `quorvel-cli merge3` left conflicted
// opens with its conflicts named and listed, each with the three versions, and they are resolved
// one by one until the conflict file is gone.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "CliTestSupport.h"
#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/ConflictsWindow.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"
#include "files/DefinitionFile.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

QString writeVariant(const QTemporaryDir& dir, const QString& name, std::u16string_view hello, std::u16string_view bye) {
    BlockTree tree;
    StringDefTable table;
    buildSample(tree, table);
    table.findOrInsert(1).translation = hello;
    table.findOrInsert(1).translated = 1;
    table.findOrInsert(2).translation = bye;
    table.findOrInsert(2).translated = 1;
    const QString file = dir.filePath(name);
    writeFile(file, encodeDefinitions(tree, table));
    return file;
}

}  // namespace

class MergeConflictsEditorTest : public QObject {
    Q_OBJECT
private slots:
    void conflictsOfAMergeAreListedAndResolvedOneByOne();
};

void MergeConflictsEditorTest::conflictsOfAMergeAreListedAndResolvedOneByOne() {
    QTemporaryDir dir;
    const QString base = writeVariant(dir, QStringLiteral("base.strdef"), u"Hallo", u"Tsch\u00FCss");
    const QString ours = writeVariant(dir, QStringLiteral("ours.strdef"), u"Hallo!", u"Auf Wiedersehen");
    const QString theirs = writeVariant(dir, QStringLiteral("theirs.strdef"), u"Servus", u"Ade");
    const QString merged = dir.filePath(QStringLiteral("merged.strdef"));
    const RunResult run = runCli({QStringLiteral("merge3"), base, ours, theirs, QStringLiteral("-o"), merged});
    QCOMPARE(run.exitCode, 1);  // conflicted
    QVERIFY(QFileInfo::exists(merged + QStringLiteral(".conflicts")));

    Editor e;
    e.dlg->openFile(merged);
    ConflictsWindow* window = e.dlg->tools()->conflicts();
    QCOMPARE(window->count(), size_t(2));
    QVERIFY(window->isVisible());
    QVERIFY2(e.dlg->tools()->statusLine()->noticeText().startsWith(QStringLiteral("2 conflict(s) of a merge")),
             qPrintable(e.dlg->tools()->statusLine()->noticeText()));
    QTreeWidgetItem* first = window->list()->topLevelItem(0);
    QCOMPARE(first->text(ConflictsWindow::ColumnBase), QStringLiteral("Hallo"));
    QCOMPARE(first->text(ConflictsWindow::ColumnOurs), QStringLiteral("Hallo!"));
    QCOMPARE(first->text(ConflictsWindow::ColumnTheirs), QStringLiteral("Servus"));
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(1));  // the string of the chosen conflict is shown

    // HELLO takes theirs; BYE keeps ours.
    QCOMPARE(window->useOtherOfSelected(), QString());
    QCOMPARE(std::u16string(e.def(1)->translation), std::u16string(u"Servus"));
    QCOMPARE(window->count(), size_t(1));
    // The next conflict is chosen, and its string shown.
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(2));
    QCOMPARE(e.box(ids::IDC_TRANSLATION)->toPlainText(), QStringLiteral("Auf Wiedersehen"));
    QVERIFY(QFileInfo::exists(merged + QStringLiteral(".conflicts")));  // one is left in it
    window->list()->setCurrentItem(window->list()->topLevelItem(0));
    QCOMPARE(window->keepSelected(), QString());
    QCOMPARE(window->count(), size_t(0));
    QVERIFY(!QFileInfo::exists(merged + QStringLiteral(".conflicts")));
    QVERIFY(e.dlg->close());

    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(QFile::encodeName(merged).toStdString(), tree, table).ok());
    QCOMPARE(std::u16string(table.find(1)->translation), std::u16string(u"Servus"));
    QCOMPARE(std::u16string(table.find(2)->translation), std::u16string(u"Auf Wiedersehen"));
}

QTEST_MAIN(MergeConflictsEditorTest)
#include "merge_conflicts_editor_test.moc"
