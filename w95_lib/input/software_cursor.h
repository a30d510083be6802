// The software cursor: one of 100 images of 32 x 32 pixels drawn straight onto
// the primary surface, so that it follows the mouse even while the game thread
// is busy. The window thread moves it on every mouse move (CursorMouseMoved,
// run by the input hook); the game thread shows, hides and changes it and
// presents each frame with it (display_present.h).
//
// Both threads draw the cursor on the primary; one lock keeps them apart. A
// move's redraw, an image change, a show or a hide each run whole under it,
// so a move waits for an image change to end rather than seeing half of one.
// A present draws the frame without the lock and marks that stretch with
// `presentBusy`, set and tested under the lock: a move that finds it set only
// notes the new position, and the present draws the cursor there before it
// ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/display/surface.h"

constexpr int32_t kCursorImageCount = 100;
constexpr int32_t kCursorSide = 32;

struct CursorHotSpot {
  int32_t x = 0;
  int32_t y = 0;
};

struct SoftwareCursor {
  // The images in system memory; pixel value 0 is transparent.
  std::shared_ptr<plat::DirectDrawSurface> images[kCursorImageCount];
  // The point of each image that sits at the mouse position; filled by the
  // program at boot, together with the images.
  CursorHotSpot hotSpot[kCursorImageCount];
  // The primary's pixels under the cursor.
  std::shared_ptr<plat::DirectDrawSurface> saveUnder;
  // The back surface's pixels under the cursor during a present.
  std::shared_ptr<plat::DirectDrawSurface> workSurface;
  std::atomic<uint8_t> surfacesCreated{0};

  std::atomic<int32_t> imageIndex{0};
  std::atomic<uint8_t> shown{0};
  // Top-left of the cursor on the screen: mouse position minus hot spot.
  std::atomic<int32_t> drawnX{0};
  std::atomic<int32_t> drawnY{0};
  // Where it was drawn before the last move.
  std::atomic<int32_t> previousX{0};
  std::atomic<int32_t> previousY{0};
  // Where it was when the running present began.
  std::atomic<int32_t> presentX{0};
  std::atomic<int32_t> presentY{0};

  std::atomic<uint8_t> presentBusy{0};

  // Guards the flag, the positions, the surfaces and every cursor drawing on
  // the primary; taken before the display's own locks.
  std::mutex lock;
};

extern SoftwareCursor gSoftwareCursor;

// Game thread.

// Creates the 100 images (colour key 0), the save-under and the work surface
// in system memory and installs DisplayPresent as the display's present.
// False when a surface cannot be made: gDisplayState.lastErrorName names the
// failure and every cursor surface made so far is released.
bool CursorCreateSurfaces();
// Releases every cursor surface (the cursor is no longer shown).
void CursorReleaseSurfaces();
// The pixels of image `index` (32 rows of 32 16-bit pixels), creating the
// surfaces first when needed; nullptr for an index outside 0-99 or when the
// surfaces cannot be made. Fill an image while the cursor is hidden or shows
// another one.
uint16_t* CursorImageMemory(int32_t index);

void CursorShow();
void CursorHide();
// Changes the image (0-99; other values are ignored), redrawing the cursor when shown.
void CursorSetImage(int32_t index);
// Moves the window system's pointer to (mouseX, mouseY).
void CursorSyncPosition();

// Window thread: the mouse moved to (x, y) in client pixels. Stores the
// position and, when the cursor is shown, moves it on the primary unless a
// present is running.
void CursorMouseMoved(uint16_t x, uint16_t y);

// Releases the surfaces and puts every field back to its start value (tests).
void SoftwareCursorReset();
