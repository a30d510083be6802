// Device-independent pictures drawn on a device context, 1:1 or stretched by
// picking the nearest source pixel.
#pragma once

#include <cstdint>

#include "platform/win/gdi/dc.h"

namespace plat {

// A picture's pixels as 0x00RRGGBB, top row first. `bottomUp` says how the
// picture counts its source rows: a bottom-up picture's row 0 is its bottom
// row, as its file stores it.
struct DibPixels {
  int32_t width = 0;
  int32_t height = 0;
  bool bottomUp = true;
  const uint32_t* rgb = nullptr;
};

// Copies the source rectangle (x, y counted as the picture counts rows)
// onto the destination rectangle, stretching or shrinking it. Only SRCCOPY
// with DIB_RGB_COLORS is drawn; source pixels outside the picture leave the
// destination as it was. Returns the number of source rows, 0 when nothing
// could be drawn.
int32_t StretchDIBits(HDC dc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const DibPixels& bits, uint32_t usage,
                      uint32_t rop);

}  // namespace plat
