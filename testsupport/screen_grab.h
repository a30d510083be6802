// Pictures of a private X display, read straight from the server with a
// GetImage of the root window (or of one window): what the screen shows,
// windows inside other windows included, for tests that compare what a
// program put on a real display. True-colour screens only (the private
// displays of tests: 24 or 32 bits a pixel in either byte order).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "testsupport/png_writer.h"

namespace testsupport {

// Pixels as the server sends them in Z format: rows of `bytesPerLine` bytes,
// each pixel `bitsPerPixel` wide in the server's byte order, its channels
// read through the visual's masks.
struct ZPixmap {
  std::string_view bytes;
  int width = 0, height = 0;
  uint32_t bytesPerLine = 0, bitsPerPixel = 0;
  bool msbFirst = false;
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// Nothing when the rows are short, the size is empty or absurd, a mask is
// empty (not a true-colour visual) or the pixels are not 24/32 bits wide.
std::optional<RgbImage> DecodeZPixmap(const ZPixmap& pixels);

// The window `window` (0: the whole screen) of the display named `display`
// (":N"); nothing when the display cannot be reached, the window is not
// viewable or its visual is not true colour.
std::optional<RgbImage> GrabWindow(const std::string& display, uint32_t window = 0);

// The picture with each channel cut to the bits a 16-bit layout keeps and
// widened again as FromPixels16 widens them, so that a screen showing a
// 16-bit picture compares with the golden picture of that 16-bit buffer.
RgbImage As16BitPicture(const RgbImage& image, bool rgb555);

}  // namespace testsupport
