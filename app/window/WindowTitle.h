#pragma once
// The window title names the working file before the dialog's caption, so two editors and the
// task bar tell files apart: "demo.strdef* – Vard-5 text definition editor v1.1".
#include <QString>

namespace quorvel {

// `filePath` empty: no file loaded, the caption alone. `modified` adds "*" to the name,
// `readOnly` adds " (read-only)" after it.
QString windowTitleFor(const QString& filePath, bool modified, bool readOnly);

}  // namespace quorvel
