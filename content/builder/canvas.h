// Pictures drawn by code: a canvas of palette indexes with the few shapes
// the content set's pictures and movie frames need, and text set with the
// pinned font file (the same FreeType rasteriser the game's GDI text uses).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "w95_lib/sprite_format/palette_file.h"

namespace content {

class Canvas {
 public:
  Canvas(int32_t width, int32_t height, uint8_t fill = 0);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  uint8_t At(int32_t x, int32_t y) const;
  // Pixels outside the canvas are left out.
  void Set(int32_t x, int32_t y, uint8_t index);
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index);
  void FrameRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index);
  void FillCircle(int32_t cx, int32_t cy, int32_t radius, uint8_t index);

  // Sets UTF-8 `text` with its baseline at `baselineY`, starting at `x`, in a
  // font `pixelHeight` pixels high (character height). `colour` gives the
  // index of each ink pixel from its position in the canvas. Returns the pen
  // position after the last character.
  int32_t DrawText(int32_t x, int32_t baselineY, int32_t pixelHeight, std::string_view text,
                   const std::function<uint8_t(int32_t x, int32_t y)>& colour);
  // The advance width of the text set as DrawText would.
  static int32_t TextWidth(int32_t pixelHeight, std::string_view text);

  // Red, green, blue bytes of every pixel through the palette.
  std::vector<uint8_t> ToRgb(const PaletteFile& palette) const;

 private:
  int32_t width_;
  int32_t height_;
  std::vector<uint8_t> pixels_;
};

// The canvas as a sprite member (header, then run-length rows; index 0
// transparent), placed at (rx, ry) from the drawing point. Throws when a row
// does not encode.
std::string CanvasSprite(const Canvas& canvas, int32_t rx, int32_t ry);

// A palette entry.
inline PaletteEntry Rgb(int r, int g, int b) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0};
}
// Fills entries first..last with an even ramp between two colours.
void PaletteRamp(PaletteFile& palette, int first, int last, PaletteEntry from, PaletteEntry to);

// The Unicode code points of UTF-8 text (the builder's own texts are valid UTF-8).
std::u32string DecodeUtf8(std::string_view text);

}  // namespace content
