#pragma once
// Reading XML from outside (XLIFF, TMX) with libxml2, refusing what could make the reading
// dangerous: a document type declaration (the only place entities are declared, so no entity is
// ever expanded and no external one fetched; the network is off in any case), a file larger
// than kMaxXmlBytes, elements nested deeper than kMaxXmlDepth, an attribute value longer than
// kMaxXmlAttribute bytes. Every refusal names the line at fault.
// Writing goes through XmlWriter, over libxml2's writer, which escapes what XML needs escaped
// (CR as "&#13;", so line breaks survive a parser's normalisation).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;
typedef struct _xmlTextWriter xmlTextWriter;
typedef struct _xmlBuffer xmlBuffer;

namespace quorvel {

inline constexpr size_t kMaxXmlBytes = size_t{256} << 20;
inline constexpr int kMaxXmlDepth = 64;
inline constexpr size_t kMaxXmlAttribute = 64 * 1024;

struct XmlDocFree {
    void operator()(xmlDoc* doc) const;
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

struct XmlReadResult {
    XmlDocument doc;
    std::string error;  // "FILE:LINE: why" (or "FILE: why"); empty when read
    bool ok() const { return doc != nullptr; }
};

// Parses the whole file; messages name it `displayName`.
XmlReadResult readXmlFile(const std::filesystem::path& path, const std::string& displayName);
XmlReadResult readXmlBytes(std::string_view bytes, const std::string& displayName);

// Helpers on parsed nodes. Names are compared by local name; the namespace is the caller's.
bool isElement(const xmlNode* node, const char* localName);
std::string attribute(const xmlNode* node, const char* name);                 // no namespace
std::string attributeNs(const xmlNode* node, const char* name, const char* ns);
bool hasAttribute(const xmlNode* node, const char* name);
std::string namespaceOf(const xmlNode* node);
long lineOf(const xmlNode* node);
// All text below the node, in document order.
std::string textContent(const xmlNode* node);
// The text of a segment (XLIFF source or target, TMX seg): its text in order, inline elements
// (g, mrk, pc, hi, sub) by their text, XLIFF 2's <cp hex=".."/> as its character (a control
// character as its picture, as PoTextForm.h writes texts), the native codes of XLIFF 1.2 and
// TMX (ph, bpt, ept, it, ut) left out.
std::string inlineText(const xmlNode* node);
// xml:lang, or TMX 1.1's lang.
std::string languageOf(const xmlNode* node);

// An XML document written to memory, UTF-8, indented with two blanks only between elements
// that hold no text.
class XmlWriter {
public:
    XmlWriter();
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void start(const char* name);
    void startNs(const char* prefix, const char* name, const char* nsUri);
    void attribute(const char* name, std::string_view value);
    void attributeNs(const char* prefix, const char* name, std::string_view value);
    void text(std::string_view utf8);
    void element(const char* name, std::string_view text);  // start, text, end
    void end();
    // Ends the document; the bytes, or empty with ok() false when libxml2 failed.
    std::string finish();
    bool ok() const { return ok_; }

private:
    void check(int rc) { if (rc < 0) ok_ = false; }
    xmlBuffer* buffer_ = nullptr;
    xmlTextWriter* writer_ = nullptr;
    bool ok_ = true;
};

}  // namespace quorvel
