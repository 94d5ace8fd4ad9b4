#pragma once
#include <QString>
#include <QStringView>
#include <string_view>

namespace quorvel {

// A text of the model as a Qt string: both are UTF-16, so this is a plain copy.
inline QString toQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

}  // namespace quorvel
