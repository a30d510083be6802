// The game's bitmap fonts, rasterised from the pinned font file: one byte a
// pixel, 0 background and 1 ink (the first shade of the text colour).
#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "content/builder/content_builder.h"
#include "platform/cp949/cp949.h"
#include "platform/win/gdi/gdi_font_face.h"
#include "w95_lib/fonts/font_format.h"

namespace content {

namespace {

std::unique_ptr<plat::FontFace> OpenMemberFace(int32_t pixelHeight) {
  std::unique_ptr<plat::FontFace> face = plat::FontFace::Open(-pixelHeight);
  if (!face) throw std::runtime_error(std::string("cannot open the font file ") + plat::GdiFontFilePath());
  return face;
}

// Copies a glyph's ink into a cell with the pen at (penX, baseline); ink that
// falls outside the cell is cut.
void PlaceGlyph(const plat::GlyphBitmap& g, int32_t penX, int32_t baseline, int32_t width, int32_t height,
                uint8_t* cell) {
  for (int32_t row = 0; row < g.rows; ++row) {
    for (int32_t col = 0; col < g.width; ++col) {
      if (!g.ink[static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(col)]) continue;
      const int32_t x = penX + g.left + col;
      const int32_t y = baseline - g.top + row;
      if (x >= 0 && x < width && y >= 0 && y < height) cell[y * width + x] = 1;
    }
  }
}

}  // namespace

std::string NarrowFontMember(int32_t width, int32_t height, int32_t pixelHeight) {
  std::unique_ptr<plat::FontFace> face = OpenMemberFace(pixelHeight);
  std::lock_guard<std::mutex> lock(face->mutex());
  const size_t glyphBytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::string member(FontFileBytes(FONT_NARROW_GLYPHS, width, height, 1, true), '\0');
  auto* widths = reinterpret_cast<uint8_t*>(member.data());
  uint8_t* glyphs = widths + FONT_WIDTH_TABLE_BYTES;

  // One baseline for the whole font: the tallest printable character's top
  // sits in the first row; the sizes are chosen so that descenders fit below.
  int32_t ascent = 0, descent = 0;
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    const plat::GlyphBitmap& g = face->Glyph(c);
    ascent = std::max(ascent, g.top);
    descent = std::max(descent, g.rows - g.top);
  }
  if (ascent + descent > height) throw std::runtime_error("font size too large for its cell");
  const int32_t baseline = ascent;

  // Printable ASCII only; control codes and the bytes from 0x80 on (which a
  // CP949 text uses for two-byte characters) are empty and take no room.
  for (int code = 0x20; code < 0x7F; ++code) {
    const plat::GlyphBitmap& g = face->Glyph(static_cast<char32_t>(code));
    const int32_t pen = std::max(0, -g.left);
    uint8_t* cell = glyphs + static_cast<size_t>(code) * glyphBytes;
    PlaceGlyph(g, pen, baseline, width, height, cell);
    const int32_t inkRight = g.width > 0 ? pen + g.left + g.width : 0;
    widths[code] = static_cast<uint8_t>(std::clamp(std::max(g.advance, inkRight + 1), 1, width));
  }
  return member;
}

std::string SyllableFontMember(int32_t size, int32_t pixelHeight) {
  const size_t glyphBytes = static_cast<size_t>(size) * static_cast<size_t>(size);
  std::string member(static_cast<size_t>(FONT_KSX1001_GLYPHS) * glyphBytes, '\0');
  auto* glyphs = reinterpret_cast<uint8_t*>(member.data());

  std::unique_ptr<plat::FontFace> face = OpenMemberFace(pixelHeight);
  std::lock_guard<std::mutex> lock(face->mutex());

  // The 2350 syllables of rows 0xB0-0xC8 (trail bytes 0xA1-0xFE). One
  // baseline for all, centring the band every syllable's ink lies in.
  struct Syllable {
    int index;
    char32_t codePoint;
  };
  std::vector<Syllable> syllables;
  int32_t top = 0, bottom = 0;
  for (int lead = FONT_KSX1001_FIRST_LEAD; lead <= FONT_KSX1001_LAST_LEAD; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::u32string text = plat::cp949::ToUtf32(std::string_view(bytes, 2));
      if (text.size() != 1 || text[0] < 0xAC00 || text[0] > 0xD7A3) {
        throw std::runtime_error("CP949 code is not a Hangul syllable");
      }
      const int index = FontKsx1001GlyphIndex(static_cast<uint16_t>(lead << 8 | trail));
      syllables.push_back({index, text[0]});
      const plat::GlyphBitmap& g = face->Glyph(text[0]);
      top = std::max(top, g.top);
      bottom = std::max(bottom, g.rows - g.top);
    }
  }
  if (top + bottom > size) throw std::runtime_error("font size too large for its cell");
  const int32_t baseline = top + (size - (top + bottom)) / 2;
  for (const Syllable& s : syllables) {
    const plat::GlyphBitmap& g = face->Glyph(s.codePoint);
    const int32_t pen = (size - g.advance) / 2;
    PlaceGlyph(g, pen, baseline, size, size, glyphs + static_cast<size_t>(s.index) * glyphBytes);
  }

  // Glyph 0 stands for every code outside the syllable block: a hollow box
  // two pixels inside the cell.
  uint8_t* box = glyphs;
  const int32_t first = 2, last = size - 3;
  for (int32_t i = first; i <= last; ++i) {
    box[first * size + i] = box[last * size + i] = 1;
    box[i * size + first] = box[i * size + last] = 1;
  }
  return member;
}

}  // namespace content
