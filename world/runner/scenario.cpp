/*
 * Builds a world from a few options and a seed, then gives its units orders as it runs.
 * ScenarioBuild resets the global tables and pools, fills in the types, lays out map and units and
 * calls the hooks of the chosen kinds; ScenarioScriptTick is then called as the world advances. At
 * most one main kind replaces the default roaming script, while additive kinds run beside either.
 * The world lives in globals, so there is one at a time, and repeating a run depends on keeping
 * the order of random draws.
 */
#include "world/runner/scenario.h"

#include <algorithm>
#include <cstring>

#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_objects.h"
#include "world/orders/order_requests.h"
#include "world/path/path_search.h"
#include "world/rules/unit_levels.h"
#include "world/runner/scenario_kinds.h"
#include "world/services/direction_tables.h"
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

// The height takes the top six bits of the terrain word: level 2 becomes 0x08000000.
uint32_t HeightBits(int32_t h) { return static_cast<uint32_t>(h) << 26; }

// Clips the rectangle to the map, so it may hang over an edge. The whole word is replaced, height
// and passability included.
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
    // Sides are 6 to 13 cells. With the map at least 16 wide, n - w stays at 3 or more, so the
    // draws for the corner have a valid range.
    const int32_t w = 6 + static_cast<int32_t>(r.Below(8)), h = 6 + static_cast<int32_t>(r.Below(8));
    const int32_t x = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n - w))), y = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n - h)));
    const int32_t level = 1 + static_cast<int32_t>(r.Below(2));
    // The order matters: the ring is laid over the full rectangle without a passable bit, the
    // inside is then opened, and the ramp last breaks the ring in one cell. At w = 9 the inside is
    // 7 wide and the ramp is at x + 4.
    FillRect(x, y, w, h, HeightBits(level));  // the cliff ring
    FillRect(x + 1, y + 1, w - 2, h - 2, kGround | HeightBits(level));
    FillRect(x + w / 2, y, 1, 1, TERRAIN_GROUND_PASSABLE | HeightBits(level));  // the ramp
  }
  // Lakes: water cells only boats cross.
  for (int i = 0; i < n / 20; ++i) {
    const int32_t cx = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n))), cy = static_cast<int32_t>(r.Below(static_cast<uint32_t>(n)));
    // The radius is 2 to 5; at 2 the disc covers 13 cells. Lakes come after the plateaus and
    // overwrite the cells they share with them.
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
      // Both draws are made before the tests, so a rejected cell does not shift the stream. The
      // five tries fall in a 3 x 3 block and may repeat, so a cluster has at most five cells.
      // Plateau tops count as ground too.
      const int32_t x = cx + static_cast<int32_t>(r.Below(3)) - 1, y = cy + static_cast<int32_t>(r.Below(3)) - 1;
      if (x < 0 || y < 0 || x >= n || y >= n || !(gMapTerrain[MapCellIndex(x, y)] & TERRAIN_GROUND_PASSABLE)) continue;
      // The kind, 1, starts at bit 8 and the amount, 1500, at bit 12.
      gMapObjects[MapCellIndex(x, y)] = (1u << 8) | (1500u << 12);
    }
  }
}

// Owner 8 is neutral and gets one flier to three wanderers. Players get 10% boats, 20% fliers, 30%
// runners and 40% walkers. Either way one draw is used.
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
    // After 64 failed tries the boat is created at the last point drawn, water or not. A map of
    // size 16 has no lakes, as 16 / 20 is 0, so there each boat uses up its tries.
    if (type == SCENARIO_BOAT) {
      // Boats start in a lake when one is near.
      for (int k = 0; k < 64 && !(gMapTerrain[MapCellIndex(x >> 5, y >> 5)] & TERRAIN_WATER_PASSABLE); ++k) {
        x = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
        y = static_cast<int32_t>(r.Below(static_cast<uint32_t>(pixels)));
      }
    }
    MapHeightProbe(x >> 5, y >> 5);
    const uint32_t unit = UnitCreate(type, static_cast<int32_t>(owner), x, y);
    // A unit that could not be created is skipped, so the world may hold fewer than options.units.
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

// The chosen kind that is not additive, if any.
const ScenarioKind* MainKind(const ScenarioOptions& options) {
  const std::span<const ScenarioKind> kinds = ScenarioKinds();
  // When several main kinds are chosen, the first in the order of ScenarioKinds wins and the
  // others are not placed or ticked.
  for (size_t k = 0; k < kinds.size(); ++k)
    if (!kinds[k].additive && ScenarioChosen(options, k)) return &kinds[k];
  return nullptr;
}

}  // namespace

void ScenarioRulesInstall(const ScenarioOptions& options) {
  const std::span<const ScenarioKind> kinds = ScenarioKinds();
  for (size_t k = 0; k < kinds.size(); ++k)
    if (ScenarioChosen(options, k) && kinds[k].rules) kinds[k].rules();
}

void ScenarioTypes(const ScenarioOptions& options) {
  // Clears every type, so anything written to the table earlier is lost; the kinds' own types are
  // therefore added at the end.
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
  // Kinds marked typesAlways add their types even when not chosen. They run after the base types
  // and may change them.
  const std::span<const ScenarioKind> kinds = ScenarioKinds();
  for (size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k].types && (kinds[k].typesAlways || ScenarioChosen(options, k))) kinds[k].types();
}

void ScenarioBuild(ScenarioRun& run) {
  ScenarioOptions& o = run.options;
  // The clamped values are written back to run.options, so the hooks and the caller see the
  // numbers really used.
  o.units = std::clamp(o.units, 0, 2047);
  o.size = std::clamp(o.size, 16, 256);
  run.random.state = o.seed;
  MapHeaderBlockNewMap(gMapHeaderBlock);
  // The game's own random numbers are seeded apart from the script's stream. The product is cut to
  // 32 bits: seed 1 gives 2654435761 and seed 2 gives 1013904226.
  gMapHeaderBlock.gameRandom.seed = static_cast<uint32_t>(o.seed * 2654435761u);
  UnitPoolFresh();
  EffectPoolFresh();
  MapObjectPoolFresh();
  AnimCellsClear();
  MapLayersClear();
  FogGridsClear();
  PlayerSlotsReset();
  gMapProperties = {};
  // The size must be set before the map is filled, because FillRect and BuildMap read it from
  // here.
  gMapProperties.width = gMapProperties.height = o.size;
  gWorldEditorBuild = false;
  gCurrentBuilder = 0;
  gMainBuildingFlag = false;
  // Types come before any unit is placed, since the units are created from them.
  ScenarioTypes(o);
  PathInit(o.size, o.size);
  for (int32_t p = 0; p < 8; ++p) {
    gPlayerSlots.tribes[p] = p % 4;
    gPlayerSlots.resourceA[p] = 1000;
    gPlayerSlots.resourceB[p] = 500;
    // Each player starts with its own bit alone: player 3 gets the mask 8.
    gPlayerSlots.visionMask[p] = 1u << p;
    gMapHeaderBlock.supplyCap[p] = 200;
  }
  const ScenarioKind* main = MainKind(o);
  // On open ground the random map and the roaming units are left out together with their draws,
  // and the kind's place hook supplies the units.
  if (main && main->openGround) {
    FillRect(0, 0, o.size, o.size, kGround);
  } else {
    BuildMap(run.random);
    PlaceUnits(run);
  }
  if (main && main->place) main->place(run);
  RecountPlayerUnits();
  RecountTypeCounts();
  // Additive kinds are placed last, so that they find the units of the main kind or the roaming
  // map already there and counted.
  const std::span<const ScenarioKind> kinds = ScenarioKinds();
  for (size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k].additive && ScenarioChosen(o, k) && kinds[k].place) kinds[k].place(run);
  ScenarioRulesInstall(o);
}

void ScenarioScriptTick(ScenarioRun& run) {
  const std::span<const ScenarioKind> kinds = ScenarioKinds();
  // Additive kinds draw from the shared stream before the main script does, so choosing one also
  // changes the orders given after it.
  for (size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k].additive && ScenarioChosen(run.options, k) && kinds[k].tick) kinds[k].tick(run);
  if (const ScenarioKind* main = MainKind(run.options)) {
    if (main->tick) main->tick(run);
    return;
  }
  if (gMapHeaderBlock.tick % 16 != 0) return;
  ScenarioRandom& r = run.random;
  const uint32_t pixels = static_cast<uint32_t>(gMapProperties.width * MAP_CELL_PIXELS);
  // The unit visited just before, skipped ones and buildings included. It is the target of order
  // 04 below and is 0 for the first unit.
  uint32_t previous = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    // The draw is made only for players' mobile units, and about one in twelve of them gets an
    // order.
    if (u.type >= FIRST_BUILDING_TYPE || u.owner >= 8 || r.Below(12) != 0) {
      previous = unit;
      continue;
    }
    const bool queued = r.Below(4) == 0;
    // Of eight draws one stops the unit, one refers it to the previous unit, one is a short walk
    // of up to 128 pixels on each axis, and five cross the map.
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
      default: {
        // Drawn in this order: y, then x (the committed streams were made so).
        const int32_t y = static_cast<int32_t>(r.Below(pixels));
        const int32_t x = static_cast<int32_t>(r.Below(pixels));
        UnitOrderMove(unit, x, y, queued);
        break;
      }
    }
    previous = unit;
  }
}
