/*
 * Paints the icon with QPainter at four sizes on every call, so a QGuiApplication must exist
 * first.
 */
#include "app/controls/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace quorvel {

namespace {

// A dark device display with a line of text and a translation arrow.
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined, and the rounded corners leave some uncovered.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes use a 32-unit grid; integer division would make the scale 0 at size 16.
    const qreal s = size / 32.0;
    p.setPen(QPen(QColor(40, 40, 40), 1.5 * s));
    p.setBrush(QColor(70, 110, 160));
    p.drawRoundedRect(QRectF(1.5 * s, 3.5 * s, 29 * s, 25 * s), 4 * s, 4 * s);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(5 * s, 7 * s, 22 * s, 12 * s));
    QFont font;
    // At size 16, 9 * 0.5 truncates to 4 and is raised to 6.
    font.setPixelSize(qMax(6, static_cast<int>(9 * s)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(5 * s, 7 * s, 22 * s, 12 * s), Qt::AlignCenter, QStringLiteral("V5"));
    p.setPen(QPen(Qt::white, 1.5 * s));
    p.drawLine(QPointF(8 * s, 23.5 * s), QPointF(24 * s, 23.5 * s));
    p.drawLine(QPointF(20 * s, 21 * s), QPointF(24 * s, 23.5 * s));
    p.drawLine(QPointF(20 * s, 26 * s), QPointF(24 * s, 23.5 * s));
    return pixmap;
}

}  // namespace

QIcon applicationIcon() {
    QIcon icon;
    // Drawn per size, so strokes are not blurred by scaling one pixmap.
    for (int size : {16, 32, 48, 64}) icon.addPixmap(drawIcon(size));
    return icon;
}

}  // namespace quorvel
