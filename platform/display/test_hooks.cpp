/*
 * Stores fault settings in the shared TheFaults() record, and reads or resets the shared desktop
 * while a DesktopGuard is held. A test arms a fault first and then makes the display calls that
 * should meet it.
 */
#include "platform/display/test_hooks.h"

#include "platform/display/desktop.h"
#include "platform/display/display_device.h"

namespace plat {

void MarkSurfaceLostForTest(DirectDrawSurface& surface) { surface.lost_.store(true); }

namespace display_test {

void InjectStillDrawing(int count) { detail::TheFaults().stillDrawing.store(count); }

void InjectCreateSurfaceFailure(int nth, HRESULT result) {
  detail::Faults& faults = detail::TheFaults();
  // The result is stored before the countdown, so a thread that sees the countdown armed also
  // finds the result to report.
  faults.createResult.store(result);
  faults.createCountdown.store(nth);
}

uint64_t DesktopUpdateCount() {
  detail::Desktop& desktop = detail::TheDesktop();
  detail::DesktopGuard guard(desktop);
  return desktop.updates;
}

void Reset() {
  detail::Faults& faults = detail::TheFaults();
  faults.stillDrawing.store(0);
  faults.createCountdown.store(0);
  faults.createResult.store(DD_OK);
  DisplaySetRepaintRequest({});
  DisplaySetWindowPlacementProvider({});
  detail::Desktop& desktop = detail::TheDesktop();
  detail::DesktopGuard guard(desktop);
  // desktop.updates is left running, so a test compares it with an earlier reading and not with
  // zero.
  desktop.width = 800;
  desktop.height = 600;
  desktop.pixels.assign(800 * 600, 0);
  desktop.layout = PixelLayout::Rgb565;
  desktop.framePending = false;
}

}  // namespace display_test
}  // namespace plat
