// The sample maps of the content set, opened the way the game opens them:
// loaded whole by the map container's loader, checked cell by cell against
// the rules they were placed by, started as a game, and their start areas
// drawn by the terrain drawing in both pixel layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/tests/content_map_tables.h"
#include "w95_lib/members/content_members.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "game/session/map_members.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/session/victory_check.h"
#include "game/shell/setup/setup_data.h"
#include "platform/cp949/cp949.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/golden.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/map/terrain_draw.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_object_pool.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"
#include "world/orders/order_requests.h"
#include "world/update/world_update.h"
#include "world/units/sorted_unit_list.h"
#include "world/upgrades/upgrade_table.h"
#include "testsupport/checkout_paths.h"

namespace {

struct SampleMap;
void PrintTo(const SampleMap& map, std::ostream* out);

struct SampleMap {
  const char* file;
  const char* name;  // of the golden pictures
  int32_t players;
  uint64_t fileTime;  // the time its source gives (UTC), as a file time
  std::vector<uint32_t> forces;  // members of forces 0-3
};

void PrintTo(const SampleMap& map, std::ostream* out) { *out << map.file; }

const SampleMap kMaps[] = {
    {content::kTwoPlayerMap, "ford", 2, 134169174000000000ull, {0x01, 0x02, 0, 0}},        // 2026-03-02 09:30:00
    {content::kEightPlayerMap, "octagon", 8, 134169201000000000ull, {0x03, 0x0C, 0x30, 0xC0}},  // 2026-03-02 10:15:00
};

constexpr int kCells = 256;
constexpr int kDir[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

uint32_t Terrain(int x, int y) { return gMapTerrain[MapCellIndex(x, y)]; }
uint32_t Object(int x, int y) { return gMapObjects[MapCellIndex(x, y)]; }
bool HasWater(uint32_t cell) {
  for (int i = 0; i < 6; ++i)
    if (TerrainCode(cell, i) == TERRAIN_CODE_WATER) return true;
  return false;
}
bool IsLand(uint32_t cell) {
  return (cell & (TERRAIN_GROUND_PASSABLE | TERRAIN_WATER_PASSABLE | TERRAIN_BUILDABLE)) ==
         (TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE);
}

// The tables a map load checks its members against, loaded once as the game
// loads them at boot (without sounds).
class MapsTest : public ::testing::TestWithParam<SampleMap> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMapTables()); }
  static void TearDownTestSuite() {
    FreeTileset();
    TypeLoaderHooksReset();
    SpriteStoreClear();
    PaletteStoreReset();
    SetGameFolder(std::filesystem::current_path());
  }
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / GetParam().file))
        << "no map " << GetParam().file << " in " << ContentSetDir() << ": build the target fen_content_set";
    GameStateFlagsReset();
    gRoomSettings = {};
    gMapContainerHooks = {};
  }
  void TearDown() override {
    ArchiveClose();
    gDisplayState.is555 = 0;
  }
  void Load() { ASSERT_TRUE(LoadSavedGame(GetParam().file, 0)) << MapContainerError(); }
  // A local game of the map's players, each of the first tribe at its own
  // start with the third start resources; the others after the first player
  // are `others`.
  void StartEveryPlayer(uint32_t others) {
    const SampleMap& map = GetParam();
    for (int s = 0; s < 8; ++s) {
      gRoomSettings.slotKind[s] = s < map.players ? (s == 0 ? SLOT_HUMAN : others) : SLOT_NONE;
      gRoomSettings.tribe[s] = 0;
      gRoomSettings.startPosition[s] = static_cast<uint8_t>(s);
    }
    gRoomSettings.startResources = 3;
    gSessionCalls = {};
    gLocalGame = 1;
    GameScreenSetup();
    Load();
    GamePlayerSetup(false);
  }

  // Every player's start location, in cells.
  std::vector<std::pair<int, int>> Starts() const {
    std::vector<std::pair<int, int>> starts;
    for (int p = 0; p < GetParam().players; ++p)
      starts.emplace_back(gPlayerSlots.startLocations[p].x / 32, gPlayerSlots.startLocations[p].y / 32);
    return starts;
  }
};

TEST_P(MapsTest, LoadsWithItsTileSetPlayersStartsAndTheNewMapForm) {
  const SampleMap& map = GetParam();
  Load();
  EXPECT_EQ(gMapProperties.tileSet, 0u);
  EXPECT_EQ(gMapProperties.width, kCells);
  EXPECT_EQ(gMapProperties.height, kCells);
  EXPECT_NE(gMapProperties.title[0], '\0');
  EXPECT_EQ(gTileset.set, 0);
  EXPECT_GE(gTileset.tileCount, TILESET_MIN_TILES);
  EXPECT_EQ(gTileset.decorationSpriteCount, 4 * TILESET_DOODADS);

  // The players and their start locations: each start's main-building
  // footprint is open land with nothing on it.
  EXPECT_EQ(gScenarioBlock.playerCount, map.players);
  const UnitTypeRecord& hall = gUnitTypes[96];
  ASSERT_GT(hall.gridWidth, 0);
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    const StartLocation at = gPlayerSlots.startLocations[p];
    if (p >= map.players) {
      EXPECT_EQ(at.x, -1) << p;
      continue;
    }
    ASSERT_EQ(at.x % 32, 0) << p;
    ASSERT_EQ(at.y % 32, 0) << p;
    for (int dy = 0; dy < hall.gridHeight; ++dy)
      for (int dx = 0; dx < hall.gridWidth; ++dx) {
        const int x = at.x / 32 + dx, y = at.y / 32 + dy;
        EXPECT_TRUE(IsLand(Terrain(x, y))) << "player " << p << " cell " << x << "," << y;
        EXPECT_EQ(Object(x, y), 0u) << "player " << p << " cell " << x << "," << y;
        // A main building keeps four cells between itself and any resource.
        for (int j = y - 4; j <= y + 4; ++j)
          for (int i = x - 4; i <= x + 4; ++i)
            if (i >= 0 && j >= 0 && i < kCells && j < kCells) {
              EXPECT_NE(ObjectKind(Object(i, j)), OBJECT_KIND_RESOURCE) << "player " << p << " cell " << i << "," << j;
            }
      }
  }
  // The neutral owners' start positions after the players' are none too.
  for (uint8_t b : gPlayerSlots.kept788) ASSERT_EQ(b, 0xFF);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(gForces[p].members, map.forces[p]) << p;
    EXPECT_EQ(gOverrides.forces.working[p].members, map.forces[p]) << p;
    EXPECT_EQ(gForces[p].name[0] != '\0', map.forces[p] != 0) << p;
  }

  // The new map's header, pools and generators; the items lying on the map
  // took the first map-object slots, one a player.
  const MapHeaderBlock& h = gMapHeaderBlock;
  EXPECT_EQ(h.tick, 0u);
  EXPECT_EQ(h.unitLive, 0u);
  EXPECT_EQ(h.unitFree, 464u);
  EXPECT_EQ(h.effectActive, 0u);
  EXPECT_EQ(h.effectFree, 168u);
  EXPECT_EQ(h.mapObjectFree, 60u * static_cast<uint32_t>(map.players + 1));
  EXPECT_EQ(h.gameRandom.seed, 0u);
  EXPECT_EQ(h.localRandom.seed, 1u);
  EXPECT_EQ(h.localRandom.bound, 5u);
  EXPECT_EQ(h.minimapWidth, 116);
  EXPECT_EQ(h.minimapHeight, 116);
  EXPECT_EQ(h.scoreDisplayX, 10);
  EXPECT_EQ(h.scoreDisplayY, 10);
  for (int p = 0; p < PLAYER_COUNT; ++p) EXPECT_EQ(h.supplyCap[p], 180) << p;
  uint64_t time = 0;
  for (int i = 0; i < 8; ++i) time |= static_cast<uint64_t>(h.mapTime[i]) << (8 * i);
  EXPECT_EQ(time, map.fileTime);

  // The triggers past the few of the source (the test below reads those),
  // the avatars and the computer players' state of a new map.
  const std::string_view triggers = MapKeptBlock(MAP_MEMBER_TRIGGERS);
  ASSERT_EQ(triggers.size(), TRIGGER_BLOCK_SIZE);
  constexpr uint32_t kPastSourceTriggers = 26484 + 8 * 1544;
  for (uint32_t i = kPastSourceTriggers; i < triggers.size(); ++i) {
    const bool enabledFlag = (i - 26484) % 1544 == 3;
    ASSERT_EQ(triggers[i], enabledFlag ? 1 : 0) << i;
  }
  const std::string_view avatars = MapKeptBlock(MAP_MEMBER_AVATARS);
  ASSERT_EQ(avatars.size(), AVATAR_BLOCK_SIZE);
  for (uint32_t r = 0; r < 20; ++r)
    for (uint32_t a = 0; a < 8; ++a) {
      int32_t type = 0;
      std::memcpy(&type, avatars.data() + r * 1012 + a * 116 + 20, 4);
      ASSERT_EQ(type, -1) << r << "/" << a;
    }
  const std::string_view ai = MapKeptBlock(MAP_MEMBER_AI);
  EXPECT_EQ(ai.size(), AI_STATE_SIZE);
  EXPECT_EQ(ai.find_first_not_of('\0'), std::string_view::npos);
  // No briefing videos, no dialog voices.
  const uint32_t mediaSizes[] = {1, 1, 4};
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t stored = 0, unpacked = 0;
    ASSERT_TRUE(ArchiveEntrySizes(map.file, MAP_MEMBER_START_VIDEO + i, &stored, &unpacked));
    EXPECT_EQ(unpacked, mediaSizes[i]) << i;
  }
  EXPECT_EQ(gArchiveReader.Header().usedCount, MAP_MEMBER_COUNT);
}

// Which way a transition mask weighs its pairs' second codes: the weighted
// sum of the pixels' offsets from the tile's middle.
std::pair<int64_t, int64_t> MaskLean(int32_t tile) {
  const uint16_t* mask = TilesetTile(tile);
  int64_t gx = 0, gy = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint16_t p = mask[y * 32 + x];
      const int q = (p >> 5 & 63) != 0 ? (p >> 5 & 63) >> 1 : (p >> 11) != 0 ? p >> 11 : p & 31;
      gx += q * (2 * x - 31);
      gy += q * (2 * y - 31);
    }
  return {gx, gy};
}

TEST_P(MapsTest, TriggersAndLocationsReadBackAsTheSourceWroteThem) {
  const SampleMap& map = GetParam();
  Load();
  // Trigger 0 sets the objectives from the first moment.
  const TriggerRecord& objectives = gTriggerBlock.triggers[0];
  EXPECT_EQ(objectives.inUse, 1);
  EXPECT_EQ(objectives.enabled, 1);
  EXPECT_EQ(objectives.condition.code, 0);
  EXPECT_EQ(objectives.action.code, 13);
  EXPECT_NE(objectives.action.params[0], 0);
  EXPECT_EQ(gTriggerBlock.locations[0].inUse, 1);
  EXPECT_EQ(gTriggerBlock.triggers[100].enabled, 1) << "unused slots as a new block has them";
  if (std::string(map.name) != "ford") return;
  // The welcome: two lines, stored in CP949 with CR LF between them.
  const TriggerRecord& welcome = gTriggerBlock.triggers[1];
  EXPECT_EQ(welcome.condition.code, 1);
  EXPECT_EQ(welcome.condition.p[0], 88);
  EXPECT_EQ(welcome.action.code, 1);
  EXPECT_EQ(plat::cp949::ToUtf8(reinterpret_cast<const char*>(welcome.action.params)),
            "여울목에 온 것을 환영한다.\r\n두 여울을 먼저 차지하는 부족이 강을 다스린다.");
  const TriggerRecord& warning = gTriggerBlock.triggers[2];
  EXPECT_EQ(warning.action.code, 34);
  EXPECT_EQ(plat::cp949::ToUtf8(reinterpret_cast<const char*>(warning.action.params + 20)), "동쪽 부족이 북쪽 여울을 건넌다!");
  EXPECT_EQ(gTriggerBlock.locations[1].top, 5952);
  EXPECT_EQ(plat::cp949::ToUtf8(gTriggerBlock.locations[1].name), "남쪽 여울");
}

TEST_P(MapsTest, TerrainOfSeveralCodesWithWaterAndTransitionsTowardsTheirNeighbours) {
  Load();
  int plain[7] = {}, transitions = 0;
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      const uint32_t cell = Terrain(x, y);
      // Water cells are for boats only; land is walked and built on, except
      // where a doodad's footprint took that away.
      const bool water = HasWater(cell);
      ASSERT_EQ((cell & TERRAIN_WATER_PASSABLE) != 0, water) << x << "," << y;
      if (water) {
        ASSERT_EQ(cell & (TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE), 0u) << x << "," << y;
      }
      ASSERT_EQ(TerrainHeight(cell), 0);
      if (TerrainIsPlain(cell)) {
        ++plain[TerrainCode(cell, 0)];
        continue;
      }
      ++transitions;
      // One pair of codes in every band; the second borders the cell, and
      // the mask leans towards where it does.
      const int low = TerrainCode(cell, 0), high = TerrainCode(cell, 1);
      ASSERT_NE(low, high);
      for (int band = 1; band < 3; ++band) {
        ASSERT_EQ(TerrainCode(cell, 2 * band), low);
        ASSERT_EQ(TerrainCode(cell, 2 * band + 1), high);
      }
      // The mask leans towards a neighbour of that code.
      const auto [gx, gy] = MaskLean(TransitionMaskTile(x, y));
      bool borders = false, towards = false;
      for (const auto& d : kDir) {
        const int nx = x + d[0], ny = y + d[1];
        if (nx < 0 || ny < 0 || nx >= kCells || ny >= kCells || TerrainCode(Terrain(nx, ny), 0) != high) continue;
        borders = true;
        towards |= gx * d[0] + gy * d[1] > 0;
      }
      ASSERT_TRUE(borders) << "transition " << x << "," << y << " to code " << high << " borders no such cell";
      EXPECT_TRUE(towards) << "the mask of " << x << "," << y << " leans away from code " << high;
    }
  }
  int codes = 0;
  for (int c = 0; c < 6; ++c) codes += plain[c] > 100 ? 1 : 0;
  EXPECT_GE(codes, 4);
  EXPECT_GT(plain[TERRAIN_CODE_WATER], 500);
  EXPECT_GT(transitions, 1000);
}

int32_t BerryStageOf(int32_t amount) { return amount >= 1500 ? 0 : amount >= 1000 ? 1 : amount < 500 ? 3 : 2; }

TEST_P(MapsTest, BerryFieldsBesideEveryStartDoodadsOfTheTileSetAndItemsWithPictures) {
  Load();
  const auto starts = Starts();
  std::vector<int> bushesNear(starts.size(), 0);
  int bushes = 0, doodads = 0;
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      const uint32_t o = Object(x, y);
      if (ObjectKind(o) == OBJECT_KIND_DECORATION) {
        ++doodads;
        EXPECT_LT(ObjectNumber(o), gTileset.decorationSpriteCount) << x << "," << y;
      }
      if (ObjectKind(o) != OBJECT_KIND_RESOURCE || (o & OBJECT_RIGHT_CELL)) continue;
      // A bush: its left cell holds picture and amount, its right cell the mark.
      ++bushes;
      ASSERT_LT(x + 1, kCells);
      EXPECT_EQ(Object(x + 1, y), static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8 | OBJECT_RIGHT_CELL) << x << "," << y;
      EXPECT_TRUE(IsLand(Terrain(x, y)) && IsLand(Terrain(x + 1, y))) << x << "," << y;
      EXPECT_GE(ObjectAmount(o), 1000) << x << "," << y;
      EXPECT_EQ(static_cast<int32_t>(o & OBJECT_STAGE_MASK), BerryStageOf(ObjectAmount(o))) << x << "," << y;
      EXPECT_LT(ObjectNumber(o), 16) << x << "," << y;
      for (size_t p = 0; p < starts.size(); ++p)
        if (std::abs(x - starts[p].first) <= 14 && std::abs(y - starts[p].second) <= 14) ++bushesNear[p];
    }
  }
  for (size_t p = 0; p < starts.size(); ++p) EXPECT_GE(bushesNear[p], 4) << "player " << p;
  EXPECT_GT(bushes, 6 * GetParam().players);
  EXPECT_GT(doodads, 200);

  // Items lie on land, marked in the fog grid, each drawn by a picture of
  // the item sprite group.
  int items = 0;
  for (uint32_t at = gMapHeaderBlock.mapObjectActive; at != 0; at = MapObjectAt(at).next) {
    const MapObject& o = MapObjectAt(at);
    ++items;
    ASSERT_GT(o.item, 0);
    ASSERT_LT(o.item, gItemCount);
    EXPECT_LT(gItemTable[o.item].icon, 120) << o.item;
    EXPECT_GE(gItemTable[o.item].icon, 0) << o.item;
    EXPECT_TRUE(IsLand(Terrain(o.x / 32, o.y / 32))) << o.x << "," << o.y;
    EXPECT_NE(gFogGrid1[MapCellIndex(o.x / 32, o.y / 32)] & FOG_ITEM_MARK, 0u);
  }
  EXPECT_EQ(items, GetParam().players);
}

TEST_P(MapsTest, AGameStartsWithEveryPlayersHallAndWorkersAtItsStart) {
  const SampleMap& map = GetParam();
  StartEveryPlayer(SLOT_COMPUTER);
  for (int p = 0; p < map.players; ++p) {
    const StartLocation at = gPlayerSlots.startLocations[p];
    int halls = 0, workers = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
      const UnitRecord& r = UnitAt(u);
      if (r.owner != static_cast<uint32_t>(p)) continue;
      EXPECT_LE(std::abs(r.x - at.x), 6 * 32) << p;
      EXPECT_LE(std::abs(r.y - at.y), 6 * 32) << p;
      halls += r.type == 96 ? 1 : 0;
      workers += r.type == 0 ? 1 : 0;
    }
    EXPECT_EQ(halls, 1) << "player " << p;
    EXPECT_EQ(workers, 5) << "player " << p;
    EXPECT_EQ(gPlayerSlots.resourceA[p], kStartResources[3]);
  }
  EXPECT_EQ(gMapHeaderBlock.tick, 0u);
  // With every player standing, the first victory check decides nothing.
  gMapHeaderBlock.tick = kVictoryCheckEvery;
  CheckVictory();
  EXPECT_EQ(gGameDecided, 0u);
  gSessionCalls = {};
}

// Every start's workers gather from the bush nearest their hall: each
// player's five start workers are sent to it (as a right click on it sends
// them) and, the world left to run, every player's gold rises.
TEST_P(MapsTest, EveryStartsWorkersGatherFromTheBushNearestTheirHall) {
  const SampleMap& map = GetParam();
  StartEveryPlayer(SLOT_HUMAN);
  std::vector<uint32_t> before(static_cast<size_t>(map.players));
  for (int p = 0; p < map.players; ++p) {
    before[static_cast<size_t>(p)] = gPlayerSlots.resourceA[p];
    const StartLocation at = gPlayerSlots.startLocations[p];
    int64_t best = INT64_MAX;
    int bx = -1, by = -1;
    for (int y = 0; y < kCells; ++y)
      for (int x = 0; x < kCells; ++x) {
        const uint32_t o = Object(x, y);
        if (ObjectKind(o) != OBJECT_KIND_RESOURCE || (o & OBJECT_RIGHT_CELL)) continue;
        const int64_t dx = x * 32 - at.x, dy = y * 32 - at.y;
        if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, bx = x, by = y;
      }
    ASSERT_GE(bx, 0) << "player " << p << " has no bush";
    int sent = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
      if (UnitAt(u).owner != static_cast<uint32_t>(p) || UnitAt(u).type != 0) continue;
      UnitIssueOrder07(u, bx * 32 + 16, by * 32 + 16, false);
      ++sent;
    }
    EXPECT_EQ(sent, 5) << "player " << p;
  }
  for (int tick = 0; tick < 1500; ++tick) {
    ++gMapHeaderBlock.tick;
    UnitListsRebuild();
    WorldUpdate();
  }
  for (int p = 0; p < map.players; ++p)
    EXPECT_GT(gPlayerSlots.resourceA[p], before[static_cast<size_t>(p)]) << "player " << p << "'s gold did not rise";
  gSessionCalls = {};
}

// Player 0's start area around its pond, 8 x 8 cells, at water frames 0 and
// 2, in both pixel layouts.
TEST_P(MapsTest, StartAreaDrawsAtTwoWaterFramesInBothLayouts) {
  for (uint32_t is555 : {0u, 1u}) {
    gDisplayState.is555 = is555;
    FreeTileset();
    Load();
    ASSERT_EQ(gTileset.is555, is555 != 0);
    const auto start = Starts()[0];
    int pondX = 0, pondY = 0, n = 0;
    for (int y = start.second - 14; y <= start.second + 14; ++y)
      for (int x = start.first - 14; x <= start.first + 14; ++x)
        if (x >= 0 && y >= 0 && x < kCells && y < kCells && TerrainIsPlain(Terrain(x, y)) &&
            TerrainCode(Terrain(x, y), 0) == TERRAIN_CODE_WATER)
          pondX += x, pondY += y, ++n;
    ASSERT_GT(n, 0) << "no water beside the start";
    constexpr int kSide = 256;
    const int viewX = pondX / n * 32 + 16 - kSide / 2, viewY = pondY / n * 32 + 16 - kSide / 2;
    std::vector<uint16_t> frames;
    for (uint32_t tick : {0u, 8u}) {
      gTerrainPhase = TerrainPhaseOfTick(tick);
      std::vector<uint16_t> pixels(kSide * kSide, 0);
      DrawVisibleTilesTo(BlitSurface{pixels.data(), kSide, kSide, kSide}, viewX, viewY);
      frames.insert(frames.end(), pixels.begin(), pixels.end());
    }
    gTerrainPhase = 0;
    EXPECT_NE(std::memcmp(frames.data(), frames.data() + kSide * kSide, kSide * kSide * 2), 0) << "the water stands still";
    const auto layout = is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
    const std::string name = std::string(GetParam().name) + "_start" + (is555 ? "_555" : "_565");
    EXPECT_TRUE(testsupport::MatchesGoldenPng(name, testsupport::FromPixels16(frames, kSide, 2 * kSide, layout),
                                              testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / (name + ".png")));
  }
}

INSTANTIATE_TEST_SUITE_P(SampleMaps, MapsTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<SampleMap>& info) { return std::string(info.param.name); });

}  // namespace
