/*
 * Keeps each remembered value under a key of one INI file, which QSettings reads and writes. The
 * setters hand values over without reporting failure; problem() tells afterwards from the status
 * whether the file could be used. Values that belong to a working file or a language get keys
 * built by the helpers at the top, which encode the name so that it stays a single key part.
 * Opening the user's settings also takes over the memory lists of the older file, as long as this
 * one has none.
 */
#include "app/settings/EditorSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace quorvel {

namespace {

QString folderKey(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::Definitions: return QStringLiteral("folders/definitions");
    case FileDialogKind::Export: return QStringLiteral("folders/export");
    }
    // Reached only by a value outside the enum, since both kinds return above.
    return QStringLiteral("folders/other");
}

// A file name or a language as one key part: slashes of its own would make groups.
QString keyPart(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Serves as prefix of the memory keys and as the group adoptMemoryListsFrom() looks for in both
// files, so a changed name would lose the stored lists.
const QString kMemoryGroup = QStringLiteral("translationMemory");

// The keys of the spelling languages and of the memory's lists are those earlier versions wrote,
// so what users chose before is still found.
QString spellingKey(const QString& workingFile) {
    // The URL alphabet of Base64 has no slash, so the path "/a/b" becomes "L2EvYg==" and makes no
    // groups.
    return QStringLiteral("spellingLanguages/") +
           QString::fromLatin1(workingFile.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

// Getter and setter both build their key here, so the path must be spelled the same each time:
// "/a/b.strdef" gives "translationMemory/languageOf/%2Fa%2Fb.strdef".
QString memoryLanguageKey(const QString& workingFile) {
    return kMemoryGroup + QStringLiteral("/languageOf/") + keyPart(workingFile);
}

// Files for no language are kept under "*".
QString memoryFilesKey(const QString& language) {
    // The "*" is percent-encoded too, so files for no language are found under
    // "translationMemory/files/%2A".
    return kMemoryGroup + QStringLiteral("/files/") + keyPart(language.isEmpty() ? QStringLiteral("*") : language);
}

}  // namespace

EditorSettings::EditorSettings(const QString& filePath) : settings_(filePath, QSettings::IniFormat) {}

std::unique_ptr<EditorSettings> EditorSettings::openUserSettings() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    auto settings = std::make_unique<EditorSettings>(QDir(config).filePath(QStringLiteral("quorvel/quorvel.conf")));
    // The two paths differ only in the case of their letters. This runs at every opening, but
    // copies nothing once the new file has a memory group.
    settings->adoptMemoryListsFrom(QDir(config).filePath(QStringLiteral("Quorvel/Quorvel.conf")));
    return settings;
}

QString EditorSettings::problem() const {
    switch (settings_.status()) {
        case QSettings::NoError: return {};
        case QSettings::AccessError:
            return QCoreApplication::translate("quorvel::EditorSettings", "Settings cannot be kept in %1: the font, folders, last file and memory lists are "
                                  "not remembered")
                .arg(filePath());
        case QSettings::FormatError:
            return QCoreApplication::translate("quorvel::EditorSettings", "The settings file %1 cannot be read: nothing remembered is used").arg(filePath());
    }
    return {};
}

void EditorSettings::adoptMemoryListsFrom(const QString& olderFile) {
    // A single key in the group is enough to stop the copy, so lists chosen since are not
    // overwritten by older ones.
    if (settings_.childGroups().contains(kMemoryGroup) || !QFileInfo::exists(olderFile)) return;
    QSettings older(olderFile, QSettings::IniFormat);
    older.beginGroup(kMemoryGroup);
    const QStringList keys = older.allKeys();
    // Inside a group allKeys() gives names relative to it, subgroups included, so the group is put
    // in front again: "languageOf/x" is stored as "translationMemory/languageOf/x".
    for (const QString& key : keys) settings_.setValue(kMemoryGroup + QLatin1Char('/') + key, older.value(key));
}

FontChoice EditorSettings::font() const {
    FontChoice font;
    font.faceName = settings_.value(QStringLiteral("font/family")).toString().toStdString();
    // Out-of-range values from a hand-edited file fall back to regular.
    const int weight = settings_.value(QStringLiteral("font/weight"), 400).toInt();
    // Text that is no number converts to 0 and so ends at 400 as well; 100 and 900 themselves are
    // kept.
    font.weight = weight >= 100 && weight <= 900 ? weight : 400;
    font.italic = settings_.value(QStringLiteral("font/italic"), false).toBool();
    font.style = settings_.value(QStringLiteral("font/style")).toString().toStdString();  // absent before styles
    return font;
}

void EditorSettings::setFont(const FontChoice& font) {
    settings_.setValue(QStringLiteral("font/family"), QString::fromStdString(font.faceName));
    settings_.setValue(QStringLiteral("font/weight"), font.weight);
    settings_.setValue(QStringLiteral("font/italic"), font.italic);
    settings_.setValue(QStringLiteral("font/style"), QString::fromStdString(font.style));
}

QString EditorSettings::folder(FileDialogKind kind) const {
    const QString folder = settings_.value(folderKey(kind)).toString();
    // A folder that is gone reads as none, but its key stays, so it is offered again once the
    // folder is back.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void EditorSettings::setFolderOf(FileDialogKind kind, const QString& chosenFile) {
    // Only the directory is kept: choosing "/work/game/a.strdef" remembers "/work/game".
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

// Returned as a QVariant so that the caller can tell a missing key (invalid) from a stored empty
// language (valid, but empty); a QString would make the two alike.
QVariant EditorSettings::spellingLanguage(const QString& workingFile) const {
    return settings_.value(spellingKey(workingFile));
}

void EditorSettings::setSpellingLanguage(const QString& workingFile, const QString& language) {
    settings_.setValue(spellingKey(workingFile), language);
}

QString EditorSettings::memoryLanguage(const QString& workingFile) const {
    // Here a file without an entry and one with an empty language both give an empty string.
    return settings_.value(memoryLanguageKey(workingFile)).toString();
}

void EditorSettings::setMemoryLanguage(const QString& workingFile, const QString& language) {
    settings_.setValue(memoryLanguageKey(workingFile), language);
}

QStringList EditorSettings::memoryFiles(const QString& language) const {
    // A list of one file comes back from the INI file as a plain string, which toStringList()
    // turns into a list of one again.
    return settings_.value(memoryFilesKey(language)).toStringList();
}

void EditorSettings::setMemoryFiles(const QString& language, const QStringList& files) {
    settings_.setValue(memoryFilesKey(language), files);
}

}  // namespace quorvel
