// What the computer players' tests share: an empty world of open ground
// with the player slots set, a clean block and scripts, and helpers that
// compile a script for a player and place units.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "scripting/ai/ai_hooks.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_state/ai_state.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/path/path_search.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

class AiFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kHeight = 2u << 26;
  static constexpr int32_t kWalker = 7;    // the searching unit's type
  static constexpr int32_t kFighter = 1;   // tribe 0's first BASE unit
  static constexpr int32_t kMain = 96;     // tribe 0's main building
  static constexpr int32_t kBuilder = 0;   // tribe 0's builder
  static constexpr int32_t kBarracks = 100;  // placement class 2, trains fighters

  void SetUp() override { World(64, 64); }

  void World(int32_t width, int32_t height) {
    EmptyWorld(width, height);
    gMapHeaderBlock.gameRandom.seed = 12345;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE | kHeight;
    gSpawnHeight = kHeight;
    gCurrentBuilder = 0;
    gWorldEditorBuild = false;
    PathInit(width, height);
    AiStateClear();
    AiScriptsReset();
    AiHooksReset();
    for (int32_t t : {0, kFighter, kWalker}) {
      UnitTypeRecord& r = gUnitTypes[t];
      r.version = 100;
      r.hp = 40, r.op = 5, r.dp = 2;
      r.berryCost = 50, r.waterCost = 25;
      r.commandFlags = 0x20;  // attack
      r.moveType = MOVE_CLASS_LAND;
    }
    UnitTypeRecord& main = gUnitTypes[kMain];
    main.version = 100;
    main.unitKind = UNIT_KIND_BUILDING;
    main.moveType = MOVE_CLASS_BUILDING;
    main.gridWidth = 4, main.gridHeight = 4;
    main.hp = 1000;
  }

  // Player p as a computer player of tribe 0, reset, running `text`.
  static void Computer(int p, std::string_view text) {
    gPlayerSlots.types[p] = 1;
    AiResetPlayer(p);
    ASSERT_TRUE(AiCompileText(text, p)) << text;
    gAiState.scriptMember[p] = 0;
  }

  // Player 0 as a computer player of tribe 0 with its defaults, facing
  // player 1; every player allied with itself only.
  static void FirstComputer() {
    for (int p = 0; p < 8; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
    gPlayerSlots.types[0] = 1;
    AiResetPlayer(0);
    gAiState.enemy[0] = 1;
  }

  // A unit put down whole at a cell.
  static uint32_t Place(int32_t type, int32_t owner, int32_t cx, int32_t cy) {
    const uint32_t u = UnitCreate(type, owner, cx * MAP_CELL_PIXELS, cy * MAP_CELL_PIXELS);
    EXPECT_NE(u, 0u);
    return u;
  }

  // A resource object of `amount` on a cell.
  static void Resource(int32_t cx, int32_t cy, uint32_t amount) {
    gMapObjects[MapCellIndex(cx, cy)] = (1u << 8) | (amount << 12);
  }

  static void Wall(int32_t x, int32_t y0, int32_t y1) {
    for (int32_t y = y0; y <= y1; ++y) gMapTerrain[MapCellIndex(x, y)] &= ~TERRAIN_GROUND_PASSABLE;
  }
};
