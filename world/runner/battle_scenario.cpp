/*
 * Defines three fighter types and two weapons, places two armies in the outer thirds of the map
 * with beasts in the middle third, and every 32 ticks gives new orders to idle fighters.
 * BattleTypes has to run before BattlePlaceArmies, which creates units of those types. Random
 * choices come from the run's own generator, so adding or reordering a draw changes all that
 * follows in the run.
 */
#include "world/runner/battle_scenario.h"

#include "world/map/cell_passable.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kBeastOwner = 8;
constexpr uint32_t kOrdersEvery = 32;

void Weapon(int32_t n, int32_t radius) {
  WeaponRecord& w = gWeaponTable[n];
  w.version = WEAPON_VERSION;
  w.kind = 0;  // close combat
  w.targetMask = 0x1F;
  // 100 percent leaves damage as it is; the eight entries are the five movement classes and the
  // three sizes that UnitDamageAgainst reads.
  for (int i = 0; i < 8; ++i) w.advantageDamage[i] = 100;
  w.radius = radius;
}

}  // namespace

void BattleFighter(int32_t type, int32_t weapon, uint32_t hp, uint32_t op, uint32_t dp, int32_t priority) {
  // Comes first, so that the values set below win over any it writes to the same record.
  ScenarioWalkerType(type, MOVE_CLASS_LAND, 2, 8, 8);
  UnitTypeRecord& t = gUnitTypes[type];
  t.hp = hp;
  t.op = op;
  t.dp = dp;
  t.commandFlags |= ABILITY_ATTACKS;
  t.groundWeapon = t.airWeapon = weapon;
  t.detection = 192;
  t.sight = 224;
  t.counterPriority = priority;
  t.aniLength[2] = 6;  // the swing
  // Only the first entry holds a strike point, 3, which lies inside the swing of 6.
  for (int i = 0; i < 8; ++i) t.attackPoints[i] = -1;
  t.attackPoints[0] = 3;
  t.attackDelay = 10;
  t.aniLength[UNIT_DEATH_ACTION] = 8;
  t.deathDelay = 24;  // the corpse lies a second
}

MapPoint BattleBand(ScenarioRandom& r, int32_t x0, int32_t x1) {
  const int32_t pixels = gMapProperties.width * MAP_CELL_PIXELS;
  // Braces evaluate left to right, so x is drawn before y. x1 must be above x0, as the span is
  // passed unsigned. With 4096 pixels y runs from 1024 to 3071, the middle half.
  return {x0 + static_cast<int32_t>(r.Below(static_cast<uint32_t>(x1 - x0))),
          pixels / 4 + static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels / 2)))};
}

uint32_t BattlePlace(int32_t type, uint32_t owner, MapPoint p) {
  MapHeightProbe(p.x >> 5, p.y >> 5);
  const uint32_t unit = UnitCreate(type, static_cast<int32_t>(owner), p.x, p.y);
  // A failed creation gives 0 and nothing enters the world; BattlePlaceArmies ignores the result,
  // so an army can end up smaller than asked for.
  if (unit != 0) UnitEnterWorld(unit);
  return unit;
}

MapPoint BattleEnemySide(ScenarioRandom& r, uint32_t owner) {
  const int32_t third = gMapProperties.width * MAP_CELL_PIXELS / 3;
  // With 4096 pixels a third is 1365: owner 0 is sent to x 2730 up to 4062, the other army to 32
  // up to 1364. The 32 keeps points off the map's edge.
  return owner == 0 ? BattleBand(r, 2 * third, 3 * third - 32) : BattleBand(r, 32, third);
}

void BattleTypes() {
  Weapon(BATTLE_CLUB, 0);
  Weapon(BATTLE_MAUL, BATTLE_MAUL_RADIUS);
  BattleFighter(BATTLE_SOLDIER, BATTLE_CLUB, 100, 14, 3, 2);
  BattleFighter(BATTLE_BRUTE, BATTLE_MAUL, 160, 18, 5, 1);
  BattleFighter(BATTLE_BEAST, BATTLE_CLUB, 70, 10, 2, 3);
  UnitTypeRecord& beast = gUnitTypes[BATTLE_BEAST];
  beast.unitKind = 1;
  beast.buildTime = 150;
  beast.berryCost = 40;
}

void BattlePlaceArmies(ScenarioRun& run) {
  ScenarioRandom& r = run.random;
  // Each slot's mask holds its own bit alone, so the armies and the beasts are all allied to
  // nobody else.
  for (uint32_t p = 0; p <= kBeastOwner; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
  const int32_t third = gMapProperties.width * MAP_CELL_PIXELS / 3;
  // 105 units make 10 beasts and 95 soldiers, of which owner 0 gets 48 and owner 1 gets 47.
  const int32_t beasts = run.options.units / 10, soldiers = run.options.units - beasts;
  for (int32_t i = 0; i < soldiers; ++i) {
    const uint32_t owner = static_cast<uint32_t>(i % 2);
    const int32_t type = r.Below(5) == 0 ? BATTLE_BRUTE : BATTLE_SOLDIER;
    BattlePlace(type, owner, owner == 0 ? BattleBand(r, 32, third) : BattleBand(r, 2 * third, 3 * third - 32));
  }
  for (int32_t i = 0; i < beasts; ++i) BattlePlace(BATTLE_BEAST, kBeastOwner, BattleBand(r, third, 2 * third));
}

void BattleScriptTick(ScenarioRun& run) {
  if (gMapHeaderBlock.tick % kOrdersEvery != 0) return;
  ScenarioRandom& r = run.random;
  uint32_t lastEnemy[2] = {0, 0};  // the last fighter met of each army
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (u.owner > 1) continue;
    const uint32_t enemy = lastEnemy[1 - u.owner];
    // Set before the idle test, so busy fighters can be chosen as enemies too. A fighter reads
    // only enemies met earlier in the same pass.
    lastEnemy[u.owner] = unit;
    if ((u.state & STATE_CODE_MASK) != STATE_IDLE || u.pending.code != 0) continue;
    // Drawn even when the order turns out to need no point, so each idle fighter uses the same
    // number of draws.
    const MapPoint p = BattleEnemySide(r, u.owner);
    switch (r.Below(8)) {
      case 0: UnitIssueOrder09(unit, p.x, p.y, false); break;
      case 1:
        // With no enemy met yet, this case becomes the plain order to a point below.
        if (enemy != 0) {
          UnitIssueOrder05(unit, enemy, UnitAt(enemy).x, UnitAt(enemy).y, false);
          break;
        }
        [[fallthrough]];
      default: UnitIssueOrder05(unit, 0, p.x, p.y, false); break;
    }
  }
}
