// The calls the map editor makes into pieces outside it or not built yet:
// the main frame's bars, splash window and piece buttons, the placement
// dialogs, and the avatar and interface-picture services. Each entry counts
// its calls; one that is not filled does nothing and answers as noted.
#pragma once

#include <cstdint>
#include <string>

#include "game/interface/narrow_table.h"
#include "landwright/editor/app/tool_strips.h"

struct LandwrightCalls {
  // Frame: rebuild the brush bar's piece buttons for the current work type.
  NarrowEntry<void()> rebuildButtons;
  // The Properties command (the brush bar's, and the frame's Alt+Enter):
  // the scenario sheet over the map.
  NarrowEntry<void()> scenarioProperties;
  // The avatar block of a new map emptied; production set up after a load.
  NarrowEntry<void()> avatarBlockClear;
  NarrowEntry<void()> avatarProductionSetup;
  // The interface pictures of a side (portraits, item icons). Unset: true.
  NarrowEntry<bool(int32_t side)> sideInterfaceLoad;
  // The 38 x 38 icon of a unit type and of an item icon number, from the
  // side's interface pictures. Unset: no icon.
  NarrowEntry<PieceIcon(int32_t unitType)> unitIcon;
  NarrowEntry<PieceIcon(int32_t iconNumber)> itemIcon;
};

extern LandwrightCalls gLandwrightCalls;

// Empties every entry and its count.
void LandwrightCallsReset();
