// What the game sets up at the end of every display mode set, before the
// display is marked ready (the library calls it through gLibHooks).
#pragma once

// Points the sprite blitters' clip window and the bitmap fonts' drawing
// target and bounds at the whole new back surface, then sets the game
// blitters' tint masks and the status colours and ramps for the new pixel
// layout. The presentation's other
// per-mode drawing values join here as their modules arrive.
void ScreenSetupForMode();
