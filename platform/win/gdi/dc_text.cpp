#include "platform/win/gdi/dc_text.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/cp949/cp949.h"

namespace plat {

namespace {

std::u32string Decode(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return {};
  return cp949::ToUtf32(std::string_view(text, static_cast<size_t>(length)));
}

FontFace* FaceOf(HDC dc) {
  if (dc == nullptr || dc->font == nullptr || !dc->font->face) return nullptr;
  return dc->font->face.get();
}

}  // namespace

bool TextOutA(HDC dc, int32_t x, int32_t y, const char* text, int32_t length) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr) return false;
  const std::u32string chars = Decode(text, length);
  std::lock_guard<std::mutex> lock(face->mutex());
  if (dc->target().pixels == nullptr) return true;
  if (dc->bkMode == OPAQUE) {
    int32_t width = 0;
    for (char32_t c : chars) width += face->Glyph(c).advance;
    const uint16_t back = dc->Colour(dc->bkColor);
    for (int32_t row = 0; row < face->height(); ++row)
      for (int32_t col = 0; col < width; ++col) dc->Plot(x + col, y + row, back);
  }
  const uint16_t ink = dc->Colour(dc->textColor);
  const int32_t baseline = y + face->ascent();
  int32_t pen = x;
  for (char32_t c : chars) {
    const GlyphBitmap& g = face->Glyph(c);
    const int32_t left = pen + g.left;
    const int32_t top = baseline - g.top;
    for (int32_t row = 0; row < g.rows; ++row) {
      const uint8_t* bits = &g.ink[static_cast<size_t>(row) * g.width];
      for (int32_t col = 0; col < g.width; ++col) {
        if (bits[col]) dc->Plot(left + col, top + row, ink);
      }
    }
    pen += g.advance;
  }
  return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int32_t length, SIZE* size) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || size == nullptr) return false;
  const std::u32string chars = Decode(text, length);
  std::lock_guard<std::mutex> lock(face->mutex());
  int32_t width = 0;
  for (char32_t c : chars) width += face->Glyph(c).advance;
  size->cx = width;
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
