/*
 * Converts a string table to an XLIFF document and reads such documents back into exchange
 * records. For export, xliffDocument takes the PO entries of the table, lets exchangeEntry adjust
 * each one and passes it to the unit writer of the chosen version. For import, parseXliff and
 * readXliff both end in fromDocument, which picks the 1.x or 2.x reader by the root element; both
 * readers fill the same kind of record. The two directions are tied by the state values: the
 * readers decide from them what is confirmed and what is only a copied source, so a state changed
 * in a writer must be changed in its reader too.
 */
#include "files/XliffFile.h"

#include <libxml/tree.h>

#include "files/PoExchange.h"
#include "files/SafeXml.h"
#include "io/Translation.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

constexpr const char* kXliff12Ns = "urn:oasis:names:tc:xliff:document:1.2";
// Version 2.1 keeps the 2.0 core namespace, so this one constant is written for 2.1 and recognised
// for other 2.x documents; the version attribute tells them apart.
constexpr const char* kXliff2Ns = "urn:oasis:names:tc:xliff:document:2.0";
constexpr const char* kSizeRestrictionNs = "urn:oasis:names:tc:xliff:sizerestriction:2.0";
constexpr const char* kPixelProfile = "quorvel:pixels";

// Text as XML 1.0 can hold it: the control characters that are left (in descriptions and
// labels) as their pictures, the non-characters U+FFFE and U+FFFF as U+FFFD.
std::string xmlSafe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass the
        // test for control characters. Going byte by byte is enough, since in UTF-8 a byte below
        // 0x20 is a whole character and never part of a longer one.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            // The picture of c is U+2400 + c, whose last UTF-8 byte is 0x80 + c. A bell, 0x07,
            // becomes E2 90 87, which is U+2407; the highest case, 0x1F, gives 0x9F and so still
            // fits the same two leading bytes.
            out += "\xE2\x90";  // U+2400 + c
            out += static_cast<char>(0x80 + c);
        } else if (c == 0xEF && i + 2 < utf8.size() && utf8[i + 1] == '\xBF' &&
                   (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += "\xEF\xBF\xBD";
            // Together with the loop's own step this passes all three bytes of the character;
            // otherwise its last two would be copied after the replacement and break the UTF-8.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The PO entry of a definition with the texts as XLIFF carries them: the line breaks as stored
// (a CR goes out as a character reference), the name from the definition.
PoEntry exchangeEntry(PoEntry entry, const StringDef& def) {
    entry.msgid = poTextUtf8(def.defaultText);
    // An empty msgstr stays empty, because both unit writers take that as the sign that there is
    // no translation and decide on the target and its state by it.
    if (!entry.msgstr.empty()) entry.msgstr = toUtf8(exchangeMsgstr(def));
    // The id comes first and has no space in it, so nameOf can cut at the first space even when
    // the name holds spaces itself.
    entry.context = std::to_string(def.id) + " " + poTextUtf8(def.name);
    return entry;
}

// Undoes the context built by exchangeEntry: "1042 MAIN TITLE" gives "MAIN TITLE". A context
// without a space gives an empty name.
std::string nameOf(const PoEntry& entry) {
    const size_t space = entry.context.find(' ');
    return space == std::string::npos ? std::string() : entry.context.substr(space + 1);
}

// Writes one 1.2 unit. Attributes have to follow the start of their element before any text or
// child is added, and each start needs its own end, or the units after this one would be nested in
// the wrong element.
void writeUnit12(XmlWriter& xml, const PoEntry& entry, uint16_t id, const XliffRoom& room, const std::string& maxUnits,
                 bool fillTarget) {
    xml.start("trans-unit");
    xml.attribute("id", std::to_string(id));
    xml.attribute("resname", xmlSafe(nameOf(entry)));
    xml.attribute("maxwidth", std::to_string(room.width));
    xml.attribute("maxheight", std::to_string(room.height));
    xml.attribute("size-unit", "pixel");
    xml.attribute("xml:space", "preserve");
    if (!entry.msgstr.empty()) xml.attribute("approved", entry.fuzzy ? "no" : "yes");
    xml.element("source", xmlSafe(entry.msgid));
    if (!entry.msgstr.empty()) {
        xml.start("target");
        xml.attribute("state", entry.fuzzy ? "needs-review-translation" : "translated");
        xml.text(xmlSafe(entry.msgstr));
        xml.end();
    } else if (fillTarget) {
        // The state is what lets readUnits12 know the copy again. "Volume" over "Volume" in this
        // state comes back as no target, while a changed text is kept even if the tool left the
        // state as it was.
        xml.start("target");
        xml.attribute("state", "needs-translation");
        xml.text(xmlSafe(entry.msgid));
        xml.end();
    }
    if (!entry.extractedComment.empty()) {
        xml.start("note");
        xml.attribute("from", "description");
        xml.text(xmlSafe(entry.extractedComment));
        xml.end();
    }
    xml.start("note");
    xml.attribute("from", "limits");
    xml.text("at most " + maxUnits + " UTF-16 code units; " + std::to_string(room.width) +
             " x " + std::to_string(room.height) + " device pixels");
    xml.end();
    // The first reference is not written as a location, here or in the 2.1 writer. With two
    // references the group holds one context; with one or none the group is left out.
    if (entry.references.size() > 1) {
        xml.start("context-group");
        xml.attribute("purpose", "location");
        for (size_t i = 1; i < entry.references.size(); ++i) {
            xml.start("context");
            xml.attribute("context-type", "x-block-path");
            xml.text(xmlSafe(entry.references[i]));
            xml.end();
        }
        xml.end();
    }
    xml.end();
}

// The 2.1 counterpart of writeUnit12. The state sits on the segment instead of the target, and the
// limits are attributes of the size restriction module, so no note repeats them.
void writeUnit21(XmlWriter& xml, const PoEntry& entry, uint16_t id, const XliffRoom& room, const std::string& maxUnits,
                 bool fillTarget) {
    xml.start("unit");
    xml.attribute("id", std::to_string(id));
    if (const std::string name = nameOf(entry); !name.empty()) xml.attribute("name", xmlSafe(name));
    xml.attributeNs("slr", "sizeRestriction", std::to_string(room.width) + "," + std::to_string(room.height));
    xml.attributeNs("slr", "storageRestriction", maxUnits);
    // The format wants at least one note inside notes and wants the element before the segments,
    // so the condition must cover the same cases as the two blocks inside it.
    if (!entry.extractedComment.empty() || entry.references.size() > 1) {
        xml.start("notes");
        if (!entry.extractedComment.empty()) {
            xml.start("note");
            xml.attribute("category", "description");
            xml.text(xmlSafe(entry.extractedComment));
            xml.end();
        }
        for (size_t i = 1; i < entry.references.size(); ++i) {
            xml.start("note");
            xml.attribute("category", "location");
            xml.text(xmlSafe(entry.references[i]));
            xml.end();
        }
        xml.end();
    }
    xml.start("segment");
    // A fuzzy translation and a missing one both go out as "initial"; only the presence of a
    // target tells them apart, unless fillTarget adds a copy of the source.
    xml.attribute("state", !entry.msgstr.empty() && !entry.fuzzy ? "translated" : "initial");
    xml.element("source", xmlSafe(entry.msgid));
    if (!entry.msgstr.empty()) xml.element("target", xmlSafe(entry.msgstr));
    else if (fillTarget) xml.element("target", xmlSafe(entry.msgid));
    xml.end();
    xml.end();
}

}  // namespace

std::string xliffDocument(const BlockTree& tree, const StringDefTable& table, const XliffExportOptions& options) {
    // Entries are paired with definitions purely by position in the loop below. This needs one
    // entry for each definition, in the order of the table; a skipped entry would put the texts of
    // one string under the id of the next.
    const std::vector<PoEntry> entries = poEntriesFor(tree, table);
    XmlWriter xml;
    const bool v2 = options.version == XliffVersion::V2_1;
    if (v2) {
        xml.startNs(nullptr, "xliff", kXliff2Ns);
        // Declares the prefix by hand, for the slr:profiles element below and the slr attributes
        // that writeUnit21 adds to each unit.
        xml.attribute("xmlns:slr", kSizeRestrictionNs);
        xml.attribute("version", "2.1");
        xml.attribute("srcLang", options.sourceLanguage);
        if (!options.targetLanguage.empty()) xml.attribute("trgLang", options.targetLanguage);
        xml.start("file");
        xml.attribute("id", "f1");
        xml.attribute("original", xmlSafe(options.original));
        xml.attribute("xml:space", "preserve");
        xml.start("slr:profiles");
        xml.attribute("generalProfile", kPixelProfile);
        xml.attribute("storageProfile", "xliff:utf16");
        xml.end();
    } else {
        xml.startNs(nullptr, "xliff", kXliff12Ns);
        xml.attribute("version", "1.2");
        xml.start("file");
        xml.attribute("original", xmlSafe(options.original));
        xml.attribute("datatype", "plaintext");
        xml.attribute("source-language", options.sourceLanguage);
        if (!options.targetLanguage.empty()) xml.attribute("target-language", options.targetLanguage);
        xml.start("body");
    }
    const std::string maxUnits = std::to_string(options.maxUnits);
    size_t i = 0;
    for (const auto& [id, def] : table) {
        // Without a room function each unit is written with a width and height of 0.
        const XliffRoom room = options.room ? options.room(id) : XliffRoom{};
        const PoEntry entry = exchangeEntry(entries[i++], def);
        if (v2) writeUnit21(xml, entry, id, room, maxUnits, options.fillTargets);
        else writeUnit12(xml, entry, id, room, maxUnits, options.fillTargets);
    }
    // Only the 1.2 branch opened a body, so it has one more element to close; the profiles element
    // of 2.1 was already closed above.
    if (!v2) xml.end();  // body
    xml.end();           // file
    xml.end();           // xliff
    return xml.finish();
}

std::vector<std::string> xliffLossyTexts(const StringDefTable& table) {
    std::vector<std::string> lines = poLossyTexts(table);
    for (const auto& [id, def] : table)
        for (const StringDef::Text* text : {&def.defaultText, &def.translation})
            if (std::u16string_view(*text).find_first_of(u"\uFFFE\uFFFF") != std::u16string_view::npos) {
                lines.push_back(
                    fillIn(translated("%s: a text holds U+FFFE or U+FFFF, which XML cannot carry; written as U+FFFD"),
                           {poContext(def)}));
                // One line covers the definition even when both its texts hold such a character.
                // It may still have a line from poLossyTexts as well, since that is a separate
                // loss.
                break;
            }
    return lines;
}

namespace {

// Looks at direct children only. In a 1.2 unit this keeps the target of an alt-trans suggestion
// from being taken for the unit's own.
const xmlNode* firstChild(const xmlNode* node, const char* name) {
    for (const xmlNode* child = node->children; child; child = child->next)
        if (isElement(child, name)) return child;
    return nullptr;
}

// Every element named `name` under `top`, in document order, not looking inside them.
std::vector<const xmlNode*> elementsNamed(const xmlNode* top, const char* name) {
    std::vector<const xmlNode*> found;
    std::vector<const xmlNode*> stack;
    // Children are pushed last to first, so that the first is popped first and the result is in
    // document order. The explicit stack also keeps deep nesting off the call stack.
    for (const xmlNode* child = top->last; child; child = child->prev) stack.push_back(child);
    while (!stack.empty()) {
        const xmlNode* node = stack.back();
        stack.pop_back();
        if (node->type != XML_ELEMENT_NODE) continue;
        if (isElement(node, name)) {
            found.push_back(node);
            continue;
        }
        for (const xmlNode* child = node->last; child; child = child->prev) stack.push_back(child);
    }
    return found;
}

std::string placeOf(const xmlNode* node) { return "line " + std::to_string(lineOf(node)); }

// A state on the target outranks the unit's approved attribute: "needs-review-translation" is
// unconfirmed even with approved="yes". Only a target without a state falls back to approved,
// where anything but "no" confirms it.
bool confirmed12(const xmlNode* unit, const xmlNode* target) {
    if (hasAttribute(target, "state")) {
        const std::string state = attribute(target, "state");
        return state == "translated" || state == "final" || state == "signed-off";
    }
    return attribute(unit, "approved") != "no";
}

void readUnits12(const xmlNode* root, XliffReadResult& result) {
    for (const xmlNode* file : elementsNamed(root, "file")) {
        // Each language is taken from the first file element that names it, so the two may come
        // from different ones.
        if (result.sourceLanguage.empty()) result.sourceLanguage = attribute(file, "source-language");
        if (result.targetLanguage.empty()) result.targetLanguage = attribute(file, "target-language");
        for (const xmlNode* unit : elementsNamed(file, "trans-unit")) {
            // po2xliff makes a PO file's header a unit of its own, and numbers the units itself:
            // the string's id is then in the reference po-export wrote ("id:1042").
            if (attribute(unit, "restype") == "x-gettext-domain-header") continue;
            ExchangeRecord record;
            record.place = placeOf(unit);
            record.id = attribute(unit, "id");
            for (const xmlNode* group = unit->children; group; group = group->next) {
                if (!isElement(group, "context-group") || attribute(group, "name") != "po-reference") continue;
                // "id:1042" is written as the source file "id" and the line number 1042.
                std::string file, line;
                for (const xmlNode* context = group->children; context; context = context->next) {
                    if (!isElement(context, "context")) continue;
                    const std::string type = attribute(context, "context-type");
                    if (type == "sourcefile") file = textContent(context);
                    else if (type == "linenumber") line = textContent(context);
                }
                // The parts "id" and "1042" are joined to "id:1042" and replace the number
                // po2xliff gave the unit. A reference that yields no id leaves the unit's own id
                // in place.
                if (auto id = poIdOfReference(line.empty() ? file : file + ":" + line)) record.id = std::to_string(*id);
            }
            if (const xmlNode* source = firstChild(unit, "source")) record.source += inlineText(source);
            if (const xmlNode* target = firstChild(unit, "target")) {
                record.hasTarget = true;
                record.target += inlineText(target);
                record.confirmed = confirmed12(unit, target);
                // The source's copy that the export put there for tools that need a target.
                if (attribute(target, "state") == "needs-translation" && record.target == record.source) {
                    record.hasTarget = false;
                    record.target.clear();
                }
            }
            result.units.push_back(std::move(record));
        }
    }
}

void readUnits2(const xmlNode* root, XliffReadResult& result) {
    result.sourceLanguage = attribute(root, "srcLang");
    result.targetLanguage = attribute(root, "trgLang");
    for (const xmlNode* unit : elementsNamed(root, "unit")) {
        ExchangeRecord record;
        record.place = placeOf(unit);
        record.id = attribute(unit, "id");
        // allConfirmed starts out true and would stay so in a unit without segments, so it counts
        // only together with anyTarget. An ignorable changes neither of them.
        bool anyTarget = false, allConfirmed = true;
        for (const xmlNode* part = unit->children; part; part = part->next) {
            const bool segment = isElement(part, "segment");
            if (!segment && !isElement(part, "ignorable")) continue;
            const xmlNode* source = firstChild(part, "source");
            const xmlNode* target = firstChild(part, "target");
            if (source) record.source += inlineText(source);
            // An ignorable's text is kept as the source has it where no target is given.
            if (target) record.target += inlineText(target);
            else if (!segment && source) record.target += inlineText(source);
            if (segment) {
                anyTarget = anyTarget || target != nullptr;
                const std::string state = attribute(part, "state");
                allConfirmed = allConfirmed && (state == "translated" || state == "reviewed" || state == "final");
            }
        }
        record.confirmed = anyTarget && allConfirmed;
        // Not confirmed and still the source's copy: the export's filling, no translation.
        record.hasTarget = anyTarget && (record.confirmed || record.target != record.source);
        if (!record.hasTarget) record.target.clear();
        result.units.push_back(std::move(record));
    }
}

}  // namespace

namespace {

// Both entry points meet here. A failed read passes on its own message; otherwise either the units
// are filled in or error says why not.
XliffReadResult fromDocument(XmlReadResult xml, const std::string& displayName) {
    XliffReadResult result;
    if (!xml.ok()) {
        result.error = std::move(xml.error);
        return result;
    }
    const xmlNode* root = xmlDocGetRootElement(xml.doc.get());
    const std::string version = attribute(root, "version");
    const std::string ns = namespaceOf(root);
    const std::string where = displayName + ":" + std::to_string(lineOf(root)) + ": ";
    if (!isElement(root, "xliff")) {
        result.error = fillIn(translated("%snot an XLIFF document: its root element is <%s>, not <xliff>"),
                              {where, std::string(reinterpret_cast<const char*>(root->name))});
        return result;
    }
    // Either the version or the namespace is enough, and 2.x is tried first: a root with the 2.0
    // namespace is read as 2.x whatever its version says. The result reports V2_1 for any 2.x
    // document, and V1_2 likewise for any 1.x.
    if (version.rfind("2.", 0) == 0 || ns == kXliff2Ns) {
        result.version = XliffVersion::V2_1;
        readUnits2(root, result);
    } else if (version.rfind("1.", 0) == 0 || ns == kXliff12Ns) {
        result.version = XliffVersion::V1_2;
        readUnits12(root, result);
    } else {
        result.error = fillIn(translated("%san XLIFF version this program does not read (\"%s\"; 1.2 and 2.x are)"),
                              {where, version});
    }
    return result;
}

}  // namespace

XliffReadResult parseXliff(std::string_view bytes, const std::string& displayName) {
    return fromDocument(readXmlBytes(bytes, displayName), displayName);
}

XliffReadResult readXliff(const std::filesystem::path& path, const std::string& displayName) {
    return fromDocument(readXmlFile(path, displayName), displayName);
}

}  // namespace quorvel
