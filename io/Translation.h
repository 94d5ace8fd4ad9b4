#pragma once
// The user's language for the texts the program shows: one gettext catalog, the text domain
// "quorvel", shared by the batch tool, the core libraries and the editor. Texts meant for
// scripts (--json, dumps, generated files, anything parsed) never go through here.
//
// Marking, for xgettext (po/update.sh lists the keywords):
//   translated("text")                      a text shown as it is
//   translatedPlural("%s file", "%s files", n)  a text with a count, in the language's plural form
//   N_("text")                              a text in a table, translated where it is shown
// Placeholders are %s (or %1$s, %2$s where a language reorders them), filled by fillIn: the
// catalogs check them with msgfmt -c, and a catalog that gets one wrong cannot crash the program.
#include <initializer_list>
#include <string>
#include <string_view>

#define N_(text) text

namespace quorvel {

inline constexpr const char* kTextDomain = "quorvel";

// Chooses the language of messages from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// as gettext reads them) and binds the catalogs found beside the program: <dir>/../locale in a
// build tree, <dir>/../share/locale where it is installed. Only the category of messages is
// taken from the environment: numbers, sorting and character classes stay those of "C", so
// the output meant for scripts is the same in every language. Call it once at start, before
// any thread; `programDir` is the folder of the running executable (programFolder()).
void bindQuorvelCatalog(const std::string& programDir);

// The folder of the running executable, or empty when the system does not say.
std::string programFolder();

// The text in the user's language, or the text itself where the catalog has none.
const char* translated(const char* text);
// The singular or plural form for n, in the user's language.
const char* translatedPlural(const char* singular, const char* plural, unsigned long n);

// While one lives on a thread, translated() and translatedPlural() give the English texts
// there: for documents meant for scripts (a --json answer) that carry a message, and so that
// the message a command prints beside such a document says the same.
class EnglishTexts {
public:
    EnglishTexts();
    ~EnglishTexts();
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
};

// Whether an EnglishTexts lives on this thread.
bool englishTextsHeld();

// The pattern with each %s replaced by the next argument, %N$s by the N-th and %% by %. A
// placeholder without its argument stays as it is written.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace quorvel
