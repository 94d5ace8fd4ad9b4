#include "files/ConflictFile.h"

#include "files/JsonText.h"

namespace quorvel {

namespace {

// Each field's name, in the order of the enum.
constexpr std::string_view kFieldNames[] = {
    "format", "ver", "name", "defaultText", "translation", "translated", "description", "presence", "label", "place",
    "order",
};
static_assert(std::size(kFieldNames) == static_cast<size_t>(ConflictField::Order) + 1);

void appendList(std::string& out, const std::vector<std::u16string>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        appendJsonString(out, list[i]);
    }
    out += ']';
}

}  // namespace

std::string_view conflictFieldName(ConflictField field) { return kFieldNames[static_cast<size_t>(field)]; }

std::string_view conflictSubjectName(ConflictSubject subject) {
    switch (subject) {
        case ConflictSubject::Header: return "header";
        case ConflictSubject::String: return "string";
        case ConflictSubject::Tree: return "tree";
    }
    return "string";
}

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
        out += i ? ",\n  " : "\n  ";
        out += "{\"subject\": \"" + std::string(conflictSubjectName(c.subject)) + '"';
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
    out += conflicts.empty() ? "]}\n" : "\n ]}\n";
    return out;
}

}  // namespace quorvel
