#include <cstdlib>

#include "scripting/trigger_pass/trigger_display.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/trigger_pass/trigger_world.h"

namespace {

constexpr int kMaxGlideSteps = 40;
bool gGlideGuard[GLIDE_COUNT];

void ViewCentre(int32_t& x, int32_t& y) {
  int32_t vx = 0, vy = 0, w = 640, h = 480;
  if (gTriggerServices.viewRect) gTriggerServices.viewRect(&vx, &vy, &w, &h);
  else ++gTriggerServiceMisses.viewRect;
  x = vx + w / 2;
  y = vy + h / 2;
}

// One frame of a glide: the frame pass runs again (drawn or not, so every
// machine runs it alike), then the frame is drawn when there is a renderer.
// The local player's glide runs on one machine only: its frames only draw.
void GlideFrame(TriggerGlide glide) {
  if (glide != GLIDE_LOCAL) TriggerGlideFramePass();
  if (gTriggerServices.renderFrame) gTriggerServices.renderFrame();
  else ++gTriggerServiceMisses.renderFrame;
}

}  // namespace

void TriggerViewCentreOn(int32_t x, int32_t y) {
  if (gTriggerServices.viewCentreOn) gTriggerServices.viewCentreOn(x, y);
  else ++gTriggerServiceMisses.viewCentreOn;
}

void TriggerViewGlide(TriggerGlide glide, int32_t x, int32_t y) {
  if (gGlideGuard[glide]) {
    if (glide == GLIDE_LOCATION)
      if (TriggerRecord* r = TriggerAt(gTriggerCurrent)) r->keep = 0;
    return;
  }
  gGlideGuard[glide] = true;
  for (int i = 0; i < kMaxGlideSteps; ++i) {
    int32_t mx, my;
    ViewCentre(mx, my);
    const int32_t dx = (x - mx) / 2, dy = (y - my) / 2;
    // Close enough on both axes: the last step below lands on the point.
    if (std::abs(dx) < 2 && std::abs(dy) < 2) break;
    TriggerViewCentreOn(mx + dx, my + dy);
    GlideFrame(glide);
  }
  TriggerViewCentreOn(x, y);
  GlideFrame(glide);
  gGlideGuard[glide] = false;
}

void TriggerGlideGuardsClear() {
  for (bool& g : gGlideGuard) g = false;
}
