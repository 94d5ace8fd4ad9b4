#pragma once
// The small table the import targets take their inputs into, and the test that an import of
// the table's own export changed nothing.
#include <cstdint>
#include <string_view>

#include "model/StringDefTable.h"

namespace quorvel::fuzzing {

// Four strings, one translated (`marked`), one with an unmarked draft (`draft`).
inline StringDefTable sampleTable(std::u16string_view marked, std::u16string_view draft) {
    StringDefTable table;
    for (uint16_t id : {1, 2, 3, 1042}) {
        StringDef& def = table.findOrInsert(id);
        def.name = u"S" + def.idText();
        def.defaultText = u"Text " + def.idText();
    }
    table.find(2)->translation = marked;
    table.find(2)->translated = 15;
    table.find(3)->translation = draft;
    return table;
}

inline bool sameTranslations(const StringDefTable& a, const StringDefTable& b) {
    for (const auto& [id, def] : a) {
        const StringDef* other = b.find(id);
        if (!other || other->translation != def.translation || other->translated != def.translated) return false;
    }
    return a.count() == b.count();
}

}  // namespace quorvel::fuzzing
