// Taking the translations of a PO file into the definitions: finding each entry's definition,
// telling real translations from the guesses tools leave behind, and the marks.
#include <map>
#include <set>

#include "files/PoExchange.h"
#include "io/Translation.h"
#include "model/LineBreaks.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

constexpr uint16_t kTranslatedFlag = 15;  // the value the program sets a flag to

// A text in a one-line message: control characters become blanks, long texts are cut.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 60)) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (text.size() > 60) out += "...";
    return "\"" + out + "\"";
}

std::string entryName(const PoEntry& entry) {
    return entry.hasContext ? "msgctxt " + shown(entry.context) : "msgid " + shown(entry.msgid);
}

// How an entry found its definition.
enum class Found { ByContext, ByReference, ByMsgid, NotFound };

struct Match {
    Found how = Found::NotFound;
    std::optional<uint16_t> id;
};

// Default texts that belong to exactly one definition, for entries that lost their ids.
class UniqueDefaults {
public:
    explicit UniqueDefaults(const StringDefTable& table) {
        for (const auto& [id, def] : table) {
            auto [it, inserted] = ids_.emplace(poMsgid(def), id);
            if (!inserted) it->second.reset();
        }
    }
    // Also a msgid with the CR LF of earlier exports.
    std::optional<uint16_t> find(const std::string& msgid) const {
        auto it = ids_.find(msgid);
        if (it == ids_.end()) it = ids_.find(poMessageUtf8(poDeviceText(msgid)));
        return it != ids_.end() ? it->second : std::nullopt;
    }

private:
    std::map<std::string, std::optional<uint16_t>> ids_;
};

// The context first; then the "id:" reference, which XLIFF and CSV conversions keep (they drop
// msgctxt, or put their locations there for an empty msgid); the msgid only for entries that
// have no context at all: a context that is somebody else's is no hint.
Match locate(const PoEntry& entry, const UniqueDefaults& defaults) {
    if (entry.hasContext)
        if (auto id = poIdOfContext(entry.context)) return {Found::ByContext, id};
    for (const std::string& reference : entry.references)
        if (auto id = poIdOfReference(reference)) return {Found::ByReference, id};
    if (!entry.hasContext)
        if (auto id = defaults.find(entry.msgid)) return {Found::ByMsgid, id};
    return {};
}

// A header's fields, as msgmerge puts them into an entry whose msgid is empty, like the header's.
bool looksLikeHeader(std::string_view text) {
    return text.rfind("Project-Id-Version:", 0) == 0 ||
           text.find("Content-Type: text/plain; charset=") != std::string_view::npos;
}

// msgmerge --previous shows where a fuzzy entry's msgstr came from: another id, or another
// text of an entry without a context, means the msgstr was made for another string.
bool filledFromAnotherEntry(const PoEntry& entry, uint16_t id) {
    if (!entry.fuzzy) return false;
    if (entry.previousContext) return poIdOfContext(*entry.previousContext) != id;
    return entry.previousMsgid.has_value() && *entry.previousMsgid != entry.msgid;
}

// Whether an entry's msgid is the definition's default text: as exported now, as earlier
// versions wrote it (CR LF, an empty msgid for an empty default text), or with the raw control
// characters of a hand-written file.
bool isDefaultText(const std::string& msgid, const StringDef& def) {
    return msgid == poMsgid(def) || msgid == poTextUtf8(def.defaultText) ||
           withCrLfBreaks(poDeviceText(msgid)) == withCrLfBreaks(poForm(def.defaultText));
}

size_t backslashes(std::u16string_view text) {
    size_t n = 0;
    for (char16_t c : text) n += c == u'\\';
    return n;
}

}  // namespace

bool poBackslashesDamaged(std::u16string_view translation, std::u16string_view defaultText) {
    const size_t inDefault = backslashes(defaultText), inTranslation = backslashes(translation);
    if (inDefault != 0) return inTranslation != inDefault;
    if (inTranslation == 0) return false;
    bool pairsOnly = true, escapeWrittenOut = false;
    const bool hasTab = defaultText.find(u'\t') != std::u16string_view::npos;
    const bool hasBreak = defaultText.find_first_of(u"\r\n") != std::u16string_view::npos;
    for (size_t i = 0; i < translation.size(); ++i) {
        if (translation[i] != u'\\') continue;
        size_t run = 1;
        while (i + run < translation.size() && translation[i + run] == u'\\') ++run;
        pairsOnly = pairsOnly && run % 2 == 0;
        const char16_t next = i + run < translation.size() ? translation[i + run] : 0;
        escapeWrittenOut = escapeWrittenOut || (next == u't' && hasTab) ||
                           ((next == u'n' || next == u'r') && hasBreak);
        i += run - 1;
    }
    return pairsOnly || escapeWrittenOut;
}

bool poIsMsgcatConflict(std::string_view msgstr) {
    constexpr std::string_view kMarker = "#-#-#-#-#  ";
    constexpr std::string_view kMarkerEnd = "  #-#-#-#-#";
    if (msgstr.substr(0, kMarker.size()) != kMarker) return false;
    const std::string_view firstLine = msgstr.substr(0, msgstr.find('\n'));
    return firstLine.size() >= kMarker.size() + kMarkerEnd.size() &&
           firstLine.substr(firstLine.size() - kMarkerEnd.size()) == kMarkerEnd;
}

std::string poIssueText(const PoIssue& issue) {
    const std::string id = std::to_string(issue.id);
    switch (issue.kind) {
        case PoIssueKind::NoId:
            return fillIn(
                translated("entry %s: no id at the start of its msgctxt, no id:<id> reference, and (without msgctxt) "
                           "no msgid that is the default text of exactly one string; ignored"),
                {issue.entry});
        case PoIssueKind::FoundByMsgid:
            return fillIn(
                translated("%s: no id in its msgctxt or its references; taken for id %s, the one string with this "
                           "default text"),
                {issue.entry, id});
        case PoIssueKind::UnknownId:
            return fillIn(translated("%s: there is no string with id %s; ignored"), {issue.entry, id});
        case PoIssueKind::RepeatedId:
            return fillIn(translated("%s: id %s was already taken from an earlier entry; ignored"), {issue.entry, id});
        case PoIssueKind::DefaultTextChanged:
            return fillIn(translated("%s: the msgid is not the current default text; not marked translated"),
                          {issue.entry});
        case PoIssueKind::FuzzyGuess:
            return fillIn(
                translated("%s: fuzzy, and its msgid is not the current default text or msgmerge took its msgstr from "
                           "another entry: a guess; ignored"),
                {issue.entry});
        case PoIssueKind::HeaderAsTranslation:
            return fillIn(translated("%s: the msgstr is a PO header, not a translation; ignored"), {issue.entry});
        case PoIssueKind::ControlsDiffer:
            return fillIn(
                translated("%s: the control characters of the msgstr differ from those of the default text (\u2408 "
                           "\u2407); not marked translated"),
                {issue.entry});
        case PoIssueKind::FuzzyReplacedMarked:
            return fillIn(
                translated("%s: fuzzy, and its msgstr replaced a translation marked translated, which is not marked "
                           "any more"),
                {issue.entry});
        case PoIssueKind::EmptyKeptTranslation:
            return fillIn(
                translated("%s: the msgstr is empty, but the string has a translation; kept (po-import --clear-empty "
                           "clears the translations of empty entries)"),
                {issue.entry});
        case PoIssueKind::BackslashesDiffer:
            return fillIn(
                translated("%s: the backslashes of the msgstr look changed by a tool (doubled, dropped, or an escape "
                           "such as \\n written out; po2csv/csv2po double them); not marked translated"),
                {issue.entry});
        case PoIssueKind::CharsetNotAsDeclared:
            return fillIn(
                translated("%s: read as UTF-8, the charset of its bytes, not the one the header names; not marked "
                           "translated"),
                {issue.entry});
        case PoIssueKind::MsgcatConflict:
            return fillIn(translated("%s: the msgstr is msgcat's list of the different translations of its input files "
                                     "(\"#-#-#-#-#\" lines), not one translation; ignored"),
                          {issue.entry});
    }
    return {};
}

PoImportSummary importPoEntries(const std::vector<PoEntry>& entries, StringDefTable& table,
                                const PoImportOptions& options) {
    PoImportSummary summary;
    const UniqueDefaults defaults(table);
    std::set<uint16_t> taken;
    for (const PoEntry& entry : entries) {
        std::string name = entryName(entry);
        const Match match = locate(entry, defaults);
        if (!match.id) {
            summary.issues.push_back({PoIssueKind::NoId, 0, name});
            continue;
        }
        const uint16_t id = *match.id;
        auto report = [&](PoIssueKind kind) { summary.issues.push_back({kind, id, name}); };
        StringDef* def = table.find(id);
        if (def == nullptr) {
            report(PoIssueKind::UnknownId);
            continue;
        }
        // A context of the id alone: the string's name tells the person which one it is.
        if (entry.hasContext && entry.context.find(' ') == std::string::npos && !def->name.empty())
            name += " (" + poTextUtf8(def->name) + ")";
        if (!taken.insert(id).second) {
            report(PoIssueKind::RepeatedId);
            continue;
        }
        if (match.how == Found::ByMsgid) report(PoIssueKind::FoundByMsgid);

        const bool sameDefault = isDefaultText(entry.msgid, *def);
        if (looksLikeHeader(entry.msgstr) && !looksLikeHeader(entry.msgid)) {
            report(PoIssueKind::HeaderAsTranslation);
            continue;
        }
        if (poIsMsgcatConflict(entry.msgstr)) {
            report(PoIssueKind::MsgcatConflict);
            continue;
        }
        // As exported: also with the CR LF that earlier versions wrote.
        const std::string exported = toUtf8(poMsgstr(*def));
        const bool asExported = entry.msgstr == exported ||
                                withCrLfBreaks(fromUtf8(entry.msgstr)) == withCrLfBreaks(fromUtf8(exported));
        // Every empty default text has the same msgid: msgmerge fills one such entry from another.
        const bool guessForEmptyDefault = def->defaultText.empty() && !entry.msgstr.empty() && !asExported;
        if (entry.fuzzy && (!sameDefault || filledFromAnotherEntry(entry, id) || guessForEmptyDefault)) {
            report(PoIssueKind::FuzzyGuess);
            continue;
        }
        if (!sameDefault) report(PoIssueKind::DefaultTextChanged);

        if (entry.msgstr.empty()) {
            // The export writes an empty msgstr for a blank translation marked translated:
            // handed back so, it clears nothing.
            const bool emptied = !def->translation.empty() && !poMsgstr(*def).empty();
            if (def->translation.empty() || !(entry.fuzzy || emptied)) {
                ++summary.empty;
            } else if (entry.fuzzy || (options.clearEmpty && sameDefault)) {
                def->translation.clear();
                def->translated = 0;
                ++summary.cleared;
            } else {
                report(PoIssueKind::EmptyKeptTranslation);
                ++summary.empty;
            }
            continue;
        }

        // CSV conversions drop the fuzzy flag along with the context: an unmarked translation
        // handed back unchanged by a tool that dropped the context was confirmed by nobody.
        const bool unconfirmed = match.how != Found::ByContext && asExported && def->translated == 0;
        // An unmarked translation confirmed as exported is taken as the entry shows it: with the
        // line feeds the export aligned with the msgid's. A PO editor breaks lines with LF alone;
        // the device knows CR LF only.
        const bool confirmedAsShown = asExported && def->translated == 0 && !entry.fuzzy && !unconfirmed;
        // Taking a fuzzy entry's own text over a marked translation undoes somebody's work, the
        // newer one when the PO file is older: said, so it can be taken back from the backup.
        if (entry.fuzzy && !asExported && def->translated != 0) report(PoIssueKind::FuzzyReplacedMarked);
        if (!asExported || confirmedAsShown) def->translation = withCrLfBreaks(poDeviceText(entry.msgstr));
        // The marks are compared for a text that is new, and for one left unmarked before that
        // the entry now confirms (its fuzzy flag taken away): a translation kept as it stands
        // keeps its state.
        bool controlsAgree = true;
        if (!asExported || (def->translated == 0 && !entry.fuzzy && !unconfirmed)) {
            controlsAgree = poControlCharacters(def->translation) ==
                            poControlCharacters(poForm(def->defaultText));
            if (!controlsAgree) report(PoIssueKind::ControlsDiffer);
        }
        // A tool's damage can be told from an edit only in a text that is new.
        bool trusted = true;
        if (!asExported && poBackslashesDamaged(def->translation, def->defaultText)) {
            report(PoIssueKind::BackslashesDiffer);
            trusted = false;
        }
        if (!asExported && options.charsetMismatch) {
            report(PoIssueKind::CharsetNotAsDeclared);
            trusted = false;
        }
        if (!entry.fuzzy && sameDefault && controlsAgree && trusted && !unconfirmed) {
            if (def->translated == 0) def->translated = kTranslatedFlag;
            ++summary.marked;
        } else {
            def->translated = 0;
            ++summary.unmarked;
        }
    }
    return summary;
}

}  // namespace quorvel
