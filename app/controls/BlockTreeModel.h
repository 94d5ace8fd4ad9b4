#pragma once
// The block tree as a Qt item model for the tree view. The tree itself (model/BlockTree) stays
// the one place that holds labels, data and order; this adapter only presents it. Every lookup
// is O(1): an index carries its item handle, and the tree knows each item's parent and row.
#include <QAbstractItemModel>
#include <functional>

#include "model/BlockTree.h"

namespace quorvel {

class BlockTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit BlockTreeModel(BlockTree& tree, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Roles other than the label (icon, colour, tooltip) come from the provider, when there is one.
    using RoleProvider = std::function<QVariant(BlockTree::Item item, int role)>;
    void setRoleProvider(RoleProvider provider) { roles_ = std::move(provider); }
    // Tells the views that what the provider gives may have changed, for one item or for all.
    void itemChanged(BlockTree::Item item);
    void allItemsChanged();

    // Item of an index (NONE for the invalid index) and index of an item (invalid for NONE).
    BlockTree::Item itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(BlockTree::Item item) const;

    // Around a replacement of the whole tree made elsewhere (the working file's content).
    void beginReplacing() { beginResetModel(); }
    void endReplacing() { endResetModel(); }

    // Runs `change` on the tree with the view told that everything may be new.
    template <class Change>
    void resetWith(Change&& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // Runs `change`, which may add and remove items, as a change of layout: every index the
    // views hold on to follows its item, and indexes of removed items become invalid, so
    // selection and expanded blocks survive. `change` must not reuse the handle of an item it
    // removed (the moves copy first and remove afterwards).
    template <class Change>
    auto restructureWith(Change&& change) {
        emit layoutAboutToBeChanged();
        auto result = change();
        remapPersistentIndexes();
        emit layoutChanged();
        return result;
    }

private:
    void remapPersistentIndexes();

    BlockTree& tree_;
    RoleProvider roles_;
};

}  // namespace quorvel
