#include "app/controls/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace quorvel {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long r = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(r);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& dialogFont) {
    QFontMetrics fm(dialogFont);
    // The average width is taken over the 52 Latin letters and rounded, as the window
    // system measures a dialog font.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    baseY_ = fm.height();
    if (baseX_ < 1) baseX_ = 1;
    if (baseY_ < 1) baseY_ = 1;
}

int DialogUnits::toPixelsX(int units) const { return mulDiv(units, baseX_, 4); }
int DialogUnits::toPixelsY(int units) const { return mulDiv(units, baseY_, 8); }

QRect DialogUnits::rect(int x, int y, int width, int height) const {
    int left = toPixelsX(x), top = toPixelsY(y);
    int right = toPixelsX(x + width), bottom = toPixelsY(y + height);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::size(int width, int height) const { return QSize(toPixelsX(width), toPixelsY(height)); }

}  // namespace quorvel
