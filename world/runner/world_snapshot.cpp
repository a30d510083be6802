/*
 * Turns a running scenario into a flat string of bytes and back: a tag, then the raw memory of
 * each block that Blocks lists. Taking and restoring walk the same list, so its order and sizes
 * are the format. Restoring overwrites the live world before it checks the pools, and then sets up
 * what the bytes do not hold. The file functions only wrap the two in reading and writing.
 */
#include "world/runner/world_snapshot.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "world/effects/effect_pool.h"
#include "world/effects/effect_pool_file.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"
#include "world/path/path_search.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_placement.h"

namespace {

constexpr char kMagic[8] = {'F', 'W', 'R', 'U', 'N', 'S', 'N', '1'};

// The values that live outside the blocks, gathered so that they travel as a block too. They are
// copied as raw bytes, so a member that owns memory, such as a string, would save only a pointer.
struct Values {
  ScenarioOptions options;
  uint64_t random;
  uint32_t spawnHeight;
  uint32_t currentBuilder;
  uint8_t mainBuildingFlag;
};

struct Block {
  void* data;
  size_t size;
};

// The blocks point at the memory itself, so v must outlive the list. It stays first, because
// restoring reads it straight after the tag.
std::vector<Block> Blocks(Values& v) {
  return {{&v, sizeof v},
          {&gMapHeaderBlock, sizeof gMapHeaderBlock},
          {&gMapProperties, sizeof gMapProperties},
          {&gPlayerSlots, sizeof gPlayerSlots},
          {gUnitPool, sizeof gUnitPool},
          {gEffectPool, sizeof gEffectPool},
          {gMapObjectPool, sizeof gMapObjectPool},
          {gMapTerrain, MAP_LAYER_BYTES},
          {gMapBrushes, MAP_LAYER_BYTES},
          {gMapObjects, MAP_LAYER_BYTES},
          {gMapSeenObjects, MAP_LAYER_BYTES},
          {gFogGrid1, MAP_LAYER_BYTES},
          {gFogGrid2, MAP_LAYER_BYTES},
          {gFogGrid3, MAP_LAYER_BYTES}};
}

}  // namespace

std::vector<char> WorldSnapshotTake(const ScenarioRun& run) {
  Values v{};
  v.options = run.options;
  v.random = run.random.state;
  v.spawnHeight = gSpawnHeight;
  v.currentBuilder = gCurrentBuilder;
  v.mainBuildingFlag = gMainBuildingFlag ? 1 : 0;
  std::vector<char> bytes(kMagic, kMagic + sizeof kMagic);
  size_t total = sizeof kMagic;
  for (const Block& b : Blocks(v)) total += b.size;
  bytes.reserve(total);
  for (const Block& b : Blocks(v)) {
    const char* from = static_cast<const char*>(b.data);
    bytes.insert(bytes.end(), from, from + b.size);
  }
  return bytes;
}

bool WorldSnapshotRestore(std::span<const char> bytes, ScenarioRun& run, std::string& error) {
  Values v{};
  size_t expected = sizeof kMagic;
  for (const Block& b : Blocks(v)) expected += b.size;
  // The size is compared first, so the tag is never read from an input too short to hold it.
  if (bytes.size() != expected || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a world snapshot of this build's layout";
    return false;
  }
  // The seed's types first (they live outside the snapshot), then the blocks.
  std::memcpy(&v, bytes.data() + sizeof kMagic, sizeof v);
  ScenarioTypes(v.options);
  size_t at = sizeof kMagic;
  // This starts with v again and loads the same bytes into it.
  for (const Block& b : Blocks(v)) {
    // From here on the world is overwritten; a later failure leaves the rejected contents in it.
    std::memcpy(b.data, bytes.data() + at, b.size);
    at += b.size;
  }
  UnitPoolReplaced();
  EffectPoolReplaced();
  static std::vector<uint8_t> objects(MAP_OBJECT_POOL_BYTES);  // reused: the fuzzers restore per input
  // The pool is written out as bytes, the form the check below takes. The shared buffer rules out
  // two restores at once.
  MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES>(objects.data(), MAP_OBJECT_POOL_BYTES));
  if (gMapProperties.width < 16 || gMapProperties.width > 256 || gMapProperties.height != gMapProperties.width ||
      !UnitPoolValidate() ||
      !EffectPoolValidate({reinterpret_cast<const uint8_t*>(gEffectPool), sizeof gEffectPool},
                          gMapHeaderBlock.effectActive, gMapHeaderBlock.effectFree) ||
      !MapObjectPoolCheck(objects, gMapHeaderBlock.mapObjectActive, gMapHeaderBlock.mapObjectFree)) {
    error = "the snapshot's map size, unit pool, effect pool or map-object pool is broken";
    return false;
  }
  // The run is touched only after the checks have passed, so a failed restore leaves it as it was.
  run.options = v.options;
  ScenarioRulesInstall(run.options);
  run.random.state = v.random;
  gSpawnHeight = v.spawnHeight;
  gCurrentBuilder = v.currentBuilder;
  gMainBuildingFlag = v.mainBuildingFlag != 0;
  // Needs the map size that the blocks have just brought in.
  PathInit(gMapProperties.width, gMapProperties.height);
  RecountPlayerUnits();
  return true;
}

bool WorldSnapshotWrite(const std::string& path, const ScenarioRun& run, std::string& error) {
  const std::vector<char> bytes = WorldSnapshotTake(run);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Pushes buffered bytes out, so that a failed write shows in the test below.
  out.flush();
  if (!out) {
    error = path + ": cannot write the snapshot";
    return false;
  }
  return true;
}

bool WorldSnapshotRead(const std::string& path, ScenarioRun& run, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the snapshot";
    return false;
  }
  // The extra parentheses keep this from being read as a function declaration.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (!WorldSnapshotRestore(bytes, run, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}
