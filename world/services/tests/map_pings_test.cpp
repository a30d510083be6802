/*
 * Checks the spacing, slot limit, placement and ageing of pings. The fixture clears the shared
 * globals before each test and installs a blit that records its arguments, so drawing is checked
 * without a screen; the view is reset afterwards.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "world/services/map_pings.h"
#include "world/state/map_header_block.h"

namespace {

std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> gBlits;

class MapPingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockReset();
    MapPingsClear();
    gBlits.clear();
    // A 128 x 64-cell map on a 128 x 128 minimap at (600, 10).
    gMinimapView = {600, 10, 128, 128, 128, 64, 40,
                    [](int32_t s, int32_t x, int32_t y, int32_t o) { gBlits.emplace_back(s, x, y, o); }};
  }
  void TearDown() override { MinimapViewReset(); }
};

TEST_F(MapPingsTest, KindZeroPingsKeepTheirDistanceOthersDoNot) {
  ASSERT_TRUE(MapPingAdd(0, 1000, 1000));
  EXPECT_FALSE(MapPingAdd(0, 1300, 1000));  // 300 away
  // Offsets of 479 on both axes are refused here and 480 is accepted below, so the limit is
  // strictly less than the spacing.
  EXPECT_FALSE(MapPingAdd(0, 1479, 521));   // just inside on both axes
  EXPECT_TRUE(MapPingAdd(0, 1500, 1000));   // 500 away
  EXPECT_TRUE(MapPingAdd(0, 1000, 1480));   // 480 on one axis is enough
  EXPECT_TRUE(MapPingAdd(1, 1000, 1000));
  EXPECT_TRUE(MapPingAdd(1, 1000, 1000));
}

TEST_F(MapPingsTest, SixteenSlotsThenRefusedAndAMapOfNoSizeGetsNone) {
  for (int i = 0; i < MAP_PING_COUNT; ++i) ASSERT_TRUE(MapPingAdd(1, i, i));
  EXPECT_FALSE(MapPingAdd(1, 0, 0));
  MapPingsClear();
  gMinimapView.mapWidth = 0;
  EXPECT_FALSE(MapPingAdd(1, 0, 0));
}

TEST_F(MapPingsTest, APingIsPlacedOnTheMinimapAgesWithTheTickAndEnds) {
  gMapHeaderBlock.tick = 7;
  ASSERT_TRUE(MapPingAdd(2, 2048, 1024));
  const MapPing& p = gMapPings[0];
  EXPECT_EQ(p.minimapX, 2048 / 32 * 128 / 128 + 600);
  EXPECT_EQ(p.minimapY, 1024 / 32 * 128 / 64 + 10);
  EXPECT_EQ(p.life, 80u);

  MapPingsUpdate();  // same tick: drawn, not aged
  MapPingsUpdate();
  EXPECT_EQ(p.frame, 0u);
  EXPECT_EQ(p.life, 80u);
  ASSERT_EQ(gBlits.size(), 2u);
  // Sprite 40 plus frame 0; cell 64 gives 600 + 64, cell 32 of 64 gives 10 + 64, and kind 2 is
  // passed as the colour offset.
  EXPECT_EQ(gBlits[0], std::make_tuple(40, 664, 74, 2));

  // Ticks 8 to 86 are 79 changes, which leave 1 of the 80 ticks of life.
  for (uint32_t tick = 8; tick < 8 + 79; ++tick) {
    gMapHeaderBlock.tick = tick;
    MapPingsUpdate();
  }
  EXPECT_EQ(p.life, 1u);
  EXPECT_EQ(p.frame, 79u % 8);
  EXPECT_EQ(std::get<0>(gBlits.back()), 40 + 7);
  gBlits.clear();
  // One more change of tick, however large, uses up the last of the life, and the ping ends
  // undrawn.
  gMapHeaderBlock.tick = 200;
  MapPingsUpdate();
  EXPECT_EQ(p.active, 0u);
  EXPECT_TRUE(gBlits.empty());
}

}  // namespace
