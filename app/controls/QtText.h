#pragma once
#include <QString>
#include <QStringView>
#include <string_view>

namespace quorvel {

// A text of the model seen as a Qt string view: both are UTF-16, so nothing is copied.
inline QStringView toQStringView(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of the model as a Qt string: a plain copy.
inline QString toQString(std::u16string_view text) { return toQStringView(text).toString(); }

}  // namespace quorvel
