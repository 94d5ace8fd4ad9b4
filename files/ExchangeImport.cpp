/*
 * Takes translations read from a table-like exchange file into the string table by turning them
 * into PO entries, so that the PO import's rules decide what is marked, cleared or refused. Each
 * record's id is checked first, and a bad or repeated one is reported and dropped. The rest are
 * matched against the table's current texts and passed to importPoEntries in a single call. Its
 * issues carry an id but no place, so a map from id to record leads back to the place in the file,
 * and the messages use the caller's words for the fields.
 */
#include "files/ExchangeImport.h"

#include <map>
#include <optional>

#include "files/PoExchange.h"
#include "files/PoTextForm.h"
#include "io/Translation.h"
#include "model/LineBreaks.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

// The whole text is the id: "1042", not "1042 NAME".
std::optional<uint16_t> idOf(std::string_view text) {
    // Tested before poIdOfContext sees the text, so a context with a name after the id is refused
    // here. An empty result makes the caller report the record and go on.
    if (text.find(' ') != std::string_view::npos) return std::nullopt;
    return poIdOfContext(text);
}

// Both sides get CR LF breaks before they are compared, so "a", LF, "b" equals "a", CR LF, "b",
// while any other difference still counts.
bool sameButBreaks(std::string_view a, std::u16string_view deviceText) {
    return withCrLfBreaks(poDeviceText(a)) == withCrLfBreaks(deviceText);
}

// A record's id and texts as a PO entry, its texts in the exported form where they differ from
// it only in their line breaks.
PoEntry entryOf(const ExchangeRecord& record, const StringDef* def) {
    PoEntry entry;
    entry.hasContext = true;
    entry.context = record.id;
    entry.msgid = record.source;
    entry.msgstr = record.hasTarget ? record.target : std::string();
    // A record without a target is not fuzzy; it goes on as a plain entry with an empty msgstr.
    entry.fuzzy = record.hasTarget && !record.confirmed;
    // Without a definition there is nothing to compare with, and the texts stay as the file gave
    // them.
    if (def) {
        const std::string exportedSource = poTextUtf8(def->defaultText);
        if (entry.msgid != exportedSource && sameButBreaks(entry.msgid, poForm(def->defaultText)))
            entry.msgid = exportedSource;
        const std::string exportedTarget = toUtf8(exchangeMsgstr(*def));
        // An empty target is left alone: it has a meaning of its own in the import and must not
        // turn into the stored translation.
        if (!entry.msgstr.empty() && entry.msgstr != exportedTarget &&
            sameButBreaks(entry.msgstr, poDeviceText(exportedTarget)))
            entry.msgstr = exportedTarget;
    }
    return entry;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// PoIssueKind.
std::string issueText(PoIssueKind kind, uint16_t id, const ExchangeWords& w) {
    const std::string source = w.source, target = w.target;
    switch (kind) {
        case PoIssueKind::UnknownId:
            return fillIn(translated("there is no string with id %s; ignored"), {std::to_string(id)});
        case PoIssueKind::DefaultTextChanged:
            return fillIn(translated("the %s is not the current default text; not marked translated"), {source});
        case PoIssueKind::FuzzyGuess:
            return fillIn(translated("not confirmed, and its %s is not the current default text: a guess; ignored"),
                          {source});
        case PoIssueKind::HeaderAsTranslation:
            return "the " + target + " is a PO header, not a translation; ignored";
        case PoIssueKind::ControlsDiffer:
            return fillIn(
                translated("the control characters of the %s differ from those of the default text (\u2408 \u2407); "
                           "not marked translated"),
                {target});
        case PoIssueKind::MsgcatConflict:
            return fillIn(translated("the %s is msgcat's list of differing translations, not one; ignored"), {target});
        case PoIssueKind::FuzzyReplacedMarked:
            return fillIn(
                translated("not confirmed, and its %s replaced a translation marked translated, which is not marked "
                           "any more"),
                {target});
        case PoIssueKind::EmptyKeptTranslation:
            return fillIn(translated("the %s is empty, but the string has a translation; kept"), {target});
        case PoIssueKind::BackslashesDiffer:
            return fillIn(
                translated("the backslashes of the %s look changed by a tool (another number than the default text "
                           "has, or an escape written out); not marked translated"),
                {target});
        case PoIssueKind::CharsetNotAsDeclared:
            return translated(
                "the file's bytes are not in the charset it declares; read as UTF-8, not marked translated");
        case PoIssueKind::NoId:
        case PoIssueKind::FoundByMsgid:
        case PoIssueKind::RepeatedId:
            break;  // every record carries its id, and repeated ones are left out before
    }
    // Reached only by the kinds that break out of the switch.
    return "reported";
}

}  // namespace

ExchangeSummary importExchangeRecords(const std::vector<ExchangeRecord>& records, StringDefTable& table,
                                      const ExchangeWords& words) {
    ExchangeSummary summary;
    std::vector<PoEntry> entries;
    // Points into `records`, which must stay unchanged until the issues below are worded.
    std::map<uint16_t, const ExchangeRecord*> byId;
    entries.reserve(records.size());
    for (const ExchangeRecord& record : records) {
        const std::string where = record.place + ": " + words.record + " \"" + record.id + "\": ";
        const std::optional<uint16_t> id = idOf(record.id);
        if (!id) {
            summary.issues.push_back(fillIn(translated("%sits id is no string id (0 to 65535); ignored"), {where}));
            continue;
        }
        // The first record with an id wins: emplace leaves the earlier entry in place, and `it`
        // then gives its place for the message.
        auto [it, inserted] = byId.emplace(*id, &record);
        if (!inserted) {
            summary.issues.push_back(fillIn(translated("%sid %s was already taken from %s; ignored"),
                                            {where, std::to_string(*id), it->second->place}));
            continue;
        }
        // The import runs after this loop, so every entry is built from the table as it was before
        // any change.
        entries.push_back(entryOf(record, table.find(*id)));
    }
    const PoImportSummary po = importPoEntries(entries, table);
    summary.marked = po.marked;
    summary.unmarked = po.unmarked;
    summary.cleared = po.cleared;
    summary.empty = po.empty;
    for (const PoIssue& issue : po.issues) {
        // at() throws for an id that is not in the map; every entry passed to the import had its
        // id entered there first.
        const ExchangeRecord& record = *byId.at(issue.id);
        summary.issues.push_back(record.place + ": " + words.record + " \"" + record.id + "\": " +
                                 issueText(issue.kind, issue.id, words));
    }
    return summary;
}

}  // namespace quorvel
