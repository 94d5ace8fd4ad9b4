#pragma once
#include <QTreeView>

namespace quorvel {

// Tree 1000: the left button selects and opens blocks; a right or middle click does nothing,
// not even select, and nothing is dragged or renamed. One item is always the selected one once
// chosen: a drag begins nothing, and Ctrl with a click or Space never deselects it.
//
// QTreeView lays out open blocks recursively, a stack frame per level, and a file may nest
// blocks 100,000 deep: blocks open only down to kMaxOpenDepth levels. Deeper items can still
// be selected and edited; the tree shows them collapsed inside the deepest open block.
class BlockTreeView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kMaxOpenDepth = 1000;

    explicit BlockTreeView(QWidget* parent = nullptr);

    // Opens the blocks above `index`, as deep as they may open, and scrolls to it, or to the
    // deepest open block above it when it lies deeper.
    void showItem(const QModelIndex& index);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    QPointF pressedAt_;  // of the left button, in viewport coordinates
};

}  // namespace quorvel
