/*
 * Dirties the global map blocks, calls ResetMapData and compares the result with an empty map,
 * once for each of six map sizes. The passes share one EditorData and its two brushes, so the
 * reset must also cope with what the previous size left behind. The call counters are cleared
 * before the loop, because the last check counts one skipped call for each pass.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/session/scenario_block.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/editor_data.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "scripting/ai_state/ai_state.h"
#include "scripting/triggers/trigger_block.h"
#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/map_objects/map_object_pool.h"
#include "world/overrides/overrides.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"

namespace {

TEST(MapResetTest, EveryBlockIsTheEmptyMapOfEachSize) {
  BrushMap brush;
  HillBrushMap hill;
  // The two brush maps refer to each other, so both links are made before the editor data takes
  // them.
  brush.LinkHill(&hill);
  hill.LinkBrush(&brush);
  EditorData data(brush, hill);
  LandwrightCallsReset();
  // The tables are allocated with zero counts and released by OverridesFree after the loop.
  OverridesAlloc(OverrideCounts{});
  for (int32_t cells : {64, 96, 128, 176, 208, 256}) {
    SCOPED_TRACE(cells);
    EmptyWorld(cells, cells);
    // Leftovers of an earlier map that the reset must clear.
    gScenarioBlock.playerCount = 7;
    gMapObjects[MapCellIndex(3, 3)] = 0x103;
    gFogGrid1[MapCellIndex(5, 5)] = 1u << 29;
    gTriggerBlock.teams[2].inUse = 1;
    gMapHeaderBlock.tick = 99;
    // A nonzero pattern in all bytes makes a field that the reset leaves out show up in the
    // comparison below.
    std::memset(&gAiState, 0x33, sizeof gAiState);  // the computer players of the map open before
    data.ResetMapData();
    const AiState noAi{};
    EXPECT_EQ(std::memcmp(&gAiState, &noAi, sizeof noAi), 0);

    EXPECT_EQ(gScenarioBlock.playerCount, 2);
    EXPECT_EQ(gScenarioBlock.winConditions, 1u);
    EXPECT_EQ(gScenarioBlock.defeatConditions, 1u);
    for (int32_t i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
      // The tribes repeat after four slots, so slot 5 gets tribe 1.
      EXPECT_EQ(gPlayerSlots.tribes[i], i % 4);
      EXPECT_EQ(gPlayerSlots.types[i], 0);
      EXPECT_EQ(gPlayerSlots.resourceA[i], 1000u);
      EXPECT_EQ(gPlayerSlots.resourceB[i], 1000u);
      EXPECT_EQ(gPlayerSlots.resourceC[i], 1000u);
      // Each player is allied with and sees only itself: slot 3 has the mask 8.
      EXPECT_EQ(gPlayerSlots.allianceMask[i], 1u << i);
      EXPECT_EQ(gPlayerSlots.visionMask[i], 1u << i);
    }
    // Twenty start positions, none set: eight named and twelve after them.
    int32_t starts[40];
    // Forty values are twenty x and y pairs. They are read by byte offset because the last twelve
    // pairs have no named field, so a change to the layout of the slots must be matched here.
    std::memcpy(starts, reinterpret_cast<const char*>(&gPlayerSlots) + 724, sizeof starts);
    for (int32_t v : starts) EXPECT_EQ(v, -1);
    for (const auto& player : gUnitAvailabilityTable)
      for (uint8_t available : player) EXPECT_EQ(available, 1);
    EXPECT_EQ(gTriggerBlock.teams[2].inUse, 0);

    const MapHeaderBlock& h = gMapHeaderBlock;
    EXPECT_EQ(std::memcmp(h.magic, "VORN", 4), 0);
    EXPECT_EQ(h.version, 151u);
    EXPECT_EQ(h.tick, 0u);
    EXPECT_EQ(h.minimapWidth, 116);
    EXPECT_EQ(h.minimapHeight, 116);
    EXPECT_EQ(h.gameRandom.seed, 0u);
    EXPECT_EQ(h.localRandom.seed, 1u);
    EXPECT_EQ(h.localRandom.bound, 5u);
    EXPECT_EQ(h.effectActive, 0u);
    // List heads are offsets into their pools and 0 means no record. The active lists are
    // therefore empty, and the free lists begin past offset 0.
    EXPECT_EQ(h.effectFree, 168u);
    EXPECT_EQ(h.unitLive, 0u);
    EXPECT_EQ(h.unitFree, 464u);
    EXPECT_EQ(h.unitDying, 0u);
    EXPECT_EQ(h.mapObjectActive, 0u);
    EXPECT_EQ(h.mapObjectFree, 60u);
    EXPECT_EQ(h.scoreDisplayX, 10);
    EXPECT_EQ(h.scoreDisplayY, 10);
    for (int32_t p = 0; p < PLAYER_COUNT; ++p) EXPECT_EQ(h.supplyCap[p], 180);
    // Each free list ends with its last record.
    EXPECT_EQ(gUnitPool[UNIT_POOL_SLOTS - 1].next, 0u);
    EXPECT_EQ(gEffectPool[EFFECT_POOL_SLOTS - 1].next, 0u);
    EXPECT_EQ(gMapObjectPool[MAP_OBJECT_SLOTS - 1].next, 0u);
    // The allocation takes the head of the free list and so changes the header. It has to come
    // after the checks of unitFree and unitLive.
    EXPECT_EQ(UnitAlloc(), 464u);

    EXPECT_EQ(gMapObjects[MapCellIndex(3, 3)], 0u);
    EXPECT_EQ(gFogGrid1[MapCellIndex(5, 5)], 0u);
    // The brush grids must follow the new map size, so a grid kept from the previous pass would
    // fail here.
    EXPECT_EQ(brush.GridWidth(), BrushMap::GridSizeFor(cells, cells).x);
    EXPECT_EQ(hill.GridWidth(), HillBrushMap::GridSizeFor(cells, cells).x);
  }
  // The avatar block's reset waits for its module: one skipped call a map.
  EXPECT_EQ(gLandwrightCalls.avatarBlockClear.count, 6u);
  OverridesFree();
}

}  // namespace
