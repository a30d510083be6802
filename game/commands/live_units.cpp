#include "game/commands/live_units.h"

#include <cstring>

#include "world/state/map_header_block.h"

namespace {

LiveUnitSlots gLiveUnits;

}  // namespace

const LiveUnitSlots& LiveUnits() {
  LiveUnitSlots& s = gLiveUnits;
  const MapHeaderBlock& h = gMapHeaderBlock;
  if (s.moves == gUnitListMoves && s.live == h.unitLive && s.free == h.unitFree && s.dying == h.unitDying) return s;
  std::memset(s.member, 0, sizeof s.member);
  // At most one visit a slot, whatever the links say.
  for (uint32_t u = h.unitLive; UnitOffsetValid(u) && !s.member[UnitSlot(u)]; u = UnitAt(u).next)
    s.member[UnitSlot(u)] = true;
  s.moves = gUnitListMoves;
  s.live = h.unitLive;
  s.free = h.unitFree;
  s.dying = h.unitDying;
  return s;
}
