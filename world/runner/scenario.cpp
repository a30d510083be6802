#include "world/runner/scenario.h"

#include <algorithm>
#include <cstring>

#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_objects.h"
#include "world/orders/order_requests.h"
#include "world/path/path_search.h"
#include "world/rules/unit_levels.h"
#include "world/runner/battle_scenario.h"
#include "world/runner/economy_scenario.h"
#include "world/runner/effect_scenario.h"
#include "world/runner/scenario_magic.h"
#include "world/services/direction_tables.h"
#include "world/services/later_rules.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kGround = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
constexpr int32_t kDirections[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

uint32_t HeightBits(int32_t h) { return static_cast<uint32_t>(h) << 26; }

}  // namespace

void ScenarioWalkerType(int32_t type, int32_t moveClass, int32_t speed, int32_t cycle, int32_t half) {
  UnitTypeRecord& t = gUnitTypes[type];
  t.version = UNIT_TYPE_VERSION;
  t.moveType = moveClass;
  t.hp = 60 + static_cast<uint32_t>(type) * 5;
  t.op = 6, t.dp = 2, t.mp = 40, t.vp = 1;
  t.foodUsed = 1;
  t.buildTime = 200;
  t.berryCost = 50, t.waterCost = 10;
  t.sight = 160;
  t.commandFlags = 0x13;  // takes stop, move and follow requests
  t.selfHeal = 1;
  t.aniLength[0] = 24;     // idle
  t.aniLength[1] = cycle;  // walk
  t.frameCount[1] = cycle;
  const int32_t box[4] = {-half, -half, 2 * half, 2 * half};
  std::memcpy(t.collisionRect, box, sizeof box);
  std::memcpy(t.selectRect, box, sizeof box);
  for (int d = 0; d < 8; ++d)
    for (int f = 0; f < 64; ++f) {
      // Frames alternate between a long and a short stride.
      const int32_t s = speed + (f % 2 == 0 ? 1 : 0);
      t.moveStride[d][f][0] = kDirections[d][0] * s;
      t.moveStride[d][f][1] = kDirections[d][1] * s;
    }
}

namespace {

void FillRect(int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t word) {
  for (int32_t y = std::max(y0, 0); y < std::min(y0 + h, gMapProperties.height); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x0 + w, gMapProperties.width); ++x)
      gMapTerrain[MapCellIndex(x, y)] = word;
}

void BuildMap(ScenarioRandom& r) {
  const int32_t n = gMapProperties.width;
  FillRect(0, 0, n, n, kGround);
  // Plateaus of height 1 and 2 ringed by cliffs, each with one ramp.
  for (int i = 0; i < n / 16; ++i) {
    const int32_t w = 6 + static_cast<int32_t>(r.Below(8)), h = 6 + static_cast<int32_t>(r.Below(8));
    const int32_t x = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n - w))), y = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n - h)));
    const int32_t level = 1 + static_cast<int32_t>(r.Below(2));
    FillRect(x, y, w, h, HeightBits(level));  // the cliff ring
    FillRect(x + 1, y + 1, w - 2, h - 2, kGround | HeightBits(level));
    FillRect(x + w / 2, y, 1, 1, TERRAIN_GROUND_PASSABLE | HeightBits(level));  // the ramp
  }
  // Lakes: water cells only boats cross.
  for (int i = 0; i < n / 20; ++i) {
    const int32_t cx = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n))), cy = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n)));
    const int32_t radius = 2 + static_cast<int32_t>(r.Below(4));
    for (int32_t y = cy - radius; y <= cy + radius; ++y)
      for (int32_t x = cx - radius; x <= cx + radius; ++x)
        if (x >= 0 && y >= 0 && x < n && y < n && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
          gMapTerrain[MapCellIndex(x, y)] = TERRAIN_WATER_PASSABLE | (TERRAIN_CODE_WATER << 0);
  }
  // Resource clusters on level ground.
  for (int i = 0; i < n / 8; ++i) {
    const int32_t cx = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n))), cy = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n)));
    for (int k = 0; k < 5; ++k) {
      const int32_t x = cx + static_cast<int32_t>(r.Below(3)) - 1, y = cy + static_cast<int32_t>(r.Below(3)) - 1;
      if (x < 0 || y < 0 || x >= n || y >= n || !(gMapTerrain[MapCellIndex(x, y)] & TERRAIN_GROUND_PASSABLE)) continue;
      gMapObjects[MapCellIndex(x, y)] = (1u << 8) | (1500u << 12);
    }
  }
}

uint32_t PickType(ScenarioRandom& r, uint32_t owner) {
  if (owner == 8) return r.Below(4) == 0 ? SCENARIO_FLIER : SCENARIO_WANDERER;
  switch (r.Below(10)) {
    case 0: return SCENARIO_BOAT;
    case 1: case 2: return SCENARIO_FLIER;
    case 3: case 4: case 5: return SCENARIO_RUNNER;
    default: return SCENARIO_WALKER;
  }
}

void PlaceUnits(ScenarioRun& run) {
  ScenarioRandom& r = run.random;
  const int32_t pixels = gMapProperties.width * MAP_CELL_PIXELS;
  for (int32_t i = 0; i < run.options.units; ++i) {
    const uint32_t owner = r.Below(9);
    const int32_t type = static_cast<int32_t>(PickType(r, owner));
    int32_t x = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
    int32_t y = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
    if (type == SCENARIO_BOAT) {
      // Boats start in a lake when one is near.
      for (int k = 0; k < 64 && !(gMapTerrain[MapCellIndex(x >> 5, y >> 5)] & TERRAIN_WATER_PASSABLE); ++k) {
        x = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
        y = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
      }
    }
    MapHeightProbe(x >> 5, y >> 5);
    const uint32_t unit = UnitCreate(type, static_cast<int32_t>(owner), x, y);
    if (unit != 0) UnitEnterWorld(unit);
  }
  // A few finished huts for the players: supply and footprints.
  for (int32_t p = 0; p < 8; ++p) {
    const int32_t x = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels))), y = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
    MapHeightProbe(x >> 5, y >> 5);
    const uint32_t hut = UnitCreate(SCENARIO_HUT, p, x, y);
    if (hut == 0) continue;
    UnitEnterWorld(hut);
    UnitAt(hut).hp = UnitAt(hut).maxHp;
  }
}

void SetItems() {
  ItemTableReset();
  gItemCount = SCENARIO_ITEM_COUNT;
  // Lifetimes in 32-tick periods: piles lose one food a period.
  constexpr int32_t kPurpose[SCENARIO_ITEM_COUNT] = {0, ITEM_FOOD, ITEM_FOOD, ITEM_FOOD, ITEM_FOOD,
                                                     ITEM_WEAPON, ITEM_ARMOUR, ITEM_CONSUMABLE, ITEM_CONSUMABLE};
  constexpr int32_t kLifetime[SCENARIO_ITEM_COUNT] = {0, 1, 1, 2, 2, 3, 0, 2, 4};
  for (int32_t i = 1; i < SCENARIO_ITEM_COUNT; ++i) {
    ItemRecord& r = gItemTable[i];
    r.index = i;
    r.purpose = kPurpose[i];
    r.holder = 2;
    r.autoDeleteTime = kLifetime[i];
    r.changeUnit = -1;
    r.useMethod = i == 8 ? 2 : 0;
    r.op = i == SCENARIO_ITEM_WEAPON ? 3 : 0;
    r.dp = i == 6 ? 2 : 0;
  }
  ItemSumRulesBuild();
}

// Carriers: a third of the players' walkers fetch items while idle and
// start with some; the neutrals carry food (a few too little for a random
// bonus) and now and then an item.
void EquipUnits(ScenarioRandom& r) {
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    UnitRecord& u = UnitAt(unit);
    if (u.type >= FIRST_BUILDING_TYPE) continue;
    if (u.owner >= 8) {
      u.progress = static_cast<int32_t>(r.Below(24));
      if (r.Below(3) == 0) u.bag[0] = 5 + static_cast<int32_t>(r.Below(4));
      continue;
    }
    if (r.Below(3) != 0) continue;
    u.abilities |= ABILITY_ATTACKS | ABILITY_TAKES_ITEMS | ABILITY_ITEM_USABLE;
    UnitSetFlag31(unit);
    u.progress = static_cast<int32_t>(r.Below(300));
    if (r.Below(2) == 0) u.weaponItem = SCENARIO_ITEM_WEAPON;
    u.bag[0] = 6 + static_cast<int32_t>(r.Below(3));
  }
}

// The slot a carrier drops: food (0), weapon, armour or a bag slot, the
// first filled one from a random start; -1 when it holds nothing.
int32_t SlotToDrop(const UnitRecord& u, ScenarioRandom& r) {
  const int32_t start = static_cast<int32_t>(r.Below(7));
  for (int32_t k = 0; k < 7; ++k) {
    const int32_t slot = (start + k) % 7;
    const int32_t held = slot == 0 ? u.progress : slot == 1 ? u.weaponItem : slot == 2 ? u.armourItem : u.bag[slot - 3];
    if (held != 0) return slot;
  }
  return -1;
}

// Every 16 ticks: carriers drop things near them or walk a little, empty
// bags are refilled now and then, and a few neutrals die.
void ItemsScriptTick(ScenarioRun& run) {
  ScenarioRandom& r = run.random;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    UnitRecord& u = UnitAt(unit);
    if (u.type >= FIRST_BUILDING_TYPE || (u.life & LIFE_DEAD)) continue;
    if (u.owner >= 8) {
      if (r.Below(40) == 0) UnitKill(unit);
      continue;
    }
    if (!(u.abilities & ABILITY_ITEM_USABLE)) continue;
    switch (r.Below(10)) {
      case 0: {
        const int32_t slot = SlotToDrop(u, r);
        const int32_t x = u.x + static_cast<int32_t>(r.Below(97)) - 48, y = u.y + static_cast<int32_t>(r.Below(97)) - 48;
        if (slot >= 0) UnitIssueOrder02(unit, 0, static_cast<uint32_t>(slot), x, y, false);
        break;
      }
      case 1: {
        const int32_t x = u.x + static_cast<int32_t>(r.Below(193)) - 96, y = u.y + static_cast<int32_t>(r.Below(193)) - 96;
        UnitOrderMove(unit, x, y, false);
        break;
      }
      case 2:
        if (u.bag[1] == 0) u.bag[1] = 7 + static_cast<int32_t>(r.Below(2));
        break;
      default:
        break;
    }
  }
}

}  // namespace

uint64_t ScenarioRandom::Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t ScenarioRandom::Below(uint32_t bound) {
  return bound == 0 ? 0 : static_cast<uint32_t>(Next() % bound);
}

void ScenarioTypes(const ScenarioOptions& options) {
  std::memset(gUnitTypes, 0, sizeof gUnitTypes);
  ItemTableReset();
  MapObjectsInstallItemHooks();
  UnitLevelRulesInstall();
  WeaponTablesReset();
  DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
  ScenarioWalkerType(SCENARIO_WALKER, MOVE_CLASS_LAND, 2, 8, 8);
  ScenarioWalkerType(SCENARIO_RUNNER, MOVE_CLASS_LAND, 3, 6, 6);
  ScenarioWalkerType(SCENARIO_WANDERER, MOVE_CLASS_LAND, 1, 10, 10);
  gUnitTypes[SCENARIO_WANDERER].commandFlags |= ABILITY_WANDERS;
  ScenarioWalkerType(SCENARIO_BOAT, MOVE_CLASS_WATER, 2, 8, 12);
  ScenarioWalkerType(SCENARIO_FLIER, MOVE_CLASS_SKY, 3, 8, 8);
  gUnitTypes[SCENARIO_FLIER].moveStride[2][0][0] = 5;  // top speed
  gUnitTypes[SCENARIO_FLIER].moveStride[2][1][0] = 2;  // acceleration
  UnitTypeRecord& hut = gUnitTypes[SCENARIO_HUT];
  hut.version = UNIT_TYPE_VERSION;
  hut.unitKind = UNIT_KIND_BUILDING;
  hut.moveType = MOVE_CLASS_BUILDING;
  hut.hp = 400;
  hut.foodUsed = 12;
  hut.buildTime = 600;
  hut.gridWidth = hut.gridHeight = 2;
  ScenarioMagicTable();
  EffectScenarioWeapons();
  BattleTypes();
  if (options.economy) EconomyTypes();
  if (options.items) {
    SetItems();
    // Neutral fliers leave exactly the food they carry.
    gUnitTypes[SCENARIO_FLIER].healUsesFood = 2;
  }
}

void ScenarioBuild(ScenarioRun& run) {
  ScenarioOptions& o = run.options;
  o.units = std::clamp(o.units, 0, 2047);
  o.size = std::clamp(o.size, 16, 256);
  run.random.state = o.seed;
  MapHeaderBlockNewMap(gMapHeaderBlock);
  gMapHeaderBlock.gameRandom.seed = static_cast<uint32_t>(o.seed * 2654435761u);
  UnitPoolFresh();
  EffectPoolFresh();
  MapObjectPoolFresh();
  AnimCellsClear();
  MapLayersClear();
  FogGridsClear();
  PlayerSlotsReset();
  LaterRuleCallsReset();
  gMapProperties = {};
  gMapProperties.width = gMapProperties.height = o.size;
  gWorldEditorBuild = false;
  gCurrentBuilder = 0;
  gMainBuildingFlag = false;
  ScenarioTypes(o);
  PathInit(o.size, o.size);
  for (int32_t p = 0; p < 8; ++p) {
    gPlayerSlots.tribes[p] = p % 4;
    gPlayerSlots.resourceA[p] = 1000;
    gPlayerSlots.resourceB[p] = 500;
    gPlayerSlots.visionMask[p] = 1u << p;
    gMapHeaderBlock.supplyCap[p] = 200;
  }
  if (o.battle) {
    FillRect(0, 0, o.size, o.size, kGround);
    BattlePlaceArmies(run);
  } else if (o.economy) {
    FillRect(0, 0, o.size, o.size, kGround);
    EconomyPlaceBases(run);
  } else {
    BuildMap(run.random);
    PlaceUnits(run);
    if (o.items) EquipUnits(run.random);
  }
  RecountPlayerUnits();
  RecountTypeCounts();
  if (o.effects) EffectScenarioBuild(run);
}

void ScenarioScriptTick(ScenarioRun& run) {
  ScenarioMagicTick(run);
  if (run.options.effects) EffectScenarioTick(run);
  if (run.options.battle) {
    BattleScriptTick(run);
    return;
  }
  if (run.options.economy) {
    EconomyScriptTick(run);
    return;
  }
  if (gMapHeaderBlock.tick % 16 != 0) return;
  if (run.options.items) {
    ItemsScriptTick(run);
    return;
  }
  ScenarioRandom& r = run.random;
  const uint32_t pixels = static_cast<uint32_t>(gMapProperties.width * MAP_CELL_PIXELS);
  uint32_t previous = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (u.type >= FIRST_BUILDING_TYPE || u.owner >= 8 || r.Below(12) != 0) {
      previous = unit;
      continue;
    }
    const bool queued = r.Below(4) == 0;
    switch (r.Below(8)) {
      case 0:
        UnitOrderStop(unit, queued);
        break;
      case 1:
        if (previous != 0) UnitIssueOrder04(unit, previous, 0, 0, queued);
        break;
      case 2: {
        // A short walk near where it stands.
        const int32_t x = u.x + static_cast<int32_t>(r.Below(257)) - 128, y = u.y + static_cast<int32_t>(r.Below(257)) - 128;
        UnitOrderMove(unit, x, y, queued);
        break;
      }
      default:
        UnitOrderMove(unit, static_cast<int32_t>(r.Below(pixels)), static_cast<int32_t>(r.Below(pixels)), queued);
        break;
    }
    previous = unit;
  }
}
