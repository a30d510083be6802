/*
 * Sets up and scripts a small economy with one base in each quarter of the map. EconomyTypes fills
 * the unit type and upgrade tables, EconomyPlaceBases then creates buildings and units from them,
 * and EconomyScriptTick gives orders to units that have nothing to do. Every random choice here is
 * drawn from the run's one random stream, so an added, dropped or reordered draw changes
 * everything that follows for the same seed.
 */
#include "world/runner/economy_scenario.h"

#include <algorithm>
#include <cstring>

#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr uint32_t kEconomyOrdersEvery = 8;
// Cell k of a field lies k % 4 columns across and k / 4 rows down. EconomyPlaceBases and
// WorkerOrder both count on this layout.
constexpr int32_t kFieldCells = 12;
// Placing adds a draw of 0 to 199, so a cell starts with 300 to 499.
constexpr uint32_t kFieldAmount = 300;
constexpr uint32_t kMayBeCarried = 4;  // the type's target flag


// The corner cell of player p's base: the four quarters of the map.
MapPoint BaseCell(int32_t p) {
  // The width serves for both axes, so the map must be square. At width 64, half is 32 and players
  // 0 to 3 get (4, 4), (36, 4), (4, 36) and (36, 36).
  const int32_t half = gMapProperties.width / 2;
  return {(p % 2) * half + 4, (p / 2) * half + 4};
}

// Puts a unit at full health 8 pixels inside the corner of the cell. When UnitCreate returns 0 the
// unit is left out silently, so a base can start without it.
void Enter(int32_t type, int32_t p, int32_t cx, int32_t cy) {
  MapHeightProbe(cx, cy);
  const uint32_t unit = UnitCreate(type, p, cx * MAP_CELL_PIXELS + 8, cy * MAP_CELL_PIXELS + 8);
  if (unit == 0) return;
  UnitEnterWorld(unit);
  UnitAt(unit).hp = UnitAt(unit).maxHp;
}

// The first live unit of `type` of player p, 0 when none.
uint32_t FirstOf(int32_t type, uint32_t p) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).type == static_cast<uint32_t>(type) && UnitAt(u).owner == p && !(UnitAt(u).life & LIFE_DEAD)) return u;
  return 0;
}

// An idle state is not enough: the unit may already hold a pending or queued order, and the script
// must not give it another on top.
bool Idle(const UnitRecord& u) {
  return (u.state & STATE_CODE_MASK) == STATE_IDLE && u.pending.code == 0 && u.queueCount == 0 && !(u.life & LIFE_DEAD);
}

// A damaged finished or unfinished building of player p, 0 when none.
uint32_t Damaged(uint32_t p) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner == p && r.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE) && r.hp < r.maxHp && !(r.life & LIFE_DEAD))
      return u;
  }
  return 0;
}

// Trains `type` at the building when the owner can pay, paying as the
// command layer does.
void Train(uint32_t building, int32_t type) {
  const UnitRecord& b = UnitAt(building);
  int32_t reason = 0;
  // Nothing below checks the balance again, so this test has to pass before the costs are taken
  // off.
  if (!PlayerCanAffordUnit(type, static_cast<int32_t>(b.owner), reason)) return;
  gPlayerSlots.resourceA[b.owner] -= static_cast<uint32_t>(gUnitTypes[type].berryCost);
  gPlayerSlots.resourceB[b.owner] -= static_cast<uint32_t>(gUnitTypes[type].waterCost);
  UnitOrderTrain(building, static_cast<uint32_t>(type), false);
}

// One draw in ten builds a farm, one repairs, one boards the transport and seven gather. A repair
// with nothing damaged falls through to boarding, and boarding without a transport falls through
// to gathering, so gathering can rise to nine in ten.
void WorkerOrder(ScenarioRandom& r, uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const MapPoint base = BaseCell(static_cast<int32_t>(u.owner));
  switch (r.Below(10)) {
    case 0: {
      // Farm sites start six rows down, clear of the field in rows 0 to 2 and the barracks at row
      // 4. The declarators run left to right, so x is drawn before y.
      const int32_t cx = base.x + static_cast<int32_t>(r.Below(12)), cy = base.y + 6 + static_cast<int32_t>(r.Below(6));
      UnitOrderBuild(unit, ECONOMY_FARM - FIRST_BUILDING_TYPE, cx * MAP_CELL_PIXELS, cy * MAP_CELL_PIXELS, false);
      break;
    }
    case 1:
      if (const uint32_t d = Damaged(u.owner)) {
        UnitIssueOrder03(unit, d, false);
        break;
      }
      [[fallthrough]];
    case 2:
      // The remote worker is never sent to the transport; for it this case ends in gathering.
      if (u.type != static_cast<uint32_t>(REMOTE_WORKER_TYPE)) {
        if (const uint32_t t = FirstOf(ECONOMY_TRANSPORT, u.owner)) {
          UnitIssueOrder10(unit, t, false);
          break;
        }
      }
      [[fallthrough]];
    default: {
      // For k = 7 the target is column 3, row 1 of the field, the cell (base.x + 11, base.y + 1).
      // The 4 added pixels keep the point inside that cell.
      const int32_t k = static_cast<int32_t>(r.Below(kFieldCells));
      UnitIssueOrder07(unit, (base.x + 8 + k % 4) * MAP_CELL_PIXELS + 4, (base.y + k / 4) * MAP_CELL_PIXELS + 4, false);
      break;
    }
  }
}

}  // namespace

// Sets no waterCost: that stays as the table had it, zero once ScenarioTypes has cleared it,
// unless the caller sets it afterwards as the farm does.
void EconomyBuildingType(int32_t type, uint32_t hp, int32_t supply, int32_t buildTime, int32_t costA) {
  UnitTypeRecord& t = gUnitTypes[type];
  t.version = UNIT_TYPE_VERSION;
  t.unitKind = UNIT_KIND_BUILDING;
  t.moveType = MOVE_CLASS_BUILDING;
  t.hp = hp;
  t.foodUsed = supply;
  t.buildTime = buildTime;
  t.berryCost = costA;
  t.selfHeal = 1;
  t.gridWidth = t.gridHeight = 2;
  // 64 pixels are two cells of 32, matching the 2 x 2 grid. The exit at y 80 is then 16 pixels
  // under the lower edge.
  const int32_t box[4] = {0, 0, 64, 64};
  std::memcpy(t.collisionRect, box, sizeof box);
  std::memcpy(t.selectRect, box, sizeof box);
  t.exitX = 16;
  t.exitY = 80;
  t.aniLength[11] = 6;  // the work animation
}

// Must run after the type table is cleared, since flags are added with |= and unset fields are
// taken as zero. The casters' battle uses type numbers 20 to 22 too, so the table can hold just
// one of the two sets.
void EconomyTypes() {
  ScenarioWalkerType(ECONOMY_WORKER, MOVE_CLASS_LAND, 2, 8, 8);
  ScenarioWalkerType(REMOTE_WORKER_TYPE, MOVE_CLASS_LAND, 2, 8, 8);
  ScenarioWalkerType(ECONOMY_SOLDIER, MOVE_CLASS_LAND, 2, 8, 8);
  ScenarioWalkerType(ECONOMY_TRANSPORT, MOVE_CLASS_LAND, 3, 6, 10);
  for (int32_t t : {ECONOMY_WORKER, static_cast<int32_t>(REMOTE_WORKER_TYPE)}) {
    UnitTypeRecord& w = gUnitTypes[t];
    w.aniLength[4] = 16;  // harvest
    w.aniLength[9] = 8;   // repair
    w.buildTime = 90;
    w.berryCost = 40;
    w.waterCost = 0;
    w.transportSlots = 1;
    w.targetFlags |= kMayBeCarried;
  }
  UnitTypeRecord& remote = gUnitTypes[REMOTE_WORKER_TYPE];
  remote.sight = 192;
  remote.groundRange = 192;
  remote.attackPoints[0] = 4;
  gUnitTypes[ECONOMY_SOLDIER].buildTime = 120;
  gUnitTypes[ECONOMY_SOLDIER].foodUsed = 2;
  gUnitTypes[ECONOMY_SOLDIER].transportSlots = 2;
  gUnitTypes[ECONOMY_SOLDIER].targetFlags |= kMayBeCarried;
  UnitTypeRecord& carrier = gUnitTypes[ECONOMY_TRANSPORT];
  carrier.commandFlags |= ABILITY_TRANSPORT;
  carrier.transportSlots = 4;
  carrier.exitY = 24;
  EconomyBuildingType(ECONOMY_MAIN, 1000, 10, 600, 400);
  EconomyBuildingType(ECONOMY_FARM, 300, 8, 160, 60);
  gUnitTypes[ECONOMY_FARM].waterCost = 10;  // repairs take both resources
  EconomyBuildingType(ECONOMY_BARRACKS, 600, 0, 300, 150);
  EconomyBuildingType(ECONOMY_LAB, 500, 0, 300, 150);
  UpgradeTableReset();
  // The count is one past the highest index in use, so that upgrade 10 lies within it.
  gUpgradeCount = ECONOMY_UPGRADE + 1;
  UpgradeRecord& up = gUpgradeTable[ECONOMY_UPGRADE];
  std::strcpy(up.name, "Sharper tools");
  up.maxLevel = 3;
  up.unitCount = 1;
  up.unitTypes[0] = ECONOMY_WORKER;
  up.formulas[UPGRADE_FORMULA_TIME] = {150, 1, 50, 0, {}};
  up.formulas[UPGRADE_FORMULA_COST_A] = {100, 1, 50, 0, {}};
  up.formulas[UPGRADE_FORMULA_COST_B] = {40, 0, 0, 0, {}};
}

void EconomyPlaceBases(ScenarioRun& run) {
  ScenarioRandom& r = run.random;
  // The share per player is held between 2 and 60: 100 units give 25 workers each, while 3 units
  // still give 2 each, 8 in all.
  const int32_t workers = std::clamp(run.options.units / ECONOMY_PLAYERS, 2, 60);
  for (int32_t p = 0; p < ECONOMY_PLAYERS; ++p) {
    const MapPoint base = BaseCell(p);
    for (int32_t k = 0; k < kFieldCells; ++k)
      gMapObjects[MapCellIndex(base.x + 8 + k % 4, base.y + k / 4)] =
          (static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8) | ((kFieldAmount + r.Below(200)) << OBJECT_AMOUNT_SHIFT);
    Enter(ECONOMY_MAIN, p, base.x, base.y);
    Enter(ECONOMY_BARRACKS, p, base.x, base.y + 4);
    Enter(ECONOMY_LAB, p, base.x + 4, base.y + 4);
    // Up to 60 workers are aimed at 12 cells, four columns by three rows, so starting cells
    // repeat.
    for (int32_t i = 0; i < workers; ++i)
      Enter(ECONOMY_WORKER, p, base.x + 3 + i % 4, base.y + 1 + static_cast<int32_t>(r.Below(3)));
    Enter(REMOTE_WORKER_TYPE, p, base.x + 2, base.y + 3);
    Enter(ECONOMY_TRANSPORT, p, base.x + 6, base.y + 3);
  }
}

void EconomyScriptTick(ScenarioRun& run) {
  const uint32_t tick = gMapHeaderBlock.tick;
  if (tick % kEconomyOrdersEvery != 0) return;
  ScenarioRandom& r = run.random;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    UnitRecord& u = UnitAt(unit);
    // The draw stands last so that busy units and other owners use up no random numbers. About one
    // idle unit in three acts on a pass.
    if (u.owner >= static_cast<uint32_t>(ECONOMY_PLAYERS) || !Idle(u) || r.Below(3) != 0) continue;
    const MapPoint base = BaseCell(static_cast<int32_t>(u.owner));
    switch (u.type) {
      case ECONOMY_WORKER:
      case REMOTE_WORKER_TYPE: WorkerOrder(r, unit); break;
      case ECONOMY_SOLDIER: {
        // Drawn in this order: y, then x (the committed streams were made so).
        const int32_t y = (base.y + 8 + static_cast<int32_t>(r.Below(6))) * MAP_CELL_PIXELS;
        const int32_t x = (base.x + static_cast<int32_t>(r.Below(14))) * MAP_CELL_PIXELS;
        UnitOrderMove(unit, x, y, false);
        break;
      }
      case ECONOMY_TRANSPORT:
        // An empty transport draws nothing and waits where it is for workers to board.
        if (u.carry > 0) {
          // Drawn in this order: y, then x.
          const int32_t y = (base.y + 10 + static_cast<int32_t>(r.Below(4))) * MAP_CELL_PIXELS;
          const int32_t x = (base.x + static_cast<int32_t>(r.Below(12))) * MAP_CELL_PIXELS;
          UnitIssueOrder36(unit, x, y, false);
        }
        break;
      case ECONOMY_MAIN: Train(unit, ECONOMY_WORKER); break;
      case ECONOMY_BARRACKS: Train(unit, ECONOMY_SOLDIER); break;
      case ECONOMY_LAB:
        // UpgradePay runs only once the upgrade is available, and the research order follows only
        // when the payment succeeded.
        if (UpgradeAvailability(ECONOMY_UPGRADE, static_cast<int32_t>(u.owner)) == UPGRADE_AVAILABLE &&
            UpgradePay(ECONOMY_UPGRADE, static_cast<int32_t>(u.owner)))
          UnitOrderResearch(unit, ECONOMY_UPGRADE, false);
        break;
      default: break;
    }
  }
  // Wear and second thoughts: a building takes damage, a farm under
  // construction is cancelled by its owner.
  if (tick % 64 == 0) {
    // This part sits behind the 8-tick test above, so its period of 64 has to stay a multiple of
    // kEconomyOrdersEvery.
    const uint32_t p = r.Below(ECONOMY_PLAYERS);
    for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
      UnitRecord& b = UnitAt(unit);
      if (b.owner != p || b.type < static_cast<uint32_t>(FIRST_BUILDING_TYPE) || (b.life & LIFE_DEAD)) continue;
      // A building under construction has 1 in bag[0]. If its draw fails it is left alone, because
      // the damage branch asks for another value there.
      if (b.bag[0] == 1 && r.Below(4) == 0) {
        b.carry = 1;
        UnitKill(unit);
      } else if (b.bag[0] != 1 && r.Below(2) == 0) {
        // Wear takes a quarter of maxHp but never kills: with maxHp 300, hp goes 300, 225, 150, 75
        // and then stays at 1.
        b.hp = std::max(1, b.hp - b.maxHp / 4);
      }
    }
  }
}
