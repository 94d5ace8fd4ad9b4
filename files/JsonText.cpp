#include "files/JsonText.h"

#include <cstdio>

namespace quorvel {

void appendJsonString(std::string& out, std::u16string_view text) {
    out += '"';
    for (char16_t c : text) {
        if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        }
    }
    out += '"';
}

void appendJsonDefinition(std::string& out, const StringDef& def) {
    out += "{\"id\": " + std::to_string(def.id) + ", \"name\": ";
    appendJsonString(out, def.name);
    out += ", \"defaultText\": ";
    appendJsonString(out, def.defaultText);
    out += ", \"translation\": ";
    appendJsonString(out, def.translation);
    out += ", \"translated\": " + std::to_string(def.translated) + ", \"description\": ";
    appendJsonString(out, def.description);
    out += '}';
}

}  // namespace quorvel
