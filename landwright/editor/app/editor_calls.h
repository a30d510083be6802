// The calls the map editor makes into pieces that are not built yet: the
// main frame's bars, splash window and piece buttons, and the avatar and
// interface-picture services. Each entry is empty until its piece fills it;
// a call that reaches an empty entry does nothing (or answers as noted) and
// is counted, so tests and the frame can see what was skipped.
#pragma once

#include <cstdint>

struct LandwrightCalls {
  // Frame: rebuild the brush bar's piece buttons for the current work type.
  void (*rebuildButtons)() = nullptr;
  // Frame: offer a key or mouse message to the splash window first; true
  // when it took it. Empty: false.
  bool (*splashHandleMessage)() = nullptr;
  // Frame: create the bars (brush, minimap, tool bar) and the splash.
  void (*createBars)() = nullptr;
  // The avatar block of a new map emptied; production set up after a load.
  void (*avatarBlockClear)() = nullptr;
  void (*avatarProductionSetup)() = nullptr;
  // The interface pictures of a side (portraits, item icons). Empty: true.
  bool (*sideInterfaceLoad)(int32_t side) = nullptr;
};

extern LandwrightCalls gLandwrightCalls;
// Calls that found their entry empty, since the last reset.
extern uint32_t gLandwrightCallsSkipped;

void LandwrightCallsReset();

void LandwrightRebuildButtons();
bool LandwrightSplashHandleMessage();
void LandwrightCreateBars();
void LandwrightAvatarBlockClear();
void LandwrightAvatarProductionSetup();
bool LandwrightSideInterfaceLoad(int32_t side);
