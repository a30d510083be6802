/*
 * Draws a 32-bit picture by walking the destination pixels and looking up one source pixel for
 * each, so stretching leaves no gaps; Plot applies the origin and the clip.
 */
#include "platform/win/gdi/dc_dib.h"

namespace plat {

int32_t StretchDIBits(HDC dc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const DibPixels& bits, uint32_t usage,
                      uint32_t rop) {
  if (dc == nullptr || bits.rgb == nullptr || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  if (dc->target().pixels == nullptr) return srcHeight;
  // The source rectangle's top row in the top-down pixels.
  const int64_t top = bits.bottomUp ? int64_t{bits.height} - ySrc - srcHeight : ySrc;
  // For a bottom-up picture 10 rows high, ySrc 0 and srcHeight 4 give top = 6, so rows 6 to 9 are
  // read.
  for (int32_t j = 0; j < destHeight; ++j) {
    // Multiplies before dividing and rounds down: 2 source rows on 5 destination rows are picked
    // as 0, 0, 0, 1, 1.
    const int64_t sy = top + int64_t{j} * srcHeight / destHeight;
    if (sy < 0 || sy >= bits.height) continue;
    const uint32_t* row = bits.rgb + sy * bits.width;
    for (int32_t i = 0; i < destWidth; ++i) {
      const int64_t sx = xSrc + int64_t{i} * srcWidth / destWidth;
      if (sx < 0 || sx >= bits.width) continue;
      const uint32_t p = row[sx];
      dc->Plot(xDest + i, yDest + j, dc->Colour(RGB(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                                      static_cast<uint8_t>(p))));
    }
  }
  return srcHeight;
}

}  // namespace plat
