/*
 * Presents a BlockTree to Qt's views as a one-column item model. Each index carries its tree item
 * in internalId; the methods turn an index into that item, ask the tree, and wrap the answer in an
 * index again. An invalid index and BlockTree::NONE stand for each other, both meaning the level
 * above the top items.
 */
#include "app/BlockTreeModel.h"

#include <QString>

namespace quorvel {

BlockTreeModel::BlockTreeModel(BlockTree& tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {}

BlockTree::Item BlockTreeModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<BlockTree::Item>(index.internalId()) : BlockTree::NONE;
}

QModelIndex BlockTreeModel::indexOf(BlockTree::Item item) const {
    if (!tree_.isValid(item)) return QModelIndex();
    return createIndex(static_cast<int>(tree_.rowOf(item)), 0, static_cast<quintptr>(item));
}

QModelIndex BlockTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex checks against rowCount and columnCount, so the cast to size_t below never sees a
    // negative row.
    if (!hasIndex(row, column, parent)) return QModelIndex();
    BlockTree::Item item = tree_.childAt(itemOf(parent), static_cast<size_t>(row));
    return createIndex(row, column, static_cast<quintptr>(item));
}

QModelIndex BlockTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return QModelIndex();
    return indexOf(tree_.parent(itemOf(child)));
}

int BlockTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return static_cast<int>(tree_.childCount(itemOf(parent)));
}

int BlockTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool BlockTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    return tree_.firstChild(itemOf(parent)) != BlockTree::NONE;
}

QVariant BlockTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
    return QString::fromStdU16String(tree_.label(itemOf(index)));
}

Qt::ItemFlags BlockTreeModel::flags(const QModelIndex& index) const {
    // Selectable only: labels are not edited and items are not dragged.
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Rows can shift while an item keeps its id, so each persistent index is rebuilt from its id: an
// item moved from row 2 to row 1 gets row 1 with the same id. Indexes whose item is no longer
// valid become invalid too.
void BlockTreeModel::remapPersistentIndexes() {
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        auto item = static_cast<BlockTree::Item>(old.internalId());
        to.append(tree_.isValid(item)
                      ? createIndex(static_cast<int>(tree_.rowOf(item)), old.column(), old.internalId())
                      : QModelIndex());
    }
    changePersistentIndexList(from, to);
}

}  // namespace quorvel
