#include "w95_lib/display/display_state.h"

#include <new>

DisplayState gDisplayState;

void DisplayStateReset() {
  gDisplayState.~DisplayState();
  new (&gDisplayState) DisplayState();
}
