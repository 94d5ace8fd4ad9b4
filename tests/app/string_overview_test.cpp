// Every string in one table: its columns, filtered by state and by finding, sorted, its
// selection the editor's both ways, and following commits.
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/translator/FindingsList.h"
#include "app/translator/StringOverview.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

QStringList column(const StringOverview* o, int column) {
    QStringList values;
    const QAbstractItemModel* m = o->view()->model();
    for (int row = 0; row < m->rowCount(); ++row) values.append(m->index(row, column).data().toString());
    return values;
}

}  // namespace

class StringOverviewTest : public QObject {
    Q_OBJECT
private slots:
    void showsFiltersSortsAndFollows();
    void findingsListStepsThroughEveryFinding();
};

void StringOverviewTest::showsFiltersSortsAndFollows() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    StringOverview* o = e.dlg->tools()->overview();
    e.dlg->tools()->showOverview();
    const int rows = static_cast<int>(e.dlg->table().count());
    QCOMPARE(o->view()->model()->rowCount(), rows);
    // Ascending ids first, with each string's state.
    QStringList ids = column(o, StringTableModel::ColumnId);
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(ids, sorted);

    // Untranslated only, then a commit takes a string out of that list.
    o->shown()->setCurrentIndex(static_cast<int>(StringFilter::Show::Untranslated));
    const QStringList untranslated = column(o, StringTableModel::ColumnState);
    QVERIFY(!untranslated.isEmpty());
    QVERIFY(std::all_of(untranslated.begin(), untranslated.end(), [](const QString& s) { return s == QStringLiteral("untranslated"); }));
    const int before = o->view()->model()->rowCount();
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Ciao"));
    e.dlg->treeView()->setFocus();  // commits, marked translated by the typing
    o->filter()->invalidate();
    QCOMPARE(o->view()->model()->rowCount(), before - (e.def(2)->translated ? 1 : 0));

    // All again, sorted by name descending.
    o->shown()->setCurrentIndex(static_cast<int>(StringFilter::Show::All));
    o->view()->sortByColumn(StringTableModel::ColumnName, Qt::DescendingOrder);
    QStringList names = column(o, StringTableModel::ColumnName);
    QStringList byName = names;
    std::sort(byName.begin(), byName.end(), std::greater<QString>());
    QCOMPARE(names, byName);

    // Choosing a row selects its string in the editor, and the editor's selection the row.
    const QModelIndex first = o->view()->model()->index(0, 0);
    o->view()->setCurrentIndex(first);
    QCOMPARE(QString::number(e.dlg->currentDef()->id), first.data().toString());
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(o->view()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("1"));
    QCOMPARE(o->view()->currentIndex().siblingAtColumn(StringTableModel::ColumnTranslation).data().toString(),
             QString::fromStdU16String(std::u16string(e.def(1)->translation)));
}

void StringOverviewTest::findingsListStepsThroughEveryFinding() {
    // Strings 2 and 4 have findings (punctuation that differs), 1 and 3 none.
    QTemporaryDir dir;
    BlockTree tree;
    StringDefTable table;
    const std::u16string texts[][2] = {{u"Hello", u"Hallo"}, {u"Name:", u"Name"}, {u"Exit", u"Ende"}, {u"Sure?", u"Sicher!"}};
    for (uint16_t id = 1; id <= 4; ++id) {
        const std::u16string name = u"S" + std::u16string(1, char16_t(u'0' + id));
        tree.insertLast(BlockTree::NONE, name, id);
        StringDef& def = table.findOrInsert(id);
        def.name = name;
        def.defaultText = texts[id - 1][0];
        def.translation = texts[id - 1][1];
        def.translated = 1;
    }
    Editor e;
    openInEditor(e, dir, tree, table, QStringLiteral("findings.strdef"));
    FindingsList* list = e.dlg->tools()->findings();
    QVERIFY(!list->isVisible());
    // F8 works without the list: from the first string to 2, 4, and round to 2; Shift+F8 back.
    e.clickItem(e.find({u"S1"}));
    QList<uint16_t> visited;
    for (int k = 0; k < 3; ++k) {
        QTest::keyClick(e.dlg->treeView(), Qt::Key_F8);
        visited.append(e.dlg->currentDef()->id);
    }
    QCOMPARE(visited, (QList<uint16_t>{2, 4, 2}));
    QTest::keyClick(e.dlg->treeView(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(4));

    // The list: each finding's whole text by id; choosing a line selects its string.
    QTest::keyClick(e.dlg->treeView(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(list->isVisible());
    FindingsModel* m = list->model();
    QVERIFY(m->rowCount() >= 2);
    QCOMPARE(m->idAt(0), uint16_t(2));
    QCOMPARE(m->idAt(m->rowCount() - 1), uint16_t(4));
    QVERIFY(!m->index(0, FindingsModel::ColumnFinding).data().toString().isEmpty());
    QCOMPARE(list->view()->currentIndex().row(), m->firstRowOf(4));  // follows the editor
    list->view()->setCurrentIndex(m->index(0, 0));
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(2));

    // Fixing a string takes its findings out of the list.
    e.control(IDC_TRANSLATION)->setFocus();
    QTest::keyClick(e.control(IDC_TRANSLATION), Qt::Key_A, Qt::ControlModifier);
    e.type(IDC_TRANSLATION, QStringLiteral("Name:"));
    e.clickItem(e.find({u"S1"}));
    QTRY_COMPARE(m->firstRowOf(2), -1);  // collected once the changes are done
}

QTEST_MAIN(StringOverviewTest)
#include "string_overview_test.moc"
