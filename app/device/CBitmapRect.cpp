#include "app/device/CBitmapRect.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <cstring>
#include <new>

#include "font/Preview.h"
#include "font/PreviewField.h"

namespace quorvel {

CBitmapRect::CBitmapRect(QWidget* parent) : QWidget(parent) {
    // A black field also where no picture is painted yet.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

CBitmapRect::~CBitmapRect() = default;

bool CBitmapRect::createPicture(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
    if (!pixels) return false;
    QImage bitmap(width, height, QImage::Format_RGB32);
    if (bitmap.isNull()) return false;
    std::memset(pixels.get(), 0, count * sizeof(uint32_t));
    bitmap.fill(Qt::black);
    m_pixels = std::move(pixels);
    m_bitmap = std::move(bitmap);
    m_width = width;
    m_height = height;
    m_initialised = true;
    return true;
}

void CBitmapRect::paintEvent(QPaintEvent*) {
    // The buffer is made once, for the preview field; if it cannot be made, the field stays black
    // and the next paint tries again.
    if (!m_initialised && !createPicture(kPreviewFieldWidth, kPreviewFieldHeight)) return;

    // Rows bottom-up in the buffer, top-down in the image; Format_RGB32 is 0xFFRRGGBB.
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* source = m_pixels.get() + static_cast<size_t>(m_height - 1 - y) * m_width;
        auto* target = reinterpret_cast<uint32_t*>(m_bitmap.scanLine(y));
        for (int x = 0; x < m_width; ++x) target[x] = 0xFF000000u | source[x];
    }
    // Centred in whole device pixels; the image has the screen's pixel ratio, so the painter
    // copies it pixel for pixel.
    const qreal ratio = devicePixelRatioF();
    m_bitmap.setDevicePixelRatio(ratio);
    const int left = (qRound(width() * ratio) - m_width) / 2;
    const int top = (qRound(height() * ratio) - m_height) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(left / ratio, top / ratio), m_bitmap);

    // The budget's frame: only when it is narrower than the field.
    if (m_budgetWidth <= 0 || m_budgetWidth >= m_width) return;
    const int start = static_cast<int>(previewPenStart(m_width, m_budgetWidth));
    const int end = start + m_budgetWidth;
    const QRectF field(left / ratio, top / ratio, m_width / ratio, m_height / ratio);
    const qreal x0 = (left + start) / ratio, x1 = (left + end) / ratio;
    painter.fillRect(QRectF(field.left(), field.top(), x0 - field.left(), field.height()), QColor(255, 64, 64, 70));
    painter.fillRect(QRectF(x1, field.top(), field.right() - x1, field.height()), QColor(255, 64, 64, 70));
    painter.setPen(QPen(QColor(255, 176, 0), 1.0 / ratio, Qt::DashLine));
    painter.drawLine(QPointF(x0, field.top()), QPointF(x0, field.bottom()));
    painter.drawLine(QPointF(x1, field.top()), QPointF(x1, field.bottom()));
}

void CBitmapRect::setBudgetWidth(int width) {
    if (width == m_budgetWidth) return;
    m_budgetWidth = width;
    update();
}

}  // namespace quorvel
