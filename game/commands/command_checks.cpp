/*
 * Guards unit and player numbers before they index the pools, and copies a player's name out with
 * its end marked.
 */
#include "game/commands/command_checks.h"

#include <cstring>

#include "game/commands/live_units.h"
#include "game/session/room_choices.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

bool LiveUnit(uint32_t unit) {
  // The offset test comes first, because UnitSlot and UnitAt may only be used with a valid offset.
  return UnitOffsetValid(unit) && LiveUnits().member[UnitSlot(unit)] && (UnitAt(unit).life & LIFE_DEAD) == 0;
}

bool SenderLiveUnit(uint32_t unit, uint32_t sender) { return LiveUnit(unit) && UnitAt(unit).owner == sender; }

bool PlayerPresent(uint32_t p) {
  if (p >= static_cast<uint32_t>(PLAYER_SETUP_SLOTS)) return false;
  const int32_t type = gPlayerSlots.types[p];
  return type != static_cast<int32_t>(SLOT_COMPUTER) && type != static_cast<int32_t>(SLOT_NONE);
}

const char* PlayerName(uint32_t p, char (&out)[21]) {
  out[0] = 0;
  if (p < 8) {
    // Copies 20 bytes whatever the name's length; the 21st ends a name that fills them.
    std::memcpy(out, gPlayerSlots.names[p], 20);
    out[20] = 0;
  }
  return out;
}
