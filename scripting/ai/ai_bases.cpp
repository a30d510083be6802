/*
 * Keeps each computer player's list of main buildings together with the resources around them.
 * AiScanBases rebuilds the list from the live units, and AiRegisterNewBase appends a single
 * newcomer. Both go through AddBase, which gets its figures from AiBaseResourceScan and, beneath
 * it, AiResourceScan. A base's place in the list is also its index in the resource arrays.
 */
#include "scripting/ai/ai_bases.h"

#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/state/map_header_block.h"
#include "world/targeting/approx_distance.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kResourceEmpty = 2;

bool IsPlayersMainBuilding(const UnitRecord& u, int p) {
  return u.owner == static_cast<uint32_t>(p) && IsMainBuildingType(static_cast<int32_t>(u.type));
}

// Takes `unit` as base `baseCount` of the player with what lies around it.
void AddBase(int p, uint32_t unit) {
  AiState& s = gAiState;
  // Callers must have checked that baseCount is below AI_BASES, as it is the index written to.
  const int i = s.baseCount[p];
  const AiResourceFind find = AiBaseResourceScan(unit);
  s.bases[p][i] = unit;
  s.resourcePoints[p][i] = find.nearest;
  // Cells and total keep the highest figure seen at this index, so a later scan that finds less
  // doesn't lower them.
  if (find.cells > s.resourceCells[p][i]) s.resourceCells[p][i] = find.cells;
  if (find.amount > s.resourceTotal[p][i]) s.resourceTotal[p][i] = find.amount;
  if (find.amount == 0) s.baseFlags[p][i] |= kResourceEmpty;
  ++s.baseCount[p];
}

}  // namespace

void AiResourceScan(AiPoint centre, AiResourceFind& find) {
  // No distance is below 0, so find must come in with nearest.x at -1 for the first resource cell
  // to be taken.
  int32_t best = 0;
  // The window is 30 by 30 cells, from 15 before the centre to 14 after it.
  for (int32_t y = centre.y - 15; y < centre.y + 15; ++y)
    for (int32_t x = centre.x - 15; x < centre.x + 15; ++x) {
      if (!MapInBounds(x, y)) continue;
      const uint32_t cell = gMapObjects[MapCellIndex(x, y)];
      if (ObjectKind(cell) != OBJECT_KIND_RESOURCE || (cell & OBJECT_RIGHT_CELL) != 0) continue;
      ++find.cells;
      find.amount += ObjectAmount(cell);
      const int32_t d = ApproxDistance(x - centre.x, y - centre.y);
      if (find.nearest.x == -1 || d < best) {
        best = d;
        find.nearest = AiPoint{x, y};
      }
    }
}

AiResourceFind AiBaseResourceScan(uint32_t building) {
  AiResourceFind find;
  const UnitRecord& b = UnitAt(building);
  if (b.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return find;
  const UnitTypeRecord& t = gUnitTypes[b.type];
  AiResourceScan(AiPoint{(b.x + t.exitX) / MAP_CELL_PIXELS, (b.y + t.exitY) / MAP_CELL_PIXELS}, find);
  return find;
}

void AiScanBases(int p) {
  if (p < 0 || p >= AI_PLAYER_COUNT) return;
  gAiState.baseCount[p] = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && gAiState.baseCount[p] < AI_BASES; u = UnitAt(u).next)
    if (IsPlayersMainBuilding(UnitAt(u), p)) AddBase(p, u);
}

bool AiRegisterNewBase(int p) {
  if (p < 0 || p >= AI_PLAYER_COUNT) return false;
  AiState& s = gAiState;
  if (s.baseCount[p] < 0) s.baseCount[p] = 0;
  if (s.baseCount[p] >= AI_BASES) return false;
  // Adds at most one base per call, behind the known ones, whose indices stay as they are.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    if (!IsPlayersMainBuilding(UnitAt(u), p)) continue;
    bool known = false;
    for (int i = 0; i < s.baseCount[p]; ++i) known = known || s.bases[p][i] == u;
    if (known) continue;
    AddBase(p, u);
    return true;
  }
  return false;
}
