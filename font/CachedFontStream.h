#pragma once
// A FreeType stream over an open font file that reads the file in blocks, each once.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYSTEM_H

namespace quorvel {

// Makes `stream` read the file open as `fd`, of `size` bytes, through a cache of blocks. FreeType
// asks for a few bytes at a time (a glyph's place, its header, its points); a system call for
// each made rendering a hundred glyphs take milliseconds. The stream owns the descriptor and
// the cache from here on: FreeType's close of the stream frees both. False, with the descriptor
// closed, when the cache cannot be made.
bool attachCachedFontStream(FT_StreamRec& stream, int fd, unsigned long size);

}  // namespace quorvel
