#pragma once
// XLIFF, the exchange format of translation agencies' tools, in versions 1.2 and 2.1.
//
// One unit per string, in ascending id; the unit's id is the string's id, which the import goes
// by. The texts are those of the PO exchange (PoExchange.h, PoTextForm.h): control characters as
// control pictures, which XML can hold (XML 1.0 forbids the characters themselves), and the
// translation as po-export writes it. A CR is written "&#13;", so CR LF survives XML parsers.
//
//   1.2  <trans-unit id="1042" resname="NAME" maxwidth="96" maxheight="22" size-unit="pixel"
//                    xml:space="preserve">
//          <source>default text</source>
//          <target state="translated | needs-review-translation">translation</target>
//          <note from="description">the description</note>
//          <note from="limits">at most 1023 UTF-16 code units</note>
//          <context-group purpose="location"><context context-type="x-block-path">Menus/Settings
//        </trans-unit>
//   2.1  <unit id="1042" name="NAME" slr:sizeRestriction="96,22" slr:storageRestriction="1023">
//          <notes><note category="description">..</note><note category="location">..</note></notes>
//          <segment state="translated | initial"><source>..</source><target>..</target></segment>
//        </unit>
//        with <slr:profiles generalProfile="quorvel:pixels" storageProfile="xliff:utf16"/> in the
//        file: sizeRestriction is "WIDTH,HEIGHT" in device pixels, storage in UTF-16 code units.
// The room is the string's budget: its width, and its lines times the 22-pixel glyph cell.
// A string without a translation has no target (2.1: state "initial"); a stored translation
// not marked translated goes out as needing review (2.1: state "initial" with the target).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/ExchangeImport.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

enum class XliffVersion { V1_2, V2_1 };

// The room of one string on the device, in pixels.
struct XliffRoom {
    int width = 0;
    int height = 0;
};

struct XliffExportOptions {
    XliffVersion version = XliffVersion::V1_2;
    std::string sourceLanguage = "en";
    std::string targetLanguage;
    std::string original;                         // the definition file's name, UTF-8
    std::function<XliffRoom(uint16_t id)> room;  // each string's room
    size_t maxUnits = 0;                          // the device's longest text, in UTF-16 code units
    // Units without a translation get a target that copies the source, in state
    // needs-translation (2.1: initial), for tools that translate only units with a target
    // (OmegaT 3.6). The import takes such an untouched copy for no target.
    bool fillTargets = false;
};

// The whole document; empty when libxml2 could not make it.
std::string xliffDocument(const BlockTree& tree, const StringDefTable& table, const XliffExportOptions& options);

// The strings whose texts XLIFF cannot carry unchanged: those PO files cannot (NUL, lone
// surrogates, control pictures of their own), and the non-characters U+FFFE and U+FFFF, which
// XML forbids and which go out as U+FFFD.
std::vector<std::string> xliffLossyTexts(const StringDefTable& table);

struct XliffReadResult {
    std::string error;  // "FILE:LINE: why"; empty when read
    XliffVersion version = XliffVersion::V1_2;
    std::string sourceLanguage;
    std::string targetLanguage;
    std::vector<ExchangeRecord> units;  // in document order
    bool ok() const { return error.empty(); }
};

// Reads an XLIFF 1.x or 2.x document, refusing malformed or hostile XML (SafeXml.h). Each unit
// gives its id, its source and target (the text of every segment in order; inline elements
// count as their text, a 2.x <cp hex=".."/> as its character) and whether the target is
// confirmed: in 1.x a state of translated, final or signed-off, or none with approved not "no";
// in 2.x a state of translated, reviewed or final. A target that is still the source's copy
// (1.x in state needs-translation, 2.x in no confirmed state) counts as no target. A 1.x unit made by po2xliff from a file of
// po-export takes its id from the "id:1042" reference kept in its po-reference context; the PO
// header's unit is left out.
XliffReadResult readXliff(const std::filesystem::path& path, const std::string& displayName);
XliffReadResult parseXliff(std::string_view bytes, const std::string& displayName);

inline constexpr ExchangeWords kXliffWords{"unit", "source", "target"};

}  // namespace quorvel
