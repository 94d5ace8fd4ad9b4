// The additions for translators, driven on the real dialog: the status line (progress and the
// device checks of the text being typed), the marks of problem strings in the tree and their
// agreement with quorvel-cli check, and the report of a merge.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "CliTestSupport.h"
#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/MergeReportWindow.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"
#include "files/DefinitionFile.h"
#include "font/StringChecks.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

StatusLine* status(const Editor& e) { return e.dlg->tools()->statusLine(); }
QString progress(const Editor& e) { return status(e)->progressText(); }
uint16_t selectedId(const Editor& e) { return e.dlg->currentDef() ? e.dlg->currentDef()->id : 0; }


void chooseDejaVu(Editor& e) {
    FontChoice choice;
    choice.faceName = "DejaVu Sans";
    e.hooks.fontAnswers.append(choice);
    e.click(IDC_CHOOSE_FONT);
    QVERIFY(e.dlg->renderedFont());
}

// The mark data of the first tree item of a string.
QVariant mark(const Editor& e, uint16_t id, int role) {
    const BlockTree& tree = e.dlg->blockTree();
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
        if (tree.data(i) == id) return e.dlg->treeModel()->data(e.dlg->treeModel()->indexOf(i), role);
    return {};
}

QSet<uint16_t> markedIds(const Editor& e) {
    QSet<uint16_t> ids;
    const BlockTree& tree = e.dlg->blockTree();
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i)) {
        const QModelIndex index = e.dlg->treeModel()->indexOf(i);
        const bool marked = e.dlg->treeModel()->data(index, Qt::DecorationRole).isValid();
        // Icon, colour and tooltip go together.
        if (marked != e.dlg->treeModel()->data(index, Qt::ToolTipRole).isValid() ||
            marked != e.dlg->treeModel()->data(index, Qt::ForegroundRole).isValid())
            qWarning("item %u: marks disagree", tree.data(i));
        if (marked) ids.insert(static_cast<uint16_t>(tree.data(i)));
    }
    return ids;
}

// The ids quorvel-cli check calls problems.
QSet<uint16_t> cliProblemIds(const QString& file, const QStringList& extra) {
    const RunResult cli = runCli(QStringList{QStringLiteral("check"), file, QStringLiteral("--json")} + extra);
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(cli.out)).object();
    QSet<uint16_t> ids;
    for (const QJsonValue& s : doc.value(QStringLiteral("strings")).toArray())
        if (s.toObject().value(QStringLiteral("problem")).toBool())
            ids.insert(static_cast<uint16_t>(s.toObject().value(QStringLiteral("id")).toInt()));
    return ids;
}

// The newer release of the sample: BYE removed, ERR with a new default text, NEW added, HELLO
// coming untranslated.
QString writeNewerSample(const QTemporaryDir& dir, const QString& name) {
    BlockTree tree;
    StringDefTable table;
    SampleItems s = buildSample(tree, table);
    tree.remove(s.bye);
    tree.insertLast(s.errors, u"NEW", 5);
    StringDefTable incoming;
    for (auto& [id, d] : table)
        if (id != 2) incoming.findOrInsert(id) = d;
    incoming.find(1)->translation = u"Servus";
    incoming.find(1)->translated = 0;
    incoming.find(4)->defaultText = u"Failure";
    incoming.findOrInsert(5).name = u"NEW";
    incoming.find(5)->defaultText = u"New";
    incoming.ver = 0x0103;
    const QString file = dir.filePath(name);
    writeFile(file, encodeDefinitions(tree, incoming));
    return file;
}

QTreeWidgetItem* entryOf(QTreeWidget* list, uint16_t id) {
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if ((*it)->data(MergeReportWindow::ColumnId, MergeReportWindow::IdRole).toUInt() == id &&
            (*it)->data(MergeReportWindow::ColumnId, MergeReportWindow::IdRole).isValid())
            return *it;
    return nullptr;
}

}  // namespace

class ExtrasStatusMergeTest : public QObject {
    Q_OBJECT
private slots:
    void progressFollowsCommitsFlagsAndOpen();
    void deviceChecksOfTheTextBeingTyped();
    void treeMarksAgreeWithTheBatchCheck();
    void mergeReportListsTheChangesAndSelectsTheirStrings();
    void draftsTheMergeDidNotCarryOverComeBack();
};

void ExtrasStatusMergeTest::progressFollowsCommitsFlagsAndOpen() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    QVERIFY(status(e)->isVisible());
    QCOMPARE(progress(e), QStringLiteral("3 of 4 translated (75%)"));
    QVERIFY(status(e)->checksText().isEmpty());  // nothing selected

    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Tsch\u00FCss"));
    QCOMPARE(progress(e), QStringLiteral("3 of 4 translated (75%)"));  // typed, not yet kept
    e.dlg->treeView()->setFocus();
    QCOMPARE(progress(e), QStringLiteral("4 of 4 translated (100%)"));
    e.click(IDC_TRANSLATED);  // unchecked: at once
    QCOMPARE(progress(e), QStringLiteral("3 of 4 translated (75%)"));

    // Another file: its own count.
    StringDefTable table;
    BlockTree tree;
    for (uint16_t id = 1; id <= 3; ++id) {
        table.findOrInsert(id).defaultText = u"Text";
        tree.insertLast(BlockTree::NONE, u"S", id);
    }
    table.find(2)->translation = u"Text";
    table.find(2)->translated = 15;
    const QString other = dir.filePath(QStringLiteral("other.strdef"));
    writeFile(other, encodeDefinitions(tree, table));
    e.dlg->openFile(other);
    QCOMPARE(progress(e), QStringLiteral("1 of 3 translated (33%)"));
}

void ExtrasStatusMergeTest::deviceChecksOfTheTextBeingTyped() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QCOMPARE(status(e)->checksText(), QStringLiteral("No font chosen"));
    e.type(IDC_TRANSLATION, QStringLiteral("\u00E4"));
    QCOMPARE(status(e)->checksText(), QStringLiteral("No font chosen \u00B7 Beyond the built-in set: \u00E4 (U+00E4)"));
    QVERIFY(!status(e)->showsProblem());
    QVERIFY(!status(e)->findChild<QLabel*>(QStringLiteral("problemIcon"))->isVisible());

    chooseDejaVu(e);
    const RenderedFont* font = e.dlg->renderedFont();
    QCOMPARE(status(e)->checksText(), QStringLiteral("Width %1 px \u00B7 Beyond the built-in set: \u00E4 (U+00E4)")
                                          .arg(textWidth(*font, u"\u00E4")));
    QVERIFY(textWidth(*font, u"\u00E4") > 0);

    // A character the last render has not seen is rendered as it is typed, in the same face.
    e.type(IDC_TRANSLATION, QStringLiteral("\u0107"));
    QVERIFY2(status(e)->checksText().contains(QStringLiteral("Not rendered yet: \u0107 (U+0107)")), qPrintable(status(e)->checksText()));
    QTRY_VERIFY2(!status(e)->checksText().contains(QStringLiteral("Not rendered yet")), qPrintable(status(e)->checksText()));
    QVERIFY(textWidth(*e.dlg->renderedFont(), u"\u0107") > 0);
    QTest::keyClick(e.box(IDC_TRANSLATION), Qt::Key_Backspace);

    // A character the glyphs do not hold yet, then one the font lacks once rendered.
    e.type(IDC_TRANSLATION, QStringLiteral("\uE000"));
    QVERIFY2(status(e)->checksText().contains(QStringLiteral("Not rendered yet: U+E000")),
             qPrintable(status(e)->checksText()));
    QVERIFY(!status(e)->showsProblem());
    chooseDejaVu(e);  // leaving the box kept the text; the new glyphs hold it
    QCOMPARE(e.def(2)->translation, std::u16string(u"\u00E4\uE000"));
    QVERIFY2(status(e)->checksText().contains(QStringLiteral("The font lacks U+E000")), qPrintable(status(e)->checksText()));
    QVERIFY(status(e)->showsProblem());
    QVERIFY(status(e)->findChild<QLabel*>(QStringLiteral("problemIcon"))->isVisible());

    // The tree marks BYE for it, and only BYE.
    QVERIFY(mark(e, 2, Qt::ToolTipRole).toString().contains(QStringLiteral("the font lacks U+E000")));
    QCOMPARE(markedIds(e), QSet<uint16_t>{2});
    // Unchecked, BYE shows its default text "Bye": no problem, no mark.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.click(IDC_TRANSLATED);
    QVERIFY(!status(e)->showsProblem());
    QVERIFY(markedIds(e).isEmpty());
}

void ExtrasStatusMergeTest::treeMarksAgreeWithTheBatchCheck() {
    QTemporaryDir dir;
    StringDefTable table;
    BlockTree tree;
    auto put = [&](uint16_t id, std::u16string text, std::u16string translation = {}) {
        StringDef& d = table.findOrInsert(id);
        d.name = u"S" + d.idText();
        d.defaultText = std::move(text);
        d.translation = std::move(translation);
        d.translated = d.translation.empty() ? 0 : 1;
        tree.insertLast(BlockTree::NONE, d.name, id);
    };
    put(1, u"Plain");
    put(2, u"Gr\u00FC\u00DFe");                          // beyond the set: information only
    put(3, u"Private \uE000");                           // the font lacks it
    put(4, std::u16string(1500, u'x'));                  // longer than the device keeps
    put(5, u"Fine", u"\u0416\u0418\uE001");              // a translation the font partly lacks
    put(6, u"\uE002", u"Ersetzt");                       // only the unused default text lacks it
    const QString file = dir.filePath(QStringLiteral("marks.strdef"));
    writeFile(file, encodeDefinitions(tree, table));

    Editor e;
    e.dlg->openFile(file);
    QCOMPARE(markedIds(e), (QSet<uint16_t>{4}));
    QCOMPARE(markedIds(e), cliProblemIds(file, {}));
    QVERIFY(mark(e, 4, Qt::ToolTipRole).toString().contains(QStringLiteral("1,500 units, the device keeps only the first 1,023")));

    chooseDejaVu(e);
    QCOMPARE(markedIds(e), (QSet<uint16_t>{3, 4, 5}));
    QCOMPARE(markedIds(e), cliProblemIds(file, {QStringLiteral("--font"), QStringLiteral("DejaVu Sans")}));
    QCOMPARE(mark(e, 5, Qt::ToolTipRole).toString(), QStringLiteral("the font lacks U+E001"));

    // The selected long string: its checks in the status line as well.
    e.clickItem(e.find({u"S4"}));
    QVERIFY(status(e)->showsProblem());
    QVERIFY(status(e)->checksText().startsWith(QStringLiteral("Width ")));
    QVERIFY(status(e)->checksText().contains(QStringLiteral("1,500 units")));
}

void ExtrasStatusMergeTest::mergeReportListsTheChangesAndSelectsTheirStrings() {
    QTemporaryDir dir;
    Editor e;
    // ERR (4) gets another default text and BYE (2) is removed: their acceptances go; HELLO's stays.
    const QString accepted = dir.filePath(QStringLiteral("sample.strdef.accepted"));
    const std::string acceptances = "1 placeholders\n2 length\n4 placeholders\n";
    writeFile(accepted, std::vector<uint8_t>(acceptances.begin(), acceptances.end()));
    openSample(e, dir);
    MergeReportWindow* report = e.dlg->tools()->mergeReport();
    QVERIFY(!report->isVisible());
    const QString newer = writeNewerSample(dir, QStringLiteral("newer.strdef"));
    // ERR gets another translation, left for review: a draft, which the merge does not carry over
    // (the newer release brings ERR's earlier translation).
    e.clickItem(e.find({u"Errors", u"ERR"}));
    e.box(IDC_TRANSLATION)->selectAll();
    e.type(IDC_TRANSLATION, QStringLiteral("St\u00F6rung"));
    e.click(IDC_TRANSLATED);
    QVERIFY(!e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    // Meanwhile a second editor (or a pull) accepted another finding: it stays.
    QFile other(accepted);
    QVERIFY(other.open(QIODevice::Append));
    other.write("1 length\n");
    other.close();
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));
    e.hooks.fileAnswers = {newer};
    e.click(IDC_MERGE);
    QVERIFY(e.hooks.messages.isEmpty());

    QVERIFY(report->isVisible());
    QVERIFY(!report->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::activeWindow(), e.dlg.get());  // the keyboard stays with the translator
    // The draft was typed here and never saved: it is in no file but the one the merge kept
    // before it replaced the definitions, which the report names.
    const QString summary = report->summary()->text();
    const QString lead = QStringLiteral("Merged version 1.03 into 1.02: 1 new string, 1 removed, 1 with a changed default "
                                        "text (now untranslated), 1 translation not marked translated and not carried "
                                        "over (kept in \"");
    QVERIFY2(summary.startsWith(lead), qPrintable(summary));
    QVERIFY2(summary.endsWith(QStringLiteral(".strdef\"). Choose an entry to select its string.")), qPrintable(summary));
    const QString kept = summary.mid(lead.size(), summary.indexOf(QLatin1Char('"'), lead.size()) - lead.size());
    {
        BlockTree keptTree;
        StringDefTable keptTable;
        QVERIFY(ReadDefinitions(QFile::encodeName(kept).toStdString(), keptTree, keptTable).ok());
        QCOMPARE(QString::fromStdU16String(std::u16string(keptTable.find(4)->translation)), QStringLiteral("St\u00F6rung"));
    }
    QTreeWidget* list = report->list();
    QCOMPARE(list->topLevelItemCount(), 4);
    QTreeWidgetItem* draftGroup = list->topLevelItem(3);
    QCOMPARE(draftGroup->text(0), QStringLiteral("Translation not marked translated, not carried over (1)"));
    QCOMPARE(draftGroup->childCount(), 1);
    QCOMPARE(draftGroup->child(0)->text(MergeReportWindow::ColumnId), QStringLiteral("4"));
    QCOMPARE(draftGroup->child(0)->text(MergeReportWindow::ColumnNew), QStringLiteral("translation: St\u00F6rung"));
    QTreeWidgetItem* changed = entryOf(list, 4);
    QVERIFY(changed);
    QCOMPARE(changed->text(MergeReportWindow::ColumnName), QStringLiteral("ERR"));
    QCOMPARE(changed->text(MergeReportWindow::ColumnOld), QStringLiteral("Error"));
    QCOMPARE(changed->text(MergeReportWindow::ColumnNew), QStringLiteral("Failure"));
    QCOMPARE(changed->parent()->text(0), QStringLiteral("Default text changed, now untranslated (1)"));
    QCOMPARE(entryOf(list, 5)->parent()->text(0), QStringLiteral("New (1)"));
    QCOMPARE(entryOf(list, 5)->text(MergeReportWindow::ColumnNew), QStringLiteral("New"));
    QCOMPARE(entryOf(list, 2)->parent()->text(0), QStringLiteral("Removed (1)"));
    QCOMPARE(entryOf(list, 2)->text(MergeReportWindow::ColumnOld), QStringLiteral("Bye"));
    QVERIFY(!entryOf(list, 1));  // same default text: not listed
    QCOMPARE(readFile(accepted), QByteArray("1 length\n1 placeholders\n"));
    // DEEP lost its blank flag when shown, HELLO kept its earlier translation, ERR is untranslated.
    QCOMPARE(progress(e), QStringLiteral("1 of 4 translated (25%)"));

    // Choosing an entry selects its string; a removed one has none to select.
    list->setCurrentItem(entryOf(list, 5));
    QCOMPARE(selectedId(e), uint16_t(5));
    list->setCurrentItem(changed);
    QCOMPARE(selectedId(e), uint16_t(4));
    QCOMPARE(e.box(IDC_DEFAULT_TEXT)->toPlainText(), QStringLiteral("Failure"));
    list->setCurrentItem(entryOf(list, 2));
    QCOMPARE(selectedId(e), uint16_t(4));

    // Closed, it comes back with Ctrl+Shift+M until the next merge or open.
    report->close();
    QVERIFY(!report->isVisible());
    QTest::keyClick(e.dlg->treeView(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(report->isVisible());

    // The next merge replaces it: the same release again changes nothing.
    QFile::copy(newer, dir.filePath(QStringLiteral("again.strdef")));
    e.hooks.fileAnswers = {dir.filePath(QStringLiteral("again.strdef"))};
    e.click(IDC_MERGE);
    QCOMPARE(report->summary()->text(), QStringLiteral("Merged version 1.03 into 1.03: no string is new or removed, "
                                                       "and no default text changed."));
    QCOMPARE(list->topLevelItemCount(), 0);

    // A release that brings its own marked translation of HELLO replaces the translator's: named.
    {
        BlockTree tree;
        StringDefTable table;
        QVERIFY(ReadDefinitions(std::filesystem::path(newer.toStdString()), tree, table).ok());
        table.find(1)->translation = u"Servus";
        table.find(1)->translated = 1;
        table.ver = 0x0104;
        writeFile(dir.filePath(QStringLiteral("own.strdef")), encodeDefinitions(tree, table));
    }
    e.hooks.fileAnswers = {dir.filePath(QStringLiteral("own.strdef"))};
    e.click(IDC_MERGE);
    // The first merge is not saved yet: the state it made is kept before this one replaces it.
    QVERIFY2(report->summary()->text().startsWith(
                 QStringLiteral("Merged version 1.04 into 1.03: 1 translation replaced by the merged file's own (kept in \"")),
             qPrintable(report->summary()->text()));
    QCOMPARE(entryOf(list, 1)->parent()->text(0), QStringLiteral("Translation replaced by the merged file's own (1)"));
    QCOMPARE(entryOf(list, 1)->text(MergeReportWindow::ColumnOld), QStringLiteral("translation: Hallo"));
    QCOMPARE(entryOf(list, 1)->text(MergeReportWindow::ColumnNew), QStringLiteral("now: Servus"));

    // Opening a file ends it.
    openSample(e, dir, QStringLiteral("second.strdef"));
    QVERIFY(!report->isVisible());
    QVERIFY(!report->hasReport());
    QTest::keyClick(e.dlg->treeView(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!report->isVisible());
    QVERIFY(e.hooks.messages.isEmpty());
}

// A draft the merge dropped comes back, unmarked, with one action of the report.
void ExtrasStatusMergeTest::draftsTheMergeDidNotCarryOverComeBack() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    const QString newer = writeNewerSample(dir, QStringLiteral("newer.strdef"));
    e.clickItem(e.find({u"Errors", u"ERR"}));
    e.box(IDC_TRANSLATION)->selectAll();
    e.type(IDC_TRANSLATION, QStringLiteral("St\u00F6rung"));
    e.click(IDC_TRANSLATED);  // a draft
    e.clickItem(e.find({u"Menu", u"Sub", u"DEEP"}));
    e.hooks.fileAnswers = {newer};
    e.click(IDC_MERGE);
    MergeReportWindow* report = e.dlg->tools()->mergeReport();
    QVERIFY(!report->lost().empty());
    bool lostDraft = false;
    for (const auto& l : report->lost()) lostDraft = lostDraft || (l.id == 4 && l.translation == u"St\u00F6rung");
    QVERIFY(lostDraft);
    // The string whose default text changed names its text before the merge while shown.
    e.clickItem(e.find({u"Errors", u"ERR"}));
    StatusLine* status = e.dlg->tools()->statusLine();
    QVERIFY2(status->noticeText().startsWith(QStringLiteral("Before the merge: \u201C")), qPrintable(status->noticeText()));
    QVERIFY(status->noticeText().contains(QStringLiteral("St\u00F6rung")));
    emit report->bringBack(report->lost());
    QCOMPARE(std::u16string(e.def(4)->translation), std::u16string(u"St\u00F6rung"));
    QCOMPARE(e.def(4)->translated, 0);
    QVERIFY(e.dlg->hasUnsavedChanges());
    QVERIFY(std::none_of(report->lost().begin(), report->lost().end(), [](const auto& l) { return l.id == 4; }));
    const size_t stillOffered = report->lost().size();

    // The report outlives the session, with what was brought back no longer offered.
    const QString file = e.dlg->fileName();
    QVERIFY(e.dlg->close());
    Editor again;
    again.dlg->openFile(file);
    MergeReportWindow* kept = again.dlg->tools()->mergeReport();
    QVERIFY(kept->hasReport());
    QVERIFY(!kept->isVisible());
    QCOMPARE(kept->lost().size(), stillOffered);
    QVERIFY(kept->summary()->text().startsWith(QStringLiteral("Merged version 1.03")));
    QCOMPARE(again.dlg->tools()->statusLine()->noticeText(), QStringLiteral("The report of the last merge is kept (Ctrl+Shift+M)"));
    QTest::keyClick(again.dlg->treeView(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(kept->isVisible());
    // Escape closes the report, not the editor.
    QTest::keyClick(kept->list(), Qt::Key_Escape);
    QVERIFY(!kept->isVisible());
    QVERIFY(again.dlg->isVisible());
}

QTEST_MAIN(ExtrasStatusMergeTest)
#include "extras_status_merge_test.moc"
