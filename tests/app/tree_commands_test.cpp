// The tree view over the block tree: the item model checked by Qt's model tester, indexes that
// follow their items through the moves, and the four moves of the developer mode.
#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/BlockTreeView.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// The tree in one line: "Menu{HELLO BYE Sub{DEEP}} Errors{ERR}".
QString picture(const BlockTree& tree, BlockTree::Item parent = BlockTree::NONE) {
    // Children are joined by spaces and an item's own children follow it in braces. An item
    // without children gets no braces, so a block that has lost its last child prints like a
    // string item: "Sub{DEEP}" becomes "Sub".
    QStringList parts;
    for (size_t i = 0; i < tree.childCount(parent); ++i) {
        BlockTree::Item item = tree.childAt(parent, i);
        QString part = QStringView(tree.label(item)).toString();
        if (tree.childCount(item) > 0) part += QLatin1Char('{') + picture(tree, item) + QLatin1Char('}');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// The first two tests put a BlockTreeModel over a bare tree; the others click through an editor in
// developer mode. Moves can replace the items they move, so the tests look items up again, or use
// the returned or selected one, instead of keeping old handles.
class TreeCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void modelPassesTheTester();
    void indexesFollowTheirItems();
    void moves_data();
    void moves();
    void movesWithNothingSelectedDoNothing();
    void movedItemIsSelectedAndShowsTheSameDefinition();
    void deepBlocksOpenOnlyToTheLimit();
};

void TreeCommandsTest::modelPassesTheTester() {
    BlockTree tree;
    StringDefTable table;
    SampleItems s = buildSample(tree, table);
    BlockTreeModel model(tree);
    // The tester listens to the model's signals and checks its consistency at each change, so the
    // moves and resets below are tested even where no comparison follows them. Declared after the
    // model, it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowCount(model.indexOf(s.menu)), 3);
    QCOMPARE(model.data(model.indexOf(s.deep)).toString(), QStringLiteral("DEEP"));
    QCOMPARE(model.parent(model.indexOf(s.deep)), model.indexOf(s.sub));
    // Row 1 below row 0 of the top level is the second child of Menu, BYE.
    QCOMPARE(model.itemOf(model.index(1, 0, model.index(0, 0))), s.bye);
    QVERIFY(!(model.flags(model.indexOf(s.hello)) & (Qt::ItemIsEditable | Qt::ItemIsDragEnabled)));
    QVERIFY(!model.setData(model.indexOf(s.hello), QStringLiteral("renamed")));

    // Changes to the tree go through the model, which has to announce them to its views. HELLO
    // goes under BYE, then DEEP leaves Sub for the end of Menu; DEEP is not part of the first
    // move, so its handle still holds.
    model.restructureWith([&] { return moveIntoNext(tree, s.hello); });
    model.restructureWith([&] { return moveOut(tree, s.deep); });
    model.resetWith([&] { clearAll(tree, table); });
    QCOMPARE(model.rowCount(), 0);
    model.resetWith([&] { buildSample(tree, table); });
    QCOMPARE(model.rowCount(), 2);
}

void TreeCommandsTest::indexesFollowTheirItems() {
    BlockTree tree;
    StringDefTable table;
    SampleItems s = buildSample(tree, table);
    BlockTreeModel model(tree);
    // Only persistent indexes are updated by a model when rows change; a plain QModelIndex would
    // keep its old row.
    QPersistentModelIndex errors(model.indexOf(s.errors));
    QPersistentModelIndex sub(model.indexOf(s.sub));
    QPersistentModelIndex hello(model.indexOf(s.hello));
    // Menu moves below Errors: Errors is first now; Menu's items are new, their indexes gone.
    BlockTree::Item menu = model.restructureWith([&] { return moveDown(tree, s.menu); });
    QCOMPARE(errors.row(), 0);
    QCOMPARE(model.itemOf(errors), s.errors);
    // The indexes of items inside the moved block must become invalid rather than point at
    // whatever now stands in their place.
    QVERIFY(!sub.isValid());
    QVERIFY(!hello.isValid());
    // Menu is looked up by the item that the move returned, since s.menu names the old one.
    QCOMPARE(model.indexOf(menu).row(), 1);
}

void TreeCommandsTest::moves_data() {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("after");  // empty: nothing changes
    const QString unchanged;
    QTest::newRow("up: first child stays") << QStringList{"Menu", "HELLO"} << int(IDC_MOVE_UP) << unchanged;
    QTest::newRow("up: second child becomes first")
        << QStringList{"Menu", "BYE"} << int(IDC_MOVE_UP) << QStringLiteral("Menu{BYE HELLO Sub{DEEP}} Errors{ERR}");
    QTest::newRow("down: last child stays") << QStringList{"Menu", "Sub"} << int(IDC_MOVE_DOWN) << unchanged;
    QTest::newRow("down: a block keeps its subtree")
        << QStringList{"Menu"} << int(IDC_MOVE_DOWN) << QStringLiteral("Errors{ERR} Menu{HELLO BYE Sub{DEEP}}");
    QTest::newRow("out: top level stays") << QStringList{"Errors"} << int(IDC_MOVE_OUT) << unchanged;
    // HELLO lands after Errors, at the end of the top level, not right behind Menu, which it came
    // from.
    QTest::newRow("out: to the end of the grandparent's list")
        << QStringList{"Menu", "HELLO"} << int(IDC_MOVE_OUT) << QStringLiteral("Menu{BYE Sub{DEEP}} Errors{ERR} HELLO");
    // DEEP was the only child of Sub, so Sub stays as an empty block and prints without braces.
    QTest::newRow("out: from a nested block")
        << QStringList{"Menu", "Sub", "DEEP"} << int(IDC_MOVE_OUT) << QStringLiteral("Menu{HELLO BYE Sub DEEP} Errors{ERR}");
    QTest::newRow("into next: last child stays") << QStringList{"Menu", "Sub"} << int(IDC_MOVE_INTO_NEXT) << unchanged;
    // The next sibling need not be a block: BYE, a string item, takes HELLO as its child.
    QTest::newRow("into next: under a string item")
        << QStringList{"Menu", "HELLO"} << int(IDC_MOVE_INTO_NEXT) << QStringLiteral("Menu{BYE{HELLO} Sub{DEEP}} Errors{ERR}");
    // The item is appended, so BYE stands after DEEP.
    QTest::newRow("into next: into a block")
        << QStringList{"Menu", "BYE"} << int(IDC_MOVE_INTO_NEXT) << QStringLiteral("Menu{HELLO Sub{DEEP BYE}} Errors{ERR}");
}

void TreeCommandsTest::moves() {
    QFETCH(QStringList, path);
    QFETCH(int, button);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e(/*developer=*/true);
    // Attached before the file is opened, so loading is checked as well as the move.
    QAbstractItemModelTester tester(e.dlg->treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    e.dlg->openFile(file);
    const QString before = picture(e.dlg->blockTree());
    // Errors stays open through the move.
    e.dlg->treeView()->expand(e.dlg->treeModel()->indexOf(e.find({u"Errors"})));

    // Paths have one to three labels; any other length leaves NONE and fails the check below.
    BlockTree::Item item = BlockTree::NONE;
    if (path.size() == 1) item = e.find({path[0].toStdU16String()});
    if (path.size() == 2) item = e.find({path[0].toStdU16String(), path[1].toStdU16String()});
    if (path.size() == 3) item = e.find({path[0].toStdU16String(), path[1].toStdU16String(), path[2].toStdU16String()});
    QVERIFY(item != BlockTree::NONE);
    e.clickItem(item);
    // The label is copied before the click because the move may replace the item. Labels are
    // unique in the sample, so an equal label afterwards identifies the same entry.
    const std::u16string label(e.dlg->blockTree().label(item));
    e.click(button);

    QCOMPARE(picture(e.dlg->blockTree()), after.isEmpty() ? before : after);
    const BlockTree::Item selected = e.dlg->selectedItem();
    QCOMPARE(e.dlg->blockTree().label(selected), label);
    // Of the rows, only the one moving Menu down gets here: it is the only moved item with
    // children.
    if (!after.isEmpty() && e.dlg->blockTree().childCount(selected) > 0)  // a moved block shows collapsed
        QVERIFY(!e.dlg->treeView()->isExpanded(e.dlg->treeModel()->indexOf(selected)));
    // When Menu moves down, Errors goes from row 1 to row 0, so its open state has to follow the
    // item, not the row.
    QVERIFY(e.dlg->treeView()->isExpanded(e.dlg->treeModel()->indexOf(e.find({u"Errors"}))));
    QCOMPARE(e.dlg->table().count(), size_t(4));  // the moves touch no definition
}

void TreeCommandsTest::movesWithNothingSelectedDoNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    const QString before = picture(e.dlg->blockTree());
    // Nothing has been clicked since the file opened, so each button meets an empty selection and
    // must not create one.
    for (int button : {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_MOVE_OUT, IDC_MOVE_INTO_NEXT}) {
        e.click(button);
        QCOMPARE(picture(e.dlg->blockTree()), before);
        QCOMPARE(e.dlg->selectedItem(), BlockTree::NONE);
    }
}

void TreeCommandsTest::movedItemIsSelectedAndShowsTheSameDefinition() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Tschau"));
    e.click(IDC_MOVE_OUT);  // the click commits the box first
    // BYE is now found at the top level, outside Menu.
    QCOMPARE(e.dlg->selectedItem(), e.find({u"BYE"}));
    // The pointers are compared: the moved item still refers to the same definition, not to a
    // copy.
    QCOMPARE(e.dlg->currentDef(), e.def(2));
    QCOMPARE(e.def(2)->translation, std::u16string(u"Tschau"));
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Tschau"));
    QCOMPARE(e.line(IDC_INDEX)->text(), QStringLiteral("2"));
}

void TreeCommandsTest::deepBlocksOpenOnlyToTheLimit() {
    // The view lays out open blocks recursively: far deeper chains than the limit must neither
    // overflow the stack nor stop selection and editing.
    const int levels = 3 * BlockTreeView::kMaxOpenDepth;
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item parent = BlockTree::NONE;
    // Each block is the only child of the one before. If the limit were 10, there would be 30
    // blocks at depths 0 to 29, with BOTTOM at depth 30.
    for (int level = 0; level < levels; ++level) parent = tree.insertLast(parent, u"Block", 0);
    tree.insertLast(parent, u"BOTTOM", 9);
    table.findOrInsert(9).defaultText = u"at the bottom";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deep.strdef"));
    writeFile(file, encodeDefinitions(tree, table));

    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    const BlockTree& shown = e.dlg->blockTree();
    BlockTree::Item bottom = shown.firstTopLevel();
    while (shown.firstChild(bottom) != BlockTree::NONE) bottom = shown.firstChild(bottom);
    // The blocks have no definition of their own, so the first step to the next string has to
    // reach BOTTOM, far below the deepest block the view may open.
    e.click(IDC_NEXT);
    QCOMPARE(e.dlg->selectedItem(), bottom);
    QCOMPARE(e.boxText(IDC_DEFAULT_TEXT), QStringLiteral("at the bottom"));

    // Depth 0 is the top-level block. The index is made afresh on each call, so none is kept
    // across the changes.
    auto blockAt = [&](int depth) {
        BlockTree::Item item = shown.firstTopLevel();
        for (int d = 0; d < depth; ++d) item = shown.firstChild(item);
        return e.dlg->treeModel()->indexOf(item);
    };
    QTreeView* view = e.dlg->treeView();
    // The last block allowed open is at the limit minus one. The selected item lies deeper and so
    // is not laid out, yet its text is shown in the box.
    QVERIFY(view->isExpanded(blockAt(BlockTreeView::kMaxOpenDepth - 1)));
    QVERIFY(!view->isExpanded(blockAt(BlockTreeView::kMaxOpenDepth)));
    view->expand(blockAt(BlockTreeView::kMaxOpenDepth));  // as the arrow key would
    QVERIFY(!view->isExpanded(blockAt(BlockTreeView::kMaxOpenDepth)));

    // "*" opens everything below the current item, down to the limit.
    view->collapseAll();
    e.clickItem(shown.firstTopLevel());
    QTest::keyClick(view, Qt::Key_Asterisk);
    QVERIFY(view->isExpanded(blockAt(BlockTreeView::kMaxOpenDepth - 1)));
    QVERIFY(!view->isExpanded(blockAt(BlockTreeView::kMaxOpenDepth)));

    // A move makes the view lay out everything open again.
    e.dlg->selectItem(bottom);
    e.click(IDC_MOVE_OUT);
    // BOTTOM moves up by one level, to the list its former parent is in: with the limit at 10,
    // from depth 30 to 29.
    QCOMPARE(shown.depth(e.dlg->selectedItem()), size_t(levels - 1));
    // repaint() paints at once instead of queuing, so a layout that recursed too deep would fail
    // inside this test.
    view->viewport()->repaint();
}

QTEST_MAIN(TreeCommandsTest)
#include "tree_commands_test.moc"
