#include "landwright/editor/app/editor_calls.h"

LandwrightCalls gLandwrightCalls;
uint32_t gLandwrightCallsSkipped = 0;

void LandwrightCallsReset() {
  gLandwrightCalls = LandwrightCalls{};
  gLandwrightCallsSkipped = 0;
}

namespace {

template <class F, class R, class... A>
R CallOr(F* f, R empty, A... args) {
  if (f) return f(args...);
  ++gLandwrightCallsSkipped;
  return empty;
}

template <class F>
void CallOrSkip(F* f) {
  if (f) {
    f();
  } else {
    ++gLandwrightCallsSkipped;
  }
}

}  // namespace

void LandwrightRebuildButtons() { CallOrSkip(gLandwrightCalls.rebuildButtons); }
bool LandwrightSplashHandleMessage() { return CallOr(gLandwrightCalls.splashHandleMessage, false); }
void LandwrightCreateBars() { CallOrSkip(gLandwrightCalls.createBars); }
void LandwrightAvatarBlockClear() { CallOrSkip(gLandwrightCalls.avatarBlockClear); }
void LandwrightAvatarProductionSetup() { CallOrSkip(gLandwrightCalls.avatarProductionSetup); }
bool LandwrightSideInterfaceLoad(int32_t side) { return CallOr(gLandwrightCalls.sideInterfaceLoad, true, side); }
