// A small running world for the container's tests, fuzzer and benchmarks,
// containers read back into members (and rebuilt from them, broken as a test
// needs), and one hash of everything a load may change.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "game/session/map_members.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/game_state_flags.h"
#include "game/session/unit_names.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/effects/effect_pool.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_object_pool.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

namespace maptest {

// A world of `width` x `height` cells with three players, `units` units (the
// newest named and dying), patterned layers and fog, a running tick
// and generators, and every module's container state at its defaults.
inline void MapTestWorld(int32_t width = 64, int32_t height = 48, int32_t units = 6) {
  MapHeaderBlockNewMap(gMapHeaderBlock);
  UnitPoolFresh();
  std::memset(gUnitTypes, 0, sizeof gUnitTypes);
  gMapProperties = {};
  std::strcpy(gMapProperties.title, "Test map");
  std::strcpy(gMapProperties.description, "Three players by a river.");
  gMapProperties.tileSet = 2;
  gMapProperties.width = width;
  gMapProperties.height = height;
  gScenarioBlock = {};
  gScenarioBlock.playerCount = 3;
  std::strcpy(gScenarioBlock.objectives, "Hold the ford.");
  gScenarioBlock.winConditions = 1;
  PlayerSlotsReset();
  gPlayerSlots.userPlayer = 1;
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    gPlayerSlots.tribes[p] = p % 4;
    gPlayerSlots.types[p] = p < 3 ? (p == 1 ? 0 : 1) : 20;
    gPlayerSlots.resourceA[p] = 500 + static_cast<uint32_t>(p);
    gPlayerSlots.startLocations[p] = p < 3 ? StartLocation{32 * (4 + 8 * p), 32 * (6 + 4 * p)} : StartLocation{-1, 0};
    gPlayerSlots.allianceMask[p] = 1u << p;
    gPlayerSlots.visionMask[p] = 1u << p;
    std::snprintf(gPlayerSlots.names[p], sizeof gPlayerSlots.names[p], "Player %d", p + 1);
  }
  std::memset(gUnitAvailabilityTable, 1, sizeof gUnitAvailabilityTable);
  MapLayersClear();
  FogGridsClear();
  for (uint32_t i = 0; i < static_cast<uint32_t>(MAP_LAYER_WORDS); ++i) {
    const uint32_t x = i % MAP_MAX_CELLS, y = i / MAP_MAX_CELLS;
    if (x >= static_cast<uint32_t>(width) || y >= static_cast<uint32_t>(height)) continue;
    gMapTerrain[i] = (x * 7 + y * 13) % 6 * 0x41041u | TERRAIN_GROUND_PASSABLE;
    gMapBrushes[i] = (x + y) % 5;
    gMapObjects[i] = (x * y) % 97 == 3 ? 0x103u : 0;
    gMapSeenObjects[i] = gMapObjects[i] & (y % 2 ? ~0u : 0u);
    gFogGrid1[i] = x < 20 ? FOG_EXPLORED | FOG_VISIBLE : 0;
    gFogGrid2[i] = x < 24 ? FOG_EXPLORED : 0;
    gFogGrid3[i] = x < 20 ? 0x20002u : 0;
  }
  gMapHeaderBlock.tick = 1234;
  gMapHeaderBlock.frameCount = 4321;
  gMapHeaderBlock.gameRandom = {7, 12345, 17};
  gMapHeaderBlock.localRandom = {3, 5};
  gMapHeaderBlock.viewX = 320;
  gMapHeaderBlock.viewY = 96;
  gMapHeaderBlock.minimapWidth = 115;
  gMapHeaderBlock.minimapHeight = 115;
  uint32_t last = 0;
  for (int32_t n = 0; n < units; ++n) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = static_cast<uint32_t>(n % 3 == 2 ? 96 + n % 20 : n % 40);
    r.owner = static_cast<uint32_t>(n % 3);
    r.x = 48 + 32 * (n % 50);
    r.y = 80 + 32 * (n / 50 % 40);
    r.hp = 40 + n;
    last = u;
  }
  if (units > 1) {
    UnitAt(gMapHeaderBlock.unitLive).nameIndex = UnitNameAdd("Captain Rook");
    UnitToDying(last);
  }
  RecountPlayerUnits();  // the counts a running game keeps
  RecountTypeCounts();
  MapMemberOwnersReset();
  OverridesAlloc(OverrideCounts{});
  gRoomSettings = {};
  gLocalGame = 0;
  gAlliedVictoryMask = 0;
  gCurrentMap = {};
  gSetupData.fogOption = 0;
}

// A container's members as stored: name, method and unpacked bytes.
inline std::vector<archive_test::Member> ReadMembers(std::string_view path) {
  std::vector<archive_test::Member> members;
  uint32_t stored = 0, unpacked = 0;
  if (!ArchiveEntrySizes(path, 0, &stored, &unpacked)) return members;
  const uint32_t count = gArchiveReader.Header().usedCount;
  for (uint32_t i = 0; i < count; ++i) {
    const std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(path, i, 0);
    const ArchiveEntry& e = gArchiveReader.Entry();
    members.push_back({std::string(ArchiveEntryNameOf(e)), e.method,
                       bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), e.unpackedSize) : std::string()});
  }
  return members;
}

inline std::string BuildContainer(const std::vector<archive_test::Member>& members) {
  return archive_test::BuildArchive(MAP_MEMBER_GROWTH, members);
}

// The hash reads only the world's own arrays: the address sanitizer, which
// would check every step through a call, and the fuzzers' coverage probes,
// which would trace every turn of its loop, are left out of it.
#if defined(__clang__)
#define MAPTEST_HASH_UNPROBED __attribute__((no_sanitize("address", "coverage")))
#else
#define MAPTEST_HASH_UNPROBED __attribute__((no_sanitize("address")))
#endif

// A 64-bit FNV-1a hash over byte ranges, eight bytes a step in four
// independent lanes (the world is megabytes, hashed on every fuzzer input, and
// one chain of multiplies waits on each step in turn).
class Hash {
 public:
  MAPTEST_HASH_UNPROBED Hash& Add(const void* bytes, size_t count) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
      uint64_t w[4];
      std::memcpy(w, b + i, 32);
      for (int k = 0; k < 4; ++k) lanes_[k] = (lanes_[k] ^ w[k]) * kPrime;
    }
    for (; i + 8 <= count; i += 8) {
      uint64_t w;
      std::memcpy(&w, b + i, 8);
      lanes_[0] = (lanes_[0] ^ w) * kPrime;
    }
    for (; i < count; ++i) lanes_[0] = (lanes_[0] ^ b[i]) * kPrime;
    return *this;
  }
  Hash& Add(std::string_view s) { return Add(s.data(), s.size()); }
  template <class T>
  Hash& AddVector(const std::vector<T>& v) {
    return Add(v.data(), v.size() * sizeof(T));
  }
  uint64_t Value() const {
    uint64_t value = lanes_[0];
    for (int k = 1; k < 4; ++k) value = (value ^ lanes_[k]) * kPrime;
    return value;
  }

 private:
  static constexpr uint64_t kPrime = 0x100000001B3ull;
  uint64_t lanes_[4] = {0xCBF29CE484222325ull, 0xCBF29CE484222325ull ^ 1, 0xCBF29CE484222325ull ^ 2,
                        0xCBF29CE484222325ull ^ 3};
};

// Everything a load may change, as byte ranges: the blocks, the kept
// members, the override tables and forces, the tile set and the stores, the
// current map and the session words.
inline std::vector<std::string_view> WorldBytes() {
  std::vector<std::string_view> bytes;
  const auto add = [&bytes](const void* at, size_t count) { bytes.emplace_back(static_cast<const char*>(at), count); };
  const auto addVector = [&add](const auto& v) { add(v.data(), v.size() * sizeof v[0]); };
  add(&gMapHeaderBlock, sizeof gMapHeaderBlock);
  add(&gMapProperties, sizeof gMapProperties);
  add(&gScenarioBlock, sizeof gScenarioBlock);
  add(&gPlayerSlots, sizeof gPlayerSlots);
  add(gUnitAvailabilityTable, sizeof gUnitAvailabilityTable);
  add(gUnitPool, sizeof gUnitPool);
  for (const uint32_t* layer : {gMapTerrain, gMapBrushes, gMapObjects, gMapSeenObjects, gFogGrid1, gFogGrid2, gFogGrid3})
    add(layer, MAP_LAYER_BYTES);
  for (uint32_t m : {MAP_MEMBER_TRIGGERS, MAP_MEMBER_AVATARS, MAP_MEMBER_AI}) bytes.push_back(MapKeptBlock(m));
  add(gEffectPool, sizeof gEffectPool);
  add(gMapObjectPool, sizeof gMapObjectPool);
  addVector(gOverrides.forces.working);
  addVector(gOverrides.units.working);
  addVector(gOverrides.upgrades.working);
  addVector(gOverrides.weapons.working);
  addVector(gOverrides.magic.working);
  add(gForces, sizeof gForces);
  add(&gTileset.set, sizeof gTileset.set);
  add(&gTileset.tileCount, sizeof gTileset.tileCount);
  add(&gSpriteStore.count, sizeof gSpriteStore.count);
  add(&gPaletteStore.count, sizeof gPaletteStore.count);
  bytes.push_back(gCurrentMap.path);
  add(&gCurrentMap.first, sizeof gCurrentMap.first);
  add(&gRoomSettings, sizeof gRoomSettings);
  add(&gLocalGame, sizeof gLocalGame);
  add(&gAlliedVictoryMask, sizeof gAlliedVictoryMask);
  add(&gSetupData.fogOption, sizeof gSetupData.fogOption);
  return bytes;
}

inline uint64_t WorldHash() {
  Hash h;
  for (std::string_view b : WorldBytes()) h.Add(b);
  return h.Value();
}

// Tile set calls that only say they were made (most tests have no tile-set
// archive).
inline void FakeTileset() {
  gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  gMapContainerHooks.tilesetCommit = [] {};
}

}  // namespace maptest
