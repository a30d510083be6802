// The display's state: the display object and its two surfaces, the pixel
// layout and every colour constant the 16-bit drawing code needs, the row
// table of the back surface, and the screen-save stack. One process-wide
// instance, read by the colour code, the blitters, the fonts and the game's
// own drawing.
//
// The caller stores `windowed` and the first size before DisplayInit; the
// display functions (display.h) write the rest. Programs that draw into a
// buffer of their own (the editors, tests, benchmarks) point the back surface
// at it with DisplayUseMemory.
//
// The back surface lives in system memory and is drawn with plain stores
// through `backPixels` and `rowOffset`, never locked: pixel (x, y) lies at
// byte backPixels + rowOffset[y] + 2x.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/direct_draw.h"
#include "platform/win/win_types.h"

struct DisplayState {
  std::shared_ptr<plat::DirectDraw> directDraw;
  std::shared_ptr<plat::DirectDrawSurface> primarySurface;
  std::shared_ptr<plat::DirectDrawSurface> backSurface;

  // Result of the display's last call; the window thread's cursor drawing
  // stores here too.
  std::atomic<plat::HRESULT> lastResult{plat::DD_OK};
  // Set by the caller: non-zero runs in a window, zero in exclusive full screen.
  uint8_t windowed = 0;
  // 1 once a mode set has completed; 0 during a mode set and after shut-down.
  std::atomic<uint8_t> ready{0};

  int32_t width = 800;
  int32_t height = 600;
  int32_t bitsPerPixel = 16;
  // The back surface's rectangle (in a window: the window's client rectangle),
  // and where it goes on the primary.
  plat::Rect sourceRect;
  plat::Rect screenRect;

  uint8_t* backPixels = nullptr;
  // Byte offset of each row of the back surface: row i at i x width x 2.
  std::vector<uint32_t> rowOffset;
  // Pixels from one row to the next (the width).
  int32_t pitch = 0;

  uint32_t redMask = 0xF800;
  uint32_t greenMask = 0x07E0;
  uint32_t blueMask = 0x001F;
  uint32_t is555 = 0;
  int32_t redShift = 11;
  int32_t greenShift = 5;
  int32_t blueShift = 0;
  uint32_t redUnit = 0x800;
  uint32_t greenUnit = 0x20;
  uint32_t blueUnit = 1;
  // ~(redUnit + greenUnit + blueUnit): clears the lowest bit of every channel.
  uint32_t stepDownMask = ~0x821u;
  uint32_t redBlueMask = 0xF81F;
  uint32_t greenOnlyMask = 0x07E0;
  // The two masks paired for two pixels in one 32-bit word:
  // redBlueMask << 16 | greenOnlyMask, and greenOnlyMask << 16 | redBlueMask.
  uint32_t redBlueGreenMask = 0xF81F07E0;
  uint32_t greenRedBlueMask = 0x07E0F81F;

  // The name DirectDrawErrorName chose for `lastResult`.
  const char* lastErrorName = "";

  // Saved copies of the back surface, the latest last. It grows as deep as
  // the screens nest.
  std::vector<std::shared_ptr<plat::DirectDrawSurface>> saveStack;
  size_t saveDepth() const { return saveStack.size(); }

  // Held while the surfaces are replaced (mode sets, shut-down) and while the
  // window thread restores a lost primary, so that the two never meet.
  std::mutex surfaceLock;
};

extern DisplayState gDisplayState;

// Releases every surface and the display object and puts every field back to
// its start value (tests).
void DisplayStateReset();

// Points the back surface at a buffer of the caller's (an editor's view,
// tests, benchmarks): `width` x `height` pixels, `pitch` pixels from one row
// to the next, with the channel masks of the 5-5-5 or 5-6-5 layout and its
// blend tables.
void DisplayUseMemory(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, bool is555);
