#include "app/CBitmapRect.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>
#include <new>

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
    // The buffer is made once, at the size the control has now; the dialog never resizes it. If
    // it cannot be made, the field stays black and the next paint tries again.
    if (!m_initialised && !createPicture(width(), height())) return;

    // Rows bottom-up in the buffer, top-down in the image; Format_RGB32 is 0xFFRRGGBB.
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* source = m_pixels.get() + static_cast<size_t>(m_height - 1 - y) * m_width;
        auto* target = reinterpret_cast<uint32_t*>(m_bitmap.scanLine(y));
        for (int x = 0; x < m_width; ++x) target[x] = 0xFF000000u | source[x];
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_bitmap);
}

}  // namespace quorvel
