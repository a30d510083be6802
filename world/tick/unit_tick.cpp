/*
 * Moves one unit forward through a fixed chain of steps, where early returns decide how far a
 * dying, affected, held or carried unit gets. Slow effects have no timers of their own and run
 * when the shared tick is a multiple of 8, 16 or 32. Death is always asked for through
 * STATE_KILL_REQUEST: an expired lifetime or a lost transport sets the bit, and a later UnitTick
 * of that unit carries it out. Records are changed in place, so each step sees what the earlier
 * ones left.
 */
#include "world/tick/unit_tick.h"

#include "world/map/cell_passable.h"
#include "world/map_objects/map_objects.h"
#include "world/movement/separation.h"
#include "world/orders/order_adoption.h"
#include "world/orders/order_handler_table.h"
#include "world/orders/state_numbers.h"
#include "world/rules/unit_clamps.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/support/support_abilities.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_placement.h"

namespace {

constexpr int kManaBonusTable = 1;
constexpr int kManaToggleMagic = 33;
// The top bit of the flash timer is not part of the count and must survive it.
constexpr uint32_t kFlashBits = 0x7F;

// Tick 0 counts as a multiple of every n.
bool TickIsMultipleOf(uint32_t n) { return gMapHeaderBlock.tick % n == 0; }

// The kill request stays set. LIFE_SUMMONED and the avatar slot are also left alone, because the
// item and sound choices further down still read them.
void UnitDeath(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  u.life |= LIFE_DEAD;
  u.state &= ~STATE_HOLD_RUNS;
  u.stateTimer = 0;
  u.flashTimer = 0;
  u.target = 0;
  u.targetX = 0;
  u.status &= ~(STATUS_CLOAK | STATUS_NO_MANA_REGEN);
  u.toggles &= ~TOGGLE_CLOAKED;
  // A shield dies with its unit: the mark and the effect it names go, so a
  // unit that comes back holds no stale shield.
  u.life &= ~(LIFE_BUILDER_INSIDE | LIFE_EFFECT_5 | LIFE_EFFECT_6 | LIFE_OUT_OF_WORLD | LIFE_SHIELDED | LIFE_MORALE |
              LIFE_EFFECT_17);
  u.spellSource = 0;
  if (gWorldGameHooks.selectionRemove) gWorldGameHooks.selectionRemove(unit);
  ClearBuildingFootprint(unit);
  CountLoss(unit);
  if ((u.status & STATUS_AVATAR_SLOT) == 0) UnitDropAllItems(unit);
  TransportKillPassengers(unit);
  if (u.life & LIFE_SUMMONED) {
    if (gWorldGameHooks.unitSoundHookA) gWorldGameHooks.unitSoundHookA(unit);
  } else if (gWorldGameHooks.playUnitSoundSlot4) {
    gWorldGameHooks.playUnitSoundSlot4(unit);
  }
}

}  // namespace

void UnitTick(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  UnitAdoptRequest(unit);
  if (u.flashTimer & kFlashBits) u.flashTimer -= 1;
  // The mark is a small counter inside the life bits. Subtracting its lowest bit takes 2 << 10 to
  // 1 << 10, and the test for zero prevents a borrow from the bits above.
  if (u.life & LIFE_DEFENCE_MARK) u.life -= LIFE_DEFENCE_MARK_STEP;
  // Must come before the status-effect return, or a unit held by an effect could not die.
  if (u.state & STATE_KILL_REQUEST) {
    UnitDeath(unit);
    return;
  }
  if (u.life & LIFE_STATUS_EFFECTS) return;
  // Upkeep goes before healing and both spend the same food, so a last piece that pays for a
  // toggle no longer heals.
  if ((u.status & STATUS_TOGGLES) && TickIsMultipleOf(8)) UnitToggleUpkeep(unit);
  if (TickIsMultipleOf(8) && UnitRegenerate(unit)) return;
  const int32_t moveClass = gUnitTypes[u.type].moveType;
  if (moveClass == MOVE_CLASS_SKY) AirSeparate(unit);
  else if (moveClass != MOVE_CLASS_BUILDING) GroundSeparate(unit);
  if (u.state & STATE_HOLD_RUNS) {
    UnitAdvanceIdleFrame(unit);
    return;
  }
  if (u.busyTicks != 0) {
    UnitAdvanceIdleFrame(unit);
    if (--u.busyTicks == 0) u.status &= ~STATUS_BUSY;
  }
  // Units out of the world stop here, short of support casting and their handler, unless a builder
  // is marked inside or they are unloading.
  if ((u.life & LIFE_OUT_OF_WORLD) && !(u.life & LIFE_BUILDER_INSIDE) && (u.state & STATE_CODE_MASK) != STATE_UNLOAD)
    return;
  UnitSupportTick(unit);
  OrderHandlerTable(u.state & STATE_CODE_MASK, unit);
}

// Relies on being called at multiples of 8: the 16 and 32 tick checks inside are reached only
// because 8 divides both.
bool UnitRegenerate(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.life & LIFE_SUMMONED) {
    if (!TickIsMultipleOf(32) || (u.state & STATE_CODE_MASK) == STATE_INSIDE) return false;
    // A lifetime that starts at 0 or below ends too.
    if (--u.mp > 0) return false;
    u.state |= STATE_KILL_REQUEST;
    return true;
  }
  const UnitTypeRecord& type = gUnitTypes[u.type];
  if (u.hp < u.maxHp && type.selfHeal != 0 && !(u.status & STATUS_NO_HP_REGEN)) {
    if (u.progress != 0) {
      u.progress -= 1;
      u.hp += 1;
    } else if (TickIsMultipleOf(32) && type.healUsesFood == 0) {
      u.hp += 1;
    }
  }
  if (!TickIsMultipleOf(16) || (u.status & STATUS_NO_MANA_REGEN)) return false;
  if (u.toggles & TOGGLE_CLOAKED) {
    if (u.mp > 0) u.mp -= 1;
    // Also ends a cloak whose unit had no points left to pay with.
    if (u.mp <= 0) {
      u.toggles &= ~TOGGLE_CLOAKED;
      u.status &= ~STATUS_CLOAK;
    }
    return false;
  }
  // Owners from PLAYER_COUNT up have no row in the bonus table and must not index it.
  const int32_t bonus = u.owner < PLAYER_COUNT ? gMapHeaderBlock.upgradeBonus[kManaBonusTable][u.owner][u.type] : 0;
  if (u.mp < u.maxMp + bonus) u.mp += 1;
  return false;
}

void UnitToggleUpkeep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.progress == 0) {
    u.status &= ~STATUS_TOGGLES;
    return;
  }
  if (!(u.status & STATUS_TOGGLE_MANA)) {
    u.progress -= 1;
  } else if (u.mp < u.maxMp) {
    u.progress -= 1;
    UnitAddMana(u, gMagicTable[kManaToggleMagic].manaEffect);
  }
}

void UnitAdvanceIdleFrame(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t length = gUnitTypes[u.type].aniLength[0];
  if (length == 0) return;
  u.holdElapsed += 1;
  // Compared as signed 64-bit values, so a negative length is not turned into a huge unsigned one.
  // A length of 3 runs 0, 1, 2, 0.
  if (static_cast<int64_t>(u.holdElapsed) >= length) u.holdElapsed = 0;
}

void TransportKillPassengers(uint32_t unit) {
  const UnitRecord& transport = UnitAt(unit);
  if (!(transport.abilities & ABILITY_TRANSPORT) || transport.carry == 0) return;
  for (uint32_t p = gMapHeaderBlock.unitLive; p != 0;) {
    // The link is read first, so the walk does not depend on what placing the passenger does to
    // its record.
    const uint32_t next = UnitAt(p).next;
    UnitRecord& passenger = UnitAt(p);
    if ((passenger.state & STATE_CODE_MASK) == STATE_INSIDE && passenger.target == unit) {
      MapPoint at;
      // Without a free point the passenger takes the transport's own position, so it always has a
      // place to die.
      if (!FindFreeAirPoint(p, transport.x, transport.y, at)) at = {transport.x, transport.y};
      passenger.x = passenger.cellX = at.x;
      passenger.y = passenger.cellY = at.y;
      MarkBuildingFootprint(p);
      passenger.state |= STATE_KILL_REQUEST;
    }
    p = next;
  }
}
