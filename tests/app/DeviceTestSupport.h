#pragma once
// Helpers for the tests of the editor's device side: the sample opened in a fresh editor, the
// font answer for the font dialog, and what the preview shows.
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "EditorTestSupport.h"
#include "app/device/CBitmapRect.h"
#include "app/controls/ControlIds.h"
#include "font/Preview.h"
#include "font/PreviewField.h"

namespace quorvel::testing {

inline FontChoice dejaVuSans() {
    FontChoice choice;
    choice.faceName = "DejaVu Sans";
    return choice;
}

inline CBitmapRect* previewOf(const Editor& e) { return e.control<CBitmapRect>(ids::IDC_PREVIEW); }

// The preview's picture, after its first paint made it.
inline std::vector<uint32_t> picture(const Editor& e) {
    CBitmapRect* preview = previewOf(e);
    if (!preview->initialised()) preview->repaint();
    const auto pixels = preview->pixels();
    return {pixels.begin(), pixels.end()};
}

// What the drawing function makes of a text with the editor's current glyphs, at the preview's
// size.
inline std::vector<uint32_t> drawn(const Editor& e, const std::u16string& text) {
    CBitmapRect* preview = previewOf(e);
    std::vector<uint32_t> pixels(preview->pixels().size());
    const std::u16string_view view(text);
    drawPreview(pixels, preview->pictureWidth(), preview->pictureHeight(), e.dlg->renderedFont(), &view);
    return pixels;
}

// The effective text of a definition, without touching the editor's table.
inline std::u16string effectiveTextOf(const Editor& e, uint16_t id) { return std::u16string(e.def(id)->effectiveText()); }

inline bool allBlack(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels)
        if (p != 0) return false;
    return true;
}

// Where the screen does not show the picture: it must stand centred in the control in whole
// device pixels, one picture pixel per device pixel at any screen scale, black around it. Empty:
// it does.
inline QString screenMismatch(const Editor& e) {
    CBitmapRect* preview = previewOf(e);
    const std::vector<uint32_t> pixels = picture(e);
    const QImage screen = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = preview->pictureWidth(), h = preview->pictureHeight();
    const int left = (screen.width() - w) / 2, top = (screen.height() - h) / 2;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const int px = x - left, py = y - top;
            const bool inside = px >= 0 && px < w && py >= 0 && py < h;
            const uint32_t expected = inside ? pixels[static_cast<size_t>(h - 1 - py) * w + px] : 0;
            if ((screen.pixel(x, y) & 0xFFFFFFu) != expected)
                return QStringLiteral("device pixel %1,%2 of %3x%4").arg(x).arg(y).arg(screen.width()).arg(screen.height());
        }
    return {};
}

// "Choose Font" answered with the font.
inline void chooseFont(Editor& e, const FontChoice& font = dejaVuSans()) {
    e.hooks.fontAnswers.append(font);
    e.click(ids::IDC_CHOOSE_FONT);
}

}  // namespace quorvel::testing
