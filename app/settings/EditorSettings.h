#pragma once
// What the editor remembers between runs, in the user's settings (~/.config/quorvel/): the chosen
// font, the folder of each file dialog, the window geometry, the last file, the find bar's last
// text, the spelling language of each file and the translation memory's language and reference
// files. The editor started with --no-settings has none of this and behaves as it did on the
// first run.
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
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
    // The user's settings, ~/.config/quorvel/quorvel.conf (with the translation memory's lists
    // taken over from ~/.config/Quorvel/Quorvel.conf, where earlier versions kept them).
    static std::unique_ptr<EditorSettings> openUserSettings();

    // Copies the translation memory's languages and reference files from an older settings file
    // when this one has none yet; the older file is left as it is.
    void adoptMemoryListsFrom(const QString& olderFile);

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

    // The spelling language chosen for a working file; empty when none was ("off" is a choice).
    QVariant spellingLanguage(const QString& workingFile) const;
    void setSpellingLanguage(const QString& workingFile, const QString& language);

    // The translation memory: the language of a working file, the reference files of a language.
    QString memoryLanguage(const QString& workingFile) const;
    void setMemoryLanguage(const QString& workingFile, const QString& language);
    QStringList memoryFiles(const QString& language) const;
    void setMemoryFiles(const QString& language, const QStringList& files);

    // Writes what was set to the file now (it is also written when the object goes).
    void sync() { settings_.sync(); }
    // Why nothing is remembered (the settings file cannot be written or read), after the last
    // sync; empty when all is well.
    QString problem() const;

private:
    QSettings settings_;
};

}  // namespace quorvel
