/*
 * Builds and tears down the primary and back surfaces and derives from them the state that drawing
 * code reads: colour constants, blend tables, row offsets and the back surface's address.
 * DisplayInit creates the display object, then goes through DisplaySetMode like any later mode
 * change. The functions ending in Locked expect the caller to hold surfaceLock. A display call
 * that fails during a mode set releases both surfaces and leaves `ready` at 0.
 */
#include <mutex>

#include "platform/display/display_device.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/direct_draw_error_name.h"
#include "w95_lib/display/display.h"

namespace {

// Sets every colour constant for the layout the primary reports: 5-6-5 when
// its green mask is 0x07E0, 5-5-5 for any other.
void SetColourConstants(DisplayState& d, const plat::PixelFormat& format) {
  d.redMask = format.redMask;
  d.greenMask = format.greenMask;
  d.blueMask = format.blueMask;
  if (format.greenMask == 0x07E0) {
    d.is555 = 0;
    d.redShift = 11;
    d.redUnit = 0x800;
    d.redBlueMask = 0xF81F;
    d.greenOnlyMask = 0x07E0;
  } else {
    d.is555 = 1;
    d.redShift = 10;
    d.redUnit = 0x400;
    d.redBlueMask = 0x7C1F;
    d.greenOnlyMask = 0x03E0;
  }
  d.greenShift = 5;
  d.blueShift = 0;
  d.greenUnit = 0x20;
  d.blueUnit = 1;
  // Clears the lowest bit of each channel, so that halving a pixel by a right shift moves no bit
  // into the channel below. In 5-6-5 the low 16 bits are 0xF7DE.
  d.stepDownMask = ~(d.redUnit + d.greenUnit + d.blueUnit);
  // Two pixels' worth of mask in one word: 0xF81F07E0 in 5-6-5, and 0x07E0F81F for the opposite
  // order below.
  d.redBlueGreenMask = d.redBlueMask << 16 | d.greenOnlyMask;
  d.greenRedBlueMask = d.greenOnlyMask << 16 | d.redBlueMask;
}

// The back surface's memory goes with it, so its address is forgotten too.
void ReleaseSurfaces(DisplayState& d) {
  d.backPixels = nullptr;
  d.backSurface.reset();
  d.primarySurface.reset();
}

// Keeps lastResult as it is, so that it still names what made a mode set fail.
void ShutdownLocked(DisplayState& d, plat::HWND window) {
  if (d.directDraw) {
    d.directDraw->SetCooperativeLevel(window, plat::DDSCL_NORMAL);
    ReleaseSurfaces(d);
  }
  d.ready = 0;
}

// Clearing `ready` first makes DisplayFlipCopy return early until the rebuild is complete. Without
// a display object the -1 is returned but not stored in lastResult.
plat::HRESULT SetModeLocked(DisplayState& d, plat::HWND window, int32_t width, int32_t height,
                            int32_t bitsPerPixel) {
  d.ready = 0;
  if (!d.directDraw) return -1;
  ReleaseSurfaces(d);

  plat::HRESULT result = plat::DD_OK;
  // Stores a call's result; on failure tears the display down.
  auto failed = [&](plat::HRESULT r) {
    d.lastResult = r;
    result = r;
    if (!plat::Failed(r)) return false;
    ShutdownLocked(d, window);
    return true;
  };
  plat::DirectDraw& dd = *d.directDraw;

  plat::SurfaceDesc primaryDesc;
  primaryDesc.flags = plat::DDSD_CAPS;
  primaryDesc.caps = plat::DDSCAPS_PRIMARYSURFACE;
  plat::SurfaceDesc backDesc;
  backDesc.flags = plat::DDSD_CAPS | plat::DDSD_HEIGHT | plat::DDSD_WIDTH;
  backDesc.caps = plat::DDSCAPS_SYSTEMMEMORY;
  backDesc.width = static_cast<uint32_t>(width);
  backDesc.height = static_cast<uint32_t>(height);
  plat::WindowPlacement placement;

  if (d.windowed) {
    if (failed(dd.SetCooperativeLevel(window, plat::DDSCL_NORMAL))) return result;
    // The desktop is this program's own and always has the mode's size, so a
    // window gets it too: the main window fills the desktop.
    if (failed(dd.SetDisplayMode(backDesc.width, backDesc.height, static_cast<uint32_t>(bitsPerPixel), 0, 0)))
      return result;
    if (failed(dd.CreateSurface(primaryDesc, &d.primarySurface))) return result;
    // The placement call reports only success or failure, so it is turned into a result code that
    // `failed` can handle. It comes after SetDisplayMode because the window takes the mode's size.
    if (failed(plat::DisplayGetWindowPlacement(window, &placement) ? plat::DD_OK : plat::DDERR_NOHWND)) return result;
    const plat::Rect& c = placement.client;
    const plat::Point& o = placement.clientOrigin;
    d.sourceRect = c;
    // The client rectangle moved to desktop coordinates: {0, 0, 640, 480} with its origin at (100,
    // 50) becomes {100, 50, 740, 530}.
    d.screenRect = plat::Rect{c.left + o.x, c.top + o.y, c.right + o.x, c.bottom + o.y};
    std::shared_ptr<plat::DirectDrawClipper> clipper;
    if (failed(dd.CreateClipper(0, &clipper))) return result;
    if (failed(clipper->SetHWnd(0, window))) return result;
    if (failed(d.primarySurface->SetClipper(clipper))) return result;
    clipper.reset();  // the primary holds it now
    if (failed(dd.CreateSurface(backDesc, &d.backSurface))) return result;
  } else {
    if (failed(dd.SetCooperativeLevel(window, plat::DDSCL_EXCLUSIVE | plat::DDSCL_FULLSCREEN))) return result;
    if (failed(dd.SetDisplayMode(backDesc.width, backDesc.height, static_cast<uint32_t>(bitsPerPixel), 0, 0)))
      return result;
    // In full screen the flip passes screenRect as the source rectangle of BltFast, so it has to
    // cover the whole back surface. sourceRect is replaced by the client area below.
    d.sourceRect = d.screenRect = plat::Rect{0, 0, width, height};
    if (failed(dd.CreateSurface(primaryDesc, &d.primarySurface))) return result;
    if (failed(plat::DisplayGetWindowPlacement(window, &placement) ? plat::DD_OK : plat::DDERR_NOHWND)) return result;
    d.sourceRect = placement.client;
    if (failed(dd.CreateSurface(backDesc, &d.backSurface))) return result;
  }

  plat::SurfaceDesc primaryInfo, backInfo;
  if (failed(d.backSurface->GetSurfaceDesc(&backInfo))) return result;
  if (failed(d.primarySurface->GetSurfaceDesc(&primaryInfo))) return result;
  // The back surface lives in system memory: its address, learnt once here,
  // stays valid without a lock until the surface is released.
  plat::SurfaceDesc locked;
  if (failed(d.backSurface->Lock(nullptr, &locked, plat::DDLOCK_WAIT))) return result;
  d.backPixels = static_cast<uint8_t*>(locked.surface);
  if (failed(d.backSurface->Unlock(nullptr))) return result;

  // The colour constants come first, because the table build reads redShift and greenShift back
  // from gDisplayState.
  SetColourConstants(d, primaryInfo.pixelFormat);
  DisplayBuildBlendTables(d.is555);

  const uint32_t bytesPerPixel = static_cast<uint32_t>(bitsPerPixel) / 8;
  d.rowOffset.resize(static_cast<size_t>(height));
  // Offsets are in bytes, while `pitch` below is in pixels. At 640 wide and 16 bits, row 2 starts
  // at 2 * 640 * 2 = 2560.
  for (int32_t i = 0; i < height; ++i) d.rowOffset[i] = static_cast<uint32_t>(i) * width * bytesPerPixel;
  d.width = width;
  d.height = height;
  d.bitsPerPixel = bitsPerPixel;
  d.pitch = width;

  // The hook sees the new size, colours and tables, but `ready` is still 0, so a flip from it
  // copies nothing. surfaceLock is held here and is not recursive: the hook must not call
  // DisplaySetMode or DisplayShutdown.
  gLibHooks.ScreenSetupForMode();
  d.ready = 1;
  return d.lastResult;
}

}  // namespace

// Takes no lock and touches no surface; size and row offsets keep their values.
void DisplaySetColourLayout(bool is555) {
  SetColourConstants(gDisplayState,
                     plat::PixelFormatFor(is555 ? plat::PixelLayout::Rgb555 : plat::PixelLayout::Rgb565));
  DisplayBuildBlendTables(gDisplayState.is555);
}

plat::HRESULT DisplayInit(plat::HWND window) {
  DisplayState& d = gDisplayState;
  {
    // The lock's scope ends before DisplaySetMode, which takes the same mutex and would otherwise
    // deadlock.
    std::lock_guard<std::mutex> guard(d.surfaceLock);
    const plat::HRESULT created = plat::DirectDrawCreateEx(&d.directDraw);
    d.lastResult = created;
    if (plat::Failed(created)) return created;
  }
  const plat::HRESULT result = DisplaySetMode(window, d.width, d.height, d.bitsPerPixel);
  if (plat::Failed(result)) {
    // The name is looked up from lastResult, which the shutdown after it leaves unchanged.
    DirectDrawErrorName();
    DisplayShutdown(window);
  }
  return result;
}

void DisplayShutdown(plat::HWND window) {
  std::lock_guard<std::mutex> guard(gDisplayState.surfaceLock);
  ShutdownLocked(gDisplayState, window);
}

// The lock is held for the whole rebuild, so a DisplayRestoreIfLost on the window thread fails its
// try_lock and returns instead of touching half-built surfaces.
plat::HRESULT DisplaySetMode(plat::HWND window, int32_t width, int32_t height, int32_t bitsPerPixel) {
  std::lock_guard<std::mutex> guard(gDisplayState.surfaceLock);
  return SetModeLocked(gDisplayState, window, width, height, bitsPerPixel);
}
