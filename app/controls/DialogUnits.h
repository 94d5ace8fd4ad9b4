#pragma once
// Dialog templates give positions in dialog units; the window system turns them into pixels
// from the dialog font: x units are a quarter of the font's average character width, y units an
// eighth of its character height. Each edge is converted on its own, rounded as MulDiv rounds.
#include <QFont>
#include <QRect>
#include <QSize>

namespace quorvel {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& dialogFont);

    int baseX() const { return baseX_; }  // average character width in pixels
    int baseY() const { return baseY_; }  // character height in pixels

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;

private:
    int baseX_;
    int baseY_;
};

}  // namespace quorvel
