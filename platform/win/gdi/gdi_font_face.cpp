/*
 * Turns code points into one-bit glyph pictures and pixel metrics by way of FreeType. Open sizes a
 * face over font bytes loaded once per process; Glyph then answers from a cache and on a miss
 * calls Render, which copies FreeType's bitmap into ink bytes and row masks. The library's lock
 * covers making and freeing faces, the face's own lock its cache and rendering.
 */
#include "platform/win/gdi/gdi_font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fstream>
#include <iterator>

namespace plat {

namespace {

// NanumGothic of the Debian package fonts-nanum: complete in the Hangul
// syllables, jamo and ASCII that CP949 texts use, and clear in monochrome
// from 11 to 18 pixels.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// The library and the file's bytes, shared by every face. Faces are made and
// freed under this lock; a face's own use needs only the face's lock.
struct Library {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool tried = false;
  std::vector<uint8_t> file;

  // Call with mutex held. The attempt is marked before it is made, so a missing file or a failed
  // start is remembered and not retried.
  bool Ready() {
    if (!tried) {
      tried = true;
      std::ifstream in(kFontFile, std::ios::binary);
      if (in) file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!file.empty() && FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    return library != nullptr;
  }
};

Library& TheLibrary() {
  static Library* library = new Library;  // lives to the end of the process
  return *library;
}

// FreeType's 26.6 positions count 64 units to a pixel: 65 becomes 2 with Ceil26 and 1 with
// Round26.
int32_t Ceil26(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }
int32_t Round26(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }

}  // namespace

const char* GdiFontFilePath() { return kFontFile; }

std::unique_ptr<FontFace> FontFace::Open(int32_t logicalHeight) {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.Ready()) return nullptr;
  FT_Face face = nullptr;
  // FreeType reads from these bytes for as long as the face lives and does not copy them, so file
  // must not change once loaded.
  if (FT_New_Memory_Face(lib.library, lib.file.data(), static_cast<FT_Long>(lib.file.size()), 0, &face) != 0) {
    return nullptr;
  }
  FT_Size_RequestRec request{};
  request.type = logicalHeight > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
  const int32_t pixels = logicalHeight == 0 ? 12 : (logicalHeight < 0 ? -logicalHeight : logicalHeight);
  request.height = static_cast<FT_Long>(pixels) << 6;
  if (pixels > 4096 || FT_Request_Size(face, &request) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  // From here on a failure return would deadlock: destroying result takes the library lock that is
  // still held.
  std::unique_ptr<FontFace> result(new FontFace);
  result->face_ = face;
  const FT_Size_Metrics& m = face->size->metrics;
  result->ascent_ = Ceil26(m.ascender);
  result->descent_ = Ceil26(-m.descender);
  result->maxCharWidth_ = Round26(m.max_advance);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->xAvgCharWidth > 0) {
    result->averageCharWidth_ = Round26(FT_MulFix(os2->xAvgCharWidth, m.x_scale));
  } else {
    result->averageCharWidth_ = result->Glyph(U'x').advance;
  }
  return result;
}

FontFace::~FontFace() {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
}

const GlyphBitmap& FontFace::Glyph(char32_t codePoint) {
  // The range test comes before the cast, which would otherwise turn U+AC41 into 0x41, the letter
  // A.
  if (const GlyphBitmap* ascii = codePoint < ascii_.size() ? RenderedAscii(static_cast<uint8_t>(codePoint)) : nullptr)
    return *ascii;
  auto found = glyphs_.find(codePoint);
  if (found != glyphs_.end()) return found->second;
  // The entry stays even when Render fails, so such a character remains an empty glyph of advance
  // 0 and is not tried again.
  GlyphBitmap& glyph = glyphs_[codePoint];
  Render(codePoint, glyph);
  if (codePoint < ascii_.size()) ascii_[codePoint].store(&glyph, std::memory_order_release);
  return glyph;
}

void FontFace::Render(char32_t codePoint, GlyphBitmap& glyph) {
  FT_Face face = static_cast<FT_Face>(face_);
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int32_t>(bitmap.width);
  glyph.rows = static_cast<int32_t>(bitmap.rows);
  glyph.advance = Round26(slot->advance.x);
  glyph.ink.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows), 0);
  for (int32_t y = 0; y < glyph.rows; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int32_t x = 0; x < glyph.width; ++x) {
      // Monochrome rows hold eight pixels a byte, leftmost in the high bit: column 10 is byte 1,
      // shifted right by 5.
      const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                               : row[x] >= 128;
      glyph.ink[static_cast<size_t>(y) * glyph.width + x] = ink ? 1 : 0;
    }
  }
  // A wider row would not fit one 64-bit mask. Column 0 is the lowest bit here, so ink in columns
  // 0 and 3 gives 9.
  if (glyph.width <= 64) {
    glyph.rowBits.assign(static_cast<size_t>(glyph.rows), 0);
    for (int32_t y = 0; y < glyph.rows; ++y)
      for (int32_t x = 0; x < glyph.width; ++x)
        if (glyph.ink[static_cast<size_t>(y) * glyph.width + x]) glyph.rowBits[static_cast<size_t>(y)] |= uint64_t{1} << x;
  }
}

}  // namespace plat
