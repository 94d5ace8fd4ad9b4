#pragma once
// The language of the editor's texts: the desktop's, chosen as gettext chooses it (LANGUAGE, a
// list, then the first of LC_ALL, LC_MESSAGES and LANG that is set), English where no catalog
// of the editor's is found. Qt's own texts (file and font dialogs, message box buttons) follow
// in the same language from Qt's catalog.
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace quorvel {

// The languages the desktop asks for, most wanted first, as catalog names (LANGUAGE, when it
// is set, else the locale of the messages): "de_AT" is followed
// by "de"; encodings and modifiers are left out ("fr_FR.UTF-8@euro" gives "fr_FR", "fr").
// The locale "C" or "POSIX" asks for the texts as written (English); so does an empty list.
QStringList desktopLanguages();

// The folders searched for quorvel_<language>.qm: "translations" beside the executable (the
// build tree) and share/quorvel/translations of the prefix it is installed in.
QStringList catalogFolders();

// The editor's catalog and Qt's for one language, installed for as long as the object lives.
class InterfaceLanguage {
public:
    // The first of `languages` that the editor has a catalog for; none installs nothing.
    explicit InterfaceLanguage(const QStringList& languages = desktopLanguages());
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    // The language whose catalog is in use, empty for English.
    const QString& language() const { return language_; }

private:
    QString language_;
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace quorvel
