/*
 * Keeps a membership table and an offset sum for the live units and for the active effects. Each
 * query compares its stored move counter and list heads with the current ones, returns the stored
 * result when all agree, and otherwise walks the list again. The returned reference is to that one
 * static table, which a later query may rewrite.
 */
#include "game/commands/live_units.h"

#include <cstring>

#include "world/state/map_header_block.h"

namespace {

LiveUnitSlots gLiveUnits;
ActiveEffectSlots gActiveEffects;

}  // namespace

const LiveUnitSlots& LiveUnits() {
  LiveUnitSlots& s = gLiveUnits;
  const MapHeaderBlock& h = gMapHeaderBlock;
  if (s.moves == gUnitListMoves && s.live == h.unitLive && s.free == h.unitFree && s.dying == h.unitDying) return s;
  // Must be cleared before the walk: member also marks visited slots, so a stale true would end
  // the loop early.
  std::memset(s.member, 0, sizeof s.member);
  s.offsetSum = 0;
  // At most one visit a slot, whatever the links say.
  for (uint32_t u = h.unitLive; UnitOffsetValid(u) && !s.member[UnitSlot(u)]; u = UnitAt(u).next) {
    s.member[UnitSlot(u)] = true;
    s.offsetSum += u + 1;
  }
  s.moves = gUnitListMoves;
  s.live = h.unitLive;
  s.free = h.unitFree;
  s.dying = h.unitDying;
  return s;
}

const ActiveEffectSlots& ActiveEffects() {
  ActiveEffectSlots& s = gActiveEffects;
  const MapHeaderBlock& h = gMapHeaderBlock;
  if (s.moves == gEffectListMoves && s.active == h.effectActive && s.free == h.effectFree) return s;
  std::memset(s.member, 0, sizeof s.member);
  s.offsetSum = 0;
  // At most one visit a slot, whatever the links say.
  for (uint32_t e = h.effectActive; e != 0 && e % EFFECT_RECORD_SIZE == 0 && EffectSlot(e) < EFFECT_POOL_SLOTS &&
                                    !s.member[EffectSlot(e)];
       e = EffectAt(e).next) {
    s.member[EffectSlot(e)] = true;
    s.offsetSum += e;
  }
  s.moves = gEffectListMoves;
  s.active = h.effectActive;
  s.free = h.effectFree;
  return s;
}
