/*
 * Turns merge conflicts into JSON text and back. Writing appends the members in a fixed order;
 * reading first has readJson build a tree of values, then walks that tree and fills a
 * ConflictFileRead held by reference. Both directions share the field names, and the form of a
 * conflict's three values depends on its field and, for presence, on its subject, so the writing
 * and the reading switch must change together. Reading stops at the first error and hands back no
 * conflicts then.
 */
#include "files/ConflictFile.h"

#include <cstdint>

#include "files/JsonText.h"
#include "io/Translation.h"
#include "model/TextCodec.h"

namespace quorvel {

namespace {

// Each field's name, in the order of the enum.
constexpr std::string_view kFieldNames[] = {
    "format", "ver", "name", "defaultText", "translation", "translated", "description", "presence", "label", "place",
    "order",
};
// The names are looked up by enum value, so Order has to stay the last enumerator. The check
// compares counts only: two names in the wrong order would still build.
static_assert(std::size(kFieldNames) == static_cast<size_t>(ConflictField::Order) + 1);

// An empty list becomes [], which as a path means the top level and differs from null, the absent
// value.
void appendList(std::string& out, const std::vector<std::u16string>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        appendJsonString(out, list[i]);
    }
    out += ']';
}

}  // namespace

// The field is used as an index without a check, so it must be one of the enumerators.
std::string_view conflictFieldName(ConflictField field) { return kFieldNames[static_cast<size_t>(field)]; }

// These words must equal those in kSubjectNames, by which the reader finds the subject again.
std::string_view conflictSubjectName(ConflictSubject subject) {
    switch (subject) {
        case ConflictSubject::Header: return "header";
        case ConflictSubject::String: return "string";
        case ConflictSubject::Tree: return "tree";
    }
    // Reached only with a value that is none of the enumerators.
    return "string";
}

// The conflict must be the one the value belongs to: its field and subject decide which member of
// the value is written. An absent value is null whatever the field.
void appendConflictValue(std::string& out, const MergeConflict& conflict, const ConflictValue& value) {
    if (!value.present) {
        out += "null";
        return;
    }
    switch (conflict.field) {
        case ConflictField::Format:
        case ConflictField::Ver:
        case ConflictField::Translated: out += std::to_string(value.number); return;
        case ConflictField::Presence:
            // Presence is the one field whose form depends on the subject: a string shows its
            // whole definition, a tree item its path.
            if (conflict.subject == ConflictSubject::String)
                appendJsonDefinition(out, value.def);
            else
                appendList(out, value.list);
            return;
        case ConflictField::Place:
        case ConflictField::Order: appendList(out, value.list); return;
        default: appendJsonString(out, value.text); return;
    }
}

std::string conflictFileText(const std::vector<MergeConflict>& conflicts) {
    std::string out = "{\"quorvelConflicts\": 1,\n \"conflicts\": [";
    for (size_t i = 0; i < conflicts.size(); ++i) {
        const MergeConflict& c = conflicts[i];
        // The separator goes before each conflict but the first, since JSON allows no comma after
        // the last one.
        out += i ? ",\n  " : "\n  ";
        out += "{\"subject\": \"" + std::string(conflictSubjectName(c.subject)) + '"';
        // The reader demands an id for every subject but the header, and a path for tree
        // conflicts.
        if (c.subject != ConflictSubject::Header) out += ", \"id\": " + std::to_string(c.id);
        if (c.subject == ConflictSubject::Tree) {
            out += ", \"path\": ";
            appendList(out, c.path);
        }
        out += ", \"field\": \"" + std::string(conflictFieldName(c.field)) + "\", \"kept\": \"" +
               (c.kept == MergeSide::Ours ? "ours" : "theirs") + "\", \"base\": ";
        appendConflictValue(out, c, c.base);
        out += ", \"ours\": ";
        appendConflictValue(out, c, c.ours);
        out += ", \"theirs\": ";
        appendConflictValue(out, c, c.theirs);
        out += '}';
    }
    // Without conflicts the list closes on the same line, as "conflicts": []}.
    out += conflicts.empty() ? "]}\n" : "\n ]}\n";
    return out;
}

}  // namespace quorvel

// Reading: the JSON values (files/JsonText.h), then the conflicts from them.
namespace quorvel {

namespace {

// Document, conflicts, conflict, value, definition or list, text.
constexpr int kMaxDepth = 6;

// The position found doubles as the enum value, so the names must stand in enum order; -1 means an
// unknown name.
template <size_t N>
int indexOf(const std::string_view (&names)[N], std::u16string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (fromAscii(names[i]) == name) return static_cast<int>(i);
    return -1;
}

// In the order of ConflictSubject, because conflict() casts the index found here to that enum.
constexpr std::string_view kSubjectNames[] = {"header", "string", "tree"};

// The conflicts from the document's values; the error names the conflict and what is wrong.
class ConflictsFromJson {
public:
    explicit ConflictsFromJson(ConflictFileRead& read) : read_(read) {}

    bool document(const JsonValue& doc) {
        const JsonValue* version = doc.kind == JsonValue::Object ? doc.member("quorvelConflicts") : nullptr;
        // The version must be exactly 1. A document that is not an object ends here too, as its
        // version stays null.
        if (!version || version->kind != JsonValue::Number || version->number != 1)
            return fail(doc, translated("not a conflict file of this version (\"quorvelConflicts\": 1)"));
        const JsonValue* list = doc.member("conflicts");
        if (!list || list->kind != JsonValue::Array) return fail(doc, translated("no list of conflicts"));
        for (const JsonValue& each : list->items) {
            // Counted before the conflict is read, so that errors number the conflicts from 1.
            // While it is 0, errors concern the document as a whole and get no number.
            ++number_;
            // A new conflict each time, because textList appends to the lists it is given.
            MergeConflict c;
            if (!conflict(each, c)) return false;
            read_.conflicts.push_back(std::move(c));
        }
        return true;
    }

private:
    // Returns false so that a caller can fail and return in one statement. A later call replaces
    // the error and offset of an earlier one.
    bool fail(const JsonValue& where, const std::string& what) {
        read_.error = number_ ? "conflict " + std::to_string(number_) + ": " + what : what;
        read_.offset = where.at;
        return false;
    }
    // A member that is missing and one that is not a string give the same error, placed at the
    // object that should hold it.
    bool name(const JsonValue& obj, const char* member, std::u16string& out) {
        const JsonValue* v = obj.member(member);
        if (!v || v->kind != JsonValue::String) return fail(obj, std::string("no ") + member);
        out = v->text;
        return true;
    }
    // Both bounds are allowed values; on failure out is left as it was.
    bool integer(const JsonValue& v, int64_t low, int64_t high, int64_t& out) {
        if (v.kind != JsonValue::Number || v.number < low || v.number > high)
            return fail(v, translated("a number out of range"));
        out = v.number;
        return true;
    }
    bool textList(const JsonValue& v, std::vector<std::u16string>& out) {
        if (v.kind != JsonValue::Array) return fail(v, translated("a list of labels was due"));
        for (const JsonValue& item : v.items) {
            if (item.kind != JsonValue::String) return fail(item, translated("a label was due"));
            out.push_back(item.text);
        }
        return true;
    }
    bool definition(const JsonValue& v, StringDef& def) {
        if (v.kind != JsonValue::Object) return fail(v, translated("a definition was due"));
        // The local flag hides the function translated, hence the qualified calls below; likewise
        // the local name makes this-> necessary for the method.
        int64_t id = 0, translated = 0;
        const JsonValue* idValue = v.member("id");
        const JsonValue* flag = v.member("translated");
        // When integer() refuses the id, its range error is replaced by this one, placed at the
        // whole definition.
        if (!idValue || !integer(*idValue, 0, 0xFFFF, id))
            return fail(v, quorvel::translated("a definition without its id"));
        if (!flag || !integer(*flag, INT32_MIN, INT32_MAX, translated))
            return fail(v, quorvel::translated("a definition without its flag"));
        std::u16string name, defaultText, translation, description;
        if (!this->name(v, "name", name) || !this->name(v, "defaultText", defaultText) ||
            !this->name(v, "translation", translation) || !this->name(v, "description", description))
            return false;
        // The casts lose nothing, since integer() has held both numbers to the ranges of their
        // types.
        def = StringDef(static_cast<uint16_t>(id), name, defaultText, translation, static_cast<int32_t>(translated),
                        description);
        return true;
    }
    // The subject and field of c must be set already, as they decide what is expected. Null is
    // accepted for any field; present is written only in that case, so out has to come in new.
    bool value(const JsonValue& obj, const char* side, const MergeConflict& c, ConflictValue& out) {
        const JsonValue* v = obj.member(side);
        if (!v) return fail(obj, std::string("no ") + side);
        if (v->kind == JsonValue::Null) {
            out.present = false;
            return true;
        }
        // The counterpart of the switch in appendConflictValue, with the ranges checked as well.
        switch (c.field) {
            case ConflictField::Format:
            case ConflictField::Ver: return integer(*v, 0, 0xFFFF, out.number);
            case ConflictField::Translated: return integer(*v, INT32_MIN, INT32_MAX, out.number);
            case ConflictField::Presence:
                return c.subject == ConflictSubject::String ? definition(*v, out.def) : textList(*v, out.list);
            case ConflictField::Place:
            case ConflictField::Order: return textList(*v, out.list);
            default:
                if (v->kind != JsonValue::String) return fail(*v, translated("a text was due"));
                out.text = v->text;
                return true;
        }
    }
    // Subject and field are settled first, because the id, the path and the three values are read
    // according to them.
    bool conflict(const JsonValue& obj, MergeConflict& c) {
        if (obj.kind != JsonValue::Object) return fail(obj, translated("not an object"));
        std::u16string subject, field, kept;
        if (!name(obj, "subject", subject) || !name(obj, "field", field) || !name(obj, "kept", kept)) return false;
        const int s = indexOf(kSubjectNames, subject);
        const int f = indexOf(kFieldNames, field);
        if (s < 0) return fail(obj, translated("an unknown subject"));
        if (f < 0) return fail(obj, translated("an unknown field"));
        if (kept != u"ours" && kept != u"theirs")
            return fail(obj, translated("kept is neither \"ours\" nor \"theirs\""));
        c.subject = static_cast<ConflictSubject>(s);
        c.field = static_cast<ConflictField>(f);
        c.kept = kept == u"ours" ? MergeSide::Ours : MergeSide::Theirs;
        if (c.subject != ConflictSubject::Header) {
            const JsonValue* id = obj.member("id");
            int64_t n = 0;
            if (!id) return fail(obj, translated("no id"));
            // String ids have 16 bits, the data of tree items 32: an id of 70000 is refused for a
            // string and accepted for a tree item.
            if (!integer(*id, 0, c.subject == ConflictSubject::String ? 0xFFFF : 0xFFFFFFFF, n)) return false;
            c.id = static_cast<uint32_t>(n);
        }
        if (c.subject == ConflictSubject::Tree) {
            const JsonValue* path = obj.member("path");
            if (!path) return fail(obj, translated("no path"));
            if (!textList(*path, c.path)) return false;
        }
        // Stops at the first side that fails, so the error kept is that side's.
        return value(obj, "base", c, c.base) && value(obj, "ours", c, c.ours) && value(obj, "theirs", c, c.theirs);
    }

    ConflictFileRead& read_;
    size_t number_ = 0;
};

}  // namespace

ConflictFileRead readConflictFile(std::string_view text) {
    ConflictFileRead read;
    const JsonRead doc = readJson(text, kMaxDepth);
    if (!doc.ok()) {
        read.error = doc.error;
        read.offset = doc.offset;
        return read;
    }
    // Conflicts read before the faulty one are dropped, while the error and its offset stay for
    // the caller.
    if (!ConflictsFromJson(read).document(doc.value)) read.conflicts.clear();
    return read;
}

}  // namespace quorvel
