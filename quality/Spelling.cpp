/*
 * Finds a Hunspell dictionary for a language, cuts a text into the words worth checking and
 * reports those nobody vouches for. Speller::open picks the files and feeds the personal words
 * into Hunspell; unknownWords then takes the ranges from wordsToCheck and asks the SpellingContext
 * first, the Speller second. Text is UTF-16 in memory, UTF-8 in the personal list and in the
 * dictionary's own encoding at Hunspell. The personal list on disk and the words inside an open
 * Speller are separate: changing one leaves the other as it is.
 */
#include "quality/Spelling.h"

#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "quality/QualityChecks.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "de", "de_DE", "de-DE" -> ("de", "DE"); nothing for anything else, so it never names a path.
std::optional<std::pair<std::string, std::string>> splitLanguage(std::string_view language) {
    // Only the first separator splits. "de_DE_x" leaves "DE_x" as the country, which fails the
    // letters test, and so does the empty country of "de_".
    const size_t sep = language.find_first_of("_-");
    const std::string_view lang = language.substr(0, sep);
    const std::string_view country = sep == std::string_view::npos ? std::string_view() : language.substr(sep + 1);
    auto letters = [](std::string_view s, size_t lo, size_t hi) {
        return s.size() >= lo && s.size() <= hi && std::all_of(s.begin(), s.end(), isAsciiLetter);
    };
    if (!letters(lang, 2, 3)) return std::nullopt;
    if (sep != std::string_view::npos && !letters(country, 2, 3)) return std::nullopt;
    std::string l(lang), c(country);
    // Only ASCII letters get this far, so a plain char is within the range tolower and toupper
    // accept. "DE-de" becomes ("de", "DE").
    std::transform(l.begin(), l.end(), l.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
    std::transform(c.begin(), c.end(), c.begin(), [](char ch) { return static_cast<char>(std::toupper(ch)); });
    return std::make_pair(l, c);
}

// Both files must be in the same folder. A folder with only one of them is passed over, and the
// first folder with the pair wins.
std::optional<DictionaryFiles> dictionaryNamed(const std::string& name) {
    for (const fs::path& folder : dictionaryFolders()) {
        DictionaryFiles files{name, folder / (name + ".aff"), folder / (name + ".dic")};
        std::error_code ec;
        if (fs::is_regular_file(files.aff, ec) && fs::is_regular_file(files.dic, ec)) return files;
    }
    return std::nullopt;
}

// A variable set to nothing counts as unset. An empty path tells the callers that there is no
// place for a personal list.
fs::path configFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "quorvel";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "quorvel";
    return {};
}

// Converts between encodings with iconv; nothing when a character has no place in the target.
std::optional<std::string> convert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Sized for a single iconv call. A result that did not fit would come back as nothing, just
    // like a character the target lacks.
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) return std::nullopt;
    // outLeft is the unused rest: two ASCII letters going to ISO8859-1 get a buffer of 16, leave
    // 14 and give a length of 2.
    out.resize(out.size() - outLeft);
    return out;
}

// Lets a letter written as base plus combining mark, such as "e" and U+0301, stay inside one word.
// worthChecking does not count the mark as a letter.
bool isCombining(char16_t c) { return c >= 0x0300 && c <= 0x036F; }

// Latin, Greek and Cyrillic ranges, less the signs that sit among them: multiplication and
// division, the Greek question mark and the Greek middle dot. Letters of other scripts form no
// words and are not checked.
bool isLetter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    return (c >= 0x370 && c <= 0x3FF && c != 0x37E && c != 0x387) || (c >= 0x400 && c <= 0x52F) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isApostrophe(char16_t c) { return c == u'\'' || c == 0x2019; }

// Lower case for the scripts isLetter knows, enough to compare words without regard to case.
char16_t folded(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x100 && c <= 0x17F) {
        // In these two runs the capitals have odd code points (U+0139 pairs with U+013A); in the
        // rest of the block they are even (U+0100 with U+0101).
        const bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // These stay outside the pairing: adding one to U+0130, U+0138 or U+0178 would land on a
        // different letter.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
        if (oddLower) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
        return (c & 1) ? c : static_cast<char16_t>(c + 1);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
    // This Cyrillic row lies 0x50 below its small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

std::u16string foldedWord(std::u16string_view word) {
    std::u16string f(word);
    std::transform(f.begin(), f.end(), f.begin(), folded);
    return f;
}

// A capital is a letter that folded() changes. "LED" has 3 capitals in 3 letters and is skipped,
// "LEDs" has 3 in 4 and is checked. One digit or underscore rules out the whole word.
bool worthChecking(std::u16string_view word) {
    size_t letters = 0, capitals = 0;
    for (char16_t c : word) {
        if (isDigit(c) || c == u'_') return false;
        if (isLetter(c)) {
            ++letters;
            if (folded(c) != c) ++capitals;
        }
    }
    return letters >= 2 && capitals < letters;
}

}  // namespace

std::vector<fs::path> dictionaryFolders() {
    std::vector<fs::path> folders;
    if (const char* dicpath = std::getenv("DICPATH"); dicpath && *dicpath) {
        std::string_view list = dicpath;
        while (!list.empty()) {
            // Empty entries are skipped: "/a::/b" gives "/a", then a colon at position 0, then
            // "/b". Without a colon, substr takes all that is left.
            const size_t colon = list.find(':');
            if (colon != 0) folders.emplace_back(list.substr(0, colon));
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(fs::path(home) / ".local/share/hunspell");
    for (const char* system : {"/usr/local/share/hunspell", "/usr/share/hunspell", "/usr/share/myspell/dicts",
                               "/usr/share/myspell"})
        folders.emplace_back(system);
    return folders;
}

std::optional<DictionaryFiles> findDictionary(std::string_view language) {
    const auto parts = splitLanguage(language);
    if (!parts) return std::nullopt;
    const auto& [lang, country] = *parts;
    // Each name is tried in all folders before the next name, so an exact match in the last folder
    // beats the bare language in the first. "pt-BR" tries pt_BR, pt, then pt_PT.
    std::vector<std::string> names;
    if (!country.empty()) names.push_back(lang + "_" + country);
    names.push_back(lang);
    std::string usual = lang;
    std::transform(usual.begin(), usual.end(), usual.begin(), [](char ch) { return static_cast<char>(std::toupper(ch)); });
    names.push_back(lang + "_" + usual);
    for (const std::string& name : names)
        if (auto files = dictionaryNamed(name)) return files;
    // Any country of the language, the first in name order for a stable choice.
    for (const fs::path& folder : dictionaryFolders()) {
        std::error_code ec;
        std::vector<std::string> found;
        // A folder that is missing or cannot be opened sets ec and yields no entries, so the
        // search goes on with the next one.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() == ".aff" && stem.size() > lang.size() && stem.starts_with(lang + "_"))
                found.push_back(stem);
        }
        // Directory order is unspecified, hence the sort. It works within one folder; an earlier
        // folder still comes before a later one.
        std::sort(found.begin(), found.end());
        for (const std::string& name : found)
            if (auto files = dictionaryNamed(name)) return files;
    }
    return std::nullopt;
}

std::vector<std::string> installedDictionaries() {
    // The set sorts the names and keeps a dictionary present in several folders to one entry.
    std::set<std::string> names;
    for (const fs::path& folder : dictionaryFolders()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".aff") continue;
            const std::string stem = entry.path().stem().string();
            // The stem must be a language name that findDictionary accepts, which drops files such
            // as "hyph_de_DE.aff", and the .dic file must be there too.
            if (splitLanguage(stem) && dictionaryNamed(stem)) names.insert(stem);
        }
    }
    return {names.begin(), names.end()};
}

std::string guessLanguage(const fs::path& file) {
    // The stem's parts, split at '_', '-' and '.': a two-letter lower-case part, maybe followed
    // by a two-letter upper-case country, at the end or just before it.
    const std::string stem = file.stem().string();
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the last character so that the final part, which no separator follows, is
    // pushed as well.
    for (size_t i = 0; i <= stem.size(); ++i) {
        if (i == stem.size() || stem[i] == '_' || stem[i] == '-' || stem[i] == '.') {
            parts.push_back(stem.substr(start, i - start));
            start = i + 1;
        }
    }
    auto isLang = [](const std::string& s) { return s.size() == 2 && std::islower(s[0]) && std::islower(s[1]); };
    auto isCountry = [](const std::string& s) { return s.size() == 2 && std::isupper(s[0]) && std::isupper(s[1]); };
    if (parts.size() < 2) return {};
    const size_t n = parts.size();
    // The language needs a part before it: "strings-fr_CA" splits into three parts and gives
    // "fr_CA", while a stem of just "de" gives nothing.
    if (n >= 3 && isLang(parts[n - 2]) && isCountry(parts[n - 1])) return parts[n - 2] + "_" + parts[n - 1];
    if (isLang(parts[n - 1])) return parts[n - 1];
    return {};
}

fs::path personalWordListPath(std::string_view language) {
    const fs::path folder = configFolder();
    const auto parts = splitLanguage(language);
    if (folder.empty() || !parts) return {};
    // Built from the normalized parts, so "de-DE" and "de_DE" share words-de_DE.txt, while "de"
    // has a list of its own.
    const std::string name = parts->second.empty() ? parts->first : parts->first + "_" + parts->second;
    return folder / ("words-" + name + ".txt");
}

std::vector<std::u16string> readPersonalWords(std::string_view language) {
    std::vector<std::u16string> words;
    const fs::path path = personalWordListPath(language);
    std::error_code ec;
    // Trouble here means no personal words, not an error. A failing file_size returns the largest
    // value and so falls under the size limit too.
    if (path.empty() || !fs::is_regular_file(path, ec) || fs::file_size(path, ec) > 4 * 1024 * 1024) return words;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) words.push_back(fromUtf8(line));
    }
    return words;
}

namespace {

// Changes the personal word list of a language, written whole, all or nothing: the words already
// in it are never at risk. `change` gets the text (lines ending in '\n') and says whether it
// changed it.
std::string changePersonalWords(std::string_view language, const std::function<bool(std::string&)>& change) {
    const fs::path path = personalWordListPath(language);
    if (path.empty()) return translated("no folder for the personal word list (HOME is not set)");
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return path.parent_path().string() + ": " + ec.message();
    std::string text;
    if (fs::is_regular_file(path, ec)) {
        // Refused before anything is written, since rewriting a list that was not read would lose
        // its words.
        if (fs::file_size(path, ec) > 4 * 1024 * 1024)
            return fillIn(translated("%s: larger than 4 MiB, not changed"), {path.string()});
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A list that exists but cannot be opened must stop here; otherwise it would pass for
        // empty and the write below would replace it.
        if (!in && !in.eof()) return path.string() + ": " + std::strerror(errno);
        // Without this, a word appended to a list lacking its last line break would merge with the
        // last word. removePersonalWord relies on it as well.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    // No change means no write, and counts as success.
    if (!change(text)) return {};
    const WriteResult result = writeFileDurably(path, text);
    return result.ok() ? std::string() : result.message();
}

}  // namespace

// Does not look for the word first: adding it twice leaves two lines, and removePersonalWord takes
// out one of them per call.
std::string addPersonalWord(std::string_view language, std::u16string_view word) {
    return changePersonalWords(language, [&](std::string& text) {
        text += toUtf8(word) + "\n";
        return true;
    });
}

std::string removePersonalWord(std::string_view language, std::u16string_view word) {
    // The last line of that word goes (the one added last); other lines stay as they stand.
    const std::string line = toUtf8(word);
    return changePersonalWords(language, [&](std::string& text) {
        // The views point into text and are invalid once it is erased from, so the function
        // returns right after the erase.
        std::vector<std::string_view> lines;  // each with its '\n'
        for (size_t from = 0; from < text.size();) {
            // If the final '\n' were missing, find would return npos, end would wrap to 0 and the
            // loop would not finish.
            const size_t end = text.find('\n', from) + 1;  // the text ends with '\n'
            lines.emplace_back(text.data() + from, end - from);
            from = end;
        }
        // Goes backwards to meet the last match first: removing "a" from "a\nb\na\n" erases two
        // bytes at offset 4 and leaves "a\nb\n".
        for (size_t k = lines.size(); k-- > 0;) {
            std::string_view word8 = lines[k].substr(0, lines[k].size() - 1);
            while (!word8.empty() && (word8.back() == '\r' || word8.back() == ' ')) word8.remove_suffix(1);
            if (word8 != line) continue;
            const size_t from = static_cast<size_t>(lines[k].data() - text.data());
            text.erase(from, lines[k].size());
            return true;
        }
        return false;
    });
}

// encoding_ is read through the member, as the parameter has been moved from by then. Members are
// initialized in declaration order, so hunspell_ must stay declared before encoding_.
Speller::Speller(DictionaryFiles files, std::unique_ptr<Hunspell> hunspell)
    : files_(std::move(files)), hunspell_(std::move(hunspell)), encoding_(hunspell_->get_dict_encoding()) {}

// Defined here because the header only declares Hunspell, and unique_ptr needs the complete type
// to delete it.
Speller::~Speller() = default;

std::unique_ptr<Speller> Speller::open(std::string_view language, std::string& note) {
    std::optional<DictionaryFiles> files = findDictionary(language);
    if (!files) {
        note = fillIn(translated("no dictionary for \"%s\": spelling is off"), {std::string(language)});
        return nullptr;
    }
    auto hunspell = std::make_unique<Hunspell>(files->aff.c_str(), files->dic.c_str());
    std::unique_ptr<Speller> speller(new Speller(std::move(*files), std::move(hunspell)));
    // Uses the name of the dictionary found, not the language asked for: when "de" opens de_DE,
    // the words come from words-de_DE.txt. Words meant for this speller must be saved under
    // language().
    for (const std::u16string& word : readPersonalWords(speller->language())) speller->addWord(word);
    note.clear();
    return speller;
}

std::optional<std::string> Speller::toDictionary(std::u16string_view word) const {
    const std::string utf8 = toUtf8(word);
    if (encoding_ == "UTF-8" || encoding_ == "utf-8") return utf8;
    return convert(utf8, "UTF-8", encoding_.c_str());
}

std::u16string Speller::fromDictionary(const std::string& word) const {
    if (encoding_ == "UTF-8" || encoding_ == "utf-8") return fromUtf8(word);
    const std::optional<std::string> utf8 = convert(word, encoding_.c_str(), "UTF-8");
    // A word that cannot be converted becomes empty, and suggestions() drops it without counting
    // it towards the limit.
    return utf8 ? fromUtf8(*utf8) : std::u16string();
}

bool Speller::knows(std::u16string_view word) {
    const std::optional<std::string> encoded = toDictionary(word);
    // A word the dictionary's encoding cannot even hold is not one of its words.
    return encoded && hunspell_->spell(*encoded);
}

std::vector<std::u16string> Speller::suggestions(std::u16string_view word, size_t most) {
    std::vector<std::u16string> result;
    const std::optional<std::string> encoded = toDictionary(word);
    if (!encoded) return result;
    for (const std::string& s : hunspell_->suggest(*encoded)) {
        if (result.size() == most) break;
        std::u16string w = fromDictionary(s);
        if (!w.empty()) result.push_back(std::move(w));
    }
    return result;
}

// Affects this instance only, not the personal list. A word the encoding cannot hold is ignored,
// as addWord ignores it.
void Speller::removeWord(std::u16string_view word) {
    if (const std::optional<std::string> encoded = toDictionary(word)) hunspell_->remove(*encoded);
}

void Speller::addWord(std::u16string_view word) {
    if (const std::optional<std::string> encoded = toDictionary(word)) hunspell_->add(*encoded);
}

std::vector<WordRange> wordsToCheck(std::u16string_view text) {
    std::vector<bool> hidden(text.size(), false);  // placeholders are no words: "{name}", "%s"
    for (const Placeholder& p : findPlaceholders(text))
        std::fill(hidden.begin() + static_cast<ptrdiff_t>(p.offset),
                  hidden.begin() + static_cast<ptrdiff_t>(p.offset + p.text.size()), true);
    auto wordChar = [&](size_t i) {
        const char16_t c = text[i];
        return !hidden[i] && (isLetter(c) || isDigit(c) || c == u'_' || isCombining(c));
    };
    std::vector<WordRange> words;
    for (size_t i = 0; i < text.size();) {
        if (!wordChar(i)) {
            ++i;
            continue;
        }
        const size_t start = i;
        // "E-Mail" is one word: the hyphen at 1 has a word character after it, so i jumps to 3 and
        // runs on to 6. A trailing hyphen or a double one ends the word.
        while (i < text.size()) {
            if (wordChar(i)) ++i;
            // "l'écran", "E-Mail": an apostrophe or a hyphen between letters belongs to the word
            else if ((isApostrophe(text[i]) || text[i] == u'-') && i + 1 < text.size() && wordChar(i + 1)) i += 2;
            else break;
        }
        const std::u16string_view word = text.substr(start, i - start);
        if (worthChecking(word)) words.push_back({start, i - start});
    }
    return words;
}

// Names pile up over calls, whereas setDefaultText replaces the words of the previous string. A
// name is stored whole, so a part of it is not allowed by itself.
void SpellingContext::addNames(std::u16string_view name) { names_.insert(foldedWord(name)); }

void SpellingContext::setDefaultText(std::u16string_view text) {
    defaultWords_.clear();
    // Cut by the same rules as the translation, so both sides compare like with like: "E-Mail" in
    // the default text allows "e-mail" but not "Mail".
    for (const WordRange& w : wordsToCheck(text)) defaultWords_.insert(foldedWord(text.substr(w.offset, w.length)));
}

bool SpellingContext::allows(std::u16string_view word) const {
    const std::u16string f = foldedWord(word);
    return names_.count(f) != 0 || defaultWords_.count(f) != 0;
}

std::vector<WordRange> unknownWords(Speller& speller, std::u16string_view text, const SpellingContext& context) {
    std::vector<WordRange> unknown;
    for (const WordRange& w : wordsToCheck(text)) {
        const std::u16string_view word = text.substr(w.offset, w.length);
        if (context.allows(word) || speller.knows(word)) continue;
        // An abbreviation is in the dictionary with its period: "Std.", "Nr.".
        const size_t end = w.offset + w.length;
        // For "Std. 5" the word is {0, 3} and text[3] is the period, so "Std." is asked as well.
        // The reported range leaves the period out.
        if (end < text.size() && text[end] == u'.' && speller.knows(std::u16string(word) + u'.')) continue;
        unknown.push_back(w);
    }
    return unknown;
}

}  // namespace quorvel
