#include "app/CBitmapRect.h"

#include <QPainter>

namespace quorvel {

CBitmapRect::CBitmapRect(QWidget* parent) : QWidget(parent) {}

void CBitmapRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

}  // namespace quorvel
