// The calls the map editor makes into pieces outside it:
// the main frame's bars, splash window and piece buttons, the placement
// dialogs, and the avatar services. Each entry counts its calls; one that
// is not filled does nothing and answers as noted.
#pragma once

#include <cstdint>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct LandwrightCalls {
  // Frame: rebuild the brush bar's piece buttons for the current work type.
  NarrowEntry<void()> rebuildButtons;
  // The Properties command (the brush bar's, and the frame's Alt+Enter):
  // the scenario sheet over the map.
  NarrowEntry<void()> scenarioProperties;
  // The avatar block of a new map emptied.
  NarrowEntry<void()> avatarBlockClear;
};
TABLE_ENTRIES(LandwrightCalls, rebuildButtons, scenarioProperties, avatarBlockClear)

extern LandwrightCalls gLandwrightCalls;

// Empties every entry and its count.
void LandwrightCallsReset();
