// The glossary in the editor: the file's own glossary beside it, the terms of the selected
// string listed and put into the translation box, the check "terms" marking a translation that
// lacks a term's translation, a term added from the selection, and the concordance.
#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/memory/ConcordanceWindow.h"
#include "app/memory/MemoryAssistant.h"
#include "app/quality/GlossaryPanel.h"
#include "app/quality/QualityPanel.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

class GlossaryEditorTest : public QObject {
    Q_OBJECT
private slots:
    void termsListedInsertedCheckedAndAdded();
    void concordanceFindsTheWordsInTheFile();
};

void GlossaryEditorTest::termsListedInsertedCheckedAndAdded() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sample.strdef"));
    writeFile(file, sampleBytes());
    const std::string csv = "source,target,forbidden,pos,note,dnt\r\nError,Fehler,,noun,,\r\nBye,Tsch\xC3\xBC\x73s,,,,\r\n";
    writeFile(file + QStringLiteral(".glossary.csv"), std::vector<uint8_t>(csv.begin(), csv.end()));
    Editor e;
    e.dlg->openFile(file);
    GlossaryPanel* glossary = e.dlg->tools()->glossary();
    QCOMPARE(glossary->index().size(), size_t(2));
    QVERIFY(glossary->line()->isVisible());

    // BYE: its term listed, Ctrl+1 puts its translation into the box.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QCOMPARE(glossary->shownTerms().size(), size_t(1));
    QVERIFY2(glossary->line()->text().contains(QStringLiteral("Bye \u2192 Tsch\u00FCss")), qPrintable(glossary->line()->text()));
    // The term marked where it stands in the default text.
    QCOMPARE(e.box(IDC_DEFAULT_TEXT)->extraSelections().size(), 1);
    QCOMPARE(e.box(IDC_DEFAULT_TEXT)->extraSelections().first().cursor.selectedText(), QStringLiteral("Bye"));
    glossary->insertTerm(0);
    QCOMPARE(e.box(IDC_TRANSLATION)->toPlainText(), QStringLiteral("Tsch\u00FCss"));

    // ERR translated without the term's translation: the check "terms" marks it.
    e.clickItem(e.find({u"Errors", u"ERR"}));
    e.box(IDC_TRANSLATION)->selectAll();
    e.type(IDC_TRANSLATION, QStringLiteral("Problem"));
    e.dlg->treeView()->setFocus();
    const StringQuality* q = e.dlg->tools()->quality()->state().findingsOf(4);
    QVERIFY(q);
    bool terms = false;
    for (const QualityFinding& f : q->findings) terms = terms || f.check == QualityCheck::Terms;
    QVERIFY(terms);

    // HELLO's default text and translation as a new term, kept in the file's glossary.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(glossary->addSelectionToGlossary(), QString());
    QCOMPARE(glossary->index().size(), size_t(3));
    QVERIFY(readFile(file + QStringLiteral(".glossary.csv")).contains("Hello,Hallo"));
}

void GlossaryEditorTest::concordanceFindsTheWordsInTheFile() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    MemoryAssistant* memory = e.dlg->memoryAssistant();
    memory->showConcordance(QStringLiteral("error"));
    QTreeWidget* results = memory->concordance()->results();
    QCOMPARE(results->topLevelItemCount(), 1);
    QCOMPARE(results->topLevelItem(0)->text(ConcordanceWindow::ColumnId), QStringLiteral("4"));
    QCOMPARE(results->topLevelItem(0)->text(ConcordanceWindow::ColumnTranslation), QStringLiteral("Fehler"));
    QVERIFY(results->topLevelItem(0)->text(ConcordanceWindow::ColumnSource).contains(QStringLiteral("\u00BBError\u00AB")));
    memory->showConcordance(QStringLiteral("err"));  // not inside a word
    QCOMPARE(results->topLevelItemCount(), 0);
}

QTEST_MAIN(GlossaryEditorTest)
#include "glossary_editor_test.moc"
