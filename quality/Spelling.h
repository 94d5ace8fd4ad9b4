#pragma once
// Spelling of translations with Hunspell and the dictionaries installed on the system (Debian's
// hunspell-* packages), plus the translator's own word list for each language.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace quorvel {

// Where dictionaries are looked for, in order: the folders of $DICPATH, the user's
// ~/.local/share/hunspell, then the system's hunspell and myspell folders.
std::vector<std::filesystem::path> dictionaryFolders();

struct DictionaryFiles {
    std::string language;  // as the files are named: "de_DE", "fr"
    std::filesystem::path aff;
    std::filesystem::path dic;
};

// The dictionary for a language: "de_DE" (or "de-DE") exactly, else the language alone ("de"),
// else its usual country ("de_DE" for "de"), else any country of it. Nothing for a language name
// that is not letters with an optional "_XX" (so it never names a path) or without a dictionary.
std::optional<DictionaryFiles> findDictionary(std::string_view language);

// The languages of the installed dictionaries, by name: "de_DE", "en_US", "fr".
std::vector<std::string> installedDictionaries();

// The language a file's name suggests: "vd5_txtdefs_de.strdef" -> "de",
// "strings-fr_CA.strdef" -> "fr_CA"; empty when the name carries none.
std::string guessLanguage(const std::filesystem::path& file);

// The translator's own words for a language: ~/.config/quorvel/words-LANG.txt (or under
// $XDG_CONFIG_HOME), one word a line in UTF-8.
std::filesystem::path personalWordListPath(std::string_view language);
std::vector<std::u16string> readPersonalWords(std::string_view language);
// Appends a word; empty when done, else the error naming the file.
std::string addPersonalWord(std::string_view language, std::u16string_view word);
// Takes the word added last out again (its last line); empty when done or not there, else the
// error naming the file.
std::string removePersonalWord(std::string_view language, std::u16string_view word);

class Speller {
public:
    ~Speller();
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;

    // Opens the dictionary of a language and adds the personal words. Nothing, with a one-line
    // note in `note` ("no dictionary for xx; spelling is off"), when there is none.
    static std::unique_ptr<Speller> open(std::string_view language, std::string& note);

    const std::string& language() const { return files_.language; }
    bool knows(std::u16string_view word);
    std::vector<std::u16string> suggestions(std::u16string_view word, size_t most = 8);
    // Known for the rest of this speller's life (the personal list keeps it for later ones).
    void addWord(std::u16string_view word);
    void removeWord(std::u16string_view word);

private:
    Speller(DictionaryFiles files, std::unique_ptr<Hunspell> hunspell);
    std::optional<std::string> toDictionary(std::u16string_view word) const;
    std::u16string fromDictionary(const std::string& word) const;

    DictionaryFiles files_;
    std::unique_ptr<Hunspell> hunspell_;
    std::string encoding_;  // the dictionary's, e.g. "UTF-8", "ISO8859-1"
};

// A word of a text: where it starts and how many code units it takes.
struct WordRange {
    size_t offset = 0;
    size_t length = 0;
    bool operator==(const WordRange&) const = default;
};

// The words of a translation worth checking: runs of letters with inner apostrophes and hyphens,
// without placeholders, numbers, words with digits or underscores (names, codes), single letters
// and words in capitals only (abbreviations).
std::vector<WordRange> wordsToCheck(std::u16string_view text);

// What a translation's words may use without the dictionary: the words of its default text and
// the string names of the file, compared without regard to case.
class SpellingContext {
public:
    void addNames(std::u16string_view name);
    void setDefaultText(std::u16string_view text);
    bool allows(std::u16string_view word) const;

private:
    std::set<std::u16string> names_;
    std::set<std::u16string> defaultWords_;
};

// The words of `text` the speller does not know and the context does not allow.
std::vector<WordRange> unknownWords(Speller& speller, std::u16string_view text, const SpellingContext& context);

}  // namespace quorvel
