// Switches that tests use to make the display behave as a real one sometimes
// does: surfaces lost, a blitter still busy, surface creation failing. Also
// what a test may observe of the desktop and a reset to the start state.
#pragma once

#include <cstdint>

#include "platform/display/dd_results.h"
#include "platform/display/surface.h"

namespace plat {

// The surface reports DDERR_SURFACELOST until it is restored.
void MarkSurfaceLostForTest(DirectDrawSurface& surface);

namespace display_test {

// The next `count` Blt or BltFast calls, on any surface, report
// DDERR_WASSTILLDRAWING and draw nothing.
void InjectStillDrawing(int count);

// The nth CreateSurface call from now (1 = the next) fails with `result`.
void InjectCreateSurfaceFailure(int nth, HRESULT result);

// How many times the desktop's pixels have changed (blits, fills and locks
// onto the primary, mode sets).
uint64_t DesktopUpdateCount();

// Forgets every armed fault, the repaint request and the window placement
// provider, and brings the desktop back to 800 x 600 black pixels in 5-6-5
// with no frame pending. Surfaces still alive keep working.
void Reset();

}  // namespace display_test
}  // namespace plat
