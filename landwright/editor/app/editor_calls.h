// The calls the map editor makes into pieces that are not built yet: the
// main frame's bars, splash window and piece buttons, and the avatar and
// interface-picture services. Each entry is empty until its piece fills it;
// a call that reaches an empty entry does nothing (or answers as noted) and
// is counted, so tests and the frame can see what was skipped.
#pragma once

#include <cstdint>
#include <string>

struct LandwrightCalls {
  // Frame: rebuild the brush bar's piece buttons for the current work type.
  void (*rebuildButtons)() = nullptr;
  // Frame: offer a key or mouse message to the splash window first; true
  // when it took it. Empty: false.
  bool (*splashHandleMessage)() = nullptr;
  // Frame: create the bars (brush, minimap, tool bar) and the splash.
  void (*createBars)() = nullptr;
  // The new-map dialog: true on OK, with the new map's size, terrain set,
  // title and description stored in the properties block. Empty: false.
  bool (*newMapDialog)() = nullptr;
  // The placement dialogs: the name of a location or team (true on OK, with
  // the name in `name`); a berry bush's, the selected units' and an item's dialogs.
  bool (*nameDialog)(std::string* name) = nullptr;
  void (*berryDialog)(int32_t cx, int32_t cy) = nullptr;
  void (*characterDialog)() = nullptr;
  void (*itemDialog)(uint32_t object) = nullptr;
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
bool LandwrightNewMapDialog();
bool LandwrightNameDialog(std::string& name);  // empty: false
void LandwrightBerryDialog(int32_t cx, int32_t cy);
void LandwrightCharacterDialog();
void LandwrightItemDialog(uint32_t object);
