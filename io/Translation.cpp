#include "io/Translation.h"

#include <libintl.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace quorvel {

namespace {

// The value of the first of the variables that is set and not empty, or null.
const char* firstSet(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (const char* value = std::getenv(name); value && *value) return value;
    return nullptr;
}

thread_local int englishDepth = 0;

bool isPlainC(std::string_view locale) { return locale == "C" || locale == "POSIX"; }

// A locale name as LANGUAGE takes it: language[_TERRITORY][.codeset][@modifier], letters,
// digits and "_.-@" only. Anything else (a path, say) is no language, and nothing is looked up.
bool isLocaleName(std::string_view name) {
    if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-' && c != '@') return false;
    return name.find("..") == std::string_view::npos;
}

// gettext honours LANGUAGE only when the locale of messages is not "C", and glibc sets the
// locale only where it is generated on the machine. A user who asks for a language by
// LANGUAGE alone, or by a LANG whose locale is not generated (de_DE.UTF-8 where only C.UTF-8
// exists), would get English. The category then takes C.UTF-8, which glibc always has, and
// the locale asked for stands in for LANGUAGE. An explicit "C" or "POSIX" keeps English.
void chooseMessageLocale() {
    const char* asked = firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    const char* set = std::setlocale(LC_MESSAGES, "");
    if (asked && isPlainC(asked)) return;
    if (set && !isPlainC(set)) return;
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) return;
    if (asked && isLocaleName(asked) && !firstSet({"LANGUAGE"})) setenv("LANGUAGE", asked, 0);
}

}  // namespace

std::string programFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return {};
    return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length))).parent_path().string();
}

void bindQuorvelCatalog(const std::string& programDir) {
    chooseMessageLocale();
    if (programDir.empty()) return;
    const std::filesystem::path prefix = std::filesystem::path(programDir).parent_path();
    std::error_code ec;
    std::filesystem::path folder = prefix / "locale";
    if (!std::filesystem::is_directory(folder, ec)) folder = prefix / "share" / "locale";
    bindtextdomain(kTextDomain, folder.c_str());
    // The catalogs are UTF-8 and so is every terminal the program writes for: no conversion
    // to the charset of a locale that may not even be generated.
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

EnglishTexts::EnglishTexts() { ++englishDepth; }
EnglishTexts::~EnglishTexts() { --englishDepth; }
bool englishTextsHeld() { return englishDepth > 0; }

const char* translated(const char* text) { return englishDepth > 0 ? text : dgettext(kTextDomain, text); }

const char* translatedPlural(const char* singular, const char* plural, unsigned long n) {
    if (englishDepth > 0) return n == 1 ? singular : plural;
    return dngettext(kTextDomain, singular, plural, n);
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::string_view* args = arguments.begin();
    const size_t count = arguments.size();
    std::string out;
    out.reserve(pattern.size() + 16 * count);
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (pattern[i + 1] == 's') {
            out += next < count ? args[next++] : std::string_view("%s");
            ++i;
            continue;
        }
        // %N$s
        size_t j = i + 1;
        size_t index = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && index < 1000)
            index = index * 10 + static_cast<size_t>(pattern[j++] - '0');
        if (index > 0 && j + 1 < pattern.size() && pattern[j] == '$' && pattern[j + 1] == 's') {
            out += index <= count ? args[index - 1] : pattern.substr(i, j + 2 - i);
            i = j + 1;
            continue;
        }
        out += '%';
    }
    return out;
}

}  // namespace quorvel
