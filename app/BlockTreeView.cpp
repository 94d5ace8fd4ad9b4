/*
 * Sets up a single-selection tree and passes mouse events to QTreeView only for the left button.
 * Events of other buttons are accepted here, so they end in this widget instead of going on to its
 * parent.
 */
#include "app/BlockTreeView.h"

#include <QMouseEvent>

namespace quorvel {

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
}

void BlockTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) QTreeView::mousePressEvent(event);
    else event->accept();
}

void BlockTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) QTreeView::mouseReleaseEvent(event);
    else event->accept();
}

// Qt sends a double-click in place of the second press, so without this filter a fast second right
// click would reach QTreeView.
void BlockTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) QTreeView::mouseDoubleClickEvent(event);
    else event->accept();
}

}  // namespace quorvel
