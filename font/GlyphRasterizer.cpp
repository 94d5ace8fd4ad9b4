#include "font/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_FONT_FORMATS_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "font/CachedFontStream.h"
#include "font/FontFile.h"
#include "font/FreeTypeErrors.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

int floorDiv64(FT_Pos value) { return static_cast<int>(value >= 0 ? value / 64 : -((-value + 63) / 64)); }
int ceilDiv64(FT_Pos value) { return -floorDiv64(-value); }

// How far from the pen, in pixels, an outline may reach and still go through FreeType's own
// bitmap. Real glyphs at the cell's size stay within a few hundred pixels; only a damaged font
// reaches further, and its bitmap would be huge (up to 32767 pixels square) for a cell of 88 rows.
constexpr FT_Pos kBitmapReach = 2048;

bool withinBitmapReach(const FT_Outline& outline) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const auto within = [](FT_Pos value) { return value >= -kBitmapReach * 64 && value <= kBitmapReach * 64; };
    return within(box.xMin) && within(box.yMin) && within(box.xMax) && within(box.yMax);
}

}  // namespace

struct GlyphRasterizer::Impl {
    FT_Library library = nullptr;
    FT_StreamRec stream{};  // the open font file, closed by FreeType with the face
    FT_Face face = nullptr;
    bool symbolFont = false;  // only a symbol cmap: code units are looked up at U+F000 + c too
    int ppem = 0;
    int baseline = 0;
    bool bitmapPath = false;

    // Where the current glyph's samples come from, in surface coordinates.
    SampleGrid* grid = nullptr;
    int blockOrigin = 0;  // surface column of device column 0 of the grid: 16 + 4t
    int firstColumn = 0;  // first and last surface column that is sampled
    int lastColumn = -1;
    int spanShiftX = 0;   // whole pixels the outline was moved by for rasterising
    int spanShiftY = 0;

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (stream.close) stream.close(&stream);  // when no face ever took it; closing twice is harmless
        if (library) FT_Done_FreeType(library);
    }

    FT_UInt glyphIndex(char16_t code) const {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && symbolFont && code < 0x100) index = FT_Get_Char_Index(face, 0xF000u + code);
        return index;
    }

    // Adds `count` surface pixels of one raster row to the grid. Y counts pixel rows upwards
    // from the baseline (row 0 lies just above it), X pixel columns from the pen.
    void addSpan(int rasterY, int rasterX, int count, int coverage) {
        const int y = baseline - 1 - rasterY;
        if (y < 0 || y >= RENDER_HEIGHT) return;
        const int from = std::max(PEN_X + rasterX, firstColumn);
        const int to = std::min(PEN_X + rasterX + count - 1, lastColumn);
        const int row = y / RENDER_SCALE;
        for (int x = from; x <= to; ++x) grid->at(row, (x - blockOrigin) / RENDER_SCALE) += coverage;
    }

    static void spanCallback(int y, int count, const FT_Span* spans, void* user) {
        auto* self = static_cast<Impl*>(user);
        for (int i = 0; i < count; ++i)
            self->addSpan(y + self->spanShiftY, spans[i].x + self->spanShiftX, spans[i].len, spans[i].coverage);
    }

    // The rasteriser's coverage is not quite the same for negative coordinates, so the outline is
    // moved by whole pixels to where FT_Render_Glyph puts it (its pixel box at the origin), and
    // the spans are moved back.
    void renderDirect(FT_Outline& outline) {
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        const int shiftX = static_cast<int>(box.xMin >> 6);
        const int shiftY = static_cast<int>(box.yMin >> 6);
        FT_Outline_Translate(&outline, -static_cast<FT_Pos>(shiftX) * 64, -static_cast<FT_Pos>(shiftY) * 64);
        spanShiftX = shiftX;
        spanShiftY = shiftY;
        FT_Raster_Params params{};
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = &Impl::spanCallback;
        params.user = this;
        params.clip_box.xMin = firstColumn - PEN_X - shiftX;
        params.clip_box.xMax = lastColumn - PEN_X + 1 - shiftX;
        params.clip_box.yMin = baseline - RENDER_HEIGHT - shiftY;
        params.clip_box.yMax = baseline - shiftY;
        FT_Outline_Render(library, &outline, &params);
        spanShiftX = spanShiftY = 0;
    }

    // False when FreeType refuses to make the bitmap (its rasteriser gives up on an outline whose
    // rows hold too many cells, as a long, nearly flat edge of a damaged glyph); nothing is drawn
    // then and the outline is left as it was.
    bool renderBitmap(FT_GlyphSlot slot) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            const int rasterY = slot->bitmap_top - 1 - static_cast<int>(row);
            for (unsigned column = 0; column < bitmap.width; ++column) {
                int value = 0;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) value = line[column];
                else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) value = (line[column / 8] >> (7 - column % 8)) & 1 ? 255 : 0;
                if (value) addSpan(rasterY, slot->bitmap_left + static_cast<int>(column), 1, value);
            }
        }
        return true;
    }
};

GlyphRasterizer::GlyphRasterizer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphRasterizer::~GlyphRasterizer() = default;

namespace {

// A new FreeType library set up to hint as screen fonts are drawn in grey.
FontError initLibrary(FT_Library& library) {
    if (FT_Error error = FT_Init_FreeType(&library)) {
        library = nullptr;
        return FontError{FontStatus::OutOfMemory, {}, freetypeErrorText(error)};
    }
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;  // the classic TrueType hinting
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    return {};
}

FontError faceError(FT_Error error, const std::string& subject) {
    // A file that ends before the tables a font must have (empty, a few bytes, a download cut
    // off) makes FreeType read past its end.
    if (error == FT_Err_Invalid_Stream_Operation || error == FT_Err_Invalid_Stream_Read ||
        error == FT_Err_Invalid_Stream_Seek)
        return FontError{FontStatus::NotOutlineFont, subject, translated("the file is cut short")};
    FontStatus status = error == FT_Err_Unknown_File_Format ? FontStatus::NotOutlineFont : FontStatus::CannotOpen;
    return FontError{status, subject, freetypeErrorText(error)};
}

// FreeType opens a file cut short as long as the tables it needs first are whole, and leaves
// out of the face the tables that run past the end (hinting, kerning, ...), which changes the
// glyphs without a word. Reads the face's own table directory to see that every table ends
// inside the file.
bool tablesEndInsideTheFile(FT_Face face) {
    FT_ULong fileSize = 0;
    if (FT_Load_Sfnt_Table(face, 0, 0, nullptr, &fileSize) != 0) return false;  // tag 0: the whole file
    auto readAt = [&](uint64_t at, FT_Byte* into, FT_ULong count) {
        return at + count <= fileSize && FT_Load_Sfnt_Table(face, 0, static_cast<FT_Long>(at), into, &count) == 0;
    };
    auto u32 = [](const FT_Byte* p) {
        return static_cast<uint64_t>(p[0]) << 24 | static_cast<uint64_t>(p[1]) << 16 | static_cast<uint64_t>(p[2]) << 8 | p[3];
    };
    FT_Byte bytes[16];
    uint64_t directory = 0;
    if (!readAt(0, bytes, 4)) return false;
    if (u32(bytes) == 0x74746366) {  // "ttcf": a collection, whose header leads to each face's directory
        const uint64_t index = static_cast<uint64_t>(face->face_index & 0xFFFF);
        if (!readAt(12 + 4 * index, bytes, 4)) return false;
        directory = u32(bytes);
    }
    if (!readAt(directory, bytes, 12)) return false;
    const unsigned tables = static_cast<unsigned>(bytes[4]) << 8 | bytes[5];
    for (unsigned i = 0; i < tables; ++i) {
        if (!readAt(directory + 12 + 16 * uint64_t{i}, bytes, 16)) return false;
        if (u32(bytes + 8) + u32(bytes + 12) > fileSize) return false;
    }
    return true;
}

}  // namespace

std::variant<std::unique_ptr<GlyphRasterizer>, FontError> GlyphRasterizer::open(const FontFace& fontFace) {
    auto impl = std::make_unique<Impl>();
    if (FontError error = initLibrary(impl->library); !error.ok()) return error;
    auto file = openFontFile(fontFace.file);
    if (auto* error = std::get_if<FontError>(&file)) return *error;
    FontFileHandle& handle = std::get<FontFileHandle>(file);
    if (handle.size() > std::numeric_limits<unsigned long>::max())
        return FontError{FontStatus::CannotOpen, fontFace.file, translated("the file is too large")};
    // FreeType reads the font through our descriptor, so it never opens the path itself: what
    // was checked is what is read.
    const auto size = static_cast<unsigned long>(handle.size());
    if (!attachCachedFontStream(impl->stream, handle.release(), size))
        return FontError{FontStatus::OutOfMemory, fontFace.file, translated("out of memory")};

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &impl->stream;
    if (FT_Error error = FT_Open_Face(impl->library, &args, fontFace.faceIndex, &impl->face)) {
        impl->face = nullptr;
        return faceError(error, fontFace.file);
    }
    return finishOpen(std::move(impl), fontFace.file);
}

std::variant<std::unique_ptr<GlyphRasterizer>, FontError> GlyphRasterizer::openBytes(std::span<const uint8_t> bytes,
                                                                                      const std::string& subject) {
    auto impl = std::make_unique<Impl>();
    if (FontError error = initLibrary(impl->library); !error.ok()) return error;
    if (FT_Error error = FT_New_Memory_Face(impl->library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &impl->face)) {
        impl->face = nullptr;
        return faceError(error, subject);
    }
    return finishOpen(std::move(impl), subject);
}

std::variant<std::unique_ptr<GlyphRasterizer>, FontError> GlyphRasterizer::finishOpen(std::unique_ptr<Impl> impl,
                                                                                       const std::string& subject) {
    FT_Face face = impl->face;
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) {
        // Said what it is instead: a font of bitmaps (colour emoji, X11 fonts) or another kind.
        const char* format = FT_Get_Font_Format(face);
        const bool named = !FT_IS_SFNT(face) && format;
        const bool scalable = FT_IS_SCALABLE(face);
        const std::string detail =
            named ? fillIn(scalable ? translated("it is a %s font that has no TrueType or OpenType outlines")
                                    : translated("it is a %s font that holds bitmaps only, no outlines to scale"),
                           {format})
                  : std::string(scalable ? translated("it has no TrueType or OpenType outlines")
                                         : translated("it holds bitmaps only, no outlines to scale"));
        return FontError{FontStatus::NotOutlineFont, subject, detail};
    }
    if (!tablesEndInsideTheFile(face))
        return FontError{FontStatus::NotOutlineFont, subject, translated("the file is cut short")};
    if (!face->charmap && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) impl->symbolFont = true;

    // The cell: OS/2 win metrics, or hhea when their sum is 0.
    long ascent = 0, descent = 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    if (ascent + descent == 0) {
        ascent = face->ascender;
        descent = -face->descender;
    }
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (ascent + descent <= 0 || !head || face->units_per_EM == 0)
        return FontError{FontStatus::NotOutlineFont, subject, translated("no usable vertical metrics")};
    const double scale = static_cast<double>(RENDER_HEIGHT) / static_cast<double>(ascent + descent);
    const double ppem = face->units_per_EM * scale;
    const bool integerPpem = (head->Flags & 8) != 0;
    const FT_F26Dot6 size = integerPpem ? std::lround(ppem) * 64 : std::lround(ppem * 64);
    if (FT_Error error = FT_Set_Char_Size(face, 0, size, 72, 72))
        return FontError{FontStatus::CannotOpen, subject, freetypeErrorText(error)};
    impl->ppem = static_cast<int>(std::lround(ppem));
    impl->baseline = static_cast<int>(std::lround(ascent * scale));
    return std::unique_ptr<GlyphRasterizer>(new GlyphRasterizer(std::move(impl)));
}

GlyphMetrics GlyphRasterizer::render(char16_t code, SampleGrid& grid) {
    Impl& d = *impl_;
    grid.clear();
    GlyphMetrics metrics;
    const FT_UInt index = d.glyphIndex(code);
    metrics.covered = index != 0;
    constexpr FT_Int32 flags = FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_AUTOHINT | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(d.face, index, flags) != 0) {
        // A glyph the font maps but cannot load is damaged, not missing: it is drawn as the
        // missing-glyph box, so that it is seen, when that box itself can be loaded.
        metrics.damaged = index != 0;
        if (index == 0 || FT_Load_Glyph(d.face, 0, flags) != 0) return metrics;
    }
    FT_GlyphSlot slot = d.face->glyph;
    const FT_Glyph_Metrics& m = slot->metrics;
    metrics.abcA = floorDiv64(m.horiBearingX);
    metrics.abcB = ceilDiv64(m.horiBearingX + m.width) - metrics.abcA;
    metrics.abcC = ceilDiv64(m.horiAdvance) - metrics.abcA - metrics.abcB;

    const int t = columnShift(metrics.abcA);
    d.grid = &grid;
    d.blockOrigin = PEN_X + RENDER_SCALE * t;
    d.firstColumn = std::max(0, d.blockOrigin);
    d.lastColumn = std::min(SURFACE_SIZE - 1, d.blockOrigin + RENDER_SCALE * GRID_COLUMNS - 1);
    if (d.firstColumn > d.lastColumn) return metrics;  // the sampled columns lie off the surface

    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        d.renderBitmap(slot);
        return metrics;
    }
    // Overlapping contours go through FreeType's bitmap, which oversamples them; a glyph it
    // cannot or should not make a bitmap of is drawn from the spans, which only cover the grid.
    const bool viaBitmap = (d.bitmapPath || (slot->outline.flags & FT_OUTLINE_OVERLAP)) && withinBitmapReach(slot->outline);
    if (!viaBitmap || !d.renderBitmap(slot)) d.renderDirect(slot->outline);
    return metrics;
}

int GlyphRasterizer::pixelsPerEm() const { return impl_->ppem; }
int GlyphRasterizer::baseline() const { return impl_->baseline; }
void GlyphRasterizer::setBitmapPath(bool on) { impl_->bitmapPath = on; }

}  // namespace quorvel
