#include "app/controls/BlockTreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

int depthOf(QModelIndex index) {
    int depth = 0;
    for (index = index.parent(); index.isValid(); index = index.parent()) ++depth;
    return depth;
}

}  // namespace

BlockTreeView::BlockTreeView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);  // keeps the layout linear in the number of shown rows
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::PreventContextMenu);  // and no menu of the window either
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (depthOf(index) >= kMaxOpenDepth) collapse(index);
    });
}

void BlockTreeView::showItem(const QModelIndex& index) {
    std::vector<QModelIndex> above;  // innermost first; the block at depth d is above[size - 1 - d]
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) above.push_back(p);
    const size_t open = std::min(above.size(), static_cast<size_t>(kMaxOpenDepth));
    // Inner blocks first: only the last one opened, a visible one, lays out the rows.
    for (size_t i = above.size() - open; i < above.size(); ++i) expand(above[i]);
    // scrollTo would open every block above what it is given, without the limit.
    scrollTo(open == above.size() ? index : above[above.size() - open]);
}

void BlockTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The view would scroll to the new current item itself, opening every block above it.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    QTreeView::currentChanged(current, previous);
    setAutoScroll(autoScroll);
    if (autoScroll && current.isValid() && isVisible()) showItem(current);
}

void BlockTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Asterisk) {  // opens everything below the current item
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            const int depth = depthOf(current);
            if (depth < kMaxOpenDepth) expandRecursively(current, kMaxOpenDepth - 1 - depth);
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void BlockTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position();
        QTreeView::mousePressEvent(event);
    } else {
        event->accept();
    }
}

void BlockTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Released where it was pressed, whatever happened in between: the view would select the
    // item under a release that ends a drag.
    QMouseEvent atPress(event->type(), pressedAt_, viewport()->mapToGlobal(pressedAt_), event->button(), event->buttons(),
                        event->modifiers());
    QTreeView::mouseReleaseEvent(&atPress);
    event->setAccepted(atPress.isAccepted());
}

void BlockTreeView::mouseMoveEvent(QMouseEvent* event) {
    // Moving with a button held would walk the selection item by item, each step selecting a
    // string (and giving it a definition); only hovering passes.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

QItemSelectionModel::SelectionFlags BlockTreeView::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    // Ctrl+click and Ctrl+Space would deselect the item while the panel still shows it.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                               : QItemSelectionModel::NoUpdate;
    return command;
}

void BlockTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) QTreeView::mouseDoubleClickEvent(event);
    else event->accept();
}

}  // namespace quorvel
