#include "files/MergeReportFile.h"

#include <algorithm>

#include "files/JsonText.h"

namespace quorvel {

namespace {

constexpr std::string_view kFormat = "quorvel merge report 1";

const char* changeName(MergeChange change) {
    switch (change) {
    case MergeChange::Added: return "added";
    case MergeChange::Removed: return "removed";
    case MergeChange::DefaultChanged: return "default-changed";
    case MergeChange::DraftDropped: return "draft-dropped";
    case MergeChange::TranslationReplaced: return "translation-replaced";
    }
    return "added";
}

bool changeNamed(std::u16string_view name, MergeChange& change) {
    for (MergeChange c : {MergeChange::Added, MergeChange::Removed, MergeChange::DefaultChanged,
                          MergeChange::DraftDropped, MergeChange::TranslationReplaced}) {
        const std::string_view n = changeName(c);
        if (name.size() == n.size() && std::equal(n.begin(), n.end(), name.begin())) {
            change = c;
            return true;
        }
    }
    return false;
}

void appendMember(std::string& out, const char* name, std::u16string_view text) {
    out += ", \"";
    out += name;
    out += "\": ";
    appendJsonString(out, text);
}

std::u16string widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool readNumber(const JsonValue& object, const char* name, int64_t low, int64_t high, int64_t& value) {
    const JsonValue* v = object.member(name);
    if (!v || v->kind != JsonValue::Number || v->number < low || v->number > high) return false;
    value = v->number;
    return true;
}

bool readText(const JsonValue& object, const char* name, std::u16string& text) {
    const JsonValue* v = object.member(name);
    if (!v || v->kind != JsonValue::String) return false;
    text = v->text;
    return true;
}

}  // namespace

bool KeptMergeReport::isSettled(uint16_t id) const { return std::binary_search(settled.begin(), settled.end(), id); }

void KeptMergeReport::settle(uint16_t id) {
    const auto at = std::lower_bound(settled.begin(), settled.end(), id);
    if (at == settled.end() || *at != id) settled.insert(at, id);
}

std::string encodeMergeReport(const KeptMergeReport& kept) {
    std::string out = "{\"format\": ";
    appendJsonString(out, widened(kFormat));
    out += ", \"previousVer\": " + std::to_string(kept.previousVer);
    out += ", \"mergedVer\": " + std::to_string(kept.mergedVer);
    std::u16string keptIn;  // a path's bytes, one unit each
    for (const char c : kept.keptIn) keptIn += static_cast<char16_t>(static_cast<unsigned char>(c));
    appendMember(out, "keptIn", keptIn);
    out += ", \"settled\": [";
    for (size_t k = 0; k < kept.settled.size(); ++k) out += (k ? ", " : "") + std::to_string(kept.settled[k]);
    out += "],\n\"entries\": [";
    for (size_t k = 0; k < kept.report.entries.size(); ++k) {
        const MergeReportEntry& e = kept.report.entries[k];
        out += k ? ",\n" : "\n";
        out += "{\"change\": \"";
        out += changeName(e.change);
        out += "\", \"id\": " + std::to_string(e.id);
        appendMember(out, "name", e.name);
        appendMember(out, "oldDefault", e.oldDefault);
        appendMember(out, "newDefault", e.newDefault);
        out += std::string(", \"wasTranslated\": ") + (e.wasTranslated ? "true" : "false");
        appendMember(out, "oldTranslation", e.oldTranslation);
        appendMember(out, "newTranslation", e.newTranslation);
        out += "}";
    }
    out += "]}\n";
    return out;
}

bool decodeMergeReport(std::string_view text, KeptMergeReport& kept, std::string& error) {
    const JsonRead read = readJson(text, 4);
    if (!read.ok()) {
        error = read.error + " at byte " + std::to_string(read.offset);
        return false;
    }
    const JsonValue& top = read.value;
    std::u16string format;
    if (top.kind != JsonValue::Object || !readText(top, "format", format) || format != widened(kFormat)) {
        error = "not a merge report of this version";
        return false;
    }
    KeptMergeReport out;
    int64_t previous = 0, merged = 0;
    std::u16string keptIn;
    const JsonValue* settled = top.member("settled");
    const JsonValue* entries = top.member("entries");
    if (!readNumber(top, "previousVer", 0, 0xFFFF, previous) || !readNumber(top, "mergedVer", 0, 0xFFFF, merged) ||
        !readText(top, "keptIn", keptIn) || !settled || settled->kind != JsonValue::Array || !entries ||
        entries->kind != JsonValue::Array) {
        error = "a member is missing or of the wrong kind";
        return false;
    }
    out.previousVer = static_cast<uint16_t>(previous);
    out.mergedVer = static_cast<uint16_t>(merged);
    for (char16_t c : keptIn) {
        if (c > 0xFF) {
            error = "keptIn is no file name";
            return false;
        }
        out.keptIn += static_cast<char>(c);
    }
    for (const JsonValue& id : settled->items) {
        if (id.kind != JsonValue::Number || id.number < 0 || id.number > 0xFFFF) {
            error = "a settled id is out of range";
            return false;
        }
        out.settle(static_cast<uint16_t>(id.number));
    }
    for (const JsonValue& entry : entries->items) {
        MergeReportEntry e;
        std::u16string change;
        int64_t id = 0;
        const JsonValue* was = entry.kind == JsonValue::Object ? entry.member("wasTranslated") : nullptr;
        if (entry.kind != JsonValue::Object || !readText(entry, "change", change) || !changeNamed(change, e.change) ||
            !readNumber(entry, "id", 0, 0xFFFF, id) || !readText(entry, "name", e.name) ||
            !readText(entry, "oldDefault", e.oldDefault) || !readText(entry, "newDefault", e.newDefault) ||
            !readText(entry, "oldTranslation", e.oldTranslation) ||
            !readText(entry, "newTranslation", e.newTranslation) || !was || was->kind != JsonValue::Bool) {
            error = "entry " + std::to_string(out.report.entries.size() + 1) + " is not a merge report entry";
            return false;
        }
        e.id = static_cast<uint16_t>(id);
        e.wasTranslated = was->number != 0;
        out.report.entries.push_back(std::move(e));
    }
    kept = std::move(out);
    return true;
}

}  // namespace quorvel
