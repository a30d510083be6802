/*
 * Checks that each listed change to the world moves exactly one of the two checksums. Both tables
 * of changes run through the same kind of loop: take both sums, apply one change, take them again.
 * State left out of both sums therefore fails just as state counted in the wrong one does. The
 * world is global, so the fixture rebuilds it before each test, while changes within a test pile
 * up. The last test covers blocks registered from outside the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_pool.h"

namespace {

struct Change {
  std::string what;
  std::function<void()> apply;
};

class SharedChecksumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rewrites the whole header block, pool list heads included, so it has to come before anything
    // is allocated.
    MapHeaderBlockNewMap(gMapHeaderBlock);
    UnitPoolFresh();
    EffectPoolFresh();
    MapObjectPoolFresh();
    PlayerSlotsReset();
    MapLayersClear();
    FogGridsClear();
    unit_ = UnitAlloc();
    UnitAt(unit_).type = 3;
    UnitAt(unit_).hp = 40;
    // A fatal failure here keeps the test body from running with an effect that was never
    // allocated.
    ASSERT_TRUE(EffectAlloc(effect_));
    EffectAt(effect_).kind = 2;
    object_ = MapObjectAlloc();
    MapObjectAt(object_).item = 5;
    // Each player starts allied with itself alone: player 1 holds 0x2, so the alliance case that
    // sets bit 4 gives 0x12, a real change.
    for (int p = 0; p < PLAYER_COUNT; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
  }

  uint32_t unit_ = 0, effect_ = 0, object_ = 0;
};

TEST_F(SharedChecksumTest, LocalChangesLeaveTheSharedSumAloneAndMoveTheLocalOne) {
  // Cases that store a value or set bits, such as userPlayer = 3, need the fixture to start from
  // something else, or the local sum would not move.
  const std::vector<Change> changes = {
      {"selection word", [&] { UnitAt(unit_).selection |= 0x80 | 3; }},
      {"target marker", [&] { UnitAt(unit_).flashTimer = 0x88; }},
      {"view", [] { gMapHeaderBlock.viewX += 320, gMapHeaderBlock.viewY += 64; }},
      {"drawn frames", [] { gMapHeaderBlock.frameCount += 7; }},
      {"local generator", [] { gMapHeaderBlock.localRandom.seed ^= 0x1234; }},
      {"primary unit", [&] { gMapHeaderBlock.primarySelected = unit_; }},
      {"status display", [] { gMapHeaderBlock.statusDisplay ^= 0x10; }},
      {"what a save copies in", [] { gMapHeaderBlock.localGame ^= 1, gMapHeaderBlock.alliedVictoryMask ^= 0x0F; }},
      {"local player", [] { gPlayerSlots.userPlayer = 3; }},
      {"local sight", [] { gFogGrid1[MapCellIndex(4, 5)] |= FOG_VISIBLE | FOG_EXPLORED; }},
      {"local memory", [] { gFogGrid2[MapCellIndex(4, 5)] |= FOG_EXPLORED; }},
      {"seen objects", [] { gMapSeenObjects[MapCellIndex(4, 5)] = 1; }},
      {"animation toggle", [] { gMapObjects[MapCellIndex(4, 5)] ^= OBJECT_ANIMATION_TOGGLE; }},
  };
  for (const Change& c : changes) {
    // Taken afresh each turn, because earlier changes are not undone.
    const uint64_t shared = SharedStateChecksum(), local = LocalStateChecksum();
    c.apply();
    EXPECT_EQ(SharedStateChecksum(), shared) << c.what;
    EXPECT_NE(LocalStateChecksum(), local) << c.what;
  }
}

TEST_F(SharedChecksumTest, EverySharedChangeMovesTheSharedSumAndLeavesTheLocalOne) {
  // The effect case needs effect_ on the active list, since the shared sum walks no other effects.
  const std::vector<Change> changes = {
      {"resource", [] { gPlayerSlots.resourceA[2] += 1; }},
      {"alliance mask", [] { gPlayerSlots.allianceMask[1] |= 1u << 4; }},
      {"vision mask", [] { gPlayerSlots.visionMask[0] |= 1u << 6; }},
      {"unit field", [&] { UnitAt(unit_).hp -= 1; }},
      {"free unit slot", [] { gUnitPool[UNIT_POOL_SLOTS - 1].x = 9; }},
      {"effect", [&] { EffectAt(effect_).x += 2; }},
      {"map object", [&] { MapObjectAt(object_).amount = 3; }},
      {"tick", [] { gMapHeaderBlock.tick += 1; }},
      {"synchronised generator", [] { gMapHeaderBlock.gameRandom.seed ^= 1; }},
      {"type count", [] { gMapHeaderBlock.typeCount[1][3] += 1; }},
      {"game clock", [] { gMapHeaderBlock.clockSeconds += 1; }},
      {"terrain", [] { gMapTerrain[MapCellIndex(1, 1)] ^= 1; }},
      {"object layer", [] { gMapObjects[MapCellIndex(1, 1)] ^= 1; }},
      {"detection", [] { gFogGrid1[MapCellIndex(2, 2)] |= 1u << (FOG_DETECTION_SHIFT + 1); }},
      {"footprint", [] { gFogGrid1[MapCellIndex(2, 2)] |= FOG_FOOTPRINT; }},
      {"players seeing", [] { gFogGrid3[MapCellIndex(2, 2)] |= 1u << 5; }},
  };
  for (const Change& c : changes) {
    const uint64_t shared = SharedStateChecksum(), local = LocalStateChecksum();
    c.apply();
    EXPECT_NE(SharedStateChecksum(), shared) << c.what;
    EXPECT_EQ(LocalStateChecksum(), local) << c.what;
  }
}

TEST_F(SharedChecksumTest, AddedBlocksAreTakenInOnce) {
  // Six bytes hash as one whole word and a two-byte tail, which holds block[5].
  uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  const uint64_t before = SharedStateChecksum();
  SharedChecksumAddBlock(block, sizeof block);
  SharedChecksumAddBlock(block, sizeof block);
  const uint64_t with = SharedStateChecksum();
  EXPECT_NE(with, before);
  block[5] = 7;  // the byte tail counts too
  // No second registration is needed: the list keeps the address, and each sum reads the bytes as
  // they are then.
  EXPECT_NE(SharedStateChecksum(), with);
  // The block lives on this test's stack, so its address must leave the list before the test
  // returns.
  SharedChecksumBlocksClear();
  EXPECT_EQ(SharedStateChecksum(), before);
}

}  // namespace
