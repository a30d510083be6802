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

template <class F, class... A>
void CallOrSkip(F* f, A... args) {
  if (f) {
    f(args...);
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
bool LandwrightNewMapDialog() { return CallOr(gLandwrightCalls.newMapDialog, false); }
bool LandwrightNameDialog(std::string& name) { return CallOr(gLandwrightCalls.nameDialog, false, &name); }
void LandwrightBerryDialog(int32_t cx, int32_t cy) { CallOrSkip(gLandwrightCalls.berryDialog, cx, cy); }
void LandwrightCharacterDialog() { CallOrSkip(gLandwrightCalls.characterDialog); }
void LandwrightItemDialog(uint32_t object) { CallOrSkip(gLandwrightCalls.itemDialog, object); }
