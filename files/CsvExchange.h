#pragma once
// The strings as CSV (RFC 4180, UTF-8) for spreadsheets and the tools that read tables. The
// first row is the header, then one row per string in ascending id:
//
//   id,name,default text,translation,state,description
//   1042,MENU_SETTINGS,Settings,Einstellungen,translated,Title of the settings menu
//
// Every text goes as it is, with nothing escaped but by CSV's own rule: a field holding a comma,
// a quote, a CR or a LF (or starting or ending with a blank) is quoted and its quotes doubled, so backslashes, quotes and the device's
// CR LF survive. Control characters are written as their control pictures (PoTextForm.h), the
// translation as po-export writes it. The state is "translated" (marked translated),
// "needs review" (a stored translation not marked) or "untranslated". Rows end with CR LF.
//
// The import finds its columns by the header's names, in any order (id, default text,
// translation and state are needed; name and description are only read by people), and takes
// the translations as the PO import does (ExchangeImport.h): state "translated" marks, "needs
// review" leaves unmarked (with an empty translation: clears it), "untranslated" with an empty
// translation changes nothing. A UTF-8 byte order mark at the start is skipped.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/ExchangeImport.h"
#include "model/StringDefTable.h"

namespace quorvel {

inline constexpr std::string_view kCsvHeader = "id,name,default text,translation,state,description";

std::string csvDocument(const StringDefTable& table);

struct CsvReadResult {
    std::string error;  // "FILE:LINE: why"; empty when read
    std::vector<ExchangeRecord> rows;
    bool ok() const { return error.empty(); }
};

CsvReadResult parseCsv(std::string_view bytes, const std::string& displayName);
CsvReadResult readCsv(const std::filesystem::path& path, const std::string& displayName);

inline constexpr ExchangeWords kCsvWords{"row", "default text", "translation"};

}  // namespace quorvel
