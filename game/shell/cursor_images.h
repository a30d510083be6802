// The cursor images of the system archive (member 11) into the software
// cursor's 100 images and hot spots. The member is a 16-byte header
// {u32 bits per pixel, u32 image count, u32 width, u32 height}, then per
// image {i32 hot-spot x, i32 hot-spot y, 8 unused bytes} and its pixels,
// 16-bit 5-6-5, rows top first.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED CursorImagesHeader {
  uint32_t bitsPerPixel;
  uint32_t imageCount;
  uint32_t width;
  uint32_t height;
};
FEN_RECORD_SIZE(CursorImagesHeader, 16);

struct FEN_PACKED CursorImageEntry {
  int32_t hotX;
  int32_t hotY;
  uint8_t unused[8];
};
FEN_RECORD_SIZE(CursorImageEntry, 16);
FEN_RECORD_OFFSET(CursorImageEntry, hotY, 4);

// A 5-6-5 pixel as the 5-5-5 display with these masks shows it:
// ((p >> 1) & red) + ((p >> 1) & green) + (p & blue).
uint16_t CursorPixelTo555(uint16_t pixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Loads the member into the cursor store (pixels converted when the display
// runs 5-5-5). False when it cannot be read, is not 16-bit 32 x 32 images,
// holds none or more than 100, or is not exactly as long as its images
// (gArchiveReader names it); the store is then untouched.
bool CursorImagesLoad();
