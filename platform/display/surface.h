// A surface of 16-bit pixels: the primary (a view of the desktop, see
// display_device.h) or a surface in system memory. Surfaces are made by
// DirectDraw::CreateSurface and shared through std::shared_ptr; releasing a
// surface is dropping the last pointer to it.
//
// Every call returns DD_OK or a failure code (dd_results.h):
//  - DDERR_SURFACELOST when this surface or the source is lost (until Restore);
//  - DDERR_SURFACEBUSY when a surface taking part is locked through Lock (a
//    primary locked by another thread is waited for instead);
//  - DDERR_INVALIDRECT for a rectangle that is empty or leaves its surface
//    (a Blt's destination may leave it when a clipper is attached);
//  - DDERR_NOSTRETCHHW for a Blt whose rectangles differ in size;
//  - DDERR_INVALIDPARAMS for a missing source, record or fill.
// A surface is used by one thread at a time, except that any thread may draw
// to or from the primary: the desktop's lock keeps those apart.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/dd_results.h"
#include "platform/display/dd_types.h"
#include "platform/win/win_types.h"

namespace plat {

class DirectDrawClipper;

class DirectDrawSurface {
 public:
  ~DirectDrawSurface();
  DirectDrawSurface(const DirectDrawSurface&) = delete;
  DirectDrawSurface& operator=(const DirectDrawSurface&) = delete;

  // Gives the address and pitch of `rect` (the whole surface when null) in
  // `desc` until Unlock. Locking the primary takes the desktop's lock.
  HRESULT Lock(const Rect* rect, SurfaceDesc* desc, uint32_t flags);
  HRESULT Unlock(const Rect* rect);

  // Copies `sourceRect` of `source` onto `destRect` of this surface (null:
  // the whole surface), clipped by an attached clipper; with DDBLT_KEYSRC the
  // source's colour key is left out; with DDBLT_COLORFILL fills `destRect`
  // with fx->fillColor and takes no source.
  HRESULT Blt(const Rect* destRect, DirectDrawSurface* source, const Rect* sourceRect, uint32_t flags,
              const BltFx* fx);
  // Copies `sourceRect` of `source` (null: all of it) to (x, y) of this
  // surface, unclipped; with DDBLTFAST_SRCCOLORKEY the source's colour key is
  // left out.
  HRESULT BltFast(int32_t x, int32_t y, DirectDrawSurface* source, const Rect* sourceRect, uint32_t flags);

  HRESULT GetSurfaceDesc(SurfaceDesc* desc);
  // Only DDCKEY_SRCBLT keys are kept; a null key removes it.
  HRESULT SetColorKey(uint32_t flags, const ColorKey* key);
  // Blts onto this surface are clipped to the clipper's window (primary only).
  HRESULT SetClipper(std::shared_ptr<DirectDrawClipper> clipper);

  // DD_OK, or DDERR_SURFACELOST while the surface is lost.
  HRESULT IsLost();
  // Makes a lost surface usable again; its pixels are kept.
  HRESULT Restore();

  bool IsPrimary() const { return primary_; }

 private:
  friend class DirectDraw;
  friend void MarkSurfaceLostForTest(DirectDrawSurface& surface);

  struct View {
    uint16_t* base = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels
  };

  DirectDrawSurface(bool primary, uint32_t width, uint32_t height, PixelLayout layout);
  // Only valid with the desktop locked when the surface is the primary.
  View PixelsView();
  PixelFormat Format() const;
  bool LockedByCaller() const;

  bool primary_;
  std::vector<uint16_t> pixels_;  // system-memory surfaces only
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  PixelLayout layout_;
  std::atomic<bool> lost_{false};
  bool locked_ = false;  // a system-memory surface inside Lock..Unlock
  bool hasKey_ = false;
  ColorKey key_;
  std::shared_ptr<DirectDrawClipper> clipper_;
};

}  // namespace plat
