#pragma once
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>

#include "model/TableText.h"

namespace quorvel {

// One string of the device: its number, firmware name, texts and the translator's note.
//
// The texts of a definition kept in a StringDefTable live in the table's memory; any other
// definition's on the heap. A definition copied or moved out of a table gets texts of its own
// on the heap, so it never depends on the table's life.
struct StringDef {
    using Text = TableText;

    uint16_t id = 0;
    Text name;
    Text defaultText;
    Text translation;
    int32_t translated = 0;  // 0: the translation is not used; any other value: it is
    Text description;

    StringDef() = default;
    // Empty, with its texts to come from `texts`.
    explicit StringDef(std::pmr::memory_resource* texts)
        : name(texts), defaultText(texts), translation(texts), description(texts) {}
    // Every field given, in the order of a record in a file; the texts on the heap.
    StringDef(uint16_t id_, std::u16string_view name_, std::u16string_view defaultText_,
              std::u16string_view translation_, int32_t translated_, std::u16string_view description_)
        : id(id_), name(name_), defaultText(defaultText_), translation(translation_), translated(translated_),
          description(description_) {}
    // A copy of other with its texts in `texts`; taken over without copying when other's texts
    // are already there.
    StringDef(StringDef&& other, std::pmr::memory_resource* texts)
        : id(other.id),
          name(std::move(other.name), texts),
          defaultText(std::move(other.defaultText), texts),
          translation(std::move(other.translation), texts),
          translated(other.translated),
          description(std::move(other.description), texts) {}
    StringDef(const StringDef& other, std::pmr::memory_resource* texts)
        : id(other.id),
          name(other.name, texts),
          defaultText(other.defaultText, texts),
          translation(other.translation, texts),
          translated(other.translated),
          description(other.description, texts) {}
    StringDef(const StringDef&) = default;  // the copy's texts on the heap
    StringDef(StringDef&& other) : StringDef(std::move(other), std::pmr::get_default_resource()) {}
    // Assignment keeps where this definition's texts live.
    StringDef& operator=(const StringDef&) = default;
    StringDef& operator=(StringDef&&) = default;

    // The id as decimal text, "0" to "65535".
    std::u16string idText() const;

    // The flag a "Translated" box commits: a checked box keeps the value the string is marked
    // with (files mark with other values than 1, such as 15), or marks it 1; a clear box, 0.
    int32_t translatedWhen(bool checked) const { return checked ? (translated != 0 ? translated : 1) : 0; }

    // The text the device shows: when translated, the trimmed translation unless that is empty;
    // otherwise the default text. Changes nothing; the view holds until the definition changes.
    std::u16string_view effectiveText() const;

    // Trims the stored translation in place when it is translated, as the generators and the
    // renderer do to the table they work on before they use effectiveText().
    void trimTranslation();

    bool operator==(const StringDef&) const = default;
};

}  // namespace quorvel
