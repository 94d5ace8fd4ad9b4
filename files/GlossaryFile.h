#pragma once
// Glossary files: TBX, the terminology standard (as translate-toolkit's csv2tbx and OmegaT write
// it), and CSV with a header; both read strictly, every error naming the file and its line.
//
// TBX: the root <martif> (or TBX 3's <tbx>) declares the source language in xml:lang; each
// <termEntry> (or <conceptEntry>) holds a <langSet xml:lang="..."> per language with its terms in
// <tig> or <ntig> (<termGrp>), each <term> one term. Of a source term:
//   <termNote type="partOfSpeech">noun</termNote>      the part of speech
//   <descrip>, <note>, <termNote type="usageNote">     notes (of the entry, language or term)
//   a note reading "do not translate"                   a do-not-translate term
// Of a target term:
//   <termNote type="administrativeStatus">deprecatedTerm-admn-sts</termNote>, or
//   supersededTerm-admn-sts, or <termNote type="normativeAuthorization">deprecatedTerm</termNote>
//                                                       a forbidden translation
// Each source term of an entry (synonyms) becomes its own glossary entry with the entry's
// translations. A file with terms in several target languages needs the language chosen; its
// langSets of other languages are left out. Without xml:lang on the root, the first langSet of
// each entry is its source. A document type declaration that only names the DTD is accepted
// (and never loaded); anything declared inside one is refused.
//
// CSV (RFC 4180, UTF-8): the first row names the columns, in any order:
//   source,target,forbidden,pos,note,dnt
//   Settings,Einstellungen,Optionen,noun,The settings menu,
//   Vardix,,,,Product name,yes
// "source" and "target" are needed, the others may be left out; another name is an error.
// target and forbidden may hold several terms separated by "|"; dnt is "yes", "no" or empty.
//
// In both formats an entry whose only translation is its source term, in the same case, is a
// do-not-translate term. Terms are single lines of at most kMaxTermLength UTF-16 units.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/Glossary.h"

namespace quorvel {

inline constexpr size_t kMaxTermLength = 1023;
inline constexpr std::string_view kGlossaryCsvHeader = "source,target,forbidden,pos,note,dnt";

struct GlossaryReadResult {
    Glossary glossary;
    std::string error;                  // "FILE:LINE: why" (or "FILE: why"); empty when read
    std::vector<std::string> warnings;  // what was left out of a file that was read
    bool ok() const { return error.empty(); }
};

// `targetLanguage` chooses the target language of a TBX file that has several ("de" takes
// "de-DE" too); empty: the file must have one. `displayName` names the file in messages and is
// the glossary's name.
GlossaryReadResult readTbxBytes(std::string_view bytes, const std::string& displayName,
                                std::string_view targetLanguage = {});
GlossaryReadResult readGlossaryCsvBytes(std::string_view bytes, const std::string& displayName);
// By the name's ending: ".tbx" or ".csv", in any case; another is refused.
GlossaryReadResult readGlossaryFile(const std::filesystem::path& path, const std::string& displayName,
                                    std::string_view targetLanguage = {});

// The glossary as CSV with the full header, rows ending with CR LF.
std::string glossaryCsvDocument(const Glossary& glossary);

// Adds an entry to a CSV glossary file, which is made when it does not exist: the file is read
// strictly first (an error leaves it as it was), the entry appended and the file written
// through the durable writer. Empty when written; else why not, naming the file.
std::string addGlossaryEntry(const std::filesystem::path& csvPath, const GlossaryEntry& entry);

}  // namespace quorvel
