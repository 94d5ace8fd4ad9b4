/*
 * Keeps the editor's remembered values as grouped keys in one INI file through QSettings. Getters
 * turn a missing key into an empty value or the regular font style; setters change the QSettings
 * object, which writes the file later by itself or at sync(). Apart from the folder keys, each key
 * is spelled out in both getter and setter and must stay the same in both.
 */
#include "app/EditorSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

namespace {

QString folderKey(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::Definitions: return QStringLiteral("folders/definitions");
    case FileDialogKind::Export: return QStringLiteral("folders/export");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("folders/other");
}

}  // namespace

EditorSettings::EditorSettings(const QString& filePath) : settings_(filePath, QSettings::IniFormat) {}

std::unique_ptr<EditorSettings> EditorSettings::openUserSettings() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<EditorSettings>(QDir(config).filePath(QStringLiteral("quorvel/quorvel.conf")));
}

FontChoice EditorSettings::font() const {
    FontChoice font;
    font.faceName = settings_.value(QStringLiteral("font/family")).toString().toStdString();
    // Out-of-range values from a hand-edited file fall back to regular.
    const int weight = settings_.value(QStringLiteral("font/weight"), 400).toInt();
    // Both ends are valid: 100 and 900 are kept, 950 becomes 400, and so does non-numeric text,
    // which toInt() reads as 0.
    font.weight = weight >= 100 && weight <= 900 ? weight : 400;
    font.italic = settings_.value(QStringLiteral("font/italic"), false).toBool();
    return font;
}

void EditorSettings::setFont(const FontChoice& font) {
    settings_.setValue(QStringLiteral("font/family"), QString::fromStdString(font.faceName));
    settings_.setValue(QStringLiteral("font/weight"), font.weight);
    settings_.setValue(QStringLiteral("font/italic"), font.italic);
}

QString EditorSettings::folder(FileDialogKind kind) const {
    const QString folder = settings_.value(folderKey(kind)).toString();
    // A remembered folder that has since been deleted counts as none, so callers get either an
    // empty string or a directory that exists at this moment.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void EditorSettings::setFolderOf(FileDialogKind kind, const QString& chosenFile) {
    // Keeps the folder, not the file: "/data/lang/de.strdef" is stored as "/data/lang".
    settings_.setValue(folderKey(kind), QFileInfo(chosenFile).absolutePath());
}

QByteArray EditorSettings::windowGeometry() const {
    return settings_.value(QStringLiteral("window/geometry")).toByteArray();
}

void EditorSettings::setWindowGeometry(const QByteArray& geometry) {
    settings_.setValue(QStringLiteral("window/geometry"), geometry);
}

QString EditorSettings::lastFile() const { return settings_.value(QStringLiteral("files/last")).toString(); }
void EditorSettings::setLastFile(const QString& path) { settings_.setValue(QStringLiteral("files/last"), path); }

QString EditorSettings::findText() const { return settings_.value(QStringLiteral("find/text")).toString(); }
void EditorSettings::setFindText(const QString& text) { settings_.setValue(QStringLiteral("find/text"), text); }

}  // namespace quorvel
