#include "game/commands/command_checks.h"

#include <cstring>

#include "game/session/room_choices.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// Which slots the live list holds, as the lists stood when it was last
// walked; walked again whenever a record has moved between the lists, a new
// pool came in or the heads differ.
struct LiveSlots {
  uint64_t moves = ~uint64_t{0};
  uint32_t tick = 0, live = 0, free = 0, dying = 0;
  bool member[UNIT_POOL_SLOTS] = {};
};
LiveSlots gLive;

const LiveSlots& Current() {
  LiveSlots& s = gLive;
  const MapHeaderBlock& h = gMapHeaderBlock;
  if (s.moves == gUnitListMoves && s.tick == h.tick && s.live == h.unitLive && s.free == h.unitFree &&
      s.dying == h.unitDying)
    return s;
  std::memset(s.member, 0, sizeof s.member);
  // At most one visit a slot, whatever the links say.
  uint32_t steps = 0;
  for (uint32_t u = h.unitLive; UnitOffsetValid(u) && !s.member[UnitSlot(u)] && steps < UNIT_POOL_SLOTS;
       u = UnitAt(u).next, ++steps)
    s.member[UnitSlot(u)] = true;
  s.moves = gUnitListMoves;
  s.tick = h.tick;
  s.live = h.unitLive;
  s.free = h.unitFree;
  s.dying = h.unitDying;
  return s;
}

}  // namespace

bool LiveUnit(uint32_t unit) {
  return UnitOffsetValid(unit) && Current().member[UnitSlot(unit)] && (UnitAt(unit).life & LIFE_DEAD) == 0;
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
    std::memcpy(out, gPlayerSlots.names[p], 20);
    out[20] = 0;
  }
  return out;
}
