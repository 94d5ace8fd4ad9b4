#pragma once
// Realistic inputs for the device data tests and the compress bench: definition tables with
// device texts of the usual kind, and rendered-font-like glyph records with their glyph table.
// Header-only so that the bench can include it as well. Deterministic for a given seed.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "device/SearchTable.h"
#include "model/StringDefTable.h"
#include "model/TextCodec.h"

namespace quorvel::testing {

// count definitions with ids spread over the 16-bit range (all 65,536 when count is that large),
// names like MENU_SETTINGS_12, texts built from a device vocabulary with numbers, units and the
// device's special characters; about every third one translated.
inline StringDefTable makeRealisticTable(size_t count, uint32_t seed = 1) {
    static const char* const words[] = {
        "Temperature", "Pressure", "Setting", "Menu", "Back", "OK", "Cancel", "Error", "Warning",
        "Sensor", "Calibration", "Channel", "Alarm", "limit", "high", "low", "value", "Output",
        "Input", "Time", "Date", "Language", "Display", "Brightness", "Contrast", "Reset",
        "Factory", "defaults", "Save", "Load", "Flow", "Level", "Volume", "Speed", "Start", "Stop",
        "Pause", "Service", "Interval", "Battery", "Power", "Network", "Address", "Unit", "Mode"};
    static const char* const german[] = {
        "Temperatur", "Druck", "Einstellung", "Zurück", "Abbrechen", "Fehler", "Warnung", "Fühler",
        "Kalibrierung", "Kanal", "Grenzwert", "hoch", "niedrig", "Wert", "Ausgang", "Eingang",
        "Zeit", "Sprache", "Helligkeit", "Speichern", "Laden", "Durchfluss", "Füllstand"};
    static const char16_t specials[] = {u'\u00B0', u'\u00B1', u'\u00B5', u'\u00B2', u'\u25B2', u'\u25BC',
                                        u'\u25BA', u'\u25C4', u'\u00AB', u'\u00BB', u'\u2248', u'\u00D7'};
    static const char* const units[] = {"\xC2\xB0" "C", "bar", "%", "\xC2\xB5s", "mA", "l/min", "m\xC2\xB2", "V"};
    static const char* const blocks[] = {"MENU", "SETTINGS", "ERR", "UNIT", "CAL", "ALARM", "INFO"};

    std::mt19937 rng(seed);
    auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
    auto sentence = [&](bool translated) {
        std::string text;
        const int wordCount = 1 + static_cast<int>(rng() % 5);
        for (int w = 0; w < wordCount; ++w) {
            if (w) text += ' ';
            text += translated ? pick(german) : pick(words);
        }
        switch (rng() % 6) {
        case 0: text += ": " + std::to_string(rng() % 1000) + ' ' + pick(units); break;
        case 1: text += " %d"; break;
        case 2: text += "..."; break;
        default: break;
        }
        std::u16string utf16 = fromUtf8(text);
        if (rng() % 8 == 0) utf16.insert(utf16.begin(), pick(specials));
        return utf16;
    };

    StringDefTable table;
    const size_t step = count >= 65536 ? 1 : std::max<size_t>(1, 65536 / (count + 1));
    for (size_t i = 0; i < count && i < 65536; ++i) {
        const auto id = static_cast<uint16_t>(count >= 65536 ? i : (i + 1) * step % 65536);
        StringDef& def = table.findOrInsert(id);
        def.name = fromUtf8(std::string(pick(blocks)) + '_' + std::to_string(i));
        def.defaultText = sentence(false);
        if (rng() % 3 == 0) {
            def.translation = sentence(true);
            def.translated = 15;
        }
    }
    return table;
}

struct GlyphSet {
    std::vector<SearchNode> table;
    std::vector<uint8_t> data;
};

// count glyph records in the layout of the rendered font (advance, x offset, y offset, width,
// height, then width x height levels), with stroke-like shapes; the glyph table maps the code
// units from U+0020 upward to them.
inline GlyphSet makeGlyphSet(size_t count, uint32_t seed = 1) {
    static const uint8_t levels[] = {0, 36, 73, 109, 146, 182, 219, 255};
    std::mt19937 rng(seed);
    GlyphSet set;
    std::vector<uint16_t> codes;
    std::vector<int32_t> offsets;
    for (size_t i = 0; i < count && 0x20 + i <= 0xFFFF; ++i) {
        codes.push_back(static_cast<uint16_t>(0x20 + i));
        offsets.push_back(static_cast<int32_t>(set.data.size()));
        const int width = 4 + static_cast<int>(rng() % 14);
        const int height = 8 + static_cast<int>(rng() % 14);
        const int top = static_cast<int>(rng() % static_cast<unsigned>(22 - height + 1));
        set.data.push_back(static_cast<uint8_t>(width + 2));
        set.data.push_back(static_cast<uint8_t>(rng() % 3));
        set.data.push_back(static_cast<uint8_t>(top));
        set.data.push_back(static_cast<uint8_t>(width));
        set.data.push_back(static_cast<uint8_t>(height));
        // Two vertical strokes and a bar, with softened edges.
        const int left = static_cast<int>(rng() % 3), right = width - 1 - static_cast<int>(rng() % 3);
        const int bar = static_cast<int>(rng() % static_cast<unsigned>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int level = 0;
                if (x == left || x == right || y == bar) level = 7;
                else if (x == left + 1 || x == right - 1 || y == bar + 1) level = static_cast<int>(rng() % 4);
                set.data.push_back(levels[level]);
            }
        }
    }
    if (!codes.empty()) set.table = SearchTable::Flatten(*SearchTree::Build(codes, offsets));
    return set;
}

}  // namespace quorvel::testing
