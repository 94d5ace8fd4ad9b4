/*
 * Reads TBX and CSV glossary bytes into a Glossary and writes a Glossary back as CSV. The ending
 * of the file name picks the parser, and both parsers pass their terms through the same length,
 * character and do-not-translate rules. The TBX side walks the tree twice, because the target
 * language must be settled before terms can be collected. The first error ends a read with a
 * message and no entries, while a TBX entry lacking a source term only adds a warning. Adding an
 * entry checks it, reads the existing file, appends and rewrites the whole document.
 */
#include "files/GlossaryFile.h"

#include <libxml/tree.h>

#include <algorithm>
#include <set>

#include "files/CsvExchange.h"
#include "files/SafeXml.h"
#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

std::string withLine(const std::string& name, long line, const std::string& why) {
    return line > 0 ? name + ":" + std::to_string(line) + ": " + why : name + ": " + why;
}

// The result is a view into `text`, so a caller passing a temporary has to use or copy it within
// the same expression. For " ab " the first kept index is 1 and the last 2, giving a length of 2 -
// 1 + 1 = 2.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// stay as they are.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The primary part of a language tag, in lower case: "de" of "de-DE", "DE_at" or "de".
std::string primaryLanguage(std::string_view tag) {
    // Without a separator the search gives npos and substr keeps the whole tag; an empty tag stays
    // empty.
    return lower(tag.substr(0, tag.find_first_of("-_@.")));
}

// Why a term cannot be taken, or empty: terms are single lines the device could show.
std::string termProblem(const std::u16string& term) {
    // The limit counts UTF-16 units, so a character stored as a surrogate pair uses two: 1023
    // units pass, 1024 are refused.
    if (term.size() > kMaxTermLength)
        return fillIn(translated("a term longer than %s UTF-16 units; refused"), {std::to_string(kMaxTermLength)});
    for (char16_t c : term)
        if (c < 0x20 || c == 0x7F) return translated("a term holding a line break or control character; refused");
    return {};
}

// The whole note has to be this phrase: " Do Not Translate " matches, "do not translate in menus"
// is kept as an ordinary note.
bool isDoNotTranslateNote(std::string_view note) { return lower(trimmed(note)) == "do not translate"; }

// An entry whose only translation is the term itself, in its case, keeps the term as it is.
void settle(GlossaryEntry& entry) {
    // Only ever raises the flag, and leaves the translation in the list. "Vardix" with the single
    // translation "Vardix" is marked; "Menu" with "menu", or with two translations, is not.
    if (entry.translations.size() == 1 && entry.translations[0] == entry.source) entry.doNotTranslate = true;
}

// Joins notes with "; " and skips blank ones, so no separator stands at the start or twice in a
// row.
void addNote(std::u16string& notes, std::string_view note) {
    const std::string_view text = trimmed(note);
    if (text.empty()) return;
    if (!notes.empty()) notes += u"; ";
    notes += fromUtf8(text);
}

// ---- TBX ----

struct TbxTerm {
    std::u16string text;
    long line = 0;
    std::u16string partOfSpeech;
    std::u16string note;
    // On a target term this sends the text to the entry's forbidden list instead of its
    // translations.
    bool forbidden = false;
    bool doNotTranslate = false;
};

// The notes of an element that stand for it: descrip, note, and termNote type="usageNote",
// also inside descripGrp.
void gatherNotes(const xmlNode* node, std::u16string& notes, bool& doNotTranslate) {
    // Looks at direct children only, apart from descripGrp, so the notes of an entry do not take
    // in those of its langSets or terms. The caller gathers each level separately and combines
    // them. Both outputs accumulate: the flag is raised here but never cleared.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (isElement(child, "descripGrp")) {
            gatherNotes(child, notes, doNotTranslate);
            continue;
        }
        // Term notes of other types are left to readTermGroup, which reads the part of speech and
        // the status from them.
        const bool usage = isElement(child, "termNote") && attribute(child, "type") == "usageNote";
        if (!isElement(child, "descrip") && !isElement(child, "note") && !usage) continue;
        const std::string text = textContent(child);
        // The phrase becomes a flag and is not repeated in the note text.
        if (isDoNotTranslateNote(text)) doNotTranslate = true;
        else addNote(notes, text);
    }
}

// A <tig> or <ntig>: its term and what its term notes say.
std::string readTermGroup(const xmlNode* group, const std::string& name, TbxTerm& term) {
    // `holder` is the element that directly contains the <term>: the group itself for a <tig>, its
    // <termGrp> for an <ntig>. An empty return means `term` is filled; otherwise the message is
    // ready to show.
    const xmlNode* holder = group;
    if (isElement(group, "ntig")) {
        holder = nullptr;
        for (const xmlNode* child = group->children; child; child = child->next)
            if (isElement(child, "termGrp")) holder = child;
        if (!holder) return withLine(name, lineOf(group), "an <ntig> without a <termGrp>");
    }
    const xmlNode* termNode = nullptr;
    for (const xmlNode* child = holder->children; child; child = child->next) {
        if (isElement(child, "term")) {
            if (termNode) return withLine(name, lineOf(child), translated("a second <term> in one term group"));
            termNode = child;
        }
    }
    if (!termNode) return withLine(name, lineOf(group), translated("a term group without a <term>"));
    term.line = lineOf(termNode);
    // The temporary string from textContent lives until the end of this statement, long enough for
    // the view from trimmed to be converted.
    term.text = fromUtf8(trimmed(textContent(termNode)));
    if (term.text.empty()) return withLine(name, term.line, translated("an empty <term>"));
    if (std::string why = termProblem(term.text); !why.empty()) return withLine(name, term.line, why);
    // An <ntig> may carry term notes on the <termGrp> and on itself, so both are read, the holder
    // first. A part of speech found later replaces an earlier one.
    for (const xmlNode* note : {holder, group}) {
        for (const xmlNode* child = note->children; child; child = child->next) {
            if (!isElement(child, "termNote") && !isElement(child, "termNoteGrp")) continue;
            const xmlNode* n = child;
            if (isElement(child, "termNoteGrp")) {
                // Inside a <termNoteGrp> the termNote is one level down; the last one found
                // counts, and a group without one is passed over.
                n = nullptr;
                for (const xmlNode* c = child->children; c; c = c->next)
                    if (isElement(c, "termNote")) n = c;
                if (!n) continue;
            }
            // The status tests below are combined with the earlier value, so once a note has made
            // the term forbidden, another status cannot undo it.
            const std::string type = attribute(n, "type");
            const std::string value(trimmed(textContent(n)));
            if (type == "partOfSpeech") term.partOfSpeech = fromUtf8(value);
            else if (type == "administrativeStatus")
                term.forbidden = term.forbidden || value == "deprecatedTerm-admn-sts" || value == "supersededTerm-admn-sts";
            else if (type == "normativeAuthorization")
                term.forbidden = term.forbidden || value == "deprecatedTerm" || value == "supersededTerm";
        }
        // For a <tig> both list elements are the same node, and this stops the second walk over
        // it.
        if (note == group) break;
    }
    gatherNotes(group, term.note, term.doNotTranslate);
    // The comparison keeps the notes of a <tig> from being added twice.
    if (holder != group) gatherNotes(holder, term.note, term.doNotTranslate);
    return {};
}

// Gives the first matching child. A null `node` gives null, so calls can be nested without a check
// between them.
const xmlNode* childElement(const xmlNode* node, const char* name) {
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (isElement(child, name)) return child;
    return nullptr;
}

}  // namespace

// Every return with an error leaves the entries empty: the checks up to the language choice come
// before any entry is stored, and a bad term clears those already collected.
GlossaryReadResult readTbxBytes(std::string_view bytes, const std::string& displayName, std::string_view targetLanguage) {
    GlossaryReadResult result;
    result.glossary.name = displayName;
    // The nodes used below belong to xml.doc, so `xml` has to stay alive until the last entry is
    // built; the glossary itself receives converted strings.
    XmlReadResult xml = readXmlBytes(bytes, displayName, XmlDoctype::ExternalOnly);
    if (!xml.ok()) {
        result.error = std::move(xml.error);
        return result;
    }
    const xmlNode* root = xmlDocGetRootElement(xml.doc.get());
    if (!isElement(root, "martif") && !isElement(root, "tbx")) {
        result.error = withLine(displayName, lineOf(root),
                                fillIn(translated("not a TBX file: its root is <%s>, not <martif> or <tbx>"),
                                       {std::string(reinterpret_cast<const char*>(root->name))}));
        return result;
    }
    // A missing <text> passes through as null, so one test covers both elements.
    const xmlNode* body = childElement(childElement(root, "text"), "body");
    if (!body) {
        result.error = withLine(displayName, lineOf(root), translated("a TBX file without <text><body>"));
        return result;
    }
    const std::string declaredSource = languageOf(root);
    auto isSource = [&](const xmlNode* entry, const xmlNode* langSet) {
        // Regions are ignored: with "en" on the root, langSets "en-US" and "en-GB" both count as
        // source. Without a declared language the comparison is by node, so exactly the first
        // langSet of the entry qualifies.
        if (!declaredSource.empty()) return primaryLanguage(languageOf(langSet)) == primaryLanguage(declaredSource);
        return langSet == childElement(entry, "langSet");
    };
    auto isEntry = [](const xmlNode* n) { return isElement(n, "termEntry") || isElement(n, "conceptEntry"); };

    // The target languages first: one is taken.
    std::set<std::string> languages;
    for (const xmlNode* entry = body->children; entry; entry = entry->next) {
        if (!isEntry(entry)) continue;
        for (const xmlNode* ls = entry->children; ls; ls = ls->next) {
            if (!isElement(ls, "langSet")) continue;
            const std::string lang = languageOf(ls);
            // Checked for source langSets too, and before any term is read, so the second pass can
            // rely on each langSet having a language.
            if (lang.empty()) {
                result.error = withLine(displayName, lineOf(ls), translated("a <langSet> without xml:lang"));
                return result;
            }
            if (!isSource(entry, ls)) languages.insert(lang);
        }
    }
    std::string chosen(targetLanguage);
    if (chosen.empty()) {
        std::set<std::string> primaries;
        // Regional variants count as one language. "de-AT" and "de-DE" reduce to "de" and are
        // accepted together; "de" and "fr" leave two primaries, and the file is refused with both
        // listed.
        for (const std::string& lang : languages) primaries.insert(primaryLanguage(lang));
        if (primaries.size() > 1) {
            std::string list;
            for (const std::string& lang : languages) list += (list.empty() ? "" : ", ") + lang;
            result.error =
                fillIn(translated("%s: holds terms in several languages (%s): choose one"), {displayName, list});
            return result;
        }
        // The set is sorted, so "de-AT" is chosen before "de-DE". The choice names the glossary's
        // target language; the second pass compares primary parts and still takes the terms of
        // both.
        if (!languages.empty()) chosen = *languages.begin();
    }
    result.glossary.sourceLanguage = declaredSource;
    result.glossary.targetLanguage = chosen;

    size_t count = 0;
    for (const xmlNode* entry = body->children; entry; entry = entry->next) {
        if (!isEntry(entry)) continue;
        // Counted before the entry is examined, so the warning at the end appears only when there
        // was no entry element at all, not when entries were left out.
        ++count;
        std::vector<TbxTerm> sources, targets;
        std::u16string entryNote;
        bool entryDnt = false;
        gatherNotes(entry, entryNote, entryDnt);
        for (const xmlNode* ls = entry->children; ls; ls = ls->next) {
            if (!isElement(ls, "langSet")) continue;
            const bool source = isSource(entry, ls);
            // The source test comes first, so a langSet in the source language is kept whatever
            // target was chosen. A requested language absent from the file is no error: its
            // entries come out without translations.
            if (!source && primaryLanguage(languageOf(ls)) != primaryLanguage(chosen)) continue;
            std::u16string langNote;
            bool langDnt = false;
            gatherNotes(ls, langNote, langDnt);
            for (const xmlNode* group = ls->children; group; group = group->next) {
                if (!isElement(group, "tig") && !isElement(group, "ntig")) continue;
                TbxTerm term;
                if (std::string why = readTermGroup(group, displayName, term); !why.empty()) {
                    result.error = std::move(why);
                    result.glossary.entries.clear();  // a refused file gives nothing
                    result.warnings.clear();
                    return result;
                }
                if (source) {
                    // A do-not-translate note on the entry or on the language applies to each
                    // source term below it.
                    term.doNotTranslate = term.doNotTranslate || langDnt || entryDnt;
                    // Notes run from the general to the particular: entry "Menu", language
                    // "formal" and term "short" give "Menu; formal; short".
                    std::u16string note = entryNote;
                    for (const std::u16string* n : {&langNote, &term.note})
                        if (!n->empty()) note += (note.empty() ? u"" : u"; ") + *n;
                    term.note = std::move(note);
                }
                (source ? sources : targets).push_back(std::move(term));
            }
        }
        // The rest of the file is still read; only this entry is lost, and the warning gives its
        // line.
        if (sources.empty()) {
            result.warnings.push_back(withLine(displayName, lineOf(entry),
                                               translated("an entry without a term in the source language; left out")));
            continue;
        }
        // Two source synonyms with three targets, one of them forbidden, give two entries, each
        // with two translations and one forbidden term. The target texts are copied, not moved,
        // because the next synonym needs them again.
        for (const TbxTerm& s : sources) {
            GlossaryEntry e;
            e.source = s.text;
            e.line = s.line;
            e.partOfSpeech = s.partOfSpeech;
            e.note = s.note;
            e.doNotTranslate = s.doNotTranslate;
            for (const TbxTerm& t : targets) (t.forbidden ? e.forbidden : e.translations).push_back(t.text);
            settle(e);
            result.glossary.entries.push_back(std::move(e));
        }
    }
    if (count == 0) result.warnings.push_back(fillIn(translated("%s: holds no term entry"), {displayName}));
    return result;
}

namespace {

std::vector<std::u16string> splitTerms(std::string_view cell) {
    std::vector<std::u16string> terms;
    size_t start = 0;
    // Runs one step past the last byte so that the end of the cell closes the final term. Blank
    // pieces are dropped: "a|| b|" gives "a" and "b", and an empty cell gives no terms.
    for (size_t i = 0; i <= cell.size(); ++i) {
        if (i < cell.size() && cell[i] != '|') continue;
        const std::string_view piece = trimmed(cell.substr(start, i - start));
        if (!piece.empty()) terms.push_back(fromUtf8(piece));
        start = i + 1;
    }
    return terms;
}

}  // namespace

GlossaryReadResult readGlossaryCsvBytes(std::string_view bytes, const std::string& displayName) {
    GlossaryReadResult result;
    result.glossary.name = displayName;
    // Clears the rows read so far, so a file refused at a late row gives no entries.
    auto fail = [&](size_t line, const std::string& why) {
        result.error = withLine(displayName, static_cast<long>(line), why);
        result.glossary.entries.clear();
        return result;
    };
    std::vector<CsvRecord> records;
    if (std::string error = splitCsvRecords(bytes, displayName, records); !error.empty()) {
        result.error = std::move(error);
        return result;
    }
    if (records.empty())
        return fail(1, fillIn(translated("holds no header row (%s)"), {std::string(kGlossaryCsvHeader)}));
    // The order has to match kNames, since a name's position in that array is used as its Column
    // value.
    enum Column { Source, Target, Forbidden, Pos, Note, Dnt, kColumns };
    static constexpr std::string_view kNames[kColumns] = {"source", "target", "forbidden", "pos", "note", "dnt"};
    // Holds the position of each column in the file's rows, or -1 when the header lacks it. For
    // "target,source" where[Source] is 1 and where[Target] is 0.
    int where[kColumns] = {-1, -1, -1, -1, -1, -1};
    const CsvRecord& header = records.front();
    for (size_t c = 0; c < header.fields.size(); ++c) {
        const std::string name = lower(trimmed(header.fields[c]));
        const auto* known = std::find(std::begin(kNames), std::end(kNames), name);
        if (known == std::end(kNames))
            return fail(header.line, fillIn(translated("the column \"%s\" is none of %s"),
                                            {header.fields[c], std::string(kGlossaryCsvHeader)}));
        int& slot = where[known - std::begin(kNames)];
        if (slot >= 0) return fail(header.line, fillIn(translated("the column \"%s\" is named twice"), {name}));
        slot = static_cast<int>(c);
    }
    if (where[Source] < 0 || where[Target] < 0)
        return fail(header.line, fillIn(translated("the header row lacks a column of source and target (%s)"),
                                        {std::string(kGlossaryCsvHeader)}));
    // Starts after the header; a file with nothing but a header is read as an empty glossary.
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // Besides catching misplaced commas, equal counts guarantee that each position stored in
        // `where` exists in this row.
        if (record.fields.size() != header.fields.size())
            return fail(record.line,
                        fillIn(translated("%s fields where the header has %s"),
                               {std::to_string(record.fields.size()), std::to_string(header.fields.size())}));
        // An absent column reads like an empty cell, so optional columns need no special case
        // below. The view points into `record` and is used only while that row is handled.
        auto cell = [&](Column c) -> std::string_view {
            return where[c] < 0 ? std::string_view() : trimmed(record.fields[static_cast<size_t>(where[c])]);
        };
        GlossaryEntry e;
        e.line = static_cast<long>(record.line);
        e.source = fromUtf8(cell(Source));
        if (e.source.empty()) return fail(record.line, translated("an empty source term"));
        e.translations = splitTerms(cell(Target));
        e.forbidden = splitTerms(cell(Forbidden));
        e.partOfSpeech = fromUtf8(cell(Pos));
        e.note = fromUtf8(cell(Note));
        const std::string dnt = lower(cell(Dnt));
        if (dnt != "yes" && dnt != "no" && !dnt.empty())
            return fail(record.line,
                        fillIn(translated("dnt is \"%s\", not yes, no or empty"), {std::string(cell(Dnt))}));
        e.doNotTranslate = dnt == "yes";
        for (const std::u16string* term : {&e.source})
            if (std::string why = termProblem(*term); !why.empty()) return fail(record.line, why);
        for (const auto* list : {&e.translations, &e.forbidden})
            for (const std::u16string& term : *list)
                if (std::string why = termProblem(term); !why.empty()) return fail(record.line, why);
        // Runs after dnt is read and can only raise the flag, so a row whose single translation
        // equals its source is marked even when dnt says "no".
        settle(e);
        result.glossary.entries.push_back(std::move(e));
    }
    return result;
}

namespace {

// `ending` has to be given in lower case, because only the end of `name` is lowered before
// comparing.
bool endsWith(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() && lower(name.substr(name.size() - ending.size())) == ending;
}

}  // namespace

GlossaryReadResult readGlossaryFile(const std::filesystem::path& path, const std::string& displayName,
                                    std::string_view targetLanguage) {
    const std::string file = path.filename().string();
    const bool tbx = endsWith(file, ".tbx");
    // The ending is judged before the file is opened, so a file of another kind is refused unread.
    if (!tbx && !endsWith(file, ".csv")) {
        GlossaryReadResult result;
        result.error = fillIn(translated("%s: a glossary is a .tbx or a .csv file"), {displayName});
        return result;
    }
    std::string bytes;
    if (std::string error = readCsvBytes(path, displayName, bytes); !error.empty()) {
        GlossaryReadResult result;
        result.error = std::move(error);
        return result;
    }
    return tbx ? readTbxBytes(bytes, displayName, targetLanguage) : readGlossaryCsvBytes(bytes, displayName);
}

namespace {

// The reverse of splitTerms: "a" and "b" become "a|b", and an empty list becomes an empty cell.
std::string joined(const std::vector<std::u16string>& terms) {
    std::string out;
    for (const std::u16string& t : terms) out += (out.empty() ? "" : "|") + toUtf8(t);
    return out;
}

// Fields follow the order of kGlossaryCsvHeader; the reader finds columns by that header, so a
// change to one needs the other.
void putRow(std::string& out, const GlossaryEntry& e) {
    putCsvField(out, toUtf8(e.source));
    out += ',';
    putCsvField(out, joined(e.translations));
    out += ',';
    putCsvField(out, joined(e.forbidden));
    out += ',';
    putCsvField(out, toUtf8(e.partOfSpeech));
    out += ',';
    putCsvField(out, toUtf8(e.note));
    out += ',';
    out += e.doNotTranslate ? "yes" : "";
    out += "\r\n";
}

}  // namespace

std::string glossaryCsvDocument(const Glossary& glossary) {
    std::string out(kGlossaryCsvHeader);
    out += "\r\n";
    for (const GlossaryEntry& e : glossary.entries) putRow(out, e);
    return out;
}

// The entry is checked in full before the file is read, and the file is read in full before it is
// written. The entry is appended as it is, with no search for an existing one with the same
// source.
std::string addGlossaryEntry(const std::filesystem::path& csvPath, const GlossaryEntry& entry) {
    const std::string name = csvPath.string();
    if (!endsWith(csvPath.filename().string(), ".csv"))
        return fillIn(translated("%s: terms are added to a .csv glossary only"), {name});
    if (entry.source.empty()) return fillIn(translated("%s: an empty source term is not added"), {name});
    for (const std::u16string& term : {entry.source})
        if (std::string why = termProblem(term); !why.empty()) return name + ": " + why;
    for (const auto* list : {&entry.translations, &entry.forbidden})
        for (const std::u16string& term : *list)
            if (std::string why = termProblem(term); !why.empty()) return name + ": " + why;
    // The CSV keeps a list in one cell, so a translation "on|off" would come back as the two terms
    // "on" and "off". The source is not split and may hold the character.
    for (const auto* list : {&entry.translations, &entry.forbidden})
        for (const std::u16string& term : *list)
            if (term.find(u'|') != std::u16string::npos)
                return fillIn(translated("%s: a term holding \"|\", which separates terms"), {name});
    std::error_code ec;
    Glossary glossary;
    if (std::filesystem::exists(csvPath, ec)) {
        GlossaryReadResult read = readGlossaryFile(csvPath, name);
        if (!read.ok()) return read.error;
        glossary = std::move(read.glossary);
    }
    glossary.entries.push_back(entry);
    // The document is rendered anew, so an existing file comes back with all six columns in
    // standard order, and a "no" under dnt becomes empty.
    const WriteResult written = writeFileDurably(csvPath, glossaryCsvDocument(glossary));
    return written.ok() ? std::string() : written.message();
}

}  // namespace quorvel
