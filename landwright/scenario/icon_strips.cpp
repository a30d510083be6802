/*
 * Sets icon strips over the loaded banks, each with its own side palette, turns single frames into
 * 32-bit images, and converts 16-bit colours for display. The strip functions return the frame
 * count that StripFrameImage needs for its range check.
 */
#include "landwright/scenario/icon_strips.h"

#include <vector>

#include "game/ui/side_interface.h"
#include "w95_lib/gdi/strip_picture.h"

namespace {

int32_t SetStrip(StripPicture& strip, const uint8_t* pixels, size_t bytes, int palette) {
  strip.paletteIndex = gSideInterface.palettes[palette];
  strip.Set(pixels, kIconSize, -kIconSize);  // 38 x 38 frames, rows top-down
  return static_cast<int32_t>(bytes / (kIconSize * kIconSize));
}

}  // namespace

int32_t SetUnitIconStrip(StripPicture& strip) {
  return SetStrip(strip, gIconBanks.units, sizeof gIconBanks.units, 0);
}

int32_t SetItemIconStrip(StripPicture& strip) {
  return SetStrip(strip, gIconBanks.items, sizeof gIconBanks.items, 4);
}

QImage StripFrameImage(const StripPicture& strip, int32_t frames, int32_t frame) {
  if (!strip.Loaded() || frame < 0 || frame >= frames || strip.Width() != kIconSize) return {};
  const std::vector<uint8_t> pixels = strip.FrameRows(frame);
  // Frames are square, and Height may be negative for a top-down strip, so the width serves for
  // both.
  const int w = strip.Width(), h = strip.Width(), stride = strip.Stride();
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h && static_cast<size_t>((y + 1) * stride) <= pixels.size(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = 0xFF000000u | strip.ColourAt(pixels[static_cast<size_t>(y * stride + x)]);
  }
  return image;
}

uint16_t IconDisplayPixel(uint16_t c, bool rgb555) {
  // Red and green move down one bit and green loses its lowest: 0x07E0 becomes 0x03E0. Blue stays
  // in place.
  return rgb555 ? static_cast<uint16_t>(((c >> 1) & 0x7FE0) | (c & 0x1F)) : c;
}

QRgb IconDisplayColour(uint16_t p, bool rgb555) {
  const int r = rgb555 ? (p >> 10) & 31 : (p >> 11) & 31;
  // Five-bit green is doubled to the six-bit range, so 31 becomes 62 and ends as 251, while full
  // red and blue reach 255.
  const int g = rgb555 ? ((p >> 5) & 31) << 1 : (p >> 5) & 63;
  const int b = p & 31;
  return qRgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}
