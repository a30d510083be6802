/*
 * Draws the mouse cursor in software on the primary surface, keeping the pixels it covers so that
 * they can be put back. A change of place or image notes the old position, restores the pixels
 * there, computes the new position, then saves and draws at it; each step relies on the one
 * before. The cursor's lock guards these sequences. While a present is running, a mouse move only
 * records the new position, and DisplayPresent brings the screen up to date at its end.
 */
#include "w95_lib/input/software_cursor.h"

#include "platform/clock/wait_gate.h"
#include "platform/display/dd_types.h"
#include "platform/win/window.h"
#include "w95_lib/display/direct_draw_error_name.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/cursor_surface_work.h"
#include "w95_lib/input/display_present.h"
#include "w95_lib/input/input_state.h"

using cursor_detail::DrawImage;
using cursor_detail::RestoreUnder;
using cursor_detail::SaveUnder;

SoftwareCursor gSoftwareCursor;

namespace {

// Needs the cursor's lock. The surfaces may be partly missing, since resetting an empty pointer
// does nothing; CreateLocked relies on that to undo a half-finished creation.
void ReleaseLocked(SoftwareCursor& c) {
  c.surfacesCreated.store(0, std::memory_order_release);
  c.shown.store(0, std::memory_order_release);
  for (auto& image : c.images) image.reset();
  c.saveUnder.reset();
  c.workSurface.reset();
}

plat::HRESULT MakeSurface(plat::DirectDraw& dd, std::shared_ptr<plat::DirectDrawSurface>* surface) {
  plat::SurfaceDesc desc;
  desc.flags = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
  // System memory matters beyond drawing: CursorImageMemory hands out the pixel address, which has
  // to stay valid after the surface is unlocked.
  desc.caps = plat::DDSCAPS_SYSTEMMEMORY | plat::DDSCAPS_OFFSCREENPLAIN;
  desc.width = kCursorSide;
  desc.height = kCursorSide;
  return dd.CreateSurface(desc, surface);
}

// Needs the cursor's lock. It is all or nothing: if one surface fails, those already made are
// released too, so surfacesCreated at 1 means that the images and both stores exist. A repeated
// call returns true at once.
bool CreateLocked(SoftwareCursor& c) {
  if (c.surfacesCreated.load(std::memory_order_acquire)) return true;
  DisplayState& d = gDisplayState;
  // Without a DirectDraw object the result starts as a failure, so this case takes the same error
  // path as a failed creation.
  plat::HRESULT result = d.directDraw ? plat::DD_OK : plat::DDERR_GENERIC;
  if (d.directDraw) {
    plat::DirectDraw& dd = *d.directDraw;
    // Both ends of the key range are 0, so image pixels of value 0 are left out when drawing and
    // the screen shows through.
    const plat::ColorKey transparent{0, 0};
    for (auto& image : c.images) {
      result = MakeSurface(dd, &image);
      if (plat::Failed(result)) break;
      result = image->SetColorKey(plat::DDCKEY_SRCBLT, &transparent);
      if (plat::Failed(result)) break;
    }
    // The breaks above leave only the loop, so the result is tested again before each further
    // surface; otherwise a later success would hide the failure.
    if (!plat::Failed(result)) result = MakeSurface(dd, &c.saveUnder);
    if (!plat::Failed(result)) result = MakeSurface(dd, &c.workSurface);
  }
  if (plat::Failed(result)) {
    d.lastResult = result;
    DirectDrawErrorName();
    ReleaseLocked(c);
    return false;
  }
  c.surfacesCreated.store(1, std::memory_order_release);
  return true;
}

// The top-left of the cursor for the stored mouse position and an image.
void PlaceAtMouse(SoftwareCursor& c, int32_t index) {
  // The result may be negative: mouse x 2 with a hot spot of 5 gives -3. The surface operations
  // limit the square to the part on the screen.
  c.drawnX.store(gInputState.mouseX.load(std::memory_order_acquire) - c.hotSpot[index].x, std::memory_order_release);
  c.drawnY.store(gInputState.mouseY.load(std::memory_order_acquire) - c.hotSpot[index].y, std::memory_order_release);
}

// With the lock held, on the game thread or (for a move) with the display's
// surfaces kept from changing.
void SaveAndDrawOnPrimary(SoftwareCursor& c) {
  plat::DirectDrawSurface* primary = gDisplayState.primarySurface.get();
  if (!primary || !c.surfacesCreated.load(std::memory_order_acquire)) return;
  const int32_t x = c.drawnX.load(std::memory_order_acquire);
  const int32_t y = c.drawnY.load(std::memory_order_acquire);
  // Saving must come before drawing, or the store would hold the cursor's own pixels and a later
  // restore would leave its picture behind.
  SaveUnder(*primary, *c.saveUnder, x, y);
  DrawImage(*primary, *c.images[c.imageIndex.load(std::memory_order_acquire)], x, y);
}

// `saveUnder` holds the pixels of one position only, so previousX and previousY must still name
// the place where it was filled.
void RestorePreviousOnPrimary(SoftwareCursor& c) {
  plat::DirectDrawSurface* primary = gDisplayState.primarySurface.get();
  if (!primary || !c.surfacesCreated.load(std::memory_order_acquire)) return;
  RestoreUnder(*primary, *c.saveUnder, c.previousX.load(std::memory_order_acquire),
               c.previousY.load(std::memory_order_acquire));
}

// Has to run before PlaceAtMouse, which overwrites the drawn position that is copied here.
void NotePrevious(SoftwareCursor& c) {
  c.previousX.store(c.drawnX.load(std::memory_order_acquire), std::memory_order_release);
  c.previousY.store(c.drawnY.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace

bool CursorCreateSurfaces() {
  bool created;
  {
    std::lock_guard<std::mutex> hold(gSoftwareCursor.lock);
    plat::GateLockNote note;
    created = CreateLocked(gSoftwareCursor);
  }
  // Installed only after success, because DisplayPresent uses these surfaces once the cursor is
  // shown.
  if (created) gDisplayPresentFrame.store(DisplayPresent, std::memory_order_release);
  return created;
}

void CursorReleaseSurfaces() {
  std::lock_guard<std::mutex> hold(gSoftwareCursor.lock);
  plat::GateLockNote note;
  ReleaseLocked(gSoftwareCursor);
}

uint16_t* CursorImageMemory(int32_t index) {
  if (index < 0 || index >= kCursorImageCount) return nullptr;
  // Creation happens before the lock is taken here: CursorCreateSurfaces takes the same
  // std::mutex, which a thread cannot lock twice.
  if (!gSoftwareCursor.surfacesCreated.load(std::memory_order_acquire) && !CursorCreateSurfaces()) return nullptr;
  std::lock_guard<std::mutex> hold(gSoftwareCursor.lock);
  plat::GateLockNote note;
  // Looked up again under the lock, as a release may have come in since the test above.
  plat::DirectDrawSurface* image = gSoftwareCursor.images[index].get();
  if (!image) return nullptr;
  // A system-memory surface keeps its pixels in place for its whole life, so
  // the address stays good after the lock ends.
  plat::SurfaceDesc desc;
  // The surface is locked only to learn its pixel address, and null is returned when that fails.
  if (plat::Failed(image->Lock(nullptr, &desc, plat::DDLOCK_WAIT))) return nullptr;
  image->Unlock(nullptr);
  return static_cast<uint16_t*>(desc.surface);
}

void CursorShow() {
  SoftwareCursor& c = gSoftwareCursor;
  std::lock_guard<std::mutex> hold(gSoftwareCursor.lock);
  plat::GateLockNote note;
  // `shown` is a flag and not a count, so one CursorHide undoes several calls of CursorShow.
  if (c.shown.load(std::memory_order_acquire)) return;
  PlaceAtMouse(c, c.imageIndex.load(std::memory_order_acquire));
  c.shown.store(1, std::memory_order_release);
  SaveAndDrawOnPrimary(c);
}

void CursorHide() {
  SoftwareCursor& c = gSoftwareCursor;
  std::lock_guard<std::mutex> hold(gSoftwareCursor.lock);
  plat::GateLockNote note;
  if (!c.shown.load(std::memory_order_acquire)) return;
  NotePrevious(c);
  RestorePreviousOnPrimary(c);
  c.shown.store(0, std::memory_order_release);
}

void CursorSetImage(int32_t index) {
  SoftwareCursor& c = gSoftwareCursor;
  if (index < 0 || index >= kCursorImageCount) return;
  if (index == c.imageIndex.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(gSoftwareCursor.lock);
  plat::GateLockNote note;
  const bool shown = c.shown.load(std::memory_order_acquire) != 0;
  NotePrevious(c);
  if (shown) RestorePreviousOnPrimary(c);
  c.imageIndex.store(index, std::memory_order_release);
  // The top-left can move although the mouse did not: at mouse x 100, going from a hot spot of 0
  // to one of 16 moves it from 100 to 84.
  PlaceAtMouse(c, index);
  if (shown) SaveAndDrawOnPrimary(c);
}

void CursorSyncPosition() {
  plat::SetCursorPos(gInputState.mouseX.load(std::memory_order_acquire),
                     gInputState.mouseY.load(std::memory_order_acquire));
}

void CursorMouseMoved(uint16_t x, uint16_t y) {
  SoftwareCursor& c = gSoftwareCursor;
  std::lock_guard<std::mutex> hold(c.lock);
  gInputState.mouseX.store(x, std::memory_order_release);
  gInputState.mouseY.store(y, std::memory_order_release);
  // A hidden cursor still has its position stored, which CursorShow uses later, but the moved
  // latch is not set.
  if (!c.shown.load(std::memory_order_acquire)) return;
  gInputState.latch[kLatchMoved].store(1, std::memory_order_release);
  NotePrevious(c);
  PlaceAtMouse(c, c.imageIndex.load(std::memory_order_acquire));
  if (!c.presentBusy.load(std::memory_order_acquire)) {
    // A mode set replacing the surfaces on the game thread: the present that
    // follows it puts the cursor back.
    std::unique_lock<std::mutex> surfaces(gDisplayState.surfaceLock, std::try_to_lock);
    if (surfaces.owns_lock() && gDisplayState.ready.load(std::memory_order_acquire)) {
      // Restoring comes first because the squares usually overlap: a move from x 40 to 44 shares
      // 28 of 32 columns, and saving first would store parts of the old cursor.
      RestorePreviousOnPrimary(c);
      SaveAndDrawOnPrimary(c);
    }
  }
}

// DisplayPresent stays installed if it was; with `shown` at 0 it copies the frame without a
// cursor.
void SoftwareCursorReset() {
  SoftwareCursor& c = gSoftwareCursor;
  std::lock_guard<std::mutex> hold(c.lock);
  ReleaseLocked(c);
  for (auto& h : c.hotSpot) h = CursorHotSpot{};
  c.imageIndex.store(0, std::memory_order_release);
  for (auto* a : {&c.drawnX, &c.drawnY, &c.previousX, &c.previousY, &c.presentX, &c.presentY})
    a->store(0, std::memory_order_release);
  c.presentBusy.store(0, std::memory_order_release);
}
