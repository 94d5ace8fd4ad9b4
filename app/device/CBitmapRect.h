#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>

namespace quorvel {

// The preview of the selected text (control 1034): a black field showing the device's picture of
// kPreviewFieldWidth x kPreviewFieldHeight pixels, centred, one picture pixel per device pixel
// of the screen at any scale (never smoothed). The picture is a buffer of 32-bit pixels
// 0x00RRGGBB with the rows stored bottom-up, as font/Preview.h draws them: the pixel at column x
// and row y from the top is pixels()[(pictureHeight() - 1 - y) * pictureWidth() + x]. The buffer
// is made at the first paint and kept; each paint copies it to the screen. Only the main dialog's RefreshPreview changes it.
class CBitmapRect : public QWidget {
    Q_OBJECT
public:
    explicit CBitmapRect(QWidget* parent = nullptr);
    ~CBitmapRect() override;

    bool initialised() const { return m_initialised; }
    // 0 until the first paint.
    int pictureWidth() const { return m_width; }
    int pictureHeight() const { return m_height; }
    // Empty until the first paint.
    std::span<uint32_t> pixels() { return {m_pixels.get(), m_pixels ? pixelCount() : 0}; }
    std::span<const uint32_t> pixels() const { return {m_pixels.get(), m_pixels ? pixelCount() : 0}; }

    // The width in device pixels of the selected string's budget, whose edges the field shows
    // over the picture (centred as the text is), with what lies beyond them shaded; -1: none.
    // The picture itself stays as the device draws it.
    void setBudgetWidth(int width);
    int budgetWidth() const { return m_budgetWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    size_t pixelCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }
    bool createPicture(int width, int height);

    bool m_initialised = false;
    int m_budgetWidth = -1;
    int m_width = 0;
    int m_height = 0;
    QImage m_bitmap;                       // what is copied to the screen, rows top-down
    std::unique_ptr<uint32_t[]> m_pixels;  // the picture, m_width x m_height, rows bottom-up
};

}  // namespace quorvel
