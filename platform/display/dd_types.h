// Flags and records of the display stand-in: cooperative levels, surface
// descriptions, blit flags, colour keys and the 16-bit pixel formats.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

// The two 16-bit pixel layouts a display can report.
enum class PixelLayout { Rgb565, Rgb555 };

struct PixelFormat {
  uint32_t bitCount = 16;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
};

constexpr PixelFormat PixelFormatFor(PixelLayout layout) {
  return layout == PixelLayout::Rgb565 ? PixelFormat{16, 0xF800, 0x07E0, 0x001F}
                                       : PixelFormat{16, 0x7C00, 0x03E0, 0x001F};
}

// Cooperative levels (SetCooperativeLevel).
constexpr uint32_t DDSCL_NORMAL = 0x0001;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x0002;
constexpr uint32_t DDSCL_FULLSCREEN = 0x0004;

// Which fields of a SurfaceDesc are set (CreateSurface) or were filled
// (GetSurfaceDesc, Lock).
constexpr uint32_t DDSD_CAPS = 0x0001;
constexpr uint32_t DDSD_HEIGHT = 0x0002;
constexpr uint32_t DDSD_WIDTH = 0x0004;
constexpr uint32_t DDSD_PITCH = 0x0008;
constexpr uint32_t DDSD_PIXELFORMAT = 0x0010;
constexpr uint32_t DDSD_LPSURFACE = 0x0020;

// Surface capabilities.
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x0001;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x0002;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x0004;

// Blt flags.
constexpr uint32_t DDBLT_COLORFILL = 0x0001;
constexpr uint32_t DDBLT_WAIT = 0x0002;
constexpr uint32_t DDBLT_KEYSRC = 0x0004;

// BltFast flags.
constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x0000;
constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x0001;
constexpr uint32_t DDBLTFAST_WAIT = 0x0010;

// Lock flags.
constexpr uint32_t DDLOCK_WAIT = 0x0001;

// Colour-key kinds (SetColorKey).
constexpr uint32_t DDCKEY_SRCBLT = 0x0001;

// A surface's description: what CreateSurface is asked for, and what
// GetSurfaceDesc and Lock report.
struct SurfaceDesc {
  uint32_t flags = 0;  // DDSD_ bits
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t pitch = 0;         // bytes from one row to the next
  void* surface = nullptr;   // first pixel of the locked rectangle (Lock only)
  uint32_t caps = 0;         // DDSCAPS_ bits
  PixelFormat pixelFormat;
};

// Source pixels whose value lies in [low, high] are not drawn.
struct ColorKey {
  uint32_t low = 0;
  uint32_t high = 0;
};

// Effects of a Blt: the colour of a DDBLT_COLORFILL.
struct BltFx {
  uint32_t fillColor = 0;
};

}  // namespace plat
