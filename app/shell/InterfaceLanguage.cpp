#include "app/shell/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace quorvel {

namespace {

// "de_AT.UTF-8@euro" -> "de_AT"; "C" and "POSIX" (with any encoding) -> empty.
QString catalogName(QString locale) {
    locale = locale.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0).trimmed();
    if (locale == QLatin1String("C") || locale == QLatin1String("POSIX")) return {};
    return locale;
}

void addWithFallback(QStringList& out, const QString& name) {
    if (name.isEmpty()) return;
    if (!out.contains(name)) out.append(name);
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    if (!out.contains(language)) out.append(language);
}

}  // namespace

QStringList desktopLanguages() {
    // The locale of the messages: what gettext uses when LANGUAGE is not set, and what tells
    // whether LANGUAGE counts at all (not in the plain "C" locale).
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty()) break;
    }
    const QString messages = catalogName(locale);
    // Only the plain "C" (or "POSIX") locale sets LANGUAGE aside, as glibc does; "C.UTF-8" does
    // not. Unset, the batch tool takes LANGUAGE too, and the editor speaks as it does.
    if (locale == QLatin1String("C") || locale == QLatin1String("POSIX")) return {};
    // LANGUAGE, when set, is the whole list: a language missing from it is not tried.
    QStringList languages;
    for (const QString& entry : qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        addWithFallback(languages, catalogName(entry));
    if (languages.isEmpty()) addWithFallback(languages, messages);
    return languages;
}

QStringList catalogFolders() {
    const QString here = QCoreApplication::applicationDirPath();
    return {QDir(here).filePath(QStringLiteral("translations")),
            QDir::cleanPath(here + QStringLiteral("/../share/quorvel/translations"))};
}

InterfaceLanguage::InterfaceLanguage(const QStringList& languages) {
    for (const QString& language : languages) {
        // English is the language the texts are written in: nothing to load, nothing after it.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_"))) return;
        auto own = std::make_unique<QTranslator>();
        bool found = false;
        for (const QString& folder : catalogFolders())
            if (own->load(QStringLiteral("quorvel_") + language, folder)) {
                found = true;
                break;
            }
        if (!found) continue;
        language_ = language;
        QCoreApplication::installTranslator(own.get());
        installed_.push_back(std::move(own));
        // Qt's own dialogs in the same language, where Qt has a catalog for it ("de_AT" falls
        // back to qtbase_de).
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
            qt->load(QStringLiteral("qtbase_") + language.section(QLatin1Char('_'), 0, 0),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            installed_.push_back(std::move(qt));
        }
        return;
    }
}

InterfaceLanguage::~InterfaceLanguage() {
    for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}

}  // namespace quorvel
