/*
 * Validates requests for display modes, surfaces and clippers, and applies them to the one desktop
 * record shared by the process. A cooperative level must be set before a primary surface can be
 * made, and the desktop counts primaries so that only one lives at a time. Mode changes rewrite
 * the desktop under its lock and ask for a repaint once the lock is released. Other surfaces get
 * their own pixels and just read the current layout from the desktop.
 */
#include "platform/display/direct_draw.h"

#include <mutex>
#include <new>

#include "platform/display/desktop.h"

namespace plat {

HRESULT DirectDrawCreateEx(std::shared_ptr<DirectDraw>* directDraw) {
  if (directDraw == nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = std::make_shared<DirectDraw>();
  return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND /*window*/, uint32_t flags) {
  const bool normal = flags == DDSCL_NORMAL;
  const bool exclusive = flags == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  // The whole value must match, so DDSCL_EXCLUSIVE alone is refused and the previous level stays.
  if (!normal && !exclusive) return DDERR_INVALIDPARAMS;
  cooperativeLevel_ = flags;
  return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t /*refreshRate*/,
                                   uint32_t /*flags*/) {
  if (bitsPerPixel != 16 || width == 0 || height == 0 || width > kMaxDisplaySide || height > kMaxDisplaySide)
    return DDERR_INVALIDMODE;
  detail::Desktop& desktop = detail::TheDesktop();
  // The caller's own lock on the primary would keep the size from changing.
  if (desktop.lockedBy.load() == std::this_thread::get_id()) return DDERR_LOCKEDSURFACES;
  bool ask;
  {
    std::lock_guard<detail::NotedMutex> guard(desktop.lock);
    desktop.width = static_cast<int>(width);
    desktop.height = static_cast<int>(height);
    // Row length and pixel count must change together under the lock: 640x480 gives 307200 pixels.
    // The buffer may move, so pointers into the old one end here.
    desktop.pixels.assign(static_cast<size_t>(width) * height, 0);
    ask = detail::NoteDesktopChanged(desktop);
  }
  if (ask) detail::RequestRepaint();
  return DD_OK;
}

HRESULT DirectDraw::CreateSurface(const SurfaceDesc& desc, std::shared_ptr<DirectDrawSurface>* surface) {
  if (surface == nullptr || !(desc.flags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  // Comes before the desktop is locked: if this drops the last reference to the old primary, its
  // destructor takes that lock and lowers livePrimaries, which lets the check below pass. Later
  // failures leave the caller's pointer empty.
  surface->reset();
  HRESULT injected;
  if (detail::CreateSurfaceShouldFail(&injected)) return injected;

  detail::Desktop& desktop = detail::TheDesktop();
  if (desc.caps & DDSCAPS_PRIMARYSURFACE) {
    if (desc.flags & (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    if (cooperativeLevel_ == 0) return DDERR_NOCOOPERATIVELEVELSET;
    detail::DesktopGuard guard(desktop);
    if (desktop.livePrimaries > 0) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    // The size is passed as 0 because a primary takes its size from the desktop at each use.
    surface->reset(new DirectDrawSurface(true, 0, 0, desktop.layout));
    ++desktop.livePrimaries;
    return DD_OK;
  }

  if ((desc.flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
  if (desc.width == 0 || desc.height == 0) return DDERR_INVALIDPARAMS;
  if (desc.width > kMaxSurfaceSide || desc.height > kMaxSurfaceSide) return DDERR_TOOBIGSIZE;
  PixelLayout layout;
  {
    detail::DesktopGuard guard(desktop);
    layout = desktop.layout;
  }
  try {
    // At the largest size, 16384 x 16384 at 2 bytes a pixel, this asks for 512 MiB.
    surface->reset(new DirectDrawSurface(false, desc.width, desc.height, layout));
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  return DD_OK;
}

HRESULT DirectDraw::CreateClipper(uint32_t /*flags*/, std::shared_ptr<DirectDrawClipper>* clipper) {
  if (clipper == nullptr) return DDERR_INVALIDPARAMS;
  *clipper = std::make_shared<DirectDrawClipper>();
  return DD_OK;
}

}  // namespace plat
