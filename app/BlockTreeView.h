#pragma once
#include <QTreeView>

namespace quorvel {

// Tree 1000: the left button selects and opens blocks; a right or middle click does nothing,
// not even select, and nothing is dragged or renamed.
class BlockTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit BlockTreeView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace quorvel
