// Pixel budgets in the editor: set in the developer mode, measured as the translation is typed,
// named in the status line, marked in the tree, stepped through by the find bar's filter and
// drawn as the preview's frame; the same figures as the batch tool's check.
#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QtTest>

#include "CliTestSupport.h"
#include "DeviceTestSupport.h"
#include "app/device/CBitmapRect.h"
#include "app/quality/BudgetTracker.h"
#include "app/translator/FindBar.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"
#include "font/TextMeasure.h"
#include "quality/Budgets.h"

using namespace quorvel;
using namespace quorvel::testing;
using namespace quorvel::ids;

namespace {

QAction* budgetAction(Editor& e) {
    for (QAction* a : e.dlg->actions())
        if (a->objectName() == QStringLiteral("budget")) return a;
    return nullptr;
}

int64_t widthOf(const Editor& e, std::u16string_view text) { return measureText(*e.dlg->renderedFont(), text).width; }

}  // namespace

class QualityBudgetEditorTest : public QObject {
    Q_OBJECT
private slots:
    void aBudgetSetHereIsMeasuredWhileTyping();
    void onlyTheDeveloperModeSetsBudgets();
};

void QualityBudgetEditorTest::aBudgetSetHereIsMeasuredWhileTyping() {
    QTemporaryDir dir;
    Editor e(true);
    const QString file = openSample(e, dir);
    chooseFont(e);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    // The string gets a budget one pixel narrower than "Farewell" needs.
    const int64_t needed = widthOf(e, u"Farewell");
    e.hooks.budgetAnswers = {{BudgetAnswer::Kind::Set, static_cast<int>(needed - 1), 1}};
    budgetAction(e)->trigger();
    QCOMPARE(e.hooks.budgetQuestions, QStringList{QStringLiteral("string 2")});
    const BudgetsFile kept = readBudgets(budgetsPath(QFile::encodeName(file).toStdString()));
    QVERIFY(kept.ok());
    QVERIFY(kept.budgets.stringBudget(2));
    QCOMPARE(kept.budgets.stringBudget(2)->budget.width, static_cast<int>(needed - 1));

    // Typed, not committed: the status line measures the text in the box, the preview frames it.
    StatusLine* status = e.dlg->tools()->statusLine();
    e.box(IDC_TRANSLATION)->selectAll();
    e.type(IDC_TRANSLATION, QStringLiteral("Farewel"));
    QVERIFY2(status->checksText().contains(QStringLiteral(" px left of its %1 px").arg(needed - 1)), qPrintable(status->checksText()));
    QVERIFY(!status->showsProblem());
    e.type(IDC_TRANSLATION, QStringLiteral("l"));
    QVERIFY2(status->checksText().endsWith(QStringLiteral("1 px too wide for its %1 px").arg(needed - 1)),
             qPrintable(status->checksText()));
    QVERIFY(status->showsProblem());
    QCOMPARE(e.dlg->findChild<CBitmapRect*>()->budgetWidth(), static_cast<int>(needed - 1));

    // Committed (typing marked it translated): the tree marks it as a problem, and the find
    // bar's filter stops at it.
    QVERIFY(e.control<QCheckBox>(IDC_TRANSLATED)->isChecked());
    e.dlg->treeView()->setFocus();
    QVERIFY(e.dlg->tools()->budgets()->isOver(2));
    const QModelIndex bye = e.dlg->treeModel()->indexOf(e.find({u"Menu", u"BYE"}));
    QVERIFY2(bye.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("budget: 1 px too wide")),
             qPrintable(bye.data(Qt::ToolTipRole).toString()));
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    FindBar* find = e.dlg->tools()->findBar();
    find->open();
    find->onlyFindings()->setChecked(true);
    QVERIFY(find->findNext());
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(2));

    // The batch tool finds the same string over the same budget, once the file is saved.
    QVERIFY(e.dlg->close());
    const RunResult checked = runCli({QStringLiteral("check"), file, QStringLiteral("--font"), QStringLiteral("DejaVu Sans")});
    const std::string expected = "id 2 BYE: budget: 1 px too wide for its " + std::to_string(needed - 1) + " px";
    QVERIFY2(checked.out.find(expected) != std::string::npos, (checked.out + checked.err).c_str());
}

void QualityBudgetEditorTest::onlyTheDeveloperModeSetsBudgets() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    QVERIFY(!budgetAction(e));
}

QTEST_MAIN(QualityBudgetEditorTest)
#include "quality_budget_editor_test.moc"
