#include "w95_lib/input/display_present.h"

#include <mutex>

#include "platform/clock/wait_gate.h"
#include "platform/win/desktop.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/cursor_surface_work.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/screenshot/screen_shot.h"
#include "w95_lib/services/game_folder.h"

using cursor_detail::DrawImage;
using cursor_detail::RestoreUnder;
using cursor_detail::SaveUnder;

namespace {

void TakeScreenShots() {
  InputState& s = gInputState;
  if (!s.screenShotRequest.load(std::memory_order_acquire) && !s.screenShotContinuous.load(std::memory_order_acquire))
    return;
  SaveScreenShot(GameFolder());
  s.screenShotRequest.store(0, std::memory_order_release);
}

bool CursorDrawable(const SoftwareCursor& c, const DisplayState& d) {
  return d.ready.load(std::memory_order_acquire) && d.backSurface && d.primarySurface &&
         c.surfacesCreated.load(std::memory_order_acquire);
}

// The window thread shows the frame again after restoring a lost screen. The
// back surface belongs to the game thread, so the cursor goes onto the
// primary only; a present running on the game thread shows the frame itself.
void PresentAgainOnWindowThread() {
  SoftwareCursor& c = gSoftwareCursor;
  DisplayState& d = gDisplayState;
  std::lock_guard<std::mutex> hold(c.lock);
  if (c.presentBusy.load(std::memory_order_acquire)) return;
  DisplayFlipCopy();
  if (!c.shown.load(std::memory_order_acquire) || !CursorDrawable(c, d)) return;
  const int32_t x = c.drawnX.load(std::memory_order_acquire);
  const int32_t y = c.drawnY.load(std::memory_order_acquire);
  SaveUnder(*d.primarySurface, *c.saveUnder, x, y);
  DrawImage(*d.primarySurface, *c.images[c.imageIndex.load(std::memory_order_acquire)], x, y);
}

}  // namespace

void DisplayPresent() {
  if (plat::IsWindowThread()) {
    PresentAgainOnWindowThread();
    return;
  }
  // A thread held at this waiting point is held before the present begins,
  // not in its middle, where the cursor would stop following the mouse.
  plat::WaitPoint();
  SoftwareCursor& c = gSoftwareCursor;
  DisplayState& d = gDisplayState;

  if (!c.shown.load(std::memory_order_acquire)) {
    DisplayFlipCopy();
    TakeScreenShots();
    return;
  }
  if (!CursorDrawable(c, d)) return;

  // Holding the lock, no mouse move is drawing the cursor: the window thread
  // draws only under it.
  std::unique_lock<std::mutex> hold(c.lock);
  c.presentBusy.store(1, std::memory_order_release);
  const int32_t x = c.drawnX.load(std::memory_order_acquire);
  const int32_t y = c.drawnY.load(std::memory_order_acquire);
  c.presentX.store(x, std::memory_order_release);
  c.presentY.store(y, std::memory_order_release);
  plat::DirectDrawSurface& image = *c.images[c.imageIndex.load(std::memory_order_acquire)];
  hold.unlock();

  // The frame with the cursor in it. Mouse moves meanwhile only note where
  // the cursor went.
  plat::DirectDrawSurface& back = *d.backSurface;
  SaveUnder(back, *c.workSurface, x, y);
  DrawImage(back, image, x, y);
  DisplayFlipCopy();
  TakeScreenShots();
  RestoreUnder(back, *c.workSurface, x, y);

  hold.lock();
  plat::GateLockNote note;
  const int32_t nowX = c.drawnX.load(std::memory_order_acquire);
  const int32_t nowY = c.drawnY.load(std::memory_order_acquire);
  if (nowX == x && nowY == y) {
    SaveUnder(back, *c.saveUnder, x, y);
  } else {
    plat::DirectDrawSurface& primary = *d.primarySurface;
    RestoreUnder(primary, *c.workSurface, x, y);
    SaveUnder(primary, *c.saveUnder, nowX, nowY);
    DrawImage(primary, image, nowX, nowY);
  }
  c.presentBusy.store(0, std::memory_order_release);
}

void DisplayPresentFrame() { DisplayPresent(); }
