/*
 * Implements surfaces over two kinds of storage: the primary works on the shared desktop, any
 * other surface on its own pixel vector. Lock on the primary keeps the desktop's mutex held until
 * Unlock or destruction, and lockedBy names the holder so that its own blits fail as busy instead
 * of blocking. Blits check their arguments and surface state first, lock the desktop only if a
 * primary takes part, then check rectangles, clip and copy. A change of the primary is noted under
 * the lock, and the repaint is requested after it is released.
 */
#include "platform/display/surface.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/display/clipper.h"
#include "platform/display/desktop.h"
#include "platform/display/display_device.h"

namespace plat {

namespace {

// Right and bottom are exclusive: on an 800x600 surface {0, 0, 800, 600} passes, while {10, 10,
// 10, 20} fails because it is empty.
bool RectInside(const Rect& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
         r.bottom <= height;
}

// Rectangles that don't meet give an inverted result, such as left 50 and right 40, so callers
// test it with IsEmpty before using its size.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Takes one count from the test switch if any are left. The exchange keeps two threads from using
// the same count; when it fails, n is reloaded and tested again.
bool ConsumeStillDrawing() {
  std::atomic<int>& left = detail::TheFaults().stillDrawing;
  int n = left.load();
  while (n > 0) {
    if (left.compare_exchange_weak(n, n - 1)) return true;
  }
  return false;
}

// Copies a w x h block. Only a copy within one surface can overlap itself;
// then rows and pixels are taken in the order that reads each before it is
// written.
void CopyBlock(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w, int h, bool sameSurface) {
  const size_t rowBytes = static_cast<size_t>(w) * 2;
  if (!sameSurface) {
    // Full-width rows lie back to back in both buffers, so one memcpy covers them all.
    if (w == dstPitch && w == srcPitch) {
      std::memcpy(dst, src, rowBytes * h);
      return;
    }
    for (int y = 0; y < h; ++y)
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstPitch, src + static_cast<ptrdiff_t>(y) * srcPitch, rowBytes);
    return;
  }
  // With the destination further on in memory, the last row goes first: moving rows 0-9 down by
  // one writes row 10 from row 9 before row 9 is overwritten. Overlap inside a row is left to
  // memmove.
  const bool upwards = dst > src;
  for (int i = 0; i < h; ++i) {
    const int y = upwards ? h - 1 - i : i;
    std::memmove(dst + static_cast<ptrdiff_t>(y) * dstPitch, src + static_cast<ptrdiff_t>(y) * srcPitch, rowBytes);
  }
}

// The same, leaving out source pixels whose value lies in the key's range.
void CopyBlockKeyed(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w, int h, ColorKey key,
                    bool sameSurface) {
  // Pixels are tested one by one, so the order within a row matters too. Shifting a row right by
  // one must start at its right end, or the first pixel would be smeared along the row.
  const bool backwards = sameSurface && dst > src;
  for (int i = 0; i < h; ++i) {
    const int y = backwards ? h - 1 - i : i;
    uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
    for (int j = 0; j < w; ++j) {
      const int x = backwards ? w - 1 - j : j;
      // Both ends of the key count as transparent; low equal to high leaves out a single colour.
      if (s[x] < key.low || s[x] > key.high) d[x] = s[x];
    }
  }
}

// Steps by pitch rather than by w, so pixels beside the block keep their values.
void FillBlock(uint16_t* dst, int pitch, int w, int h, uint16_t colour) {
  for (int y = 0; y < h; ++y) std::fill_n(dst + static_cast<ptrdiff_t>(y) * pitch, w, colour);
}

}  // namespace

DirectDrawSurface::DirectDrawSurface(bool primary, uint32_t width, uint32_t height, PixelLayout layout)
    : primary_(primary), width_(width), height_(height), layout_(layout) {
  // A primary leaves its own vector empty, since its pixels are the desktop's.
  if (!primary_) pixels_.assign(static_cast<size_t>(width) * height, 0);
}

DirectDrawSurface::~DirectDrawSurface() {
  if (!primary_) return;
  detail::Desktop& desktop = detail::TheDesktop();
  // The primary may be destroyed while this thread still has it locked. The mutex is then already
  // held, so it is released here instead of being taken again.
  if (desktop.lockedBy.load() == std::this_thread::get_id()) {
    // Cleared before the unlock; done later, it could wipe the id of a thread that has locked the
    // desktop in the meantime.
    desktop.lockedBy.store(std::thread::id{});
    --desktop.livePrimaries;
    desktop.lock.unlock();
    return;
  }
  std::lock_guard<detail::NotedMutex> guard(desktop.lock);
  --desktop.livePrimaries;
}

// Built afresh for each use because SetDisplayMode can resize or move the desktop's buffer. For a
// primary the caller must hold the desktop's lock, and the view is valid only that long.
DirectDrawSurface::View DirectDrawSurface::PixelsView() {
  if (primary_) {
    detail::Desktop& desktop = detail::TheDesktop();
    return View{desktop.pixels.data(), desktop.width, desktop.height, desktop.width};
  }
  return View{pixels_.data(), static_cast<int>(width_), static_cast<int>(height_), static_cast<int>(width_)};
}

PixelFormat DirectDrawSurface::Format() const {
  return PixelFormatFor(primary_ ? detail::TheDesktop().layout : layout_);
}

bool DirectDrawSurface::LockedByCaller() const {
  // For the primary this asks about the calling thread alone; another thread's lock answers false
  // here and the caller then waits on the mutex. Other surfaces have a plain flag that doesn't
  // record who locked them.
  if (primary_) return detail::TheDesktop().lockedBy.load() == std::this_thread::get_id();
  return locked_;
}

HRESULT DirectDrawSurface::Lock(const Rect* rect, SurfaceDesc* desc, uint32_t /*flags*/) {
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  if (lost_.load()) return DDERR_SURFACELOST;
  if (LockedByCaller()) return DDERR_SURFACEBUSY;
  detail::Desktop& desktop = detail::TheDesktop();
  // On success this lock outlives the call and is released by Unlock or the destructor; the early
  // return below must release it itself.
  if (primary_) desktop.lock.lock();
  const View view = PixelsView();
  const Rect r = rect ? *rect : Rect{0, 0, view.width, view.height};
  if (!RectInside(r, view.width, view.height)) {
    if (primary_) desktop.lock.unlock();
    return DDERR_INVALIDRECT;
  }
  if (primary_) {
    // Stored only once the rectangle is accepted, so a failed Lock leaves no holder behind.
    desktop.lockedBy.store(std::this_thread::get_id());
  } else {
    locked_ = true;
  }
  desc->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
  desc->width = static_cast<uint32_t>(r.width());
  desc->height = static_cast<uint32_t>(r.height());
  // The view counts its pitch in pixels, the description in bytes: 800 pixels become 1600.
  desc->pitch = view.pitch * 2;
  // With a pitch of 800, a rectangle at left 10, top 2 starts at pixel 2 * 800 + 10 = 1610.
  desc->surface = view.base + static_cast<ptrdiff_t>(r.top) * view.pitch + r.left;
  desc->caps = primary_ ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_SYSTEMMEMORY;
  desc->pixelFormat = Format();
  return DD_OK;
}

HRESULT DirectDrawSurface::Unlock(const Rect* /*rect*/) {
  if (!primary_) {
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    return DD_OK;
  }
  detail::Desktop& desktop = detail::TheDesktop();
  // The mutex has to be released by the thread that took it, so other threads are turned away
  // here.
  if (desktop.lockedBy.load() != std::this_thread::get_id()) return DDERR_NOTLOCKED;
  desktop.lockedBy.store(std::thread::id{});
  // What the caller wrote through the lock is a change of the picture.
  const bool ask = detail::NoteDesktopChanged(desktop);
  desktop.lock.unlock();
  if (ask) detail::RequestRepaint();
  return DD_OK;
}

HRESULT DirectDrawSurface::Blt(const Rect* destRect, DirectDrawSurface* source, const Rect* sourceRect,
                               uint32_t flags, const BltFx* fx) {
  if (ConsumeStillDrawing()) return DDERR_WASSTILLDRAWING;
  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  // A fill needs fx and ignores the source; a copy needs the source and ignores fx.
  if (fill ? fx == nullptr : source == nullptr) return DDERR_INVALIDPARAMS;
  if (lost_.load() || (!fill && source->lost_.load())) return DDERR_SURFACELOST;
  // Must come before the desktop is locked below: a thread that already holds it through Lock
  // would otherwise wait for itself.
  if (LockedByCaller() || (!fill && source->LockedByCaller())) return DDERR_SURFACEBUSY;
  if (!fill && (flags & DDBLT_KEYSRC) && !source->hasKey_) return DDERR_NOCOLORKEY;

  // The clip window is asked for before the desktop is locked: the window
  // system answers from its own state, which may involve the desktop's size.
  std::optional<Rect> clip;
  if (primary_ && clipper_) {
    WindowPlacement placement;
    if (clipper_->window() != 0 && DisplayGetWindowPlacement(clipper_->window(), &placement)) {
      const Rect& c = placement.client;
      // Moves the client rectangle to desktop coordinates: a 640x480 client area at (100, 50)
      // becomes {100, 50, 740, 530}.
      clip = Rect{c.left + placement.clientOrigin.x, c.top + placement.clientOrigin.y,
                  c.right + placement.clientOrigin.x, c.bottom + placement.clientOrigin.y};
    } else {
      clip = Rect{};  // the window is gone: nothing of it is visible
    }
  }

  detail::Desktop& desktop = detail::TheDesktop();
  std::unique_lock<detail::NotedMutex> guard(desktop.lock, std::defer_lock);
  // Blits between two surfaces in system memory never take the desktop's lock, so they don't hold
  // up the presenter.
  if (primary_ || (!fill && source->primary_)) guard.lock();

  const View dst = PixelsView();
  const Rect d = destRect ? *destRect : Rect{0, 0, dst.width, dst.height};
  // With a clipper the rectangle may reach past the desktop (a window partly
  // off it); the clipper keeps what is drawn on the desktop and in the window.
  if (clip ? IsEmpty(d) : !RectInside(d, dst.width, dst.height)) return DDERR_INVALIDRECT;
  // A destination {-20, 0, 80, 50} with a clip of the whole desktop leaves {0, 0, 80, 50}. The
  // result may be empty, in which case the call draws nothing but still succeeds.
  const Rect visible = clip ? Intersect(Intersect(d, *clip), Rect{0, 0, dst.width, dst.height}) : d;

  if (fill) {
    if (!IsEmpty(visible)) {
      // Only the low 16 bits of the colour are written.
      FillBlock(dst.base + static_cast<ptrdiff_t>(visible.top) * dst.pitch + visible.left, dst.pitch,
                visible.width(), visible.height(), static_cast<uint16_t>(fx->fillColor));
    }
  } else {
    const View src = source->PixelsView();
    const Rect s = sourceRect ? *sourceRect : Rect{0, 0, src.width, src.height};
    if (!RectInside(s, src.width, src.height)) return DDERR_INVALIDRECT;
    // Compared with the unclipped destination, so a window partly off the desktop doesn't make a
    // matching copy look like a stretch.
    if (s.width() != d.width() || s.height() != d.height()) return DDERR_NOSTRETCHHW;
    if (!IsEmpty(visible)) {
      // Skips as much of the source as clipping cut from the destination: with d.left at -20 and
      // visible.left at 0, reading starts 20 pixels into the source rectangle.
      const int sx = s.left + (visible.left - d.left);
      const int sy = s.top + (visible.top - d.top);
      uint16_t* to = dst.base + static_cast<ptrdiff_t>(visible.top) * dst.pitch + visible.left;
      const uint16_t* from = src.base + static_cast<ptrdiff_t>(sy) * src.pitch + sx;
      if (flags & DDBLT_KEYSRC) {
        CopyBlockKeyed(to, dst.pitch, from, src.pitch, visible.width(), visible.height(), source->key_,
                       source == this);
      } else {
        CopyBlock(to, dst.pitch, from, src.pitch, visible.width(), visible.height(), source == this);
      }
    }
  }

  // A blit that was clipped away entirely changed nothing, so no frame is marked pending.
  const bool ask = primary_ && !IsEmpty(visible) && detail::NoteDesktopChanged(desktop);
  if (guard.owns_lock()) guard.unlock();
  if (ask) detail::RequestRepaint();
  return DD_OK;
}

// Copies a block with its top-left at (x, y), at its own size. The clipper is not consulted, so
// even on a clipped primary the whole destination must lie inside the surface.
HRESULT DirectDrawSurface::BltFast(int32_t x, int32_t y, DirectDrawSurface* source, const Rect* sourceRect,
                                   uint32_t flags) {
  if (ConsumeStillDrawing()) return DDERR_WASSTILLDRAWING;
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  if (lost_.load() || source->lost_.load()) return DDERR_SURFACELOST;
  if (LockedByCaller() || source->LockedByCaller()) return DDERR_SURFACEBUSY;
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
  if (keyed && !source->hasKey_) return DDERR_NOCOLORKEY;

  detail::Desktop& desktop = detail::TheDesktop();
  std::unique_lock<detail::NotedMutex> guard(desktop.lock, std::defer_lock);
  // One lock serves both sides, also when the primary is copied onto itself.
  if (primary_ || source->primary_) guard.lock();

  const View dst = PixelsView();
  const View src = source->PixelsView();
  const Rect s = sourceRect ? *sourceRect : Rect{0, 0, src.width, src.height};
  if (!RectInside(s, src.width, src.height)) return DDERR_INVALIDRECT;
  const Rect d{x, y, x + s.width(), y + s.height()};
  if (!RectInside(d, dst.width, dst.height)) return DDERR_INVALIDRECT;

  uint16_t* to = dst.base + static_cast<ptrdiff_t>(d.top) * dst.pitch + d.left;
  const uint16_t* from = src.base + static_cast<ptrdiff_t>(s.top) * src.pitch + s.left;
  if (keyed) {
    CopyBlockKeyed(to, dst.pitch, from, src.pitch, s.width(), s.height(), source->key_, source == this);
  } else {
    CopyBlock(to, dst.pitch, from, src.pitch, s.width(), s.height(), source == this);
  }

  // Needs no test for an empty area as in Blt, because RectInside has already refused empty
  // rectangles.
  const bool ask = primary_ && detail::NoteDesktopChanged(desktop);
  if (guard.owns_lock()) guard.unlock();
  if (ask) detail::RequestRepaint();
  return DD_OK;
}

HRESULT DirectDrawSurface::GetSurfaceDesc(SurfaceDesc* desc) {
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  detail::Desktop& desktop = detail::TheDesktop();
  std::unique_lock<detail::NotedMutex> guard(desktop.lock, std::defer_lock);
  // Unlike Lock and the blits, this works while the caller has the primary locked; it then relies
  // on the lock already held.
  if (primary_ && !LockedByCaller()) guard.lock();
  const View view = PixelsView();
  desc->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->width = static_cast<uint32_t>(view.width);
  desc->height = static_cast<uint32_t>(view.height);
  desc->pitch = view.pitch * 2;
  desc->surface = nullptr;
  desc->caps = primary_ ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_SYSTEMMEMORY;
  desc->pixelFormat = Format();
  return DD_OK;
}

HRESULT DirectDrawSurface::SetColorKey(uint32_t flags, const ColorKey* key) {
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
  // A null key switches keying off, after which keyed blits from this surface return
  // DDERR_NOCOLORKEY.
  hasKey_ = key != nullptr;
  if (key) key_ = *key;
  return DD_OK;
}

HRESULT DirectDrawSurface::SetClipper(std::shared_ptr<DirectDrawClipper> clipper) {
  if (!primary_) return DDERR_INVALIDSURFACETYPE;
  // The clipper is shared, and Blt asks it for its window each time, so a later SetHWnd takes
  // effect on the next Blt. A null pointer removes clipping.
  clipper_ = std::move(clipper);
  return DD_OK;
}

HRESULT DirectDrawSurface::IsLost() { return lost_.load() ? DDERR_SURFACELOST : DD_OK; }

// Clears the mark and leaves the pixels as they are.
HRESULT DirectDrawSurface::Restore() {
  lost_.store(false);
  return DD_OK;
}

}  // namespace plat
