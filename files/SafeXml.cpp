/*
 * Parses XML with libxml2 under limits, offers small accessors for the resulting nodes, and writes
 * XML through a text writer. readXmlFile loads the bytes and hands them to readXmlBytes, which
 * installs callbacks that stop the parse at a refused declaration and then runs checkTree over the
 * finished tree. Callbacks and reader share a ParseGuard through the parser context's _private
 * pointer. XmlWriter is independent of the reading side: its calls append to a memory buffer that
 * finish returns.
 */
#include "files/SafeXml.h"

#include "io/InputFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <fstream>

#include "files/PoTextForm.h"
#include "io/Translation.h"
#include <vector>

namespace quorvel {

namespace {

// What the parse found that it refuses on its own account.
struct ParseGuard {
    // Zero means not met; the callbacks store a line of at least 1, so the same field serves as
    // flag and as position for the message.
    long doctypeLine = 0;
    long declarationLine = 0;
    long deepLine = 0;
};

// A document type declaration is where entities are declared: the parse stops there, before
// any declaration is read.
void refuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    // libxml2 passes the parser context itself as the callback context unless told otherwise;
    // readXmlBytes has set its _private to the guard.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    auto* guard = static_cast<ParseGuard*>(ctxt->_private);
    if (guard->doctypeLine == 0) guard->doctypeLine = ctxt->input ? ctxt->input->line : 1;
    xmlStopParser(ctxt);
}

// Shared by the declaration callbacks below, which are installed when a bare DOCTYPE is
// acceptable. Only the first line is kept, so the message points at the declaration that stopped
// the parse.
void refuseDeclaration(xmlParserCtxtPtr ctxt) {
    auto* guard = static_cast<ParseGuard*>(ctxt->_private);
    if (guard->declarationLine == 0) guard->declarationLine = ctxt->input ? ctxt->input->line : 1;
    xmlStopParser(ctxt);
}

// An external declaration alone: nothing is declared, nothing loaded.
void acceptDoctype(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void refuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    refuseDeclaration(static_cast<xmlParserCtxtPtr>(context));
}
void refuseElement(void* context, const xmlChar*, int, xmlElementContentPtr) {
    refuseDeclaration(static_cast<xmlParserCtxtPtr>(context));
}
void refuseAttribute(void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree) {
    xmlFreeEnumeration(tree);  // the callback owns it
    refuseDeclaration(static_cast<xmlParserCtxtPtr>(context));
}
void refuseNotation(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    refuseDeclaration(static_cast<xmlParserCtxtPtr>(context));
}
void refuseUnparsed(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    refuseDeclaration(static_cast<xmlParserCtxtPtr>(context));
}

std::string withLine(const std::string& name, long line, const std::string& why) {
    return line > 0 ? name + ":" + std::to_string(line) + ": " + why : name + ": " + why;
}

// libxml2 ends its messages with a line feed, which would break the one-line error text.
std::string trimmedMessage(const char* message) {
    std::string text = message ? message : "not well-formed";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Walks every element without recursion: the depth and the attributes' lengths.
std::string checkTree(const xmlNode* root, const std::string& name) {
    // The root counts as depth 1. An explicit stack keeps deep nesting from using up the call
    // stack. The last child pushed is visited first, so with several violations the one reported
    // need not be the first in the document.
    std::vector<std::pair<const xmlNode*, int>> stack{{root, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->type != XML_ELEMENT_NODE) continue;
        // An element at exactly kMaxXmlDepth passes; one level further is refused before its
        // children are pushed.
        if (depth > kMaxXmlDepth)
            return withLine(
                name, lineOf(node),
                fillIn(translated("elements nested deeper than %s levels; refused"), {std::to_string(kMaxXmlDepth)}));
        for (const xmlAttr* a = node->properties; a; a = a->next) {
            size_t length = 0;
            // An attribute's value may be split over several child nodes, so their byte lengths
            // are added up.
            for (const xmlNode* t = a->children; t; t = t->next)
                if (t->content) length += xmlStrlen(t->content);
            if (length > kMaxXmlAttribute)
                return withLine(name, lineOf(node),
                                fillIn(translated("an attribute value longer than %s bytes; refused"),
                                       {std::to_string(kMaxXmlAttribute)}));
        }
        for (const xmlNode* child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE) stack.push_back({child, depth + 1});
    }
    return {};
}

// A 2.x <cp hex="0008"/>: the character it stands for, U+FFFD for one that is none.
std::string codePoint(const xmlNode* cp) {
    // Six digits are enough for 10FFFF. Longer input is already marked invalid, so it does not
    // matter if value wraps in the loop.
    const std::string hex = attribute(cp, "hex");
    uint32_t value = 0;
    bool valid = !hex.empty() && hex.size() <= 6;
    for (char c : hex) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) valid = false;
        else value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Zero is replaced here because poTextUtf8 cuts at a NUL and the character would vanish
    // without trace. Surrogate codes are no characters by themselves.
    if (!valid || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return "\xEF\xBF\xBD";
    std::u16string units;
    // Beyond U+FFFF UTF-16 needs a surrogate pair: 1F600 less 10000 is F600, whose upper bits give
    // D83D and whose lower ten bits give DE00.
    if (value >= 0x10000) {
        value -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (value >> 10));
        units += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    } else {
        units += static_cast<char16_t>(value);
    }
    return poTextUtf8(units);  // a control character becomes its picture, as texts have them
}

// The text of a source or target: its text nodes in order, inline elements by their text, the
// native codes of 1.2 (ph, bpt, ept, it) left out.
void gatherText(const xmlNode* node, std::string& out) {
    // Recursion is bounded for documents from readXmlBytes, as checkTree has limited their depth.
    // "Press " followed by a g element holding "OK" and a ph element holding "x" gives "Press OK";
    // ut is skipped like ph.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content) out += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            if (isElement(child, "cp")) out += codePoint(child);
            else if (!isElement(child, "ph") && !isElement(child, "bpt") && !isElement(child, "ept") &&
                     !isElement(child, "it") && !isElement(child, "ut"))
                gatherText(child, out);
        }
    }
}

}  // namespace

void XmlDocFree::operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }

// Once the context exists, the branches below all run on to the single xmlFreeParserCtxt at the
// end. The result holds either a document or an error, and a rejected document is freed in its own
// branch.
XmlReadResult readXmlBytes(std::string_view bytes, const std::string& displayName, XmlDoctype doctype) {
    XmlReadResult result;
    if (bytes.size() > kMaxXmlBytes) {
        // Shifting by 20 turns bytes into MB: 67108864 becomes 64.
        result.error =
            fillIn(translated("%s: larger than %s MB; refused"), {displayName, std::to_string(kMaxXmlBytes >> 20)});
        return result;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        result.error = fillIn(translated("%s: out of memory"), {displayName});
        return result;
    }
    // Lives on the stack, which suffices because the context pointing to it is freed before this
    // function returns.
    ParseGuard guard;
    ctxt->_private = &guard;
    if (doctype == XmlDoctype::Refused) {
        // One callback is enough here: it runs when the DOCTYPE is met, ahead of any declaration
        // within it.
        ctxt->sax->internalSubset = refuseDoctype;
    } else {
        // The handler table belongs to this context, so other parses keep their defaults.
        // Replacing libxml2's own handlers also means that no DTD is built and no external subset
        // is fetched.
        ctxt->sax->internalSubset = acceptDoctype;
        ctxt->sax->externalSubset = acceptDoctype;
        ctxt->sax->entityDecl = refuseEntity;
        ctxt->sax->elementDecl = refuseElement;
        ctxt->sax->attributeDecl = refuseAttribute;
        ctxt->sax->notationDecl = refuseNotation;
        ctxt->sax->unparsedEntityDecl = refuseUnparsed;
    }
    // No network, no entity substitution, no DTD loading or validation; line numbers beyond
    // 65,535; errors collected rather than printed.
    const int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc* doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    // The guards are tested before well-formedness: a parse stopped by a callback could otherwise
    // be reported as a syntax error or pass as a document holding only what was read so far.
    if (guard.doctypeLine != 0) {
        if (doc) xmlFreeDoc(doc);
        result.error =
            withLine(displayName, guard.doctypeLine,
                     translated("a document type declaration (<!DOCTYPE>, where entities are declared) is not "
                                "accepted; refused"));
    } else if (guard.declarationLine != 0) {
        if (doc) xmlFreeDoc(doc);
        result.error =
            withLine(displayName, guard.declarationLine,
                     translated("a declaration inside <!DOCTYPE> (where entities are declared) is not accepted; "
                                "refused"));
    } else if (!doc || !ctxt->wellFormed) {
        if (doc) xmlFreeDoc(doc);
        // The error belongs to the context, so its text is copied into the result before the
        // context is freed.
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        result.error =
            withLine(displayName, error ? error->line : 0,
                     fillIn(translated("not well-formed XML: %s"), {trimmedMessage(error ? error->message : nullptr)}));
    } else if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        result.error = fillIn(translated("%s: holds no element"), {displayName});
    } else if (std::string why = checkTree(xmlDocGetRootElement(doc), displayName); !why.empty()) {
        // The message is a string of its own and holds no pointer into the tree, so the document
        // can go first.
        xmlFreeDoc(doc);
        result.error = std::move(why);
    } else {
        // Ownership passes to the result; freeing the parser context does not free the document.
        result.doc.reset(doc);
    }
    xmlFreeParserCtxt(ctxt);
    return result;
}

XmlReadResult readXmlFile(const std::filesystem::path& path, const std::string& displayName, XmlDoctype doctype) {
    std::string bytes, why;
    // The size limit applies while reading too, so an oversized input is turned away before it
    // reaches the parser. readXmlBytes repeats the check for callers that bring their own bytes.
    switch (readInputFile(path, kMaxXmlBytes, bytes, why)) {
    case InputRead::Failed:
        return {nullptr, fillIn(translated("%s: cannot be read: %s"), {displayName, why})};
    case InputRead::TooLarge:
        return {nullptr, fillIn(translated("%s: larger than %s MB; refused"),
                                {displayName, std::to_string(kMaxXmlBytes >> 20)})};
    case InputRead::Read:
        break;
    }
    return readXmlBytes(bytes, displayName, doctype);
}

// Compares the local name alone, so a prefix or namespace makes no difference; callers that care
// ask namespaceOf. A null node is simply no match.
bool isElement(const xmlNode* node, const char* localName) {
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST localName);
}

namespace {
// Takes over a string allocated by libxml2 and frees it after copying. Null becomes an empty
// string, so a missing attribute and an empty one look alike; hasAttribute tells them apart.
std::string owned(xmlChar* value) {
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}
}  // namespace

// Finds only attributes without a namespace: "lang" does not match xml:lang, which needs
// attributeNs. The cast serves libxml2's signature; the node is not changed.
std::string attribute(const xmlNode* node, const char* name) {
    return owned(xmlGetNoNsProp(const_cast<xmlNode*>(node), BAD_CAST name));
}

std::string attributeNs(const xmlNode* node, const char* name, const char* ns) {
    return owned(xmlGetNsProp(const_cast<xmlNode*>(node), BAD_CAST name, BAD_CAST ns));
}

bool hasAttribute(const xmlNode* node, const char* name) {
    return xmlHasNsProp(const_cast<xmlNode*>(node), BAD_CAST name, nullptr) != nullptr;
}

std::string namespaceOf(const xmlNode* node) {
    return node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "";
}

long lineOf(const xmlNode* node) { return xmlGetLineNo(node); }

// Takes all text below the node, native codes such as ph included, and nothing for an empty cp;
// inlineText is the one that treats those specially.
std::string textContent(const xmlNode* node) { return owned(xmlNodeGetContent(node)); }

std::string inlineText(const xmlNode* node) {
    std::string out;
    gatherText(node, out);
    return out;
}

// xml:lang takes precedence; a plain lang counts only when the former is missing or empty.
std::string languageOf(const xmlNode* node) {
    std::string lang = attributeNs(node, "lang", reinterpret_cast<const char*>(XML_XML_NAMESPACE));
    return lang.empty() ? attribute(node, "lang") : lang;
}

// A failed allocation clears ok_ and leaves writer_ null. The writing methods test ok_ before
// touching writer_, so callers may go on writing and learn of the failure from finish.
XmlWriter::XmlWriter() {
    buffer_ = xmlBufferCreate();
    writer_ = buffer_ ? xmlNewTextWriterMemory(buffer_, 0) : nullptr;
    if (!writer_) {
        ok_ = false;
        return;
    }
    check(xmlTextWriterSetIndent(writer_, 1));
    check(xmlTextWriterSetIndentString(writer_, BAD_CAST "  "));
    check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr));
}

// The writer goes first because it may still flush into the buffer as it closes.
XmlWriter::~XmlWriter() {
    if (writer_) xmlFreeTextWriter(writer_);
    if (buffer_) xmlBufferFree(buffer_);
}

void XmlWriter::start(const char* name) {
    if (ok_) check(xmlTextWriterStartElement(writer_, BAD_CAST name));
}

void XmlWriter::startNs(const char* prefix, const char* name, const char* nsUri) {
    if (ok_) check(xmlTextWriterStartElementNS(writer_, BAD_CAST prefix, BAD_CAST name, BAD_CAST nsUri));
}

// Must follow start or startNs before any text or child is written, while the start tag is still
// open. The copy supplies the terminating NUL that a string_view does not promise.
void XmlWriter::attribute(const char* name, std::string_view value) {
    const std::string v(value);
    if (ok_) check(xmlTextWriterWriteAttribute(writer_, BAD_CAST name, BAD_CAST v.c_str()));
}

// Passing no URI writes the prefix without declaring it, so it has to be declared by an enclosing
// element or be the built-in xml.
void XmlWriter::attributeNs(const char* prefix, const char* name, std::string_view value) {
    const std::string v(value);
    if (ok_) check(xmlTextWriterWriteAttributeNS(writer_, BAD_CAST prefix, BAD_CAST name, nullptr, BAD_CAST v.c_str()));
}

// libxml2 escapes the markup characters, so callers pass plain text. An empty text makes no call
// at all.
void XmlWriter::text(std::string_view utf8) {
    const std::string v(utf8);
    if (ok_ && !v.empty()) check(xmlTextWriterWriteString(writer_, BAD_CAST v.c_str()));
}

void XmlWriter::element(const char* name, std::string_view text) {
    start(name);
    this->text(text);
    end();
}

// Closes the innermost open element, so calls must pair with start and startNs in nested order.
void XmlWriter::end() {
    if (ok_) check(xmlTextWriterEndElement(writer_));
}

// Ending the document also closes elements still open. The flush has to precede reading buffer_,
// since the writer may hold back output until then. An empty string means that some step failed.
std::string XmlWriter::finish() {
    if (ok_) check(xmlTextWriterEndDocument(writer_));
    if (ok_) check(xmlTextWriterFlush(writer_));
    if (!ok_) return {};
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                       static_cast<size_t>(xmlBufferLength(buffer_)));
}

}  // namespace quorvel
