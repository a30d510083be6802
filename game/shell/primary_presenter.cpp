/*
 * Gives the window system a frame source that copies the display's primary surface into the
 * desktop frame, and passes the display's repaint requests on to the desktop. Removal undoes the
 * two registrations in reverse order, so repaint requests stop before the source goes.
 */
#include "game/shell/primary_presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display_device.h"
#include "platform/win/desktop.h"
#include "platform/win/frame_source.h"

namespace {

class PrimaryFrameSource final : public plat::FrameSource {
 public:
  void CopyFrame(plat::DesktopFrame& frame) override {
    // The primary's lock is held only for the copy.
    plat::PrimaryFrame primary;
    primary.TakeFramePending();
    const int32_t w = primary.width();
    const int32_t h = primary.height();
    if (frame.width != w || frame.height != h) frame.Resize(w, h);
    frame.rgb555 = primary.layout() == plat::PixelLayout::Rgb555;
    const uint16_t* source = primary.pixels();
    if (!source) return;
    for (int32_t y = 0; y < h; ++y) {
      // Copied row by row because the surface's pitch, counted in pixels, may be larger than its
      // width.
      std::memcpy(&frame.pixels[static_cast<size_t>(y) * w], source + static_cast<size_t>(y) * primary.pitchPixels(),
                  static_cast<size_t>(w) * sizeof(uint16_t));
    }
  }
};

PrimaryFrameSource gPrimarySource;

}  // namespace

void PrimaryPresenterInstall() {
  plat::SetFrameSource(&gPrimarySource);
  plat::DisplaySetRepaintRequest([] { plat::RequestDesktopRepaint(); });
}

void PrimaryPresenterRemove() {
  plat::DisplaySetRepaintRequest({});
  plat::SetFrameSource(nullptr);
}
