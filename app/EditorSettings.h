#pragma once
// What the editor remembers between runs, in the user's settings (~/.config/quorvel/): the chosen
// font, the folder of each file dialog, the window geometry, the last file and the find bar's
// last text. The editor started with --no-settings has none of this and behaves as it did on the
// first run.
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <memory>

#include "font/FontChoice.h"

namespace quorvel {

enum class FileDialogKind {
    Definitions,  // "Open" and "Merge"
    Export,       // "Export with font"
};

class EditorSettings {
public:
    // The settings in this INI file (tests give one in a temporary folder).
    explicit EditorSettings(const QString& filePath);
    // The user's settings, ~/.config/quorvel/quorvel.conf.
    static std::unique_ptr<EditorSettings> openUserSettings();

    QString filePath() const { return settings_.fileName(); }

    // Family, weight and italic; the height is not kept (rendering always uses its own). Empty:
    // none remembered.
    FontChoice font() const;
    void setFont(const FontChoice& font);

    QString folder(FileDialogKind kind) const;
    void setFolderOf(FileDialogKind kind, const QString& chosenFile);

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    QString lastFile() const;
    void setLastFile(const QString& path);

    QString findText() const;
    void setFindText(const QString& text);

    // Writes what was set to the file now (it is also written when the object goes).
    void sync() { settings_.sync(); }

private:
    QSettings settings_;
};

}  // namespace quorvel
