/*
 * Brings units and buildings into play and takes them out, keeping the owner's tallies and the
 * map's footprint marks in step with the unit pool. UnitCreate takes a pool slot, has a place
 * found for it, fills the record, then marks and counts it. A building under construction carries
 * bag[0] == 1 and is left out of typeCount until UnitEnterWorld clears that value and counts it.
 * UnitRemove reads the same value to know whether there is a count to take back.
 */
#include "world/update/unit_create.h"

#include "world/items/item_rules.h"
#include "world/random/game_random.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/map/cell_passable.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

bool gWorldEditorBuild;

namespace {

// In the editor's build a unit keeps the exact pixel it was given, while the searches return the
// origin of a cell. The searches read the unit's type from its record, so it must be set before
// this call.
bool Place(uint32_t unit, int32_t x, int32_t y, MapPoint& at) {
  const uint32_t type = UnitAt(unit).type;
  if (gWorldEditorBuild && type < FIRST_BUILDING_TYPE) {
    at = {x, y};
    return true;
  }
  if (gUnitTypes[type].moveType == MOVE_CLASS_SKY) return FindFreeAirPoint(unit, x, y, at);
  return FindFreeGroundPoint(unit, x, y, at);
}

void InitFromType(UnitRecord& u, const UnitTypeRecord& t) {
  u.dropSite = 0;
  u.target = 0;
  u.targetX = u.targetY = 0;
  u.selection = 0;
  u.orderFlags = 0;
  u.maxHp = u.hp = static_cast<int32_t>(t.hp);
  u.reserved0FC = 0;
  u.op = static_cast<int32_t>(t.op);
  u.dp = static_cast<int32_t>(t.dp);
  u.maxMp = static_cast<int32_t>(t.mp);
  // Mana starts at three eighths of the maximum, each shift rounding down: a maximum of 100 gives
  // 25 + 12 = 37.
  u.mp = (u.maxMp >> 2) + (u.maxMp >> 3);
  u.vp = static_cast<int32_t>(t.vp);
  u.progress = 0;
  for (int i = 0; i < 4; ++i) u.bag[i] = 0;
  u.weaponItem = u.armourItem = 0;
  u.nameIndex = 0;
  u.carry = 0;
  u.exp = u.level = 0;
  u.airSpeed = 0;
  u.airSubX = u.airSubY = 0;
  u.flightX = u.flightY = 0;
}

}  // namespace

uint32_t UnitCreate(int32_t t, int32_t o, int32_t x, int32_t y) {
  // Only the low bytes are kept; a type past the table is refused.
  const uint32_t type = static_cast<uint32_t>(t) & 0xFF, owner = static_cast<uint32_t>(o) & 0xFF;
  if (type >= UNIT_TYPE_COUNT) return 0;
  const uint32_t unit = UnitAlloc();
  if (unit == 0) return 0;
  UnitRecord& u = UnitAt(unit);
  u.type = type;
  u.owner = owner;
  // The slot is already on the live list that the site test walks. An x of -1 shifts to cell -1,
  // so the unit cannot block its own placement with a position left from the slot's earlier use.
  u.x = -1;
  MapPoint at;
  if (!Place(unit, x, y, at)) {
    // Nothing has been counted, marked or drawn at this point, so giving the slot back is the
    // whole undo.
    UnitFreeLive(unit);
    return 0;
  }
  u.x = u.cellX = u.homeX = at.x;
  u.y = u.cellY = u.homeY = at.y;
  const UnitTypeRecord& td = gUnitTypes[type];
  InitFromType(u, td);
  // First of the two synchronised draws, the one for stateTimer being the second; swapping them
  // would give each field the other's number from the sequence.
  u.direction = GameRandom(8) + 1;
  u.dormant = 0;
  u.flashTimer = 0;
  u.state = 1;
  u.pending.code = 0;
  u.queueCount = 0;
  u.stateTimer = GameRandom(64);
  u.abilities = td.commandFlags;
  u.magics = td.magicFlags;
  u.toggles = 0;
  u.status = 0;
  if (td.unitKind != UNIT_KIND_BUILDING && ((td.abilityFlags & TYPE_INNATE_CLOAK) || UnitItemCloak(unit) != 0))
    u.status |= STATUS_CLOAK;
  u.life = LIFE_IN_PLAY;
  MarkBuildingFootprint(unit);
  if (owner < PLAYER_COUNT) {
    const int32_t c = td.berryCost + td.waterCost;
    if (type < FIRST_BUILDING_TYPE) {
      gMapHeaderBlock.unitTally[owner] += 1;
      gMapHeaderBlock.typeCount[owner][type] += 1;
      gMapHeaderBlock.unitScore[owner] += c;
    } else {
      // Unlike the unit branch, this leaves typeCount alone; a building joins it in
      // UnitEnterWorld.
      gMapHeaderBlock.buildingTally[owner] += 1;
      gMapHeaderBlock.buildingScore[owner] += c;
    }
  }
  // Must follow InitFromType, which zeroes bag and progress and sets full hit points. Construction
  // starts a tenth of the way in: with a build time of 600 and 1000 hit points, progress is 60,
  // bag[1] is 60000 and the building stands at 1 hit point.
  if (td.moveType == MOVE_CLASS_BUILDING) {
    u.stateTimer = 0;
    u.bag[0] = 1;
    u.progress = td.buildTime / 10;
    u.bag[1] = u.progress * u.maxHp;
    u.hp = 1;
  }
  return unit;
}

void UnitEnterWorld(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // Cleared before the footprint is marked again below, so that the mark is rewritten without its
  // construction bit. A second call for the same building would count it twice.
  u.bag[0] = 0;
  u.rallyUnit = unit;
  u.wayX = u.cellX;
  u.wayY = u.cellY;
  if (u.owner < PLAYER_COUNT && u.type < UNIT_TYPE_COUNT) gMapHeaderBlock.typeCount[u.owner][u.type] += 1;
  if (gUnitTypes[u.type].abilityFlags & TYPE_INNATE_CLOAK) u.status |= STATUS_CLOAK;
  MarkBuildingFootprint(unit);
}

void UnitFinishPlaced(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  // Other units were already counted by UnitCreate, and entering them here would add them to
  // typeCount again.
  if (t.unitKind != UNIT_KIND_BUILDING) return;
  UnitEnterWorld(unit);
  u.hp = static_cast<int32_t>(t.hp);
}

void UnitReleaseName(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  if (u.nameIndex == 0) return;
  const int32_t name = u.nameIndex;
  u.nameIndex = 0;
  if (gWorldGameHooks.unitNameRelease) gWorldGameHooks.unitNameRelease(name);
}

void UnitRemove(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // The footprint is found from the record's type and position, so it has to be cleared while the
  // slot is still held; freeing comes last.
  ClearBuildingFootprint(unit);
  UnitReleaseName(unit);
  if (u.owner < PLAYER_COUNT && u.type < UNIT_TYPE_COUNT) {
    if (u.type < FIRST_BUILDING_TYPE) {
      gMapHeaderBlock.unitTally[u.owner] -= 1;
      gMapHeaderBlock.typeCount[u.owner][u.type] -= 1;
    } else {
      gMapHeaderBlock.buildingTally[u.owner] -= 1;
      // A building removed during construction never reached typeCount, so lowering it here would
      // take away a finished one.
      if (u.bag[0] != 1) gMapHeaderBlock.typeCount[u.owner][u.type] -= 1;
    }
  }
  UnitFreeLive(unit);
}
