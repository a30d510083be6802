// Decoded presses, drags and right clicks of every work type on an accepted
// map, through the editor's placing, selection, team and location code. Six
// bytes an edit: work type, piece, x and y (map pixels, some off the map).
// One edit writes a member slot and the count of team 1 as a map or trigger
// file may hold them (any number), then selects that team as "Set team" does.
// Whatever the edits, the unit and map-object pools keep sound lists, the
// location count matches the locations in use and every team the editor
// filled holds at most its 64 slots; the sanitizers watch every layer access.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/session/scenario_block.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/app/map_selection.h"
#include "landwright/editor/app/piece_tables.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/fuzz_folder.h"
#include "world/map/cell_passable.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_object_pool.h"
#include "world/state/pool_links.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"

namespace {

constexpr int32_t kCells = 48;

void FreshMap() {
  EmptyWorld(kCells, kCells);
  gWorldEditorBuild = false;
  gScenarioBlock = {};
  gScenarioBlock.playerCount = 2;
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
  for (int32_t t = 0; t < 8; ++t) {
    UnitTypeRecord& type = gUnitTypes[t];
    type.hp = 10;
    type.moveType = t % 5 == 1 ? MOVE_CLASS_LAND : t % 5;
    type.collisionRect[0] = type.collisionRect[1] = -(t + 2);
    type.collisionRect[2] = type.collisionRect[3] = 2 * t + 4;
    type.selectRect[0] = type.selectRect[1] = -8;
    type.selectRect[2] = type.selectRect[3] = 16;
  }
  UnitTypeRecord& main = gUnitTypes[MAIN_BUILDING_TYPE];
  main.unitKind = UNIT_KIND_BUILDING;
  main.moveType = MOVE_CLASS_BUILDING;
  main.gridWidth = main.gridHeight = 3;
  main.hp = 100;
  for (StartLocation& at : gPlayerSlots.startLocations) at = {-1, -1};
  for (int32_t d = 0; d < TILESET_DOODADS; ++d) {
    DoodadRecord& r = gTileset.doodads[d];
    r = {};
    r.beforeLand = r.beforeBuild = 1;
    r.cellCount = d % 4 + 1;
    for (int32_t i = 0; i < r.cellCount; ++i) r.cellX[i] = i - d % 3, r.cellY[i] = d % 2 ? -i : i;
  }
  TriggerBlockReset();
  gTriggerBlock.teams[0].inUse = 1;
  gTriggerBlock.teamCount = 1;
}

// Team 1 as loaded from a file: a member slot takes the four raw bytes.
void LoadTeamMember(int32_t piece, const uint8_t* raw) {
  TriggerTeam& team = gTriggerBlock.teams[1];
  team.inUse = 1;
  int32_t member;
  std::memcpy(&member, raw, 4);
  team.members[(piece * 4 + raw[0]) % TEAM_SLOTS] = member;
  team.memberCount = piece * 5 - 10;
  int32_t x = 0, y = 0;
  SelectTeamUnits(1, x, y);
  if (piece == 15) DeleteSelectedUnits();
}

void Edit(int32_t work, int32_t piece, int32_t x, int32_t y) {
  const int32_t cx = x / 32, cy = y / 32;
  switch (work) {
    case 0: RemoveMisplacedUnits(); break;
    case 1: PressDoodad(cx, cy, piece % 15, DoodadVariant(x)); break;
    case 10:
      if (piece < 5) {
        PressBerry(cx, cy, piece, x * 7 + y);
        break;
      }
      [[fallthrough]];
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
      if (piece >= 14) {
        PressStartLocation(work - 2, cx, cy, START_LOCATION_PIECE + piece % 2);
      } else {
        PressUnit(piece == 13 ? MAIN_BUILDING_TYPE : piece % 8, work == 10 ? 8 : work - 2, x, y);
      }
      break;
    case 11:
      if (piece % 2 == 0) {
        EraseItemAt(x, y);
      } else {
        DropItemAt(piece % 5, x, y);
      }
      break;
    case 12: SelectUnitsIn({x, y, x + piece * 40 - 300, y + piece * 20 - 150}, piece % 2 == 1); break;
    case 13:
      SelectUnitsIn({x - 500, y - 500, x, y}, false);
      if (SelectedUnitCount() < TEAM_SLOTS || piece % 2) SetTeamFromSelection(0);
      if (piece == 15) DeleteSelectedUnits();
      break;
    default: {
      const int32_t slot = LocationAt(x, y);
      if (piece < 6) {
        CreateLocation(x & ~31, y & ~31, "Area");
      } else if (piece < 10) {
        MoveLocation(slot < 0 ? piece : slot, x % 96 - 48, y % 96 - 48);
      } else if (piece < 13) {
        SetLocationCorner2(slot < 0 ? piece : slot, x, y);
      } else {
        DeleteLocation(slot < 0 ? piece : slot);
      }
      (void)HoverLocation(x, y);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshMap();
  for (size_t at = 0; at + 6 <= size && at < 6 * 400; at += 6) {
    if (data[at] % 16 == 15) {
      LoadTeamMember(data[at + 1] % 16, data + at + 2);
      continue;
    }
    const int32_t x = (data[at + 2] | data[at + 3] << 8) % (kCells * 32 + 200) - 100;
    const int32_t y = (data[at + 4] | data[at + 5] << 8) % (kCells * 32 + 200) - 100;
    Edit(data[at] % 16, data[at + 1] % 16, x, y);
  }
  testsupport::FuzzCheck(UnitPoolValidate());
  const uint32_t heads[] = {gMapHeaderBlock.mapObjectActive, gMapHeaderBlock.mapObjectFree};
  const std::span<const uint8_t> objects(reinterpret_cast<const uint8_t*>(gMapObjectPool), sizeof gMapObjectPool);
  testsupport::FuzzCheck(PoolLinksCheck(objects, MAP_OBJECT_POOL_LAYOUT, heads) == PoolLinkFault::None);
  uint32_t inUse = 0;
  for (const TriggerLocation& l : gTriggerBlock.locations) {
    inUse += l.inUse ? 1 : 0;
    testsupport::FuzzCheck(std::memchr(l.name, 0, sizeof l.name) != nullptr);
  }
  testsupport::FuzzCheck(inUse == gTriggerBlock.locationCount);
  const TriggerTeam& edited = gTriggerBlock.teams[0];
  testsupport::FuzzCheck(edited.memberCount >= 0 && edited.memberCount <= TEAM_SLOTS);
  return 0;
}
