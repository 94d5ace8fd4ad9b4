/*
 * Writes strings and string definitions as JSON, and parses JSON text into a tree of JsonValue.
 * The writer emits plain ASCII by escaping everything else unit by unit, and the reader restores
 * those units unchanged, so text survives the round trip even with lone surrogates. JsonReader is
 * a recursive descent parser that moves one offset through the text; a false return passes
 * straight up to readJson, which hands out either the whole tree or an error with its byte offset.
 */
#include "files/JsonText.h"

#include <cstdio>

#include "io/Translation.h"
#include "model/TextCodec.h"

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
            // The escape is six characters and its terminating zero a seventh, so eight bytes are
            // enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        }
    }
    out += '"';
}

// Appends one object without a separator or line break after it; `translated` is written as a
// number.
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

const JsonValue* JsonValue::member(std::string_view name) const {
    // Depends on the parser adding one name for each item. A repeated name gives its first value,
    // and a list has no names, so it gives null. The pointer refers into `items` and lasts only as
    // long as they stay unchanged.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return &items[i];
    return nullptr;
}

namespace {

class JsonReader {
public:
    // Keeps a view, so the text has to outlive the reader.
    JsonReader(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    bool document(JsonValue& out) {
        if (!value(out, 0)) return false;
        space();
        // Also catches a literal that runs on: in "truex" the value ends after "true" and the
        // error points at the x.
        if (at_ != text_.size()) return failAt(translated("text after the end of the document"));
        return true;
    }
    const std::string& error() const { return error_; }
    size_t offset() const { return errorAt_; }

private:
    bool failAt(const char* what) {
        // Keeps the first error and its position; the result is false so that callers can return
        // the call directly.
        if (error_.empty()) {
            error_ = what;
            errorAt_ = at_;
        }
        return false;
    }
    void backUp() { --at_; }  // to the byte just read, for the offset of an error
    // Takes the next byte when it is `c`.
    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    void space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return failAt(translated("not a JSON value"));
        at_ += word.size();
        return true;
    }
    bool value(JsonValue& out, int depth) {
        // The outermost value has depth 0. With a limit of 1 "[]" is accepted, but "[1]" is
        // refused because its item has depth 1.
        if (depth >= maxDepth_) return failAt(translated("nested too deeply"));
        space();
        // Taken after the white space, so it marks the first byte of the value itself.
        out.at = at_;
        if (at_ >= text_.size()) return failAt(translated("the text ends where a value was due"));
        const char c = text_[at_];
        // No kind is set for null, so the value keeps the one it was created with.
        if (c == 'n') return literal("null");
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Bool;
            out.number = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        if (c == '"') {
            out.kind = JsonValue::String;
            return string(out.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number(out);
        if (c == '[') {
            out.kind = JsonValue::Array;
            ++at_;
            space();
            if (take(']')) return true;
            for (;;) {
                // The item is placed first and filled in place. The reference stays valid during
                // the call because the nested value adds to its own items, not to this list. After
                // a comma another value is required, so "[1,]" is refused at the bracket.
                out.items.emplace_back();
                if (!value(out.items.back(), depth + 1)) return false;
                space();
                if (take(',')) continue;
                if (take(']')) return true;
                return failAt(translated("expected , or ] in a list"));
            }
        }
        if (c == '{') {
            out.kind = JsonValue::Object;
            ++at_;
            space();
            if (take('}')) return true;
            for (;;) {
                space();
                std::u16string key;
                if (at_ >= text_.size() || text_[at_] != '"') return failAt(translated("expected a member name"));
                if (!string(key)) return false;
                space();
                if (!take(':')) return failAt(translated("expected : after a member name"));
                // Name and item are added as a pair, which keeps the two lists at matching
                // positions.
                out.names.push_back(toUtf8(key));
                out.items.emplace_back();
                if (!value(out.items.back(), depth + 1)) return false;
                space();
                if (take(',')) continue;
                if (take('}')) return true;
                return failAt(translated("expected , or } in an object"));
            }
        }
        return failAt(translated("not a JSON value"));
    }
    bool number(JsonValue& out) {
        out.kind = JsonValue::Number;
        const bool negative = text_[at_] == '-';
        if (negative) ++at_;
        const size_t digits = at_;
        uint64_t n = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            // Tested before the multiplication: `n` is at most 2^40 here, so the result is at most
            // 10 * 2^40 + 9, far from overflowing 64 bits.
            if (n > (uint64_t{1} << 40)) return failAt(translated("a number out of range"));
            n = n * 10 + static_cast<uint64_t>(text_[at_++] - '0');
        }
        if (at_ == digits) return failAt(translated("a sign without digits"));
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
            return failAt(translated("a number that is not whole"));
        out.number = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
        return true;
    }
    // A quoted string: escapes give their code units as they are (a lone surrogate too), other
    // bytes are UTF-8.
    bool string(std::u16string& out) {
        ++at_;  // the opening quote
        std::string raw;
        // Plain bytes are collected and converted together, so a UTF-8 character of several bytes
        // is never converted in pieces.
        auto flush = [&] {
            out += fromUtf8(raw);
            raw.clear();
        };
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                flush();
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                backUp();
                return failAt(translated("a control character inside a string"));
            }
            if (c != '\\') {
                raw += c;
                continue;
            }
            // A backslash as the last byte leaves the loop and is reported as a missing closing
            // quote.
            if (at_ >= text_.size()) break;
            const char e = text_[at_++];
            char16_t unit = 0;
            switch (e) {
                case '"': unit = u'"'; break;
                case '\\': unit = u'\\'; break;
                case '/': unit = u'/'; break;
                case 'b': unit = u'\b'; break;
                case 'f': unit = u'\f'; break;
                case 'n': unit = u'\n'; break;
                case 'r': unit = u'\r'; break;
                case 't': unit = u'\t'; break;
                case 'u': {
                    if (text_.size() - at_ < 4) return failAt(translated("a \\u escape cut short"));
                    for (int i = 0; i < 4; ++i) {
                        const char h = text_[at_++];
                        const int v = h >= '0' && h <= '9' ? h - '0'
                                      : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                      : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                             : -1;
                        if (v < 0) {
                            backUp();
                            return failAt(translated("a \\u escape that is not hexadecimal"));
                        }
                        // Each digit shifts the earlier ones by four bits: "00e9" runs through 0,
                        // 0, 14 and 14 * 16 + 9 = 233.
                        unit = static_cast<char16_t>(unit * 16 + v);
                    }
                    break;
                }
                default:
                    backUp();
                    return failAt(translated("an unknown escape"));
            }
            // The bytes before the escape have to be converted first, or the unit would land ahead
            // of them.
            flush();
            out += unit;
        }
        return failAt(translated("a string without its closing quote"));
    }

    std::string_view text_;
    int maxDepth_;
    size_t at_ = 0;
    std::string error_;
    size_t errorAt_ = 0;
};

}  // namespace

JsonRead readJson(std::string_view text, int maxDepth) {
    JsonRead read;
    JsonReader reader(text, maxDepth);
    if (!reader.document(read.value)) {
        read.error = reader.error();
        read.offset = reader.offset();
        // Drops the part of the tree built before the error.
        read.value = {};
    }
    return read;
}

}  // namespace quorvel
