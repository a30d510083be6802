#include <mutex>

#include "platform/clock/wait_gate.h"
#include "w95_lib/display/display.h"

std::atomic<void (*)()> gDisplayPresentFrame{DisplayFlip};

void DisplayClear() {
  DisplayState& d = gDisplayState;
  const plat::BltFx black{0};
  if (d.backSurface)
    d.lastResult = d.backSurface->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &black);
  if (d.primarySurface)
    d.lastResult = d.primarySurface->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &black);
}

void DisplayFlip() {
  // Every present is a waiting point of the thread that presents, passed
  // before it begins and before the primary's lock is taken.
  plat::WaitPoint();
  DisplayFlipCopy();
}

void DisplayFlipCopy() {
  DisplayState& d = gDisplayState;
  if (!d.ready || !d.primarySurface || !d.backSurface) return;
  plat::DirectDrawSurface& primary = *d.primarySurface;
  for (;;) {
    const plat::HRESULT result =
        d.windowed ? primary.Blt(&d.screenRect, d.backSurface.get(), &d.sourceRect, plat::DDBLT_WAIT, nullptr)
                   : primary.BltFast(0, 0, d.backSurface.get(), &d.screenRect, plat::DDBLTFAST_WAIT);
    d.lastResult = result;
    if (result == plat::DDERR_SURFACELOST) {
      // Restored or not, this frame is not copied again: the next flip shows
      // the picture.
      d.lastResult = primary.Restore();
      return;
    }
    if (result != plat::DDERR_WASSTILLDRAWING) return;
  }
}

void DisplayRestoreIfLost() {
  DisplayState& d = gDisplayState;
  // A mode set running on the game thread builds fresh surfaces anyway.
  std::unique_lock<std::mutex> guard(d.surfaceLock, std::try_to_lock);
  if (!guard.owns_lock()) return;
  if (!d.ready || !d.primarySurface) return;
  const plat::HRESULT lost = d.primarySurface->IsLost();
  d.lastResult = lost;
  if (lost != plat::DDERR_SURFACELOST) return;
  d.lastResult = d.primarySurface->Restore();
  gDisplayPresentFrame.load(std::memory_order_acquire)();
}
