// The editor with a tree nested 100,000 levels deep and with 65,535 strings on one level: open,
// select the deepest or last string, search onward, move, merge, and save on closing, all in the
// real dialog offscreen.
#include <QTemporaryDir>
#include <QTreeView>

#include "EditorTestSupport.h"
#include "app/controls/BlockTreeView.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

constexpr size_t kDeep = 100000;
constexpr size_t kWide = 65535;
constexpr uint16_t kDeepestId = 5000;

// Blocks nested kDeep levels deep, each holding the next as its last child; every thousandth
// also holds an untranslated string before it, the deepest block a translated one.
std::vector<uint8_t> deepFile() {
    BlockTree tree;
    StringDefTable table;
    BlockTree::Item parent = BlockTree::NONE;
    for (size_t level = 0; level < kDeep; ++level) {
        parent = tree.insertLast(parent, u"Block", 0);
        if (level % 1000 == 0 || level == kDeep - 1) {
            const auto id = static_cast<uint16_t>(level == kDeep - 1 ? kDeepestId : level / 1000 + 1);
            StringDef& def = table.findOrInsert(id);
            def.name = u"LEVEL_" + def.idText();
            def.defaultText = u"Level " + def.idText();
            def.translated = level == kDeep - 1 ? 15 : 0;
            def.translation = level == kDeep - 1 ? u"Tief" : u"";
            tree.insertLast(parent, def.name, id);
        }
    }
    return encodeDefinitions(tree, table);
}

// kWide translated strings on the top level (ids 1 to 65535), but id 2 has no translation.
std::vector<uint8_t> wideFile() {
    BlockTree tree;
    StringDefTable table;
    for (size_t i = 1; i <= kWide; ++i) {
        const auto id = static_cast<uint16_t>(i);
        StringDef& def = table.findOrInsert(id);
        def.name = u"S" + def.idText();
        def.defaultText = u"Text " + def.idText();
        def.translation = id == 2 ? u"" : u"Übersetzt " + def.idText();
        def.translated = id == 2 ? 0 : 15;
        tree.insertLast(BlockTree::NONE, def.name, id);
    }
    return encodeDefinitions(tree, table);
}

// The string item at the bottom of the deep chain.
BlockTree::Item deepestString(const BlockTree& tree) {
    BlockTree::Item item = tree.firstTopLevel();
    while (tree.lastChild(item) != BlockTree::NONE) item = tree.lastChild(item);
    return item;
}

}  // namespace

class HardeningEditorTest : public QObject {
    Q_OBJECT
private slots:
    void deepTreeOpensSearchesMovesMergesAndSaves();
    void wideTreeOpensSearchesMovesMergesAndSaves();
};

void HardeningEditorTest::deepTreeOpensSearchesMovesMergesAndSaves() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deep.strdef"));
    const QString copy = dir.filePath(QStringLiteral("deep-copy.strdef"));
    writeFile(file, deepFile());
    writeFile(copy, deepFile());

    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    QVERIFY(e.dlg->isLoaded());
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(e.dlg->treeModel()->rowCount(), 1);

    const BlockTree::Item deepest = deepestString(e.dlg->blockTree());
    QCOMPARE(e.dlg->blockTree().depth(deepest), kDeep);
    e.dlg->selectItem(deepest);
    QCOMPARE(e.dlg->selectedItem(), deepest);
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Tief"));
    // The view opens the blocks above it only as deep as it can lay them out.
    size_t open = 0;
    for (BlockTree::Item b = e.dlg->blockTree().parent(deepest); b != BlockTree::NONE; b = e.dlg->blockTree().parent(b))
        open += e.dlg->treeView()->isExpanded(e.dlg->treeModel()->indexOf(b)) ? 1 : 0;
    QCOMPARE(open, size_t(BlockTreeView::kMaxOpenDepth));

    // From the bottom the search wraps around to the first untranslated string at the top.
    e.click(IDC_NEXT_TO_TRANSLATE);
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(1));

    // The deepest string out of its block and back in.
    e.dlg->selectItem(deepestString(e.dlg->blockTree()));
    e.click(IDC_MOVE_OUT);
    QCOMPARE(e.dlg->blockTree().depth(e.dlg->selectedItem()), kDeep - 1);
    e.click(IDC_MOVE_UP);
    e.click(IDC_MOVE_INTO_NEXT);
    QCOMPARE(e.dlg->blockTree().depth(e.dlg->selectedItem()), kDeep);

    // A translation made in the editor survives the merge with the file's untranslated string.
    e.dlg->selectItem(e.dlg->blockTree().firstChild(e.dlg->blockTree().firstTopLevel()));
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(1));
    e.type(IDC_TRANSLATION, QStringLiteral("Eins"));
    e.hooks.fileAnswers.append(copy);
    e.click(IDC_MERGE);
    QVERIFY2(e.hooks.messages.isEmpty(), qPrintable(e.hooks.texts().join(QStringLiteral("; "))));
    QCOMPARE(e.dlg->blockTree().size(), size_t(kDeep + kDeep / 1000 + 1));
    QCOMPARE(e.dlg->table().find(1)->translation, std::u16string(u"Eins"));
    QVERIFY(e.dlg->table().find(1)->translated != 0);

    QVERIFY(e.dlg->close());
    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(file.toStdString(), tree, table).ok());
    QCOMPARE(tree.depth(deepestString(tree)), kDeep);
    QCOMPARE(table.find(1)->translation, std::u16string(u"Eins"));
}

void HardeningEditorTest::wideTreeOpensSearchesMovesMergesAndSaves() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.strdef"));
    const QString copy = dir.filePath(QStringLiteral("wide-copy.strdef"));
    writeFile(file, wideFile());
    writeFile(copy, wideFile());

    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    QVERIFY(e.dlg->isLoaded());
    QCOMPARE(e.dlg->treeModel()->rowCount(), int(kWide));

    const BlockTree::Item last = e.dlg->blockTree().lastChild(BlockTree::NONE);
    e.dlg->selectItem(last);
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(kWide));
    QCOMPARE(e.boxText(IDC_TRANSLATION), QStringLiteral("Übersetzt 65535"));

    // The search goes round all 65,535 to the one untranslated string.
    e.click(IDC_NEXT_TO_TRANSLATE);
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(2));
    e.click(IDC_NEXT_TO_TRANSLATE);  // only itself is left: found again
    QCOMPARE(e.dlg->currentDef()->id, uint16_t(2));

    e.dlg->selectItem(e.dlg->blockTree().lastChild(BlockTree::NONE));
    e.click(IDC_MOVE_UP);
    QCOMPARE(e.dlg->blockTree().rowOf(e.dlg->selectedItem()), kWide - 2);
    e.click(IDC_MOVE_DOWN);
    QCOMPARE(e.dlg->blockTree().rowOf(e.dlg->selectedItem()), kWide - 1);

    e.dlg->selectItem(e.dlg->blockTree().childAt(BlockTree::NONE, 1));
    e.type(IDC_TRANSLATION, QStringLiteral("Zwei"));
    e.hooks.fileAnswers.append(copy);
    e.click(IDC_MERGE);
    QVERIFY2(e.hooks.messages.isEmpty(), qPrintable(e.hooks.texts().join(QStringLiteral("; "))));
    QCOMPARE(e.dlg->treeModel()->rowCount(), int(kWide));
    QCOMPARE(e.dlg->table().find(2)->translation, std::u16string(u"Zwei"));

    QVERIFY(e.dlg->close());
    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(file.toStdString(), tree, table).ok());
    QCOMPARE(tree.childCount(BlockTree::NONE), kWide);
    QCOMPARE(table.find(2)->translation, std::u16string(u"Zwei"));
}

QTEST_MAIN(HardeningEditorTest)
#include "hardening_editor_test.moc"
