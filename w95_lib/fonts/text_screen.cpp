/*
 * Copies the display's back buffer address, pitch and size into the text state, so a changed
 * surface needs another call.
 */
#include "w95_lib/fonts/text_screen.h"

#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/text_state.h"

void TextTargetToScreen() {
  const DisplayState& d = gDisplayState;
  TextSetTarget(reinterpret_cast<uint16_t*>(d.backPixels), d.pitch, d.width, d.height);
}
