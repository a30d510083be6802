#include "platform/win/gdi/dc_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp949/cp949.h"

namespace plat {

namespace {

// The glyphs of `length` bytes of `text` (up to a NUL), in a list kept per
// thread so that text costs no allocation; valid until the thread's next
// call. Hold the face's lock.
const std::vector<const GlyphBitmap*>& Glyphs(FontFace& face, const char* text, int32_t length) {
  thread_local std::vector<const GlyphBitmap*> glyphs;
  glyphs.clear();
  if (text == nullptr || length <= 0) return glyphs;
  const std::string_view bytes(text, static_cast<size_t>(length));
  for (size_t i = 0; i < bytes.size() && bytes[i] != 0;) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte < 0x80) {  // ASCII is itself
      glyphs.push_back(&face.Glyph(byte));
      ++i;
      continue;
    }
    const cp949::Decoded d = cp949::DecodeOne(bytes.substr(i));
    glyphs.push_back(&face.Glyph(d.cp));
    i += static_cast<size_t>(d.length);
  }
  return glyphs;
}

int32_t Advance(const std::vector<const GlyphBitmap*>& glyphs) {
  int32_t width = 0;
  for (const GlyphBitmap* g : glyphs) width += g->advance;
  return width;
}

// Writes the glyph's ink with its bitmap's top-left at context (left, top):
// the pixels Plot would write, the bitmap cut to the drawable area first.
void InkGlyph(const DeviceContext& dc, const GlyphBitmap& g, int32_t left, int32_t top, uint16_t ink) {
  const DcTarget& t = dc.target();
  const Rect& d = dc.drawable();
  const int64_t sx = int64_t{left} + t.origin.x, sy = int64_t{top} + t.origin.y;
  const int64_t col0 = std::max<int64_t>(0, d.left - sx), col1 = std::min<int64_t>(g.width, d.right - sx);
  const int64_t row0 = std::max<int64_t>(0, d.top - sy), row1 = std::min<int64_t>(g.rows, d.bottom - sy);
  if (col0 >= col1) return;
  const bool byBits = !g.rowBits.empty();
  // The columns col0 .. col1 - 1 as bits (col1 - col0 is at most 64 here).
  const uint64_t span = col1 - col0 >= 64 ? ~uint64_t{0} : ((uint64_t{1} << (col1 - col0)) - 1) << col0;
  for (int64_t row = row0; row < row1; ++row) {
    uint16_t* pixels = t.pixels + static_cast<ptrdiff_t>(sy + row) * t.pitch + sx;
    if (byBits) {
      // Only the inked pixels, without a test per pixel.
      for (uint64_t bits = g.rowBits[static_cast<size_t>(row)] & span; bits != 0; bits &= bits - 1)
        pixels[std::countr_zero(bits)] = ink;
      continue;
    }
    const uint8_t* bits = &g.ink[static_cast<size_t>(row * g.width)];
    for (int64_t col = col0; col < col1; ++col)
      if (bits[col]) pixels[col] = ink;
  }
}

FontFace* FaceOf(HDC dc) {
  if (dc == nullptr || dc->font == nullptr || !dc->font->face) return nullptr;
  return dc->font->face.get();
}

}  // namespace

bool TextOutA(HDC dc, int32_t x, int32_t y, const char* text, int32_t length) {
  return TextOutPlaced(dc, x, 0, y, text, length, TextPlace::kLeft);
}

bool TextOutPlaced(HDC dc, int32_t left, int32_t width, int32_t y, const char* text, int32_t length, TextPlace place) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr) return false;
  std::lock_guard<std::mutex> lock(face->mutex());
  const std::vector<const GlyphBitmap*>& glyphs = Glyphs(*face, text, length);
  if (dc->target().pixels == nullptr) return true;
  const int32_t advance = Advance(glyphs);
  const int32_t x = place == TextPlace::kCentre  ? left + (width - advance) / 2
                    : place == TextPlace::kRight ? left + width - advance
                                                 : left;
  if (dc->bkMode == OPAQUE) dc->Fill(x, y, x + advance, y + face->height(), dc->Colour(dc->bkColor));
  const uint16_t ink = dc->Colour(dc->textColor);
  const int32_t baseline = y + face->ascent();
  int32_t pen = x;
  for (const GlyphBitmap* g : glyphs) {
    InkGlyph(*dc, *g, pen + g->left, baseline - g->top, ink);
    pen += g->advance;
  }
  return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int32_t length, SIZE* size) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || size == nullptr) return false;
  std::lock_guard<std::mutex> lock(face->mutex());
  size->cx = Advance(Glyphs(*face, text, length));
  size->cy = face->height();
  return true;
}

bool GetCharWidthA(HDC dc, uint32_t first, uint32_t last, int32_t* widths) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || widths == nullptr || first > last || last > 0xFF) return false;
  std::lock_guard<std::mutex> lock(face->mutex());
  for (uint32_t c = first; c <= last; ++c) {
    const char byte = static_cast<char>(c);
    const cp949::Decoded d = cp949::DecodeOne(std::string_view(&byte, 1));
    widths[c - first] = face->Glyph(d.cp).advance;
  }
  return true;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || metrics == nullptr) return false;
  *metrics = TEXTMETRICA{};
  metrics->tmHeight = face->height();
  metrics->tmAscent = face->ascent();
  metrics->tmDescent = face->descent();
  metrics->tmAveCharWidth = face->averageCharWidth();
  metrics->tmMaxCharWidth = face->maxCharWidth();
  return true;
}

}  // namespace plat
