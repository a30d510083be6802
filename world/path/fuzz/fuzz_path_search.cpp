// Path searches on arbitrary grids up to the 256-cell edges: the map's size,
// the start, the goal (possibly beyond the map), the searching unit's class
// and flags, then two bits a cell (ground, water, nothing, ground under an
// object) repeated over the map. The search must agree in every output and
// every pick with the plain transcription, stay on the map and within its
// bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/path/path_search.h"
#include "world/path/tests/path_reference.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

std::vector<PathCell> gPicks;
void RecordPick(PathCell c) { gPicks.push_back(c); }

bool Same(const ReferencePathResult& a, const ReferencePathResult& b) {
  return a.next == b.next && a.straight == b.straight && a.goalReplaced == b.goalReplaced && a.goal == b.goal &&
         a.reached == b.reached && a.path == b.path && a.tests == b.tests;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  const int w = data[0] + 1, h = data[1] + 1;
  const PathCell start{data[2] % w, data[3] % h}, goal{data[4], data[5]};
  UnitPoolFresh();
  std::memset(gUnitTypes, 0, sizeof gUnitTypes);
  gUnitTypes[0].moveType = data[6] & 7;
  const uint32_t unit = UnitAlloc();
  UnitAt(unit).type = 0;
  UnitAt(unit).moveFlags = (data[6] >> 3) & 1;

  MapLayersClear();
  FogGridsClear();
  gMapProperties.width = w;
  gMapProperties.height = h;
  PathInit(w, h);
  const uint8_t* cells = data + 7;
  const size_t bits = (size - 7) * 8;
  for (int i = 0; i < w * h; ++i) {
    uint32_t kind = 0;
    if (bits > 0) {
      const size_t at = (static_cast<size_t>(i) * 2) % bits;
      kind = (cells[at / 8] >> (at % 8)) & 3;
    }
    const int index = MapCellIndex(i % w, i / w);
    gMapTerrain[index] = kind == 1 ? TERRAIN_WATER_PASSABLE : kind == 2 ? 0 : TERRAIN_GROUND_PASSABLE;
    if (kind == 3) gMapObjects[index] = OBJECT_KIND_RESOURCE << 8;
  }

  const ReferencePathResult ref = ReferencePathFind(unit, start, goal);
  gPicks.clear();
  gPathPickObserver = RecordPick;
  PathFind(unit, start, goal);
  gPathPickObserver = nullptr;
  const ReferencePathResult got = LastPathSearch();
  testsupport::FuzzCheck(Same(got, ref));
  testsupport::FuzzCheck(gPicks == ref.picks);

  testsupport::FuzzCheck(got.tests <= gPathSearch.testLimit + 8);
  testsupport::FuzzCheck(got.path.size() <= static_cast<size_t>(PATH_LENGTH_LIMIT));
  PathCell previous = got.goal;
  for (const PathCell& c : got.path) {
    testsupport::FuzzCheck(c.x >= 0 && c.y >= 0 && c.x < w && c.y < h);
    testsupport::FuzzCheck(std::abs(c.x - previous.x) <= 1 && std::abs(c.y - previous.y) <= 1);
    previous = c;
  }
  if (!got.path.empty()) testsupport::FuzzCheck(got.path.back() == start);
  return 0;
}
