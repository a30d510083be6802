// A screen of 40 lines of mixed Hangul and ASCII text (800 x 600, 5-6-5, a
// line every 14 pixels),
// drawn with a bitmap font pair and with GDI text, in nanoseconds per glyph.
// References, measured in the same run: for the bitmap fonts, the same glyphs
// written pixel by pixel through the blitters' clipped PutPixel; for GDI text,
// FreeType asked for every glyph afresh as a plain rasteriser loop would.
// vs_ref = reference time / our time.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "w95_lib/blit/primitives.h"
#include "w95_lib/fonts/bitmap_font.h"

namespace {

// Both benchmarks draw one generated page of mixed one-byte and two-byte text into a 16-bit pixel
// buffer, and a plain reference draws the same page into a second buffer. MakeLines supplies the
// text and its glyph count, and MeasureAgainstReference demands equal pictures before Compare
// times the two draws in turn. The bitmap run goes through the global text state and fonts built
// in memory, while the GDI run needs a font file and a device context over the buffer. Buffers are
// not cleared between rounds, which works because every round writes the same pixels again.
constexpr int kWidth = 800, kHeight = 600, kLines = 40;

// 40 lines of ASCII words and KS X 1001 syllables, about 40 characters each.
std::vector<std::string> MakeLines(int* glyphs) {
  // The fixed seed gives both benchmarks the same text on every run, so glyph counts and timings
  // stay comparable.
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of a power-of-two congruential generator have short periods, so they are
    // dropped before the modulo.
    return (seed >> 8) % bound;
  };
  std::vector<std::string> lines;
  *glyphs = 0;
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    int chars = 0;
    // The length is tested only between words, so a line has 40 to 46 characters: at 39, a
    // six-letter word and its space still go in.
    while (chars < 40) {
      if (next(2) == 0) {
        for (uint32_t n = 2 + next(5); n > 0; --n, ++chars) line += static_cast<char>('a' + next(26));
      } else {
        for (uint32_t n = 1 + next(3); n > 0; --n, ++chars) {
          // Lead bytes 0xB0 to 0xC8 and trail bytes 0xA1 to 0xFE span 25 x 94 = 2350 syllables.
          // The pair counts as one character, so glyphs are counted rather than bytes.
          line += static_cast<char>(0xB0 + next(25));
          line += static_cast<char>(0xA1 + next(94));
        }
      }
      line += ' ';
      ++chars;
    }
    *glyphs += chars;
    lines.push_back(line);
  }
  return lines;
}

// Keeps the fastest of 15 rounds for each side, in seconds, so an interruption in one round does
// not count. Alternating the two exposes both to the same machine conditions.
template <typename Ours, typename Ref>
void Compare(Ours ours, Ref ref, double* bestOurs, double* bestRef) {
  using Clock = std::chrono::steady_clock;
  *bestOurs = *bestRef = 1e30;
  for (int round = 0; round < 15; ++round) {
    auto t0 = Clock::now();
    ref();
    auto t1 = Clock::now();
    ours();
    auto t2 = Clock::now();
    *bestRef = std::min(*bestRef, std::chrono::duration<double>(t1 - t0).count());
    *bestOurs = std::min(*bestOurs, std::chrono::duration<double>(t2 - t1).count());
  }
}

// Checks that both draws give the same pixels, times them against each other
// and runs the benchmark loop over ours, reporting ns per glyph and vs_ref.
// False (the benchmark skipped) when the pictures differ.
template <typename Ours, typename Ref, typename Pixels>
bool MeasureAgainstReference(benchmark::State& state, Ours drawOurs, Ref drawRef, const Pixels& ours,
                             const Pixels& ref, double glyphs, const char* mismatch) {
  drawOurs();
  drawRef();
  // The captured buffers are compared after one draw each, before any timing, so a speed is
  // reported only for matching output.
  if (ours != ref) {
    state.SkipWithError(mismatch);
    return false;
  }
  double bestOurs, bestRef;
  Compare(drawOurs, drawRef, &bestOurs, &bestRef);
  for (auto _ : state) {
    drawOurs();
    benchmark::DoNotOptimize(ours.data());
  }
  state.counters["glyphs"] = glyphs;
  // Both counters use the best times from Compare, not the loop above: 0.001 s for 1600 glyphs
  // gives 625 ns per glyph, and a vs_ref of 2 means ours took half the reference's time.
  state.counters["ns_per_glyph"] = bestOurs * 1e9 / glyphs;
  state.counters["vs_ref"] = bestRef / bestOurs;
  return true;
}

// Fonts made by code: a narrow font with widths, and a syllable font.
struct BitmapFonts {
  std::vector<uint8_t> narrow, syllables;
  // The narrow font is 256 width bytes followed by 256 glyphs of 10 x 11 = 110 bytes, so glyph c
  // starts at 256 + c * 110. A syllable takes 15 x 15 = 225 bytes.
  BitmapFonts() : narrow(256 + 256 * 10 * 11), syllables(static_cast<size_t>(FONT_KSX1001_GLYPHS) * 225) {
    for (int c = 0; c < 256; ++c) {
      narrow[c] = static_cast<uint8_t>(5 + c % 5);
      for (int p = 0; p < 110; ++p) narrow[256 + c * 110 + p] = static_cast<uint8_t>((c * 7 + p * 13) % 5 < 2 ? 1 : 0);
    }
    for (size_t i = 0; i < syllables.size(); ++i) syllables[i] = static_cast<uint8_t>((i * 11) % 7 < 3 ? 2 : 0);
  }
};

// The reference: every glyph pixel through PutPixel, which clips each one.
void ReferenceBitmapLine(const BlitSurface& surface, const BitmapFonts& f, const std::string& line, int x, int y) {
  const TextState& s = gTextState;
  for (size_t i = 0; i < line.size();) {
    const uint8_t b = static_cast<uint8_t>(line[i]);
    const uint8_t* glyph;
    int w, h, advance;
    if (b < 0x80) {
      glyph = &f.narrow[256 + b * 110];
      w = std::min<int>(f.narrow[b], 10);
      h = 11;
      advance = f.narrow[b];
      ++i;
    } else {
      // Two-byte codes are built lead byte first, so 0xB0 and 0xA1 give 0xB0A1. Reading the second
      // byte relies on MakeLines writing complete pairs.
      const uint16_t code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(line[i + 1]));
      glyph = &f.syllables[static_cast<size_t>(FontKsx1001GlyphIndex(code)) * 225];
      w = 15;
      h = 15;
      advance = 15;
      i += 2;
    }
    const int stride = b < 0x80 ? 10 : 15;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const uint8_t v = glyph[r * stride + c];
        // Zero is transparent; other values count up from the text colour. With textColour 15,
        // narrow pixels (1) use entry 15 and syllable pixels (2) entry 16.
        if (v != 0) PutPixel(surface, s.textColours[(s.textColour + v - 1) & 0xFF], x + c, y + r);
      }
    x += advance;
  }
}

void BM_BitmapFontScreen(benchmark::State& state) {
  int glyphs = 0;
  const std::vector<std::string> lines = MakeLines(&glyphs);
  const BitmapFonts fonts;
  std::vector<uint16_t> ours(kWidth * kHeight, 0), ref(kWidth * kHeight, 0);
  TextStateReset();
  // Multiplying by 257 repeats the index in both bytes, giving 256 distinct colours, so a wrong
  // palette entry shows up in the comparison.
  for (int i = 0; i < 256; ++i) gTextState.textColours[i] = static_cast<uint16_t>(i * 257);
  gTextState.textColour = 15;
  FontRegister(1, 7, 10, 11, fonts.narrow.data());
  FontRegister(3, 21, 15, 15, fonts.syllables.data());
  FontSelectNarrow(1);
  FontSelectWide(3);
  const BlitSurface refSurface{ref.data(), kWidth, kWidth, kHeight};
  auto drawOurs = [&] {
    TextSetTarget(ours.data(), kWidth, kWidth, kHeight);
    // Lines are 14 pixels apart but syllables are 15 high, so a syllable's last row shares pixels
    // with the next line's first. Both draws must therefore go from top to bottom.
    for (int i = 0; i < kLines; ++i) {
      gTextState.textX = 0;
      gTextState.textY = i * 14;
      FontDrawString(lines[i].c_str());
    }
  };
  auto drawRef = [&] {
    for (int i = 0; i < kLines; ++i) ReferenceBitmapLine(refSurface, fonts, lines[i], 0, i * 14);
  };
  MeasureAgainstReference(state, drawOurs, drawRef, ours, ref, glyphs, "bitmap text differs from the reference");
}
BENCHMARK(BM_BitmapFontScreen)->Unit(benchmark::kMicrosecond);

// The reference rasteriser: FreeType renders every glyph of every line anew.
class UncachedText {
 public:
  UncachedText() {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, plat::GdiFontFilePath(), 0, &face_) != 0) face_ = nullptr;
    // A width of 0 means the same as the height, and 12 pixels matches the lfHeight of -12 used
    // for the GDI font.
    if (face_ != nullptr) FT_Set_Pixel_Sizes(face_, 0, 12);
  }
  ~UncachedText() {
    // The face goes first because closing the library also destroys its faces, which would leave
    // this handle dangling.
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  bool ok() const { return face_ != nullptr; }
  void Draw(std::vector<uint16_t>& out, const std::u32string& text, int x, int y, uint16_t colour) {
    // FreeType metrics are in 1/64 pixel; adding 63 rounds the ascender up, so 705 becomes 12.
    const int baseline = y + static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
    for (char32_t c : text) {
      FT_Load_Glyph(face_, FT_Get_Char_Index(face_, c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
      const FT_GlyphSlot g = face_->glyph;
      for (unsigned r = 0; r < g->bitmap.rows; ++r)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          // Mono bitmaps hold eight pixels per byte, leftmost in the highest bit: column 10 is bit
          // 5 of byte 1.
          if (!((g->bitmap.buffer[r * g->bitmap.pitch + (col >> 3)] >> (7 - (col & 7))) & 1)) continue;
          const int px = x + g->bitmap_left + static_cast<int>(col), py = baseline - g->bitmap_top + static_cast<int>(r);
          if (px >= 0 && px < kWidth && py >= 0 && py < kHeight) out[py * kWidth + px] = colour;
        }
      // The advance is rounded to the nearest pixel, so 416 (6.5 pixels) moves the pen by 7.
      x += static_cast<int>((g->advance.x + 32) >> 6);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

void BM_GdiTextScreen(benchmark::State& state) {
  int glyphs = 0;
  const std::vector<std::string> lines = MakeLines(&glyphs);
  std::vector<uint16_t> ours(kWidth * kHeight, 0), ref(kWidth * kHeight, 0);
  plat::DcTarget target;
  target.pixels = ours.data();
  target.pitch = kWidth;
  target.width = kWidth;
  target.height = kHeight;
  plat::HDC dc = plat::CreateSurfaceDC(target);
  plat::LOGFONTA lf;
  lf.lfHeight = -12;
  plat::HFONT font = plat::CreateFontIndirectA(&lf);
  UncachedText uncached;
  // Draw dereferences the face without a check, so ok() must hold before it is called.
  if (font == nullptr || !uncached.ok()) {
    state.SkipWithError("the font file is missing");
    return;
  }
  plat::SelectObject(dc, font);
  // The reference writes glyph pixels only, so an opaque background would break the comparison.
  plat::SetBkMode(dc, plat::TRANSPARENT);
  plat::SetTextColor(dc, plat::RGB(255, 255, 255));
  std::vector<std::u32string> wide;
  for (const std::string& line : lines) wide.push_back(plat::cp949::ToUtf32(line));
  auto drawOurs = [&] {
    for (int i = 0; i < kLines; ++i) {
      plat::TextOutA(dc, 0, i * 14, lines[i].data(), static_cast<int32_t>(lines[i].size()));
    }
  };
  auto drawRef = [&] {
    for (int i = 0; i < kLines; ++i) uncached.Draw(ref, plat::cp949::ToUtf32(lines[i]), 0, i * 14, 0xFFFF);
  };
  MeasureAgainstReference(state, drawOurs, drawRef, ours, ref, glyphs, "GDI text differs from the reference");
  // GDI does not delete a font still selected into a device context, so the stock font is put back
  // first.
  plat::SelectObject(dc, plat::GetStockObject(plat::SYSTEM_FONT));
  plat::DeleteObject(font);
  plat::DeleteDC(dc);
}
BENCHMARK(BM_GdiTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
