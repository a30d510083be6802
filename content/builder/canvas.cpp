/*
 * Implements a drawing surface of one palette index per pixel, with the conversions that take it
 * to RGB or to a sprite file. Shapes and text all reach the pixels through Set, which drops
 * whatever falls outside, so callers may draw across the edges. Text is decoded from UTF-8 and
 * rendered glyph by glyph from a font face opened for each call. Failures to open the font, decode
 * text or encode a sprite are thrown as runtime errors.
 */
#include "content/builder/canvas.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/win/gdi/gdi_font_face.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace content {

Canvas::Canvas(int32_t width, int32_t height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

// Outside the canvas this reads as index 0, the same value as an unpainted pixel of a canvas
// filled with 0.
uint8_t Canvas::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::Set(int32_t x, int32_t y, uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = index;
}

void Canvas::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index) {
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t col = x; col < x + w; ++col) Set(col, row, index);
  }
}

// The one-pixel outline lies inside the w x h area, hence the - 1 on the far sides.
void Canvas::FrameRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index) {
  FillRect(x, y, w, 1, index);
  FillRect(x, y + h - 1, w, 1, index);
  FillRect(x, y, 1, h, index);
  FillRect(x + w - 1, y, 1, h, index);
}

void Canvas::FillCircle(int32_t cx, int32_t cy, int32_t radius, uint8_t index) {
  for (int32_t dy = -radius; dy <= radius; ++dy) {
    for (int32_t dx = -radius; dx <= radius; ++dx) {
      // Radius 3 takes offset (2, 2), as 8 <= 9, but not (3, 1), as 10 > 9. The circle spans 2 x
      // radius + 1 pixels, and radius 0 is a single one.
      if (dx * dx + dy * dy <= radius * radius) Set(cx + dx, cy + dy, index);
    }
  }
}

namespace {

std::unique_ptr<plat::FontFace> OpenFace(int32_t pixelHeight) {
  std::unique_ptr<plat::FontFace> face = plat::FontFace::Open(-pixelHeight);
  if (!face) throw std::runtime_error(std::string("cannot open the font file ") + plat::GdiFontFilePath());
  return face;
}

}  // namespace

// Returns the pen position after the last glyph, so a further piece of text can continue from it.
// The colour callback gets canvas coordinates, which allows shading by position, and it also runs
// for pixels that Set then drops.
int32_t Canvas::DrawText(int32_t x, int32_t baselineY, int32_t pixelHeight, std::string_view text,
                         const std::function<uint8_t(int32_t, int32_t)>& colour) {
  std::unique_ptr<plat::FontFace> face = OpenFace(pixelHeight);
  // Declared after the face so that it is released first: the mutex belongs to the face and must
  // still exist when unlocked.
  std::lock_guard<std::mutex> lock(face->mutex());
  for (char32_t c : DecodeUtf8(text)) {
    const plat::GlyphBitmap& g = face->Glyph(c);
    for (int32_t row = 0; row < g.rows; ++row) {
      for (int32_t col = 0; col < g.width; ++col) {
        if (!g.ink[static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(col)]) continue;
        const int32_t px = x + g.left + col;
        const int32_t py = baselineY - g.top + row;
        Set(px, py, colour(px, py));
      }
    }
    x += g.advance;
  }
  return x;
}

// Sums the same advances that move the pen in DrawText, so it equals the distance DrawText
// travels.
int32_t Canvas::TextWidth(int32_t pixelHeight, std::string_view text) {
  std::unique_ptr<plat::FontFace> face = OpenFace(pixelHeight);
  std::lock_guard<std::mutex> lock(face->mutex());
  int32_t width = 0;
  for (char32_t c : DecodeUtf8(text)) width += face->Glyph(c).advance;
  return width;
}

std::vector<uint8_t> Canvas::ToRgb(const PaletteFile& palette) const {
  std::vector<uint8_t> rgb(pixels_.size() * 3);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const PaletteEntry& e = palette.entries[pixels_[i]];
    rgb[i * 3] = e.red;
    rgb[i * 3 + 1] = e.green;
    rgb[i * 3 + 2] = e.blue;
  }
  return rgb;
}

void PaletteRamp(PaletteFile& palette, int first, int last, PaletteEntry from, PaletteEntry to) {
  // At least 1, so a ramp of a single entry does not divide by zero and takes the first colour.
  // Both ends are included: 90 to 255 over 16 entries has 15 steps, and the second entry is 90 +
  // 165 / 15 = 101.
  const int steps = std::max(1, last - first);
  for (int i = first; i <= last; ++i) {
    const int t = i - first;
    palette.entries[i] = Rgb(from.red + (to.red - from.red) * t / steps, from.green + (to.green - from.green) * t / steps,
                             from.blue + (to.blue - from.blue) * t / steps);
  }
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow. For EC 95 84 that is two, and the payloads 0xC,
    // 0x15 and 0x04 combine to U+C544.
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The last byte needed is at i + extra, so that index must be inside the text before the loop
    // reads it.
    if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) throw std::runtime_error("truncated UTF-8 text");
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + static_cast<size_t>(extra);
  }
  return out;
}

std::string CanvasSprite(const Canvas& canvas, int32_t rx, int32_t ry) {
  SpriteHeader h{};
  h.width = canvas.width();
  h.height = canvas.height();
  h.rx = rx;
  h.ry = ry;
  // The one offset pair given by the caller fills both pairs of the header.
  h.vx = rx;
  h.vy = ry;
  const auto file = SpriteFileEncode(h, canvas.pixels());
  if (!file) throw std::runtime_error("a picture does not encode as a sprite");
  return *file;
}

}  // namespace content
