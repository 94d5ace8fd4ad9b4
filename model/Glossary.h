#pragma once
// A glossary: the terms of the default texts with the translations a language requires of them,
// the translations it forbids, and the names that are never translated. Read from TBX or CSV
// (files/GlossaryFile.h); matched in texts and checked by quality/TermIndex.h.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct GlossaryEntry {
    std::u16string source;                     // the term as the default texts have it
    std::vector<std::u16string> translations;  // the translation must hold one of them
    std::vector<std::u16string> forbidden;     // the translation must hold none of them
    std::u16string partOfSpeech;               // "noun", "verb", ... as the file gives it
    std::u16string note;
    bool doNotTranslate = false;  // the translation keeps the term as it is, in its case
    long line = 0;                // where the file has it (0: added in the program)
};

struct Glossary {
    std::string name;            // the file, as messages name it
    std::string sourceLanguage;  // as the file declares it, may be empty
    std::string targetLanguage;
    std::vector<GlossaryEntry> entries;
};

}  // namespace quorvel
