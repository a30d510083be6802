#include "world/dying/dying_list.h"

#include "world/orders/order_requests.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

// Animation lengths of the type record that the dying steps read.
constexpr int kCollapseAction = 7;  // nonzero: a building has a collapse animation
constexpr int kRuinAction = 10;     // nonzero: a collapsed building keeps its ruin
// Magic kind 8 holds the end time of a summoned unit's last animation.
constexpr int kSummonMagic = 8;
constexpr uint32_t kNeutralOwner = 8;
constexpr int32_t kWildKind = 1;

bool Held(const UnitRecord& u) { return (u.state & STATE_HOLD_RUNS) != 0; }

// The counter has reached a type's value, read as a signed number.
bool Reached(uint32_t counter, int32_t value) { return static_cast<int64_t>(counter) >= value; }

void StartFade(UnitRecord& u) {
  u.status |= STATUS_FADING;
  u.stateTimer = DYING_FADE_TICKS;
}

// One tick of a corpse hold; true once it has run out.
bool HoldEnded(UnitRecord& u) {
  u.holdElapsed += 1;
  return u.holdTicks <= u.holdElapsed;
}

// The respawn wait: after the type's build time the unit stands again at the
// free cell nearest its home point, whole, and lives from the next pass.
void RespawnStep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& type = gUnitTypes[u.type];
  u.stateTimer += 1;
  if (!Reached(u.stateTimer, type.buildTime)) return;
  if (type.unitKind == kWildKind) {
    u.progress = type.berryCost;
    u.owner = kNeutralOwner;
  }
  MapPoint at;
  if (!FindFreeAirPoint(unit, u.homeX, u.homeY, at)) return;  // again next tick
  u.x = u.cellX = at.x;
  u.y = u.cellY = at.y;
  u.state = STATE_IDLE;
  u.stateTimer = 0;
  u.status &= STATUS_RESPAWNS;
  u.life = LIFE_IN_PLAY;
  u.spellSource = 0;  // no shield comes back with it
  u.queueCount = 0;
  u.pending.code = 0;
  u.hp = u.maxHp;
  u.mp = u.maxMp;
  for (int i = 0; i < 4; ++i) u.bag[i] = 0;
  u.exp = 0;
  u.level = 0;
  MarkBuildingFootprint(unit);
  u.status |= STATUS_REVIVE;
}

// The death is over: wild units (unless transformed) and units marked to
// respawn wait to come back, the others fade.
void EndOfDeath(UnitRecord& u) {
  u.targetX = 1;  // drawing shows the corpse picture from now on
  const bool wild = !(u.life & LIFE_TRANSFORMED) && gUnitTypes[u.type].unitKind == kWildKind;
  if ((u.status & STATUS_RESPAWNS) || wild) {
    u.state = DYING_RESPAWN_WAIT_STATE;
    u.stateTimer = 0;
    return;
  }
  StartFade(u);
}

}  // namespace

void UnitDyingStep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& type = gUnitTypes[u.type];
  if (u.life & LIFE_SUMMONED) {
    u.stateTimer += 1;
    if (Reached(u.stateTimer, gMagicTable[kSummonMagic].hitSpriteCount)) {
      u.targetX = 1;
      StartFade(u);
    }
    return;
  }
  if (u.state == DYING_RESPAWN_WAIT_STATE) {
    RespawnStep(unit);
    return;
  }
  if (!Held(u)) {
    u.stateTimer += 1;
    if (!Reached(u.stateTimer, type.aniLength[UNIT_DEATH_ACTION])) return;
    u.stateTimer -= 1;  // the last frame stays
    if (type.deathDelay != 0) {
      UnitHold(unit, static_cast<uint32_t>(type.deathDelay));
      return;
    }
  } else if (!HoldEnded(u)) {
    return;
  }
  EndOfDeath(u);
}

void BuildingDyingStep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& type = gUnitTypes[u.type];
  if (Held(u)) {
    if (HoldEnded(u)) StartFade(u);
    return;
  }
  if (type.aniLength[kCollapseAction] == 0) {
    UnitHold(unit, DYING_BUILDING_STAND_TICKS);
    return;
  }
  u.stateTimer += 1;
  if (u.stateTimer < DYING_COLLAPSE_FRAMES) return;
  if (type.aniLength[kRuinAction] != 0 && type.deathDelay != 0) UnitHold(unit, static_cast<uint32_t>(type.deathDelay));
  else StartFade(u);
}

void UpdateDeadList() {
  for (uint32_t unit = gMapHeaderBlock.unitDying; unit != 0;) {
    UnitRecord& u = UnitAt(unit);
    const uint32_t next = u.next;
    if (u.status & STATUS_FADING) {
      if (--u.stateTimer == 0) {
        UnitReleaseName(unit);
        UnitFreeDying(unit);
      }
    } else if (u.status & STATUS_REVIVE) {
      u.status &= ~STATUS_REVIVE;
      UnitReviveDying(unit);
    } else if (gUnitTypes[u.type].unitKind == UNIT_KIND_BUILDING) {
      BuildingDyingStep(unit);
    } else {
      UnitDyingStep(unit);
    }
    unit = next;
  }
}
