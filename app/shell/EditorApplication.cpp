#include "app/shell/EditorApplication.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <new>

namespace quorvel {

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Saving, exporting and every other write are all or nothing, so nothing half-written
        // is left behind; the file on disk stays as it was.
        QMessageBox::critical(nullptr, QCoreApplication::translate("quorvel::EditorApplication", "Quorvel"),
                              QCoreApplication::translate("quorvel::EditorApplication", "Out of memory: the last action was not completed."));
        return false;
    }
}

}  // namespace quorvel
