/*
 * Turns the string table into a TMX document and reads TMX documents back into the same unit
 * structure. On the way out, tmxUnitsOf picks and converts the strings and tmxDocument serialises
 * the units through XmlWriter. On the way in, readTmx and parseTmx differ only in where the XML
 * comes from: both hand the parse result to fromDocument, which walks the node tree. The reader
 * keeps units and languages as they stand in the document, without matching them against a table.
 */
#include "files/TmxFile.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>

#include "files/PoTextForm.h"
#include "files/SafeXml.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

std::vector<TmxUnit> tmxUnitsOf(const StringDefTable& table, const TmxWriteOptions& options) {
    std::vector<TmxUnit> units;
    for (const auto& [id, def] : table) {
        if (def.translated == 0) continue;
        // Trimmed before the test for emptiness, so a translation of nothing but blanks yields no
        // unit.
        const std::u16string translation = trimmed(def.translation);
        if (translation.empty()) continue;
        TmxUnit unit;
        unit.id = std::to_string(id);
        unit.name = poTextUtf8(def.name);
        unit.variants.push_back({options.sourceLanguage, poTextUtf8(def.defaultText)});
        unit.variants.push_back({options.targetLanguage, poTextUtf8(translation)});
        units.push_back(std::move(unit));
    }
    return units;
}

std::string tmxDocument(const std::vector<TmxUnit>& units, const TmxWriteOptions& options) {
    XmlWriter xml;
    xml.start("tmx");
    xml.attribute("version", "1.4");
    xml.start("header");
    xml.attribute("creationtool", "quorvel-cli");
    xml.attribute("creationtoolversion", options.toolVersion);
    xml.attribute("segtype", "block");
    xml.attribute("o-tmf", "quorvel");
    xml.attribute("adminlang", "en");
    // Attributes have to be written before any text or child element, because libxml2's writer
    // closes the start tag at the first content.
    xml.attribute("srclang", options.sourceLanguage);
    xml.attribute("datatype", "plaintext");
    xml.end();
    xml.start("body");
    for (const TmxUnit& unit : units) {
        xml.start("tu");
        if (!unit.id.empty()) {
            xml.start("prop");
            xml.attribute("type", "x-id");
            xml.text(unit.id);
            xml.end();
        }
        if (!unit.name.empty()) {
            xml.start("prop");
            xml.attribute("type", "x-name");
            xml.text(unit.name);
            xml.end();
        }
        for (const TmxVariant& variant : unit.variants) {
            xml.start("tuv");
            xml.attribute("xml:lang", variant.language);
            xml.element("seg", variant.text);
            xml.end();
        }
        xml.end();
    }
    // Closes body, then tmx; header, tu, prop and tuv have each been ended above.
    xml.end();
    xml.end();
    return xml.finish();
}

namespace {

// Direct children only, in document order; a null node gives an empty list.
std::vector<const xmlNode*> children(const xmlNode* node, const char* name) {
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (isElement(child, name)) found.push_back(child);
    return found;
}

// Takes ownership of the parsed document, so the node pointers below stay valid until the return;
// the result holds only strings of its own.
TmxReadResult fromDocument(XmlReadResult xml, const std::string& displayName) {
    TmxReadResult result;
    if (!xml.ok()) {
        result.error = std::move(xml.error);
        return result;
    }
    const xmlNode* root = xmlDocGetRootElement(xml.doc.get());
    if (!isElement(root, "tmx")) {
        result.error =
            fillIn(translated("%s:%s: not a TMX document: its root element is <%s>, not <tmx>"),
                   {displayName, std::to_string(lineOf(root)), std::string(reinterpret_cast<const char*>(root->name))});
        return result;
    }
    const std::vector<const xmlNode*> headers = children(root, "header");
    if (!headers.empty()) result.sourceLanguage = attribute(headers.front(), "srclang");
    for (const xmlNode* body : children(root, "body")) {
        for (const xmlNode* tu : children(body, "tu")) {
            TmxUnit unit;
            unit.line = lineOf(tu);
            // If a property type is repeated within a unit, the last one wins.
            for (const xmlNode* prop : children(tu, "prop")) {
                const std::string type = attribute(prop, "type");
                if (type == "x-id") unit.id = textContent(prop);
                else if (type == "x-name") unit.name = textContent(prop);
            }
            for (const xmlNode* tuv : children(tu, "tuv")) {
                const std::vector<const xmlNode*> segs = children(tuv, "seg");
                // A tuv without a seg adds no variant, yet its unit is still kept, possibly with
                // no variants at all.
                if (segs.empty()) continue;
                unit.variants.push_back({languageOf(tuv), inlineText(segs.front())});
            }
            result.units.push_back(std::move(unit));
        }
    }
    return result;
}

}  // namespace

TmxReadResult parseTmx(std::string_view bytes, const std::string& displayName) {
    return fromDocument(readXmlBytes(bytes, displayName), displayName);
}

TmxReadResult readTmx(const std::filesystem::path& path, const std::string& displayName) {
    return fromDocument(readXmlFile(path, displayName), displayName);
}

bool isTmxFileName(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char holds for non-ASCII bytes where it is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".tmx";
}

}  // namespace quorvel
