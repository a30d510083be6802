/*
 * Holds the one display state, rebuilds it in place on a reset, and can point the back surface at
 * a caller's own buffer.
 */
#include "w95_lib/display/display_state.h"

#include <new>

#include "w95_lib/display/blend_tables.h"

DisplayState gDisplayState;

void DisplayStateReset() {
  // The mutex and the atomics cannot be assigned, so the object is destroyed and constructed again
  // at the same address.
  gDisplayState.~DisplayState();
  new (&gDisplayState) DisplayState();
}

void DisplayUseMemory(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, bool is555) {
  DisplayState& d = gDisplayState;
  d.backPixels = reinterpret_cast<uint8_t*>(pixels);
  d.width = width;
  d.height = height;
  d.pitch = pitch;
  d.rowOffset.resize(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) d.rowOffset[y] = static_cast<uint32_t>(y * pitch * 2);
  d.is555 = is555 ? 1 : 0;
  d.redMask = is555 ? 0x7C00 : 0xF800;
  d.greenMask = is555 ? 0x03E0 : 0x07E0;
  d.blueMask = 0x001F;
  d.redShift = is555 ? 10 : 11;
  DisplayBuildBlendTables(is555 ? 1 : 0);
}
