// The save slots as the load and save pages list them: for each of the
// eight slot files, whether it holds a saved game of this version and, when
// it does, the title of its map.
#pragma once

#include <array>
#include <cstdint>

#include "game/session/map_container.h"

enum : uint8_t {
  SAVE_SLOT_EMPTY = 0,    // no file
  SAVE_SLOT_VALID = 1,    // a saved game of this version
  SAVE_SLOT_FOREIGN = 2,  // a file that is not one, or a damaged one
};

struct SaveSlot {
  uint8_t state = SAVE_SLOT_EMPTY;
  char title[32] = {};  // always NUL-terminated; empty unless the state is 1
};
using SaveSlotList = std::array<SaveSlot, SAVE_SLOT_COUNT>;

// The state and title of one container file of the game folder.
SaveSlot SaveSlotRead(std::string_view path);
// Reads every slot file.
SaveSlotList SaveSlotScan();

// The slot the load and save pages keep selected between calls (0-7), one
// for both pages.
extern int32_t gSaveSlotSelected;
