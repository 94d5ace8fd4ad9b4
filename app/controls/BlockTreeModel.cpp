#include "app/controls/BlockTreeModel.h"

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
    if (!index.isValid()) return QVariant();
    if (role == Qt::DisplayRole) return QStringView(tree_.label(itemOf(index))).toString();
    return roles_ ? roles_(itemOf(index), role) : QVariant();
}

void BlockTreeModel::itemChanged(BlockTree::Item item) {
    const QModelIndex index = indexOf(item);
    if (index.isValid()) emit dataChanged(index, index);
}

void BlockTreeModel::allItemsChanged() {
    // A view repaints the rows from the first to the last of a range in its own order, so the
    // top level and, below its last item, each last item's children cover every row. A range
    // per block would cost a tree view a search through every shown row for each (half a
    // second for 256 open blocks of 256 strings).
    auto announce = [this](BlockTree::Item parent) {
        const size_t count = tree_.childCount(parent);
        if (count == 0) return;
        const QModelIndex parentIndex = indexOf(parent);
        emit dataChanged(index(0, 0, parentIndex), index(static_cast<int>(count) - 1, 0, parentIndex));
    };
    for (BlockTree::Item parent = BlockTree::NONE;;) {
        announce(parent);
        const BlockTree::Item last = tree_.lastChild(parent);
        if (last == BlockTree::NONE) break;
        parent = last;
    }
}

Qt::ItemFlags BlockTreeModel::flags(const QModelIndex& index) const {
    // Selectable only: labels are not edited and items are not dragged.
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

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
