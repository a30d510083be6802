// The display object: sets the cooperative level and the display mode and
// makes surfaces and clippers (see surface.h, clipper.h, display_device.h).
//
// The desktop is this process's own, so a display mode may be set at any
// cooperative level: it changes the desktop's size (its pixels become black)
// and tells the presenter. Only 16 bits per pixel are offered.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/clipper.h"
#include "platform/display/dd_results.h"
#include "platform/display/dd_types.h"
#include "platform/display/surface.h"
#include "platform/win/win_types.h"

namespace plat {

class DirectDraw {
 public:
  // DDSCL_NORMAL, or DDSCL_EXCLUSIVE together with DDSCL_FULLSCREEN.
  HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
  // Sizes from 1 to kMaxDisplaySide, 16 bits per pixel; the refresh rate and
  // flags are ignored.
  HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate,
                         uint32_t flags);
  // A primary surface (DDSD_CAPS with DDSCAPS_PRIMARYSURFACE, no size; one at
  // a time, after a cooperative level is set) or a surface in system memory
  // (DDSD_CAPS, DDSD_WIDTH and DDSD_HEIGHT) in the device's current layout.
  HRESULT CreateSurface(const SurfaceDesc& desc, std::shared_ptr<DirectDrawSurface>* surface);
  HRESULT CreateClipper(uint32_t flags, std::shared_ptr<DirectDrawClipper>* clipper);

  uint32_t cooperativeLevel() const { return cooperativeLevel_; }

  static constexpr uint32_t kMaxDisplaySide = 4096;
  static constexpr uint32_t kMaxSurfaceSide = 16384;

 private:
  uint32_t cooperativeLevel_ = 0;
};

// Creates the display object.
HRESULT DirectDrawCreateEx(std::shared_ptr<DirectDraw>* directDraw);

}  // namespace plat
