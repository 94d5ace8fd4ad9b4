#include "files/PoExchange.h"

#include <map>
#include <set>

#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

constexpr uint16_t kTranslatedFlag = 15;  // the value the program sets a flag to
constexpr size_t kMaxPathLevels = 8;      // block levels shown in a reference

std::string utf8(std::u16string_view text) { return toUtf8(PoForm(text)); }

// A tree label as part of a reference. References are separated by blanks and end at the
// line's end, so blanks and control characters become no-break spaces: a path stays one
// reference and looks the same.
std::string referenceSafe(std::u16string_view label) {
    std::u16string text(PoForm(label));
    for (char16_t& c : text)
        if (c <= 0x20 || c == 0x7F) c = u'\u00A0';
    return toUtf8(text);
}

// The blocks above a tree item, outermost first, joined with '/'; at most kMaxPathLevels of
// them (deeper ones are shown as "..."), so a deep tree costs no more than a shallow one.
std::string blockPath(const BlockTree& tree, BlockTree::Item item) {
    std::vector<BlockTree::Item> blocks;
    BlockTree::Item up = tree.parent(item);
    while (up != BlockTree::NONE && blocks.size() < kMaxPathLevels) {
        blocks.push_back(up);
        up = tree.parent(up);
    }
    std::string path = up != BlockTree::NONE ? "..." : "";
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += referenceSafe(tree.label(*it));
    }
    return path;
}

// Descriptions are typed with CR LF; a comment line ends at LF.
std::string commentText(std::u16string_view description) {
    std::string text = utf8(description);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool startsWithLineFeed(std::u16string_view s) { return !s.empty() && s.front() == u'\n'; }
bool endsWithLineFeed(std::u16string_view s) { return !s.empty() && s.back() == u'\n'; }

// Makes a non-blank translation agree with its msgid on a leading and a trailing line feed.
std::u16string alignLineFeeds(std::u16string_view msgid, std::u16string text) {
    if (startsWithLineFeed(text) && !startsWithLineFeed(msgid)) {
        size_t first = 0;
        while (first < text.size() && isTrimChar(text[first])) ++first;
        text.erase(0, first);
    } else if (startsWithLineFeed(msgid) && !startsWithLineFeed(text)) {
        std::u16string withFeed(1, u'\n');
        text = std::move(withFeed.append(text));
    }
    if (endsWithLineFeed(text) && !endsWithLineFeed(msgid)) {
        while (!text.empty() && isTrimChar(text.back())) text.pop_back();
    } else if (endsWithLineFeed(msgid) && !endsWithLineFeed(text)) {
        text += msgid.size() >= 2 && msgid[msgid.size() - 2] == u'\r' ? u"\r\n" : u"\n";
    }
    return text;
}

}  // namespace

std::string PoHeaderText(const PoExportOptions& options) {
    return "Project-Id-Version: " + options.projectId + "\n"
           "POT-Creation-Date: " + options.date + "\n"
           "PO-Revision-Date: " + options.date + "\n"
           "Last-Translator: \n"
           "Language-Team: \n"
           "Language: " + options.language + "\n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Generator: " + options.generator + "\n";
}

std::string PoContext(const StringDef& def) {
    return toUtf8(def.idText()) + " " + utf8(def.name);
}

std::optional<uint16_t> PoIdOfContext(std::string_view context) {
    size_t digits = 0;
    uint32_t value = 0;
    while (digits < context.size() && context[digits] >= '0' && context[digits] <= '9') {
        value = value * 10 + static_cast<uint32_t>(context[digits] - '0');
        if (value > 0xFFFF) return std::nullopt;
        ++digits;
    }
    if (digits == 0 || (digits < context.size() && context[digits] != ' ')) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::u16string PoForm(std::u16string_view text) {
    return fromUtf8(toUtf8(text.substr(0, text.find(u'\0'))));
}

bool PoIsFuzzy(const StringDef& def) { return def.translated == 0 && !def.translation.empty(); }

std::u16string PoMsgstr(const StringDef& def) {
    if (def.translated == 0) return PoForm(def.translation);
    if (isBlank(def.translation)) return {};
    std::u16string text = PoForm(def.translation);
    if (isBlank(text)) return {};
    return alignLineFeeds(PoForm(def.defaultText), std::move(text));
}

std::vector<PoEntry> PoEntriesFor(const BlockTree& tree, const StringDefTable& table) {
    std::map<uint16_t, std::vector<std::string>> references;
    for (BlockTree::Item item = tree.nextInPreOrder(BlockTree::NONE); item != BlockTree::NONE;
         item = tree.nextInPreOrder(item)) {
        uint32_t data = tree.data(item);
        if (data == 0 || data > 0xFFFF) continue;
        std::string path = blockPath(tree, item);
        if (path.empty()) continue;
        auto& list = references[static_cast<uint16_t>(data)];
        bool known = false;
        for (const std::string& p : list) known = known || p == path;
        if (!known) list.push_back(std::move(path));
    }

    std::vector<PoEntry> entries;
    entries.reserve(table.count());
    for (const auto& [id, def] : table) {
        PoEntry entry;
        entry.hasContext = true;
        entry.context = PoContext(def);
        entry.msgid = utf8(def.defaultText);
        entry.msgstr = toUtf8(PoMsgstr(def));
        entry.fuzzy = PoIsFuzzy(def);
        entry.extractedComment = commentText(def.description);
        if (auto it = references.find(id); it != references.end()) entry.references = it->second;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> PoLossyTexts(const StringDefTable& table) {
    std::vector<std::string> lines;
    for (const auto& [id, def] : table) {
        const std::pair<const char*, const std::u16string*> texts[] = {
            {"name", &def.name}, {"default text", &def.defaultText},
            {"translation", &def.translation}, {"description", &def.description}};
        for (const auto& [what, text] : texts)
            if (PoForm(*text) != *text)
                lines.push_back(PoContext(def) + ": the " + what +
                                " holds a NUL character or a lone surrogate, which PO files "
                                "cannot carry");
    }
    return lines;
}

std::string PoIssueText(const PoIssue& issue) {
    switch (issue.kind) {
        case PoIssueKind::NoId:
            return "entry " + issue.context + ": no id at the start of its msgctxt; ignored";
        case PoIssueKind::UnknownId:
            return "msgctxt \"" + issue.context + "\": there is no string with id " +
                   std::to_string(issue.id) + "; ignored";
        case PoIssueKind::RepeatedId:
            return "msgctxt \"" + issue.context + "\": id " + std::to_string(issue.id) +
                   " was already taken from an earlier entry; ignored";
        case PoIssueKind::DefaultTextChanged:
            return "msgctxt \"" + issue.context +
                   "\": the msgid is not the current default text; not marked translated";
    }
    return {};
}

PoImportSummary ImportPoEntries(const std::vector<PoEntry>& entries, StringDefTable& table) {
    PoImportSummary summary;
    std::set<uint16_t> taken;
    for (const PoEntry& entry : entries) {
        std::optional<uint16_t> id;
        if (entry.hasContext) id = PoIdOfContext(entry.context);
        if (!id) {
            std::string name = entry.hasContext ? "msgctxt \"" + entry.context + "\""
                                                : "msgid \"" + entry.msgid.substr(0, 60) + "\"";
            summary.issues.push_back({PoIssueKind::NoId, 0, name});
            continue;
        }
        StringDef* def = table.find(*id);
        if (def == nullptr) {
            summary.issues.push_back({PoIssueKind::UnknownId, *id, entry.context});
            continue;
        }
        if (!taken.insert(*id).second) {
            summary.issues.push_back({PoIssueKind::RepeatedId, *id, entry.context});
            continue;
        }
        const bool sameDefault = entry.msgid == utf8(def->defaultText);
        if (!sameDefault)
            summary.issues.push_back({PoIssueKind::DefaultTextChanged, *id, entry.context});
        if (entry.msgstr.empty()) {
            ++summary.empty;
            continue;
        }
        if (entry.msgstr != toUtf8(PoMsgstr(*def))) def->translation = fromUtf8(entry.msgstr);
        if (!entry.fuzzy && sameDefault) {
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
