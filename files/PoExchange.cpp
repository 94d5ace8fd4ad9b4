/*
 * Turns string definitions, and the block tree that shows them, into PO entries, and reads ids
 * back out of contexts and references. poEntriesFor first walks the tree to gather block paths by
 * id, then goes through the table and builds each entry from the small functions for context,
 * msgid, msgstr and comments. poMsgid, poIsFuzzy and poMsgstr judge the same definition
 * separately, so a change to one case has to fit the others. poLossyTexts stands apart from this
 * path and lists the texts that do not survive the conversion. No state is kept between calls.
 */
#include "files/PoExchange.h"

#include <map>

#include "io/Translation.h"
#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

constexpr size_t kMaxPathLevels = 8;  // block levels shown in a reference

// A tree label as part of a reference. References are separated by blanks and end at the
// line's end, so blanks and control characters become no-break spaces: a path stays one
// reference and looks the same.
std::string referenceSafe(std::u16string_view label) {
    std::u16string text(poForm(label));
    for (char16_t& c : text)
        if (c <= 0x20 || c == 0x7F) c = u'\u00A0';
    return toUtf8(text);
}

// The blocks above a tree item, outermost first, joined with '/'; at most kMaxPathLevels of
// them (deeper ones are shown as "..."), so a deep tree costs no more than a shallow one.
std::string blockPath(const BlockTree& tree, BlockTree::Item item) {
    // The walk starts at the parent, so the item's own label is not in the path, and an item at
    // the top level gives an empty one.
    std::vector<BlockTree::Item> blocks;
    BlockTree::Item up = tree.parent(item);
    while (up != BlockTree::NONE && blocks.size() < kMaxPathLevels) {
        blocks.push_back(up);
        up = tree.parent(up);
    }
    // A block left over here means the limit cut the walk short: eight blocks above the item are
    // shown in full, with nine the outermost becomes "..." before the nearest eight.
    std::string path = up != BlockTree::NONE ? "..." : "";
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += referenceSafe(tree.label(*it));
    }
    return path;
}

// Descriptions are typed with CR LF; a comment line ends at LF.
std::string commentText(std::u16string_view description) {
    std::string text = toUtf8(poForm(description));
    std::string out;
    // CR LF and a lone CR both become one LF: "a\r\nb\rc\r\n" gives "a\nb\nc" once the trailing
    // breaks are dropped. A description of line breaks alone ends up empty, and poEntriesFor then
    // adds no comment line for it.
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

// The test for empty comes first because front() and back() are undefined on an empty view.
bool startsWithLineFeed(std::u16string_view s) { return !s.empty() && s.front() == u'\n'; }
bool endsWithLineFeed(std::u16string_view s) { return !s.empty() && s.back() == u'\n'; }

// Makes a non-blank translation agree with its msgid on a leading and a trailing line feed.
std::u16string alignLineFeeds(std::u16string_view msgid, std::u16string text) {
    // The whole run of trim characters goes, not just the first line feed, since a second feed
    // behind it would leave the text still starting with one. Both callers return early for blank
    // texts, so something other than blanks remains.
    if (startsWithLineFeed(text) && !startsWithLineFeed(msgid)) {
        size_t first = 0;
        while (first < text.size() && isTrimChar(text[first])) ++first;
        text.erase(0, first);
    } else if (startsWithLineFeed(msgid) && !startsWithLineFeed(text)) {
        std::u16string withFeed(1, u'\n');
        text = std::move(withFeed.append(text));
    }
    // The end is handled on its own after the start, so both can change: msgid "\nOpen\n" with
    // text "Abrir" gives "\nAbrir\n".
    if (endsWithLineFeed(text) && !endsWithLineFeed(msgid)) {
        while (!text.empty() && isTrimChar(text.back())) text.pop_back();
    } else if (endsWithLineFeed(msgid) && !endsWithLineFeed(text)) {
        text += u'\n';
    }
    return text;
}

// A decimal id of at most five digits up to 65535.
std::optional<uint16_t> parseId(std::string_view digits) {
    // Five digits keep the value at 99999 or less, so the sum below cannot overflow; 65536 to
    // 99999 are refused after the loop. Leading zeros count as digits: "00042" is 42, but "000042"
    // is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

// The option values go in as they are, and a line feed ends each field, so every value must be a
// single line.
std::string poHeaderText(const PoExportOptions& options) {
    if (options.isTemplate)
        return "Project-Id-Version: " + options.projectId + "\n"
               "Report-Msgid-Bugs-To: \n"
               "POT-Creation-Date: " + options.date + "\n"
               "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
               "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
               "Language-Team: LANGUAGE <LL@li.org>\n"
               "Language: \n"
               "MIME-Version: 1.0\n"
               "Content-Type: text/plain; charset=UTF-8\n"
               "Content-Transfer-Encoding: 8bit\n"
               "Plural-Forms: nplurals=1; plural=0;\n"
               "X-Generator: " + options.generator + "\n";
    return "Project-Id-Version: " + options.projectId + "\n"
           "POT-Creation-Date: " + options.date + "\n"
           "PO-Revision-Date: " + options.date + "\n"
           "Last-Translator: \n"
           "Language-Team: \n"
           "Language: " + options.language + "\n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "Plural-Forms: nplurals=1; plural=0;\n"
           "X-Generator: " + options.generator + "\n";
}

std::string poContext(const StringDef& def) { return toUtf8(def.idText()); }

std::string poNameComment(const StringDef& def) {
    // One comment line: a name's line breaks become blanks, its control characters pictures.
    std::string name = poTextUtf8(def.name);
    // A break left in the name would look like the start of another comment line, because
    // poEntriesFor joins the parts of the comment with line feeds.
    for (char& c : name)
        if (c == '\r' || c == '\n') c = ' ';
    return "Name: " + name;
}

std::string poMsgid(const StringDef& def) {
    return def.defaultText.empty() ? std::string(kPoEmptyDefaultMsgid) : poMessageUtf8(def.defaultText);
}

std::optional<uint16_t> poIdOfContext(std::string_view context) {
    // Without a blank, find gives npos and the whole context is parsed. A context that starts with
    // a blank leaves no digits and so gives nothing.
    return parseId(context.substr(0, context.find(' ')));
}

std::string poIdReference(uint16_t id) { return "id:" + std::to_string(id); }

std::optional<uint16_t> poIdOfReference(std::string_view reference) {
    // substr accepts a reference shorter than three characters and the comparison then fails, so
    // remove_prefix is reached only when the prefix is there.
    if (reference.substr(0, 3) != "id:") return std::nullopt;
    reference.remove_prefix(3);
    return parseId(reference.substr(0, reference.find('+')));
}

// Tests for empty, not blank: an unmarked translation of blanks alone is fuzzy, and poMsgstr
// writes those blanks out. A string without any translation is not fuzzy.
bool poIsFuzzy(const StringDef& def) { return def.translated == 0 && !def.translation.empty(); }

std::u16string poMsgstr(const StringDef& def) {
    std::u16string text = fromUtf8(poMessageUtf8(def.translation));
    // An unmarked translation goes out fuzzy, as it stands when blank; aligned like a marked
    // one otherwise, so that taking its fuzzy flag away in a PO editor leaves an entry that
    // msgfmt -c accepts.
    if (def.translated == 0 && isBlank(text)) return text;
    if (isBlank(text)) return {};
    return alignLineFeeds(fromUtf8(poMessageUtf8(def.defaultText)), std::move(text));
}

// Takes the same cases in the same order as poMsgstr, only on poText instead of the message form;
// a change to one usually belongs in the other.
std::u16string exchangeMsgstr(const StringDef& def) {
    std::u16string text = poText(def.translation);
    if (def.translated == 0 && isBlank(text)) return text;
    if (isBlank(text)) return {};
    return alignLineFeeds(poText(def.defaultText), std::move(text));
}

std::vector<PoEntry> poEntriesFor(const BlockTree& tree, const StringDefTable& table,
                                  bool isTemplate) {
    std::map<uint16_t, std::vector<std::string>> references;
    for (BlockTree::Item item = tree.nextInPreOrder(BlockTree::NONE); item != BlockTree::NONE;
         item = tree.nextInPreOrder(item)) {
        uint32_t data = tree.data(item);
        // Data outside 1 to 65535 is not taken as a string id. Without this test the cast below
        // would cut it down: 65537 would become 1 and hang its path on string 1.
        if (data == 0 || data > 0xFFFF) continue;
        std::string path = blockPath(tree, item);
        if (path.empty()) continue;
        auto& list = references[static_cast<uint16_t>(data)];
        bool known = false;
        // Several items can give the same path, for instance two in one block; it is listed once,
        // at the place where the walk first met it.
        for (const std::string& p : list) known = known || p == path;
        if (!known) list.push_back(std::move(path));
    }

    std::vector<PoEntry> entries;
    entries.reserve(table.count());
    for (const auto& [id, def] : table) {
        PoEntry entry;
        entry.hasContext = true;
        entry.context = poContext(def);
        entry.msgid = poMsgid(def);
        if (!isTemplate) {
            entry.msgstr = toUtf8(poMsgstr(def));
            entry.fuzzy = poIsFuzzy(def);
        }
        entry.noCFormat = entry.msgid.find('%') != std::string::npos;
        entry.extractedComment = poNameComment(def);
        if (def.defaultText.empty()) (entry.extractedComment += '\n') += kPoEmptyDefaultComment;
        if (std::string description = commentText(def.description); !description.empty())
            (entry.extractedComment += '\n') += description;
        // The id reference goes in ahead of the paths and does not depend on the tree, so a string
        // that no item shows still carries its id.
        entry.references.push_back(poIdReference(id));
        if (auto it = references.find(id); it != references.end())
            entry.references.insert(entry.references.end(), it->second.begin(), it->second.end());
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> poLossyTexts(const StringDefTable& table) {
    std::vector<std::string> lines;
    for (const auto& [id, def] : table) {
        // N_ only marks the words for translation; translated(what) looks them up when a line is
        // made.
        const std::pair<const char*, const StringDef::Text*> texts[] = {{N_("name"), &def.name},
                                                                        {N_("default text"), &def.defaultText},
                                                                        {N_("translation"), &def.translation},
                                                                        {N_("description"), &def.description}};
        const std::string named = toUtf8(def.idText()) + " " + poTextUtf8(def.name);
        // Each text gives at most one line, the loss of characters being tested first. The second
        // test takes the text to PO form and back and compares it with the stored one. Name and
        // description are left out of it by address, not by content, so a translation equal to the
        // name is still tested.
        for (const auto& [what, text] : texts) {
            if (poForm(*text) != std::u16string_view(*text))
                lines.push_back(
                    fillIn(translated("%s: the %s holds a NUL character or a lone surrogate, which PO files "
                                      "cannot carry"),
                           {named, translated(what)}));
            else if (text != &def.name && text != &def.description &&
                     poDeviceText(poTextUtf8(*text)) != std::u16string_view(*text))
                lines.push_back(fillIn(translated("%s: the %s holds a control picture (U+2401 to U+241F, U+2421, or "
                                                  "\u241B before @ to _), which a PO file gives back as a control "
                                                  "character"),
                                       {named, translated(what)}));
        }
    }
    return lines;
}

}  // namespace quorvel
