// What the game sets up at the end of every display mode set, before the
// display is marked ready (the library calls it through gLibHooks).
#pragma once

// Points the sprite blitters' clip window, the bitmap fonts' drawing target
// and bounds and the interface drawer's destination at the whole new back
// surface, then recomputes the view's tile span and half-screen sizes, the
// game blitters' tint masks, the status colours and ramps and the effect
// colours for the new size and pixel layout.
void ScreenSetupForMode();
// The same without the interface drawer (the map editor has none).
void ScreenSetupForView(bool withInterface);
