#include "platform/win/gdi/dc_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp949/cp949.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {

namespace {

// The glyphs of `length` bytes of `text` (up to a NUL), in a list kept per
// thread so that text costs no allocation; valid until the thread's next
// call. The face's lock is taken only for a glyph not yet rendered or not
// ASCII, and then once for the rest of the text.
const std::vector<const GlyphBitmap*>& Glyphs(FontFace& face, const char* text, int32_t length) {
  thread_local std::vector<const GlyphBitmap*> glyphs;
  glyphs.clear();
  if (text == nullptr || length <= 0) return glyphs;
  std::unique_lock<std::mutex> lock(face.mutex(), std::defer_lock);
  const std::string_view bytes(text, static_cast<size_t>(length));
  for (size_t i = 0; i < bytes.size() && bytes[i] != 0;) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (const GlyphBitmap* ascii = face.RenderedAscii(byte)) {
      glyphs.push_back(ascii);
      ++i;
      continue;
    }
    if (!lock.owns_lock()) lock.lock();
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

// The pixels a run of glyphs is written to, copied out of the context once
// per run so that the stores between glyphs make nothing be read again.
struct InkArea {
  uint16_t* pixels;
  ptrdiff_t pitch;
  Point origin;
  Rect drawable;
  static InkArea Of(const DeviceContext& dc) {
    return InkArea{dc.target().pixels, dc.target().pitch, dc.target().origin, dc.drawable()};
  }
};

// Where a glyph's bitmap lands: its top-left on the surface and the columns
// col0 .. col1 - 1 and rows row0 .. row1 - 1 of it inside the drawable area.
struct GlyphCut {
  int64_t sx, sy, col0, col1, row0, row1;
  bool Empty() const { return col0 >= col1 || row0 >= row1; }
};

GlyphCut Cut(const InkArea& a, const GlyphBitmap& g, int32_t left, int32_t top) {
  const Rect& d = a.drawable;
  const int64_t sx = int64_t{left} + a.origin.x, sy = int64_t{top} + a.origin.y;
  return GlyphCut{sx, sy, std::max<int64_t>(0, d.left - sx), std::min<int64_t>(g.width, d.right - sx),
                  std::max<int64_t>(0, d.top - sy), std::min<int64_t>(g.rows, d.bottom - sy)};
}

// Writes the glyph's ink inside the cut: the pixels Plot would write.
void InkGlyph(const InkArea& a, const GlyphBitmap& g, const GlyphCut& c, uint16_t ink) {
  uint16_t* pixels = a.pixels + static_cast<ptrdiff_t>(c.sy + c.row0) * a.pitch + c.sx;
  if (!g.rowBits.empty()) {
    // Only the inked pixels, without a test per pixel (col1 - col0 is at
    // most 64 here).
    const uint64_t span = c.col1 - c.col0 >= 64 ? ~uint64_t{0} : ((uint64_t{1} << (c.col1 - c.col0)) - 1) << c.col0;
    const uint64_t* bits = g.rowBits.data() + c.row0;
    for (int64_t row = c.row0; row < c.row1; ++row, ++bits, pixels += a.pitch)
      for (uint64_t b = *bits & span; b != 0; b &= b - 1) pixels[std::countr_zero(b)] = ink;
    return;
  }
  for (int64_t row = c.row0; row < c.row1; ++row, pixels += a.pitch) {
    const uint8_t* bits = &g.ink[static_cast<size_t>(row * g.width)];
    for (int64_t col = c.col0; col < c.col1; ++col)
      if (bits[col]) pixels[col] = ink;
  }
}

// Writes the ink of a run of glyphs whose pen starts at context x on the
// baseline.
void InkRun(const DeviceContext& dc, const std::vector<const GlyphBitmap*>& glyphs, int32_t x, int32_t baseline,
            uint16_t ink) {
  const InkArea a = InkArea::Of(dc);
  for (const GlyphBitmap* g : glyphs) {
    const GlyphCut c = Cut(a, *g, x + g->left, baseline - g->top);
    if (!c.Empty()) InkGlyph(a, *g, c, ink);
    x += g->advance;
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FEN_MASKED_INK 1
// InkRun for processors with AVX-512 BW and VL: a glyph row of up to sixteen
// pixels is one store whose mask is the row's bits, so pixels without ink
// are not touched and a row costs no branch per inked pixel. A glyph whose
// first column is cut off goes the plain way (the stores start there).
__attribute__((target("avx512bw,avx512vl"))) void InkRunMasked(const DeviceContext& dc,
                                                                 const std::vector<const GlyphBitmap*>& glyphs,
                                                                 int32_t x, int32_t baseline, uint16_t ink) {
  const InkArea a = InkArea::Of(dc);
  const __m256i colour = _mm256_set1_epi16(static_cast<short>(ink));
  for (const GlyphBitmap* g : glyphs) {
    const GlyphCut c = Cut(a, *g, x + g->left, baseline - g->top);
    x += g->advance;
    if (c.Empty()) continue;
    if (c.col0 != 0 || g->rowBits.empty()) {
      InkGlyph(a, *g, c, ink);
      continue;
    }
    const int64_t width = g->width;
    const uint64_t span = c.col1 >= 64 ? ~uint64_t{0} : (uint64_t{1} << c.col1) - 1;
    uint16_t* pixels = a.pixels + static_cast<ptrdiff_t>(c.sy + c.row0) * a.pitch + c.sx;
    const uint64_t* const bits = g->rowBits.data() + c.row0;
    const int64_t rows = c.row1 - c.row0;
    if (width <= 16) {
      for (int64_t row = 0; row < rows; ++row, pixels += a.pitch)
        _mm256_mask_storeu_epi16(pixels, static_cast<__mmask16>(bits[row] & span), colour);
      continue;
    }
    for (int64_t row = 0; row < rows; ++row, pixels += a.pitch) {
      const uint64_t set = bits[row] & span;
      for (int64_t col = 0; col < width; col += 16)
        _mm256_mask_storeu_epi16(pixels + col, static_cast<__mmask16>(set >> col), colour);
    }
  }
}

bool MaskedInk() {
  static const bool supported = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return supported;
}
#endif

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
  const std::vector<const GlyphBitmap*>& glyphs = Glyphs(*face, text, length);
  if (dc->target().pixels == nullptr) return true;
  const int32_t advance = Advance(glyphs);
  const int32_t x = place == TextPlace::kCentre  ? left + (width - advance) / 2
                    : place == TextPlace::kRight ? left + width - advance
                                                 : left;
  if (dc->bkMode == OPAQUE) dc->Fill(x, y, x + advance, y + face->height(), dc->Colour(dc->bkColor));
  const uint16_t ink = dc->Colour(dc->textColor);
  const int32_t baseline = y + face->ascent();
#ifdef FEN_MASKED_INK
  if (MaskedInk()) {
    InkRunMasked(*dc, glyphs, x, baseline, ink);
    return true;
  }
#endif
  InkRun(*dc, glyphs, x, baseline, ink);
  return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int32_t length, SIZE* size) {
  FontFace* face = FaceOf(dc);
  if (face == nullptr || size == nullptr) return false;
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
