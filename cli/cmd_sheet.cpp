// quorvel-cli sheet: every string as the device shows it, in its budget's frame, for reviewers
// who look rather than read: one PNG of all strings, or an HTML page with one image a string.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/PngImage.h"
#include "font/Preview.h"
#include "font/StringChecks.h"
#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "quality/BudgetCheck.h"

namespace quorvel::cli {

namespace {

// A string's picture: one line as the preview draws it, the cell and 2 pixels above and below,
// as wide as its budget or its text, whichever is wider, and a margin on each side.
constexpr int kPictureHeight = kGlyphCellHeight + 4;
// Added on both sides: a 170-pixel budget with a shorter text gives a picture 186 pixels wide.
constexpr int kMargin = 8;
constexpr int kMaxPictureWidth = 4096;  // wider texts are cut at both sides, as in the preview

// A tile of the PNG sheet: the id and name, a ruler, the picture, a ruler; tiles are laid out
// in rows of the sheet's width.
constexpr int kLabelHeight = kGlyphCellHeight;
constexpr int kRulerHeight = 3;
// With the 26-pixel picture that the help describes, the label is 22 rows and a tile is 22 + 3 +
// 26 + 3 = 54 rows.
constexpr int kTileHeight = kLabelHeight + kRulerHeight + kPictureHeight + kRulerHeight;
constexpr int kGap = 4;
// The sheet is about as wide as it is tall, at least this wide and at most as wide as the
// widest tile or kMaxSheetWidth.
constexpr int kMinSheetWidth = 1024;
constexpr int kMaxSheetWidth = 32768;

// Colours are 0xRRGGBB. A new colour drawn on the sheet must also join the list in sheetPalette,
// since the palette writer looks up each pixel there and expects an exact match.
constexpr uint32_t kGapColour = 0x202020, kRulerColour = 0x303030, kFrameColour = 0x00B000, kOverColour = 0xFF2020,
                   kMissingColour = 0xFF00FF;

struct SheetArgs {
    std::string file;
    std::string font;
    std::string output;
    bool onlyFindings = false;
};

// One string with all that both writers need to draw and describe it. def points into the table
// that sheetItems walked and text owns no characters, so the table must outlive the items and stay
// unchanged.
struct SheetItem {
    uint16_t id = 0;
    const StringDef* def = nullptr;
    std::u16string_view text;
    BudgetUse use;
    // Kept in 64 bits and not capped, so it can exceed the picture's width.
    int64_t drawnWidth = 0;  // the whole text on one line, as drawn
    int width = 0;           // of the picture
    // Empty when the string fits its budget and the text checks found nothing; --only-findings and
    // the final count rely on that.
    std::vector<std::string> findings;
};

// The columns a ruler marks, left to right in the picture.
struct Marks {
    // Ranges are half-open, with the right column excluded. They are not clipped to the picture: a
    // text wider than it starts at a negative column.
    int64_t frameLeft = 0, frameRight = 0;  // the budget's frame
    int64_t textLeft = 0, textRight = 0;    // the drawn text
    bool over = false;
    std::vector<std::pair<int64_t, int64_t>> missing;  // columns of glyphs the font lacks
};

// The frame and the text are centred by the same function in the same width, which makes their
// columns comparable. A 200-pixel text with a 170-pixel budget has a picture of 216: the text
// covers columns 8 to 207, the frame 23 to 192, and 15 columns stick out on each side.
Marks marksOf(const SheetItem& item, const RenderedFont& font) {
    Marks marks;
    marks.frameLeft = previewPenStart(item.width, item.use.applied.budget.width);
    marks.frameRight = marks.frameLeft + item.use.applied.budget.width;
    marks.textLeft = previewPenStart(item.width, item.drawnWidth);
    marks.textRight = marks.textLeft + item.drawnWidth;
    // This is the budget check's verdict, not a comparison of the columns above. A text that the
    // check accepts gets no red mark, even where its single drawn line runs past the frame.
    marks.over = item.use.tooWide();
    int64_t x = marks.textLeft;
    for (char16_t code : item.text) {
        const int advance = font.glyph(code).advance;
        // Binary search needs both code lists in ascending order. Damaged glyphs are marked like
        // missing ones.
        const bool lacking = std::binary_search(font.missing.begin(), font.missing.end(), code) ||
                             std::binary_search(font.damaged.begin(), font.damaged.end(), code);
        // A glyph with no advance would have an empty range and no mark, so a mark is at least 2
        // columns wide. The pen still moves by the real advance, which keeps the later columns
        // true.
        if (lacking) marks.missing.emplace_back(x, x + std::max(advance, 2));
        x += advance;
    }
    return marks;
}

// The order of the tests is the priority: a lacking glyph outside the frame shows magenta rather
// than red, and inside the frame it hides the green. Red needs both the over flag and a column of
// the text outside the frame.
uint32_t rulerAt(const Marks& marks, int64_t x) {
    for (const auto& [from, to] : marks.missing)
        if (x >= from && x < to) return kMissingColour;
    if (marks.over && x >= marks.textLeft && x < marks.textRight && (x < marks.frameLeft || x >= marks.frameRight))
        return kOverColour;
    if (x >= marks.frameLeft && x < marks.frameRight) return kFrameColour;
    return kRulerColour;
}

// The rows come out bottom-up, which drawTile undoes when it copies them. The buffer must have
// exactly item.width * kPictureHeight pixels to match the sizes passed along.
std::vector<uint32_t> pictureOf(const SheetItem& item, const RenderedFont& font) {
    std::vector<uint32_t> pixels(static_cast<size_t>(item.width) * kPictureHeight);
    drawPreview(pixels, item.width, kPictureHeight, &font, &item.text);
    return pixels;
}

// Measures and checks each string in the table's order and keeps either all of them or only those
// with findings. Nothing is drawn here: the writers make each picture when they need it, so only
// the measurements of all strings are in memory at once.
std::vector<SheetItem> sheetItems(const StringDefTable& table, const BudgetLookup& lookup, const RenderedFont& font,
                                  bool onlyFindings) {
    std::vector<SheetItem> items;
    items.reserve(table.count());
    for (const auto& [id, def] : table) {
        SheetItem item;
        item.id = id;
        item.def = &def;
        item.text = def.effectiveText();
        item.use = checkBudget(font, item.text, lookup.of(id));
        item.drawnWidth = textWidth(font, item.text);
        // The sum is made in 64 bits and capped before it is narrowed to int. Budget 170 and text
        // 200 give 200 + 16 = 216; a text of 5000 gives 5016, which is cut to 4096.
        const int64_t wanted = std::max<int64_t>(item.use.applied.budget.width, item.drawnWidth) + 2 * kMargin;
        item.width = static_cast<int>(std::min<int64_t>(wanted, kMaxPictureWidth));
        if (!item.use.fits()) item.findings.push_back(std::string(kBudgetCheckId) + ": " + budgetStatusText(item.use));
        for (std::string& text : problemTexts(checkText(item.text, &font))) item.findings.push_back(std::move(text));
        // The filter has to come after both checks, because either one can add a finding.
        if (onlyFindings && item.findings.empty()) continue;
        items.push_back(std::move(item));
    }
    return items;
}

// "sheet: 12000 of 65535 strings" on one line of a terminal, redrawn; nothing for a log.
class Progress {
public:
    explicit Progress(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
    void at(size_t done) {
        // Redraws at every 1024th string keep the terminal output cheap; the last string is always
        // shown, whatever the total.
        if (shown_ && (done % 1024 == 0 || done == total_))
            std::fprintf(stderr, "\rquorvel-cli sheet: %zu of %zu strings", done, total_);
    }
    // Clears the line when the writer function returns, on failure too, so the message that
    // runSheet prints next starts on an empty line.
    ~Progress() {
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }

private:
    size_t total_;
    bool shown_;
};

// Blue keeps the full value, green three quarters and red half: 200 becomes red 100, green 150,
// blue 200. sheetPalette calls this as well, so a changed tint reaches the palette by itself.
uint32_t labelColour(uint8_t v) { return ((v / 2u) << 16) | ((v * 3u / 4u) << 8) | v; }

// Draws the label "ID NAME" with the device glyphs, tinted, into a tile's first rows.
void drawLabel(std::vector<uint32_t>& band, int bandWidth, int left, int tileWidth, const SheetItem& item,
               const RenderedFont& font) {
    // The digits are widened to UTF-16 because glyphs are looked up by code unit, as the name's
    // are.
    const std::u16string label = fromUtf8(std::to_string(item.id) + " ") + std::u16string(item.def->name);
    int64_t x = left + 2;
    for (char16_t code : label) {
        const GlyphRecordView glyph = font.glyph(code);
        for (int r = 0; r < glyph.height; ++r) {
            // The offset byte is read as signed: 254 means -2, and the glyph's first two rows then
            // fall above the label and are skipped.
            const int row = static_cast<int8_t>(glyph.yOffset) + r;
            if (row < 0 || row >= kLabelHeight) continue;
            for (int c = 0; c < glyph.width; ++c) {
                const int64_t column = x + glyph.xOffset + c;
                const uint8_t v = glyph.pixel(r, c);
                // Zero pixels are skipped so that a glyph's empty parts do not erase a neighbour
                // it overlaps. The column limits keep a long name out of the next tile and inside
                // the band's row.
                if (v == 0 || column < left || column >= left + tileWidth) continue;
                band[static_cast<size_t>(row) * bandWidth + column] = labelColour(v);
            }
        }
        x += glyph.advance;
        // The pen has left the tile, so the rest of a long name is dropped.
        if (x >= left + tileWidth) break;
    }
}

// Every colour the sheet can hold, ascending: the greys of the glyphs' pixels, their tints in
// the labels and the sheet's own colours. Nothing when there are more than a palette holds
// (a hand-made font may use any grey): the sheet is then written in RGB.
std::optional<std::vector<uint32_t>> sheetPalette(const RenderedFont& font) {
    // Marks which grey values occur in the font's glyphs, so that the palette holds only shades
    // that can be drawn.
    std::vector<bool> grey(256, false);
    for (uint16_t code : font.codes) {
        const GlyphRecordView glyph = font.glyph(code);
        for (int i = 0; i < glyph.width * glyph.height; ++i) grey[glyph.pixels[i]] = true;
    }
    // Black is listed here, so the loop below starts at 1. As the smallest value it stays at index
    // 0 after sorting, and the palette writer starts from that index.
    std::vector<uint32_t> colours = {0, kGapColour, kRulerColour, kFrameColour, kOverColour, kMissingColour};
    for (int v = 1; v < 256; ++v) {
        if (!grey[v]) continue;
        // The factor copies the value into all three channels: 0x80 becomes 0x808080.
        colours.push_back(static_cast<uint32_t>(v) * 0x010101u);
        colours.push_back(labelColour(static_cast<uint8_t>(v)));
    }
    // Sorting serves std::unique, which only removes neighbours, and the binary search in the
    // palette writer. A shade can equal one of the sheet's own colours, as grey 0x20 equals the
    // gap colour, and must not count twice.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    // Each shade adds up to two colours to the six fixed ones, so 125 shades still fit: 6 + 250 =
    // 256. This is also what lets an index fit in a byte.
    if (colours.size() > 256) return std::nullopt;
    return colours;
}

// The band must have at least kTileHeight rows, and left + item.width must not pass bandWidth. The
// tile is blackened first because drawLabel writes only lit pixels, and the gap colour would
// otherwise show between the letters.
void drawTile(std::vector<uint32_t>& band, int bandWidth, int left, const SheetItem& item, const RenderedFont& font) {
    for (int y = 0; y < kTileHeight; ++y)
        std::fill_n(band.begin() + static_cast<ptrdiff_t>(y) * bandWidth + left, item.width, 0u);
    drawLabel(band, bandWidth, left, item.width, item, font);
    const Marks marks = marksOf(item, font);
    const std::vector<uint32_t> picture = pictureOf(item, font);
    for (int x = 0; x < item.width; ++x) {
        const uint32_t ruler = rulerAt(marks, x);
        for (int r = 0; r < kRulerHeight; ++r) {
            band[static_cast<size_t>(kLabelHeight + r) * bandWidth + left + x] = ruler;
            // The lower ruler is filled from the tile's last row upwards, with the same colour in
            // each column as the upper one.
            band[static_cast<size_t>(kTileHeight - 1 - r) * bandWidth + left + x] = ruler;
        }
    }
    for (int y = 0; y < kPictureHeight; ++y) {
        const uint32_t* from = picture.data() + static_cast<size_t>(kPictureHeight - 1 - y) * item.width;  // bottom-up
        std::copy_n(from, item.width, band.begin() + static_cast<ptrdiff_t>(kLabelHeight + kRulerHeight + y) * bandWidth + left);
    }
}

// Lays the tiles out first, then hands rows of pixels to the PNG writer as it asks for them, so
// the whole sheet is never in memory. Returns an error text, empty on success.
std::string writeSheetPng(const std::string& output, const std::vector<SheetItem>& items, const RenderedFont& font) {
    double area = 0;
    int widest = 0;
    for (const SheetItem& item : items) {
        // The sum is a double because it outgrows an int with many wide tiles: 65535 tiles of the
        // largest width come to over 15 billion pixels.
        area += static_cast<double>(item.width + kGap) * (kTileHeight + kGap);
        widest = std::max(widest, item.width + 2 * kGap);
    }
    // The side of a square with the tiles' area, capped before it becomes an int. With 1000
    // pictures of 186 pixels and 54-row tiles, the area is 1000 * 190 * 58 = 11020000 and the side
    // 3319, which puts 17 tiles in a row and makes 59 rows.
    const int square = static_cast<int>(std::min<double>(std::sqrt(area), kMaxSheetWidth));
    // Taking the widest tile into account means that a single tile with its gaps always fits in a
    // row.
    const int width = std::max({kMinSheetWidth, square, widest});
    // Rows of tiles, filled left to right.
    std::vector<std::pair<size_t, size_t>> rows;  // [first, last) items
    // A row takes its first tile without a width test, so each pass uses up at least one item and
    // the loop ends. used starts with the gap at the left edge and grows by each tile with the gap
    // to its right.
    for (size_t i = 0; i < items.size();) {
        size_t end = i;
        int used = kGap;
        while (end < items.size() && (end == i || used + items[end].width + kGap <= width)) used += items[end++].width + kGap;
        rows.emplace_back(i, end);
        i = end;
    }
    const int pitch = kTileHeight + kGap;
    // Each pitch ends with the gap below its tiles, and the extra kGap is the one above the first
    // row. Without items, as when --only-findings finds nothing, the sheet is 4 rows of gap
    // colour, 1024 pixels wide.
    const int height = std::max<int>(1, static_cast<int>(rows.size()) * pitch + kGap);
    // Holds one row of tiles with the gap beneath it and is reused for each row in turn.
    std::vector<uint32_t> band(static_cast<size_t>(width) * pitch);
    const std::vector<uint32_t> gapRow(static_cast<size_t>(width), kGapColour);
    Progress progress(items.size());
    // The row of tiles now drawn in the band; -1 before the first.
    int bandOf = -1;
    size_t done = 0;
    // The row of the sheet at y, as colours.
    const auto sheetRow = [&](int y) -> const uint32_t* {
        // Integer division rounds towards zero, so the top gap's negative values also give 0; the
        // test of y against kGap keeps them from drawing a band. With a pitch of 58, y 4 to 61
        // belong to band 0 and y 62 starts band 1.
        const int band_index = (y - kGap) / pitch;
        if (y >= kGap && band_index != bandOf && static_cast<size_t>(band_index) < rows.size()) {
            // Asked from top to bottom, each band is drawn once. Going back to an earlier row
            // would draw its band again and count its tiles twice in the progress line. The
            // pointer returned below is good only until the band is next redrawn, so a caller must
            // use up one row before asking for another.
            bandOf = band_index;
            std::fill(band.begin(), band.end(), kGapColour);
            int left = kGap;
            for (size_t i = rows[band_index].first; i < rows[band_index].second; ++i) {
                drawTile(band, width, left, items[i], font);
                left += items[i].width + kGap;
                progress.at(++done);
            }
        }
        const int inBand = y - kGap - bandOf * pitch;
        const bool inTiles = y >= kGap && bandOf >= 0 && inBand >= 0 && inBand < pitch;
        return inTiles ? band.data() + static_cast<size_t>(inBand) * width : gapRow.data();
    };
    // One byte a pixel where the colours fit a palette: a third of the bytes to compress.
    if (const std::optional<std::vector<uint32_t>> palette = sheetPalette(font)) {
        // The writer asks for one row at a time and gets a palette index for each pixel.
        return savePalettePngRows(output, width, height, *palette, [&](int y, uint8_t* indices) {
            const uint32_t* row = sheetRow(y);
            // Neighbouring pixels are often equal, so the search runs only when the colour
            // changes. Both start values stand for black and must agree, since a row that begins
            // black is not looked up.
            uint32_t last = 0;
            uint8_t index = 0;  // colour 0, black, is the palette's first
            for (int x = 0; x < width; ++x) {
                if (row[x] != last) {
                    last = row[x];
                    index = static_cast<uint8_t>(std::lower_bound(palette->begin(), palette->end(), last) - palette->begin());
                }
                indices[x] = index;
            }
        });
    }
    // Reached when the palette would be too large: three bytes a pixel, red first.
    return savePngRows(output, width, height, [&](int y, uint8_t* rgb) {
        const uint32_t* row = sheetRow(y);
        for (int x = 0; x < width; ++x) {
            *rgb++ = static_cast<uint8_t>(row[x] >> 16);
            *rgb++ = static_cast<uint8_t>(row[x] >> 8);
            *rgb++ = static_cast<uint8_t>(row[x]);
        }
    });
}

// Quotes are escaped too, so the result also fits inside a quoted attribute such as alt. The text
// is handled as UTF-8 bytes: those of characters beyond ASCII are 0x80 or more and pass unchanged.
// Control code 1 becomes 0x2400 + 1 = 9217, written as &#9217;.
std::string htmlEscaped(std::u16string_view text) {
    std::string out;
    for (char c : toUtf8(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\r': break;  // CR LF shows as the line break it is
            default:
                // Other control codes as their control pictures, so that none reaches the page.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') out += "&#" + std::to_string(0x2400 + c) + ";";
                else out += c;
        }
    }
    return out;
}

std::string htmlEscaped(std::string_view text) { return htmlEscaped(fromUtf8(text)); }

// Three bytes become four digits, and a short last group is filled up with '='. The single byte
// 0x41 gives n = 0x410000 and the digits 16 and 16, so "QQ==".
std::string base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact final length, with the group count rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Going through uint8_t stops a byte of 0x80 or more from being sign-extended over the
        // other bits of n.
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Writes the page section by section, so only one string's markup and image are held at a time.
// Returns an error text, empty on success.
std::string writeSheetHtml(const std::string& output, const std::string& title, const std::vector<SheetItem>& items,
                           const RenderedFont& font) {
    DurableWriter writer(output);
    WriteResult r = writer.open();
    // After the first failure the later calls do nothing and r keeps that first error, so the code
    // below can go on without testing each write.
    auto put = [&](const std::string& text) {
        if (r.ok()) r = writer.write(text.data(), text.size());
    };
    put("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscaped(title) +
        "</title>\n<style>\nbody{font-family:sans-serif;background:#fff}\n"
        "section{border-top:1px solid #ccc;padding:6px 0}\n"
        ".pic{position:relative;display:inline-block;background:#000;margin-bottom:8px}\n"
        ".pic img{display:block;image-rendering:pixelated}\n"
        ".frame{position:absolute;top:0;bottom:0;outline:1px solid #0b0}\n"
        ".over .frame{outline-color:#f22}\n"
        ".beyond,.missing{position:absolute;bottom:-6px;height:4px}\n.beyond{background:#f22}\n.missing{background:#f0f}\n"
        ".text{white-space:pre-wrap}\n.finding{color:#b00}\n</style></head><body>\n<h1>" +
        htmlEscaped(title) + "</h1>\n");
    Progress progress(items.size());
    size_t done = 0;
    for (const SheetItem& item : items) {
        // The image is stored at its real size and the page shows it doubled, so every column
        // placed over it has to be multiplied by 2 as well.
        const std::string png = pngBytes(scaledImage(pictureOf(item, font), item.width, kPictureHeight, 1));
        const Marks marks = marksOf(item, font);
        const TextBudget& budget = item.use.applied.budget;
        std::string s = "<section id=\"s" + std::to_string(item.id) + "\" class=\"" +
                        (item.findings.empty() ? "fits" : "finding") + "\">\n<h2>" + std::to_string(item.id) + " " +
                        htmlEscaped(std::u16string_view(item.def->name)) + "</h2>\n";
        s += "<div class=\"pic" + std::string(item.use.tooWide() ? " over" : "") + "\"><img width=\"" +
             std::to_string(item.width * 2) + "\" height=\"" + std::to_string(kPictureHeight * 2) + "\" alt=\"" +
             htmlEscaped(item.text) + "\" src=\"data:image/png;base64," + base64(png) +
             "\"><span class=\"frame\" style=\"left:" + std::to_string(marks.frameLeft * 2) +
             "px;width:" + std::to_string(budget.width * 2) + "px\"></span>";
        // Marks below the picture: red where the text runs past its budget, magenta under the
        // characters the font lacks.
        const auto mark = [&](const char* kind, int64_t from, int64_t to) {
            // Clipped to the picture, since marks can lie outside it; a range that ends up empty
            // writes no element. Columns 193 to 208 become left 386px and width 30px.
            from = std::max<int64_t>(from, 0);
            to = std::min<int64_t>(to, item.width);
            if (from < to)
                s += std::string("<span class=\"") + kind + "\" style=\"left:" + std::to_string(from * 2) +
                     "px;width:" + std::to_string((to - from) * 2) + "px\"></span>";
        };
        if (marks.over) {
            // The parts of the text left and right of the frame. Where the text does not stick out
            // on a side, the start is not below the end and mark drops it.
            mark("beyond", marks.textLeft, std::min(marks.textRight, marks.frameLeft));
            mark("beyond", std::max(marks.textLeft, marks.frameRight), marks.textRight);
        }
        for (const auto& [from, to] : marks.missing) mark("missing", from, to);
        s += "</div>\n";
        // These are the budget check's width and line count, which need not equal the width of the
        // single line in the picture.
        s += "<p>Budget: " + budgetText(budget) + " (" + htmlEscaped(budgetSourceText(item.use.applied)) +
             "); text " + std::to_string(item.use.width()) + " px, " + std::to_string(item.use.lines()) +
             (item.use.lines() == 1 ? " line" : " lines") + "</p>\n";
        s += "<p>Default text: <span class=\"text\">" + htmlEscaped(std::u16string_view(item.def->defaultText)) +
             "</span></p>\n<p>Translation: <span class=\"text\">" +
             htmlEscaped(std::u16string_view(item.def->translation)) + "</span>" +
             (item.def->translated ? "" : " (not marked translated)") + "</p>\n";
        for (const std::string& finding : item.findings) s += "<p class=\"finding\">" + htmlEscaped(finding) + "</p>\n";
        put(s + "</section>\n");
        progress.at(++done);
    }
    put("</body></html>\n");
    // Only a page that was written in full is committed.
    if (r.ok()) r = writer.commit();
    return r.ok() ? std::string() : r.message();
}

// The text must be longer than the ending, so a bare ".png" is refused. Case counts: "A.PNG" does
// not match ".png".
bool endsWith(const std::string& text, std::string_view end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Checks the arguments first, then loads definitions, budgets and font, and only then measures and
// writes. A wrong ending or font choice exits with the usage status before any input is read.
int runSheet(const SheetArgs& args) {
    const bool html = endsWith(args.output, ".html") || endsWith(args.output, ".htm");
    if (!html && !endsWith(args.output, ".png"))
        return usageError("sheet", translated("-o must name a .png or an .html file"));
    const std::optional<FontChoice> choice = fontChoiceOrUsage("sheet", args.font);
    if (!choice) return EXIT_USAGE;
    if (!outputIsNotInputOrReport("sheet", args.file, args.output)) return EXIT_FAIL;
    BlockTree tree;
    StringDefTable table;
    if (!loadDefinitionsOrReport("sheet", args.file, tree, table)) return EXIT_FAIL;
    // Standard input has no path beside which a budget file could lie, so it goes on with an empty
    // one.
    BudgetsFile budgets = isStdStream(args.file) ? BudgetsFile{} : readBudgets(budgetsPath(args.file));
    // All errors of the budget file are printed before giving up, so they can be corrected in one
    // go.
    for (const std::string& error : budgets.errors) printError("sheet", displayText(error));
    if (!budgets.ok()) return EXIT_FAIL;
    const BudgetLookup lookup(budgets.budgets, tree, table);
    for (const std::string& unknown : lookup.unknown())
        printWarning("sheet", fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));

    auto rendered = renderFontForTable(*choice, table);
    if (auto* error = std::get_if<FontError>(&rendered)) {
        printError("sheet", fontErrorMessage(*error));
        return EXIT_FAIL;
    }
    const RenderedFont& font = std::get<RenderedFont>(rendered);
    // The page holds the findings and the budgets in words: a file the tool writes, the same
    // bytes in every language.
    std::optional<EnglishTexts> english;
    // Must come before sheetItems, which already puts the findings into words, and last until the
    // page is written. It is reset below so that the summary appears in the user's language.
    if (html) english.emplace();
    const std::vector<SheetItem> items = sheetItems(table, lookup, font, args.onlyFindings);
    size_t findings = 0;
    // Adds 1 for each string with findings; with --only-findings this equals the number of strings
    // written.
    for (const SheetItem& item : items) findings += !item.findings.empty();
    const std::string error = html ? writeSheetHtml(args.output, inputName(args.file), items, font)
                                   : writeSheetPng(args.output, items, font);
    english.reset();
    if (!error.empty()) {
        printError("sheet", error);
        return EXIT_FAIL;
    }
    std::cout << fillIn(translatedPlural("Wrote %s: %s strings, %s with findings",
                                         "Wrote %s: %s strings, %s with findings", items.size()),
                        {outputName(args.output), std::to_string(items.size()), std::to_string(findings)})
              << '\n';
    return EXIT_OK;
}

}  // namespace

// As with preview, the options write into args after this function has returned, and the lambda's
// copy of the pointer keeps it alive until then.
Command addSheetCommand(CLI::App& app) {
    auto args = std::make_shared<SheetArgs>();
    CLI::App* cmd =
        app.add_subcommand("sheet", translated("Draw every string as the device shows it, in its budget's frame"));
    cmd->add_option("FILE", args->file, translated("The definition file (*.strdef); - for standard input"))->required();
    cmd->add_option(
           "--font", args->font,
           translated("The font: an installed family with optional styles (\"DejaVu Sans\") or a .ttf/.otf file"))
        ->required();
    // The ending is checked in runSheet, where it also chooses the format. "-" has neither ending,
    // so a sheet cannot go to standard output.
    cmd->add_option("-o,--output", args->output, translated("The sheet to write: a .png image or an .html page"))
        ->required();
    cmd->add_flag("--only-findings", args->onlyFindings,
                  translated("Only the strings over their budget or with device problems"));
    // The 26 and 8 pixels and the default budget are typed into this text and must be changed
    // along with the constants they describe.
    cmd->footer(
        translated(R"(Each string's effective text is drawn as "quorvel-cli preview" draws it (one line, centred,
with the glyphs rendered from all texts of the file) in a picture 26 pixels high and as wide
as its budget or its text, whichever is wider, plus 8 pixels on each side: the same pixels as
"preview --size WIDTHx26" of the string. Its budget comes from FILE.strdef.budgets beside the
file (see "quorvel-cli budget"), else the preview field, 170 px and 2 lines.

A .png sheet lays the strings out in rows, each with its id and name above it and a ruler
above and below: green where its budget's frame is, red where the text runs past it, magenta
under characters the font lacks. An .html page shows one image a string (twice as large,
inline) in its budget's frame with the same marks below it, and its id, name, default
text, translation and findings. On a terminal
a progress line counts the strings on standard error.

Examples:
  quorvel-cli sheet strings.strdef --font "DejaVu Sans" -o sheet.png
  quorvel-cli sheet strings_de.strdef --font "DejaVu Sans" -o review.html --only-findings

Exit status:
  0  the sheet was written
  1  the definition file or its budget file could not be read, the font not found or used,
     or the sheet could not be written
  2  wrong command line)"));
    return {cmd, [args] { return runSheet(*args); }};
}

}  // namespace quorvel::cli
