#pragma once
// TMX 1.4b, the exchange format of translation memories.
//
//   <tmx version="1.4">
//     <header creationtool="quorvel-cli" segtype="block" o-tmf="quorvel" adminlang="en"
//             srclang="en" datatype="plaintext"/>
//     <body>
//       <tu>
//         <prop type="x-id">1042</prop><prop type="x-name">MENU_SETTINGS</prop>
//         <tuv xml:lang="en"><seg>default text</seg></tuv>
//         <tuv xml:lang="de"><seg>translation</seg></tuv>
//       </tu>
// Texts as PoTextForm.h writes them (control characters as control pictures); a CR is written
// "&#13;", so the device's CR LF survives.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDefTable.h"

namespace quorvel {

struct TmxVariant {
    std::string language;  // xml:lang
    std::string text;      // UTF-8, control pictures
};

struct TmxUnit {
    long line = 0;
    std::string id;    // the x-id property, where there is one
    std::string name;  // the x-name property
    std::vector<TmxVariant> variants;
};

struct TmxWriteOptions {
    std::string sourceLanguage = "en";
    std::string targetLanguage;
    std::string toolVersion;
};

// A unit for every string of the tables marked translated with a translation that is not
// blank (the translation trimmed, as the device shows it).
std::vector<TmxUnit> tmxUnitsOf(const StringDefTable& table, const TmxWriteOptions& options);
// The document; empty when libxml2 could not make it.
std::string tmxDocument(const std::vector<TmxUnit>& units, const TmxWriteOptions& options);

struct TmxReadResult {
    std::string error;           // "FILE:LINE: why"; empty when read
    std::string sourceLanguage;  // the header's srclang ("*all*" possible)
    std::vector<TmxUnit> units;
    bool ok() const { return error.empty(); }
};

// Reads a TMX document (1.1 to 1.4), refusing malformed or hostile XML (SafeXml.h).
TmxReadResult readTmx(const std::filesystem::path& path, const std::string& displayName);
TmxReadResult parseTmx(std::string_view bytes, const std::string& displayName);

// A path read as TMX: one ending in ".tmx", in any case.
bool isTmxFileName(const std::filesystem::path& path);

}  // namespace quorvel
