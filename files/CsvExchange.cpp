/*
 * Writes a string table as CSV and reads such a file back into exchange rows; applying the rows to
 * a table is left to the caller. Reading runs in three steps: the bytes are loaded under a size
 * limit, split into records that remember their starting line, and matched to columns by the
 * header's names. Errors travel as text, an empty string meaning success, and a failed read
 * delivers no rows.
 */
#include "files/CsvExchange.h"

#include "io/InputFile.h"

#include <fstream>

#include "files/PoExchange.h"
#include "files/PoTextForm.h"
#include "files/SafeXml.h"
#include "io/Translation.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

// The fuzzy test comes first, so a fuzzy definition is "needs review" even when its translation is
// empty. parseCsv accepts exactly these three words or an empty state.
const char* stateOf(const StringDef& def) {
    if (poIsFuzzy(def)) return "needs review";
    return exchangeMsgstr(def).empty() ? "untranslated" : "translated";
}

// Text passes when decoding it and encoding it again gives the same bytes.
bool validUtf8(std::string_view text) {
    return toUtf8(fromUtf8(text)) == text;
}

}  // namespace

// Quoted when CSV needs it, and when the text starts or ends with a blank, which some
// spreadsheets drop from a field that is not quoted.
void putCsvField(std::string& out, std::string_view text) {
    const bool blankEdge = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                             text.back() == '\t');
    if (!blankEdge && text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    // A quote inside is doubled: a"b becomes "a""b".
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The order of the fields must follow kCsvHeader. Id and state go out unquoted, as digits and
// fixed words hold nothing that CSV would have to quote.
std::string csvDocument(const StringDefTable& table) {
    std::string out(kCsvHeader);
    out += "\r\n";
    for (const auto& [id, def] : table) {
        out += std::to_string(id);
        out += ',';
        putCsvField(out, poTextUtf8(def.name));
        out += ',';
        putCsvField(out, poTextUtf8(def.defaultText));
        out += ',';
        putCsvField(out, toUtf8(exchangeMsgstr(def)));
        out += ',';
        out += stateOf(def);
        out += ',';
        putCsvField(out, poTextUtf8(def.description));
        out += "\r\n";
    }
    return out;
}

std::string splitCsvRecords(std::string_view bytes, const std::string& displayName, std::vector<CsvRecord>& records) {
    records.clear();
    // A byte order mark would otherwise become part of the first column's name, and the header
    // would not be recognised.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    size_t line = 1;
    auto fail = [&](size_t at, const std::string& why) {
        records.clear();
        return displayName + ":" + std::to_string(at) + ": " + why;
    };
    size_t i = 0;
    while (i < bytes.size()) {
        // Errors and the record itself refer to the line where it begins, as quoted fields may
        // spread it over several.
        const size_t start = line;
        std::vector<std::string> fields(1);
        for (;;) {
            std::string& field = fields.back();
            // A quote opens a quoted field only as the field's first character; further in, the
            // branch for plain fields refuses it.
            if (i < bytes.size() && bytes[i] == '"') {
                ++i;
                for (;;) {
                    // Reported at the record's start: an unclosed quote swallows the rest of the
                    // file, so the current line would be the last one.
                    if (i >= bytes.size()) return fail(start, translated("a quoted field is not closed"));
                    const char c = bytes[i++];
                    if (c == '"') {
                        // Two quotes in a row stand for one; a single quote closes the field.
                        if (i < bytes.size() && bytes[i] == '"') {
                            field += '"';
                            ++i;
                        } else {
                            break;
                        }
                    } else {
                        // Only the line feed counts, so a CR LF inside a field is one line.
                        if (c == '\n') ++line;
                        field += c;
                    }
                }
                if (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n')
                    return fail(line, translated("text after a quoted field's closing quote"));
            } else {
                while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') {
                    if (bytes[i] == '"') return fail(line, translated("a quote inside a field that is not quoted"));
                    field += bytes[i++];
                }
            }
            if (i < bytes.size() && bytes[i] == ',') {
                ++i;
                // This may move the fields in memory, so the loop takes its reference to the last
                // one anew. It also goes round again at the end of the data, which gives "a," its
                // second, empty field.
                fields.emplace_back();
                continue;
            }
            break;  // end of the record
        }
        // CR LF, a lone LF and a lone CR each end a record.
        if (i < bytes.size() && bytes[i] == '\r') ++i;
        if (i < bytes.size() && bytes[i] == '\n') ++i;
        ++line;
        // The check can wait until after the split: quotes, commas and line ends are ASCII bytes,
        // which do not occur inside a longer UTF-8 sequence.
        for (const std::string& field : fields)
            if (!validUtf8(field)) return fail(start, translated("not valid UTF-8"));
        // A line of nothing (the blank line some tools leave at the end) is no record.
        if (fields.size() == 1 && fields[0].empty()) continue;
        records.push_back(CsvRecord{start, std::move(fields)});
    }
    return {};
}

CsvReadResult parseCsv(std::string_view bytes, const std::string& displayName) {
    CsvReadResult result;
    // Clears the rows gathered so far, so that an error comes without part of the file.
    auto fail = [&](size_t at, const std::string& why) {
        result.error = displayName + ":" + std::to_string(at) + ": " + why;
        result.rows.clear();
        return result;
    };
    std::vector<CsvRecord> records;
    if (std::string error = splitCsvRecords(bytes, displayName, records); !error.empty()) {
        result.error = std::move(error);
        return result;
    }
    if (records.empty()) return fail(1, fillIn(translated("holds no header row (%s)"), {std::string(kCsvHeader)}));

    const std::vector<std::string>& header = records.front().fields;
    // The name must match exactly; of two columns with the same name the first counts.
    auto column = [&](std::string_view name) -> int {
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c] == name) return static_cast<int>(c);
        return -1;
    };
    // Columns are found by name, so they may stand in any order. The others, such as name and
    // description, are not read and may be missing.
    const int idColumn = column("id"), sourceColumn = column("default text"),
              targetColumn = column("translation"), stateColumn = column("state");
    if (idColumn < 0 || sourceColumn < 0 || targetColumn < 0 || stateColumn < 0)
        return fail(records.front().line,
                    fillIn(translated("the header row lacks a column of id, default text, translation and state (%s)"),
                           {std::string(kCsvHeader)}));
    for (size_t r = 1; r < records.size(); ++r) {
        const auto& [at, fields] = records[r];
        // A text with an unquoted comma shows up here: it makes seven fields under a header of
        // six, and every later column would be shifted.
        if (fields.size() != header.size())
            return fail(at, fillIn(translated("%s fields where the header has %s"),
                                   {std::to_string(fields.size()), std::to_string(header.size())}));
        ExchangeRecord record;
        record.place = "line " + std::to_string(at);
        record.id = fields[static_cast<size_t>(idColumn)];
        record.source = fields[static_cast<size_t>(sourceColumn)];
        record.target = fields[static_cast<size_t>(targetColumn)];
        const std::string& state = fields[static_cast<size_t>(stateColumn)];
        if (state != "translated" && state != "needs review" && state != "untranslated" && !state.empty())
            return fail(
                at, fillIn(translated("the state \"%s\" is none of translated, needs review, untranslated"), {state}));
        // An empty state is accepted but confirms nothing.
        record.confirmed = state == "translated";
        // An empty translation counts as given only under "needs review". With "translated" and an
        // empty target, the row is confirmed but has no target.
        record.hasTarget = !record.target.empty() || state == "needs review";
        result.rows.push_back(std::move(record));
    }
    return result;
}

std::string readCsvBytes(const std::filesystem::path& path, const std::string& displayName, std::string& bytes) {
    bytes.clear();
    std::string why;
    switch (readInputFile(path, kMaxXmlBytes, bytes, why)) {
    case InputRead::Failed:
        return fillIn(translated("%s: cannot be read: %s"), {displayName, why});
    case InputRead::TooLarge:
        // Nothing of an oversized file is handed on, so no caller can parse just its beginning.
        bytes.clear();
        // The shift by 20 turns bytes into units of 1048576, so 3145728 would show as 3.
        return fillIn(translated("%s: larger than %s MB; refused"), {displayName, std::to_string(kMaxXmlBytes >> 20)});
    case InputRead::Read:
        break;
    }
    return {};
}

CsvReadResult readCsv(const std::filesystem::path& path, const std::string& displayName) {
    std::string bytes;
    if (std::string error = readCsvBytes(path, displayName, bytes); !error.empty()) {
        CsvReadResult result;
        result.error = std::move(error);
        return result;
    }
    return parseCsv(bytes, displayName);
}

}  // namespace quorvel
